/*
 * ozelToken and idToken build unsigned tokens through FirebaseJwt. The first puts the uid and the
 * claims under "claims"; the second puts the claims at the top level beside user_id and sub.
 * NodeSureci owns one node child and its merged output. firebaseServerBaslat and
 * kimlikEmulatoruBaslat write a config into the given temporary folder and start that child, and
 * callers wait on hazirBekle before using it. RTDB_PEERS_GEREKLI skips a test when the peers or
 * node are absent, and ayar fills a FirebaseAyar with the demo key and project.
 */
#pragma once
// Shared pieces of the realtime-database tests: tokens, free ports and the
// npm peers (firebase-server, the identity emulator) run as child processes.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>
#include <nlohmann/json.hpp>

#include "support/TestYardim.h"
#include "io/servis/firebase/FirebaseAyar.h"
#include "io/servis/firebase/FirebaseJwt.h"

#ifndef RTDB_PEERS_DIR
// The default used when the build defines no folder: tools/rtdb-peers under the source root.
#define RTDB_PEERS_DIR VIRELO_SOURCE_DIR "/tools/rtdb-peers"
#endif

namespace test::rtdb {

using Json = nlohmann::ordered_json;

// A custom token shaped as the service issues them (uid + claims), unsigned.
inline QString ozelToken(const QString& uid, const Json& talepler) {
    // iat is now and exp is one hour later, so a token made at time T is valid until T+3600.
    const qint64 simdi = QDateTime::currentSecsSinceEpoch();
    return FirebaseJwt::imzasizOlustur(
        {{"iss", "virelo-test@demo.invalid"},
         {"sub", "virelo-test@demo.invalid"},
         {"aud", "https://identitytoolkit.googleapis.com/google.identity.identitytoolkit.v1.IdentityToolkit"},
         {"iat", simdi},
         {"exp", simdi + 3600},
         {"uid", uid.toStdString()},
         {"claims", talepler}});
}

// An ID token as a local identity service would issue it.
inline QString idToken(const QString& uid, const Json& talepler, qint64 omurSn = 3600) {
    const qint64 simdi = QDateTime::currentSecsSinceEpoch();
    Json yuk = {{"user_id", uid.toStdString()}, {"sub", uid.toStdString()}, {"iat", simdi}, {"exp", simdi + omurSn}};
    // Claims are written over the top-level keys, so a claim named exp or user_id would replace
    // the one set above. With {"okulid":"42"}, the payload gains okulid beside user_id, sub, iat
    // and exp.
    for (auto it = talepler.begin(); it != talepler.end(); ++it) yuk[it.key()] = it.value();
    return FirebaseJwt::imzasizOlustur(yuk);
}

// Listens on port 0 and reads the port the system chose; the server closes when it goes out of
// scope, so a child process can bind that port.
inline quint16 bosPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

inline bool portAcik(quint16 port) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    // Gives the connection 200 ms; a refused or slow port counts as closed.
    return s.waitForConnected(200);
}

inline QString peersKlasoru() { return QStringLiteral(RTDB_PEERS_DIR); }
inline bool peersKurulu() {
    // All three packages must be present, since the tests use both firebase-server and the
    // emulator from firebase-tools.
    return QFile::exists(peersKlasoru() + "/node_modules/firebase/package.json") &&
           QFile::exists(peersKlasoru() + "/node_modules/firebase-server/package.json") &&
           QFile::exists(peersKlasoru() + "/node_modules/firebase-tools/package.json");
}
// The do/while(0) wrapper makes the macro behave as one statement; GTEST_SKIP returns from the
// calling test body.
#define RTDB_PEERS_GEREKLI()                                                                            \
    do {                                                                                                \
        if (!test::rtdb::peersKurulu() || QStandardPaths::findExecutable("node").isEmpty())             \
            GTEST_SKIP() << "npm peers not installed: run tools/rtdb-peers/install.sh (scripts/test does)"; \
    } while (0)

