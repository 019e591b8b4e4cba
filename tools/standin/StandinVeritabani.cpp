#include "StandinVeritabani.h"

#include <QAbstractHttpServer>
#include <QUrlQuery>
#include <QWebSocket>

#include "StandinSunucu.h"

namespace standin {

namespace {
// Base64url without padding, the form of each dotted token segment.
QByteArray b64(const json& j) {
    return QByteArray::fromStdString(j.dump()).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}
// Unsigned, as local identity services take them.
QString ozelToken(const QString& uid, const json& talepler) {
    // Header {"alg":"none"} and an empty signature after the last dot; for school 42 the payload
    // is {"uid":"tahta-42","claims":{"okulid":"42"}}.
    return QString::fromLatin1(b64({{"alg", "none"}, {"typ", "JWT"}}) + "." +
                               b64({{"uid", uid.toStdString()}, {"claims", talepler}}) + ".");
}
}  // namespace

StandinVeritabani::StandinVeritabani(StandinSunucu& sunucu) : _sunucu(sunucu), _rtdb(std::make_unique<RtdbSunucu>()) {
    QAbstractHttpServer* http = sunucu.httpSunucu();
    RtdbSunucu* rtdb = _rtdb.get();
    // One signal may stand for several upgrades, so the loop drains all of them; release() hands
    // each socket over out of its unique_ptr. With rtdb as the context object, the connection ends
    // when rtdb is destroyed.
    QObject::connect(http, &QAbstractHttpServer::newWebSocketConnection, rtdb, [http, rtdb] {
        while (http->hasPendingWebSocketConnections()) rtdb->soketEkle(http->nextPendingWebSocketConnection().release());
    });

    // The upgrade request also reaches the stand-in's request handler; the
    // socket is the websocket's by then, so nothing may be written to it.
    sunucu.rotaTanimla(QStringLiteral("/.ws"), [](StandinSunucu&, const Istek&, YanitVer) {});

    // The identity endpoints, with and without the service host in front.
    const auto kimlik = [rtdb](StandinSunucu&, const Istek& istek, YanitVer yanitVer) {
        // Only the path and body are passed on; the query is always empty here.
        auto y = rtdb->kimlikIstegi(istek.yol, QUrlQuery(), istek.govde);
        Yanit cevap;
        // A null result means kimlikIstegi knows no such path: a 404 with {"m":0,"d":"not found"}.
        if (!y) {
            cevap = Yanit::zarf(0, json("not found"));
            cevap.durum = 404;
        } else {
            cevap.durum = y->kod;
            cevap.govde = y->govde;
            cevap.icerikTuru = y->tur;
        }
        yanitVer(cevap);
    };
    // Each path is registered both bare and behind the service host, so clients given kimlikUrl()
    // and clients using bare paths both reach the same handler.
    for (const char* on : {"", "/identitytoolkit.googleapis.com"}) {
        sunucu.rotaTanimla(QString::fromLatin1(on) + "/v1/accounts:signInWithCustomToken", kimlik);
        sunucu.rotaTanimla(QString::fromLatin1(on) + "/v1/accounts:lookup", kimlik);
    }
    for (const char* on : {"", "/securetoken.googleapis.com"}) sunucu.rotaTanimla(QString::fromLatin1(on) + "/v1/token", kimlik);

    // The board's database token: {"a": application, "b": school id}.
    sunucu.islemTanimla("virelo", "islem", 3, 4, [this](StandinSunucu&, const Istek& istek, YanitVer yanitVer) {
        const json& d = istek.d;
        // Disabled issuing, a missing "b" or a non-integer "b" all get {"m":0} and no token.
        if (!_tokenVer || !d.is_object() || !d.contains("b") || !d["b"].is_number_integer()) {
            yanitVer(Yanit::zarf(0));
            return;
        }
        const qint64 okulId = d["b"].get<qint64>();
        const QString uid = QStringLiteral("tahta-%1").arg(okulId);
        // Without setOkulTalebi the claim is the id as text (42 gives "42"); a set empty text
        // leaves "okulid" out at the next line.
        const QString talep = _talepler.value(okulId, QString::number(okulId));
        json talepler = json::object();
        if (!talep.isEmpty()) talepler["okulid"] = talep.toStdString();
        // The claims are stored before the token is returned, so the database already knows them
        // when the client signs in with it.
        _rtdb->setKullaniciTalepleri(uid, talepler);
        // Counts only tokens actually issued.
        ++_verilen;
        yanitVer(Yanit::zarf(1, json(ozelToken(uid, talepler).toStdString())));
    });
}

StandinVeritabani::~StandinVeritabani() = default;

QString StandinVeritabani::veritabaniUrl(const QString& ns) const {
    return QStringLiteral("http://%1?ns=%2").arg(_sunucu.host(), ns);
}
QString StandinVeritabani::kimlikUrl() const { return "http://" + _sunucu.host() + "/identitytoolkit.googleapis.com"; }
QString StandinVeritabani::guvenliTokenUrl() const { return "http://" + _sunucu.host() + "/securetoken.googleapis.com"; }

}  // namespace standin
