#pragma once
// The official JS SDK as the school's control panel, one request at a time
// (tools/rtdb-peers/board/surucu.mjs): set, update, get and wait for values.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include "support/TestYardim.h"

namespace test {

class SdkSurucu {
public:
    using Json = nlohmann::ordered_json;

    static QString peers() { return QStringLiteral(VIRELO_SOURCE_DIR "/tools/rtdb-peers"); }
    // Empty when node or the npm peers are missing.
    static QString node() {
        const QString n = QStandardPaths::findExecutable(QStringLiteral("node"));
        return n.isEmpty() || !QFile::exists(peers() + "/node_modules/firebase/package.json") ? QString() : n;
    }

    ~SdkSurucu() {
        if (_p.state() == QProcess::NotRunning) return;
        _p.closeWriteChannel();
        if (!_p.waitForFinished(3000)) _p.kill();
        _p.waitForFinished(2000);
    }

    // Signed in and ready, or false with the output in gunluk().
    bool baslat(const QString& host, qint64 okulId) {
        _p.setProgram(node());
        _p.setArguments({peers() + "/board/surucu.mjs", host, QString::number(okulId)});
        _p.setProcessChannelMode(QProcess::SeparateChannels);
        _p.start();
        if (!_p.waitForStarted(5000)) return false;
        const Json j = _satirBekle(30000);
        return j.is_object() && j.value("hazir", false);
    }

    // The answer, or null when none came in time.
    Json iste(const Json& istek, int ms = 20000) {
        _p.write(QByteArray::fromStdString(istek.dump()) + "\n");
        return _satirBekle(ms);
    }

    bool yaz(const QString& yol, const Json& deger) {
        return iste({{"op", "set"}, {"yol", yol.toStdString()}, {"deger", deger}}).value("ok", false);
    }
    Json oku(const QString& yol) {
        const Json j = iste({{"op", "get"}, {"yol", yol.toStdString()}});
        return j.is_object() ? j.value("deger", Json()) : Json();
    }
    void izle(const QString& yol) { iste({{"op", "izle"}, {"yol", yol.toStdString()}}); }
    // Until the newest value the SDK saw at yol equals deger.
    bool bekle(const QString& yol, const Json& deger, int ms = 10000) {
        const Json j = iste({{"op", "bekle"}, {"yol", yol.toStdString()}, {"deger", deger}, {"ms", ms}}, ms + 10000);
        _son = j;
        return j.is_object() && j.value("ok", false);
    }
    // What the last bekle saw, for failure messages.
    std::string son() const { return _son.dump(); }
    std::string gunluk() const { return _gunluk.join('\n').toStdString(); }

private:
    Json _satirBekle(int ms) {
        Json sonuc;
        test::bekleKi([&] {
            _tampon += _p.readAllStandardOutput();
            _gunluk << QString::fromUtf8(_p.readAllStandardError());
            const qsizetype n = _tampon.indexOf('\n');
            if (n < 0) return _p.state() == QProcess::NotRunning;
            const QByteArray satir = _tampon.left(n);
            _tampon.remove(0, n + 1);
            _gunluk << QString::fromUtf8(satir);
            sonuc = Json::parse(satir.toStdString(), nullptr, false);
            if (sonuc.is_discarded()) sonuc = Json();
            return true;
        }, ms);
        return sonuc;
    }

    QProcess _p;
    QByteArray _tampon;
    QStringList _gunluk;
    Json _son;
};

}  // namespace test