// A child process that serves on a port; stopped when this goes away.
class NodeSureci {
public:
    NodeSureci(const QStringList& argumanlar, quint16 port, const QString& klasor = {},
               const QStringList& ortam = {}) : _port(port) {
        _p.setProgram(QStandardPaths::findExecutable("node"));
        _p.setArguments(argumanlar);
        // Merged channels, so cikti() also shows what the child wrote to stderr.
        _p.setProcessChannelMode(QProcess::MergedChannels);
        if (!klasor.isEmpty()) _p.setWorkingDirectory(klasor);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBASE_CLI_DISABLE_UPDATE_CHECK", "1");
        // Each entry is split at its first '='; the value keeps any later '=' characters.
        for (const QString& o : ortam) env.insert(o.section('=', 0, 0), o.section('=', 1));
        _p.setProcessEnvironment(env);
        _p.start();
    }
    // Asks the child to stop and waits up to 5 s, then kills it and waits up to 2 s more.
    ~NodeSureci() {
        if (_p.state() == QProcess::NotRunning) return;
        _p.terminate();
        if (!_p.waitForFinished(5000)) {
            _p.kill();
            _p.waitForFinished(2000);
        }
    }
    // Waits until the port takes connections (and the output shows the given
    // text, when one is given); false when the process died or time ran out.
    bool hazirBekle(int ms = 30000, const QString& hazirMetni = {}) {
        return test::bekleKi(
                   [&] {
                       // Output is read on every poll, so the ready text is found even if it
                       // arrives in pieces.
                       _cikti += QString::fromUtf8(_p.readAll());
                       // A dead process ends the wait at once; the check after bekleKi turns that
                       // case into false.
                       if (_p.state() == QProcess::NotRunning) return true;
                       return (hazirMetni.isEmpty() || _cikti.contains(hazirMetni)) && portAcik(_port);
                   },
                   ms) &&
               _p.state() != QProcess::NotRunning;
    }
    QString cikti() {
        _cikti += QString::fromUtf8(_p.readAll());
        return _cikti;
    }
    quint16 port() const { return _port; }

private:
    QProcess _p;
    quint16 _port;
    QString _cikti;
};

// firebase-server with the rule that a token's okulid X reaches only "/X".
inline std::unique_ptr<NodeSureci> firebaseServerBaslat(QTemporaryDir& klasor, quint16 port) {
    // The "$okul" key matches any top-level path segment and compares it with the token's okulid
    // claim.
    QFile kurallar(klasor.filePath("rules.json"));
    kurallar.open(QIODevice::WriteOnly);
    kurallar.write(R"({"rules":{"$okul":{
        ".read":"auth != null && auth.token.okulid == $okul",
        ".write":"auth != null && auth.token.okulid == $okul"}}})");
    kurallar.close();
    const QString adres = "127.0.0.1:" + QString::number(port);
    return std::make_unique<NodeSureci>(
        QStringList{peersKlasoru() + "/node_modules/firebase-server/bin/firebase-server.js", "-p",
                    QString::number(port), "-a", "127.0.0.1", "-n", adres, "-r", kurallar.fileName()},
        port);
}

// The identity emulator of firebase-tools on a free port.
inline std::unique_ptr<NodeSureci> kimlikEmulatoruBaslat(QTemporaryDir& klasor, quint16 port) {
    // The hub and the logging service each get their own free port so they do not clash with the
    // auth port, and the UI is turned off.
    Json ayar = {{"emulators",
                  {{"auth", {{"host", "127.0.0.1"}, {"port", port}}},
                   {"hub", {{"host", "127.0.0.1"}, {"port", bosPort()}}},
                   {"logging", {{"host", "127.0.0.1"}, {"port", bosPort()}}},
                   {"ui", {{"enabled", false}}}}}};
    QFile f(klasor.filePath("firebase.json"));
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(ayar.dump()));
    f.close();
    return std::make_unique<NodeSureci>(
        QStringList{peersKlasoru() + "/node_modules/firebase-tools/lib/bin/firebase.js", "emulators:start",
                    "--only", "auth", "--project", "demo-test"},
        port, klasor.path(), QStringList{"HOME=" + klasor.path()});
}

// The identity and token roots stay empty unless given, as in tests that use only the database.
inline FirebaseAyar ayar(const QString& dbUrl, const QString& kimlikKok = {}, const QString& tokenKok = {}) {
    FirebaseAyar a;
    a.url = dbUrl;
    a.apiKey = "demo-api-key";
    a.projectId = "demo-test";
    a.identityUrl = kimlikKok;
    a.secureTokenUrl = tokenKok;
    return a;
}

}  // namespace test::rtdb
