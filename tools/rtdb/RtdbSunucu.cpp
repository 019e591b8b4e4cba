/*
 * Runs a local realtime database: an in-memory JSON tree that websocket clients listen to, read
 * and write, plus the token sign-in, refresh and lookup endpoints over plain HTTP. A raw TCP
 * connection goes through _httpIsle, which either passes a websocket upgrade to the websocket
 * server (ending in soketEkle) or answers one identity request. Each websocket text frame passes
 * through _metinGeldi (chunk reassembly) to _istekIsle, and writes go through _yazmaIsle to
 * _degistir, which changes _veri and pushes updates to listening clients via _gonder. Clients live
 * in _istemciler as shared pointers. Tokens issued by _tokenVer share _talepler and _yenilemeler
 * with kimlikIstegi.
 */
#include "RtdbSunucu.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>

using Json = RtdbSunucu::Json;

namespace {

// Outgoing messages longer than this many UTF-16 units are sent as a count frame followed by parts
// of at most this size.
constexpr int kParcaBoyu = 16384;
// _httpIsle peeks at most this plus 4 bytes looking for the end of the headers; a longer header
// block aborts the connection.
constexpr int kHttpBasligiEnCok = 64 * 1024;
// A Content-Length above 1 MiB, or a negative one, aborts the connection.
constexpr int kHttpGovdesiEnCok = 1024 * 1024;

// Empty parts are dropped, so "/a//b/" gives ["a","b"] and "" or "/" gives an empty list, which
// stands for the root.
QStringList parcala(const QString& yol) { return yol.split('/', Qt::SkipEmptyParts); }

// Turns an incoming value into its stored form. Arrays become objects keyed "0", "1", and so on;
// null children are dropped; empty containers become null; an object left with only ".value"
// becomes that value. Example: [1,null,3] gives {"0":1,"2":3}, and {".priority":5,".value":"x"}
// gives "x".
Json normallestir(const Json& v) {
    if (v.is_object() || v.is_array()) {
        Json sonuc = Json::object();
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                // Priority and server-value markers are not kept.
                if (it.key() == ".priority") continue;
                Json n = normallestir(it.value());
                if (!n.is_null()) sonuc[it.key()] = std::move(n);
            }
            // Checked after ".priority" is skipped, so a priority beside ".value" still collapses
            // to the bare value.
            if (sonuc.size() == 1 && sonuc.contains(".value")) return sonuc[".value"];
        } else {
            for (size_t i = 0; i < v.size(); ++i) {
                Json n = normallestir(v[i]);
                if (!n.is_null()) sonuc[std::to_string(i)] = std::move(n);
            }
        }
        // An empty result becomes null, so writing {} or [] deletes the node.
        return sonuc.empty() ? Json() : sonuc;
    }
    return v;
}

// Sets the value at path p (from part i) inside d. A null v deletes, and any parent left empty
// becomes null and is erased up the chain. Example: d={"a":{"b":1}}, p=["a","b"], v=null: b is set
// to null and erased, a becomes empty so it is nulled and erased, and d itself becomes null.
void koy(Json& d, const QStringList& p, int i, const Json& v) {
    if (i == p.size()) {
        d = v;
        return;
    }
    // A leaf in the way is replaced by an object for a set. For a delete there is nothing below
    // it, so it stays.
    if (!d.is_object()) {
        if (v.is_null()) return;
        d = Json::object();
    }
    const std::string k = p[i].toStdString();
    // Deleting a missing child returns early, because d[k] would otherwise insert a null key.
    if (v.is_null() && !d.contains(k)) return;
    koy(d[k], p, i + 1, v);
    if (d[k].is_null()) d.erase(k);
    if (d.empty()) d = nullptr;
}

// Walks the path from the root and returns a copy of the node. A missing key or a leaf in the
// middle gives null; an empty path gives the whole tree.
Json al(const Json& kok, const QString& yol) {
    const Json* d = &kok;
    for (const QString& p : parcala(yol)) {
        if (!d->is_object()) return Json();
        auto it = d->find(p.toStdString());
        if (it == d->end()) return Json();
        d = &*it;
    }
    return *d;
}

// True when yol is ust or lies below it. The added "/" keeps "ab" from counting as under "a", and
// an empty ust (the root) covers every path.
bool altinda(const QString& yol, const QString& ust) {
    return ust.isEmpty() || yol == ust || yol.startsWith(ust + "/");
}

// Decodes the middle part of a two- or three-part dotted token as base64url JSON. The signature
// part is never looked at. It gives nullopt on bad base64, bad JSON or a payload that is not an
// object.
std::optional<Json> jwtYuku(const QString& token) {
    const QStringList p = token.split('.');
    if (p.size() < 2 || p.size() > 3) return std::nullopt;
    auto c = QByteArray::fromBase64Encoding(p[1].toLatin1(), QByteArray::Base64UrlEncoding |
                                                                 QByteArray::OmitTrailingEquals |
                                                                 QByteArray::AbortOnBase64DecodingErrors);
    if (!c) return std::nullopt;
    // With exceptions off, invalid input yields a discarded value instead of throwing.
    Json j = Json::parse(c.decoded.toStdString(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// Builds header.payload. with an alg "none" header and an empty third part. The result has three
// dotted parts, which jwtYuku accepts.
QString jwtImzasiz(const Json& yuk) {
    const auto kodla = [](const std::string& s) {
        return QString::fromLatin1(
            QByteArray::fromStdString(s).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return kodla(R"({"alg":"none","typ":"JWT"})") + "." + kodla(yuk.dump()) + ".";
}

// Returns 2*bayt hex characters from the system generator; for example, 24 bytes give a
// 48-character refresh token.
QString rastgele(int bayt) {
    QByteArray b(bayt, 0);
    QRandomGenerator::system()->generate(b.begin(), b.end());
    return QString::fromLatin1(b.toHex());
}

// Claim value as text: strings as they are, integers in decimal (42 gives "42"), anything else
// empty. _izinli treats an empty result as no access.
QString talepMetni(const Json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer()) return QString::number(v.get<long long>());
    return {};
}

}  // namespace

// "/a//b/" gives "a/b"; the root is the empty string. Every stored path and listen uses this form.
QString RtdbSunucu::yolDuzelt(const QString& yol) { return parcala(yol).join('/'); }

// The websocket server never listens itself. It only gets sockets handed over by handleConnection
// in _httpIsle and emits newConnection for them.
RtdbSunucu::RtdbSunucu(QObject* parent) : QObject(parent) {
    _ws = new QWebSocketServer("rtdb", QWebSocketServer::NonSecureMode, this);
    connect(_ws, &QWebSocketServer::newConnection, this, [this] {
        while (_ws->hasPendingConnections()) soketEkle(_ws->nextPendingConnection());
    });
    _yazmaZamanlayici.setSingleShot(true);
    connect(&_yazmaZamanlayici, &QTimer::timeout, this, &RtdbSunucu::_bekleyenYazmalariIsle);
    _tersSiraZamanlayici.setSingleShot(true);
    _tersSiraZamanlayici.setInterval(40);
    // In reverse mode, 40 ms after the first reply is held, each client's held replies are sent
    // newest first. The list is moved out before sending.
    connect(&_tersSiraZamanlayici, &QTimer::timeout, this, [this] {
        for (auto& [id, c] : _istemciler) {
            auto bekletilen = std::move(c->bekletilen);
            c->bekletilen.clear();
            std::reverse(bekletilen.begin(), bekletilen.end());
            if (c->soket)
                for (const QString& m : bekletilen) c->soket->sendTextMessage(m);
        }
    });
}

// Disconnecting first keeps the disconnected signal from running _ayrildi, which would apply
// on-disconnect writes during teardown.
RtdbSunucu::~RtdbSunucu() {
    // No on-disconnect writes while going away.
    for (auto& [id, c] : _istemciler)
        if (c->soket) {
            c->soket->disconnect(this);
            c->soket->abort();
        }
    _istemciler.clear();
}

bool RtdbSunucu::baslat(quint16 port) {
    // A second call creates no new server and only reports whether the first one is listening.
    if (_tcp) return _tcp->isListening();
    _tcp = new QTcpServer(this);
    connect(_tcp, &QTcpServer::newConnection, this, [this] {
        while (_tcp->hasPendingConnections()) tcpBaglantisiEkle(_tcp->nextPendingConnection());
    });
    // Port 0 lets the system pick a free port; port() reports the one chosen.
    return _tcp->listen(QHostAddress::LocalHost, port);
}

void RtdbSunucu::durdur() {
    if (_tcp) _tcp->close();
    baglantilariKopar();
}

// 0 until baslat has created the TCP server.
quint16 RtdbSunucu::port() const { return _tcp ? _tcp->serverPort() : 0; }
QString RtdbSunucu::adres() const { return "127.0.0.1:" + QString::number(port()); }
QString RtdbSunucu::veritabaniUrl(const QString& ns) const { return "http://" + adres() + "?ns=" + ns; }

// --- HTTP and upgrades on the own port -----------------------------------------

void RtdbSunucu::tcpBaglantisiEkle(QTcpSocket* s) {
    // The socket is owned by the server and deleted once it disconnects. readyRead re-runs the
    // parser until a whole request is buffered, and bytes that arrived before connect are handled
    // at once.
    s->setParent(this);
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    connect(s, &QTcpSocket::readyRead, this, [this, s] { _httpIsle(s); });
    if (s->bytesAvailable()) _httpIsle(s);
}

void RtdbSunucu::_httpIsle(QTcpSocket* s) {
    // peek leaves the bytes in the socket, so the parse can be repeated on the next readyRead and
    // an upgrade request is still there for the websocket server to read.
    const QByteArray bas = s->peek(kHttpBasligiEnCok + 4);
    const int son = bas.indexOf("\r\n\r\n");
    // No blank line yet: wait for more data, unless more than 64 KiB have come without one.
    if (son < 0) {
        if (bas.size() > kHttpBasligiEnCok) s->abort();
        return;
    }
    const QList<QByteArray> satirlar = bas.left(son).split('\n');
    QMap<QByteArray, QByteArray> basliklar;
    for (int i = 1; i < satirlar.size(); ++i) {
        const int iki = satirlar[i].indexOf(':');
        if (iki > 0) basliklar[satirlar[i].left(iki).trimmed().toLower()] = satirlar[i].mid(iki + 1).trimmed();
    }
    if (basliklar.value("upgrade").toLower() == "websocket") {
        // The websocket server reads the upgrade request itself.
        s->disconnect(this);
        disconnect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        _ws->handleConnection(s);
        return;
    }
    // A missing or unparsable Content-Length counts as 0.
    const qint64 uzunluk = basliklar.value("content-length", "0").toLongLong();
    if (uzunluk < 0 || uzunluk > kHttpGovdesiEnCok) {
        s->abort();
        return;
    }
    // Waits until headers, the blank line and the whole body are buffered; the next readyRead
    // tries again.
    if (s->bytesAvailable() < son + 4 + uzunluk) return;
    s->read(son + 4);
    const QByteArray govde = s->read(uzunluk);
    // Only the readyRead handler (receiver this) is removed; the deleteLater hook, whose receiver
    // is the socket, stays.
    s->disconnect(this);

    // Example: "POST /v1/token?key=k HTTP/1.1" gives method POST and target /v1/token?key=k.
    // OPTIONS gets 204 with the CORS headers (a preflight); anything else that is not an identity
    // POST gets 404.
    const QList<QByteArray> ilk = satirlar.value(0).trimmed().split(' ');
    const QUrl url(QString::fromLatin1(ilk.value(1)));
    HttpYanit y;
    if (ilk.value(0) == "OPTIONS") {
        y.kod = 204;
    } else if (ilk.value(0) != "POST") {
        y = _hata(404, "NOT_FOUND");
    } else if (auto k = kimlikIstegi(url.path(), QUrlQuery(url), govde)) {
        y = *k;
    } else {
        y = _hata(404, "NOT_FOUND");
    }
    // The reason phrase is only "OK" below 300 and "Error" otherwise, for example "HTTP/1.1 400
    // Error". The connection is closed after the reply is written.
    QByteArray cevap = "HTTP/1.1 " + QByteArray::number(y.kod) + (y.kod < 300 ? " OK" : " Error") + "\r\n";
    cevap += "Content-Type: " + y.tur + "\r\n";
    cevap += "Content-Length: " + QByteArray::number(y.govde.size()) + "\r\n";
    cevap += "Access-Control-Allow-Origin: *\r\nAccess-Control-Allow-Headers: *\r\n";
    cevap += "Connection: close\r\n\r\n" + y.govde;
    s->write(cevap);
    s->disconnectFromHost();
}

// --- identity --------------------------------------------------------------------

RtdbSunucu::HttpYanit RtdbSunucu::_hata(int kod, const QString& mesaj) const {
    // Error bodies take the form {"error":{"code":k,"message":m,"errors":[]}}.
    Json j = {{"error", {{"code", kod}, {"message", mesaj.toStdString()}, {"errors", Json::array()}}}};
    return HttpYanit{kod, QByteArray::fromStdString(j.dump()), "application/json"};
}

// Issues an unsigned ID token for uid valid for _tokenSuresiSn seconds, with the user's stored
// claims merged at top level, where they override standard fields of the same name. It also
// records a new refresh token for uid. Example: now=1000 and 3600 s give exp and _sonTokenBitisi
// of 4600. Returns {"id":token,"yenileme":refresh}.
Json RtdbSunucu::_tokenVer(const QString& uid) {
    const qint64 simdi = QDateTime::currentSecsSinceEpoch();
    Json yuk = {{"iss", ("https://securetoken.google.com/" + _proje).toStdString()},
                {"aud", _proje.toStdString()},
                {"auth_time", simdi},
                {"user_id", uid.toStdString()},
                {"sub", uid.toStdString()},
                {"iat", simdi},
                {"exp", simdi + _tokenSuresiSn},
                {"firebase", {{"identities", Json::object()}, {"sign_in_provider", "custom"}}}};
    // An unknown uid gives a null Json from QMap::value, and non-object claims are skipped.
    const Json talepler = _talepler.value(uid);
    if (talepler.is_object())
        for (auto it = talepler.begin(); it != talepler.end(); ++it) yuk[it.key()] = it.value();
    const QString yenileme = rastgele(24);
    _yenilemeler[yenileme] = uid;
    _sonTokenBitisi = simdi + _tokenSuresiSn;
    return {{"id", jwtImzasiz(yuk).toStdString()}, {"yenileme", yenileme.toStdString()}};
}

std::optional<RtdbSunucu::HttpYanit> RtdbSunucu::kimlikIstegi(const QString& yolHam, const QUrlQuery& sorgu,
                                                              const QByteArray& govde) {
    QString yol = yolHam;
    // Strips an optional service-host prefix, so "/securetoken.googleapis.com/v1/token" and
    // "/v1/token" are the same endpoint.
    for (const char* on : {"/identitytoolkit.googleapis.com", "/securetoken.googleapis.com"})
        if (yol.startsWith(on)) yol = yol.mid(int(strlen(on)));
    const bool giris = yol == "/v1/accounts:signInWithCustomToken";
    const bool yenile = yol == "/v1/token";
    const bool bak = yol == "/v1/accounts:lookup";
    // nullopt tells the caller the path is not an identity endpoint.
    if (!giris && !yenile && !bak) return std::nullopt;
    // The fault modes are checked before the API key, so they hit every request to these
    // endpoints.
    if (_kimlikArizasi == KimlikArizasi::sunucuHatasi) return _hata(500, "INTERNAL");
    if (_kimlikArizasi == KimlikArizasi::bozukJson)
        return HttpYanit{200, QByteArray(R"({"kind":"identitytoolkit#VerifyCustomTokenResponse","idToken":)"), "application/json"};
    // The "key" query item is checked only when an API key is set.
    if (!_apiAnahtari.isEmpty() && sorgu.queryItemValue("key") != _apiAnahtari)
        return _hata(400, "API key not valid. Please pass a valid API key.");

    const qint64 sureSn = _tokenSuresiSn;
    if (giris) {
        // Sign-in body: {"token":"<jwt>"}. The uid comes from "uid", else "sub".
        Json j = Json::parse(govde.toStdString(), nullptr, false);
        if (!j.is_object() || !j.contains("token") || !j["token"].is_string())
            return _hata(400, "MISSING_CUSTOM_TOKEN");
        auto yuk = jwtYuku(QString::fromStdString(j["token"].get<std::string>()));
        if (!yuk) return _hata(400, "INVALID_CUSTOM_TOKEN");
        QString uid = QString::fromStdString(yuk->value("uid", yuk->value("sub", std::string())));
        if (uid.isEmpty()) return _hata(400, "INVALID_CUSTOM_TOKEN");
        // The token's "claims" are stored only the first time a uid is seen, so claims from
        // setKullaniciTalepleri or an earlier sign-in win.
        if (!_talepler.contains(uid)) _talepler[uid] = yuk->value("claims", Json::object());
        Json t = _tokenVer(uid);
        Json y = {{"kind", "identitytoolkit#VerifyCustomTokenResponse"},
                  {"idToken", t["id"]},
                  {"refreshToken", t["yenileme"]},
                  {"expiresIn", std::to_string(sureSn)},
                  {"isNewUser", false}};
        return HttpYanit{200, QByteArray::fromStdString(y.dump()), "application/json"};
    }
    if (yenile) {
        // A form-encoded body is read first, with a JSON body as the fallback.
        QUrlQuery form(QString::fromUtf8(govde));
        QString tur = form.queryItemValue("grant_type"), yenileme = form.queryItemValue("refresh_token", QUrl::FullyDecoded);
        if (form.isEmpty()) {
            // The JS SDK sends the same fields as JSON.
            Json j = Json::parse(govde.toStdString(), nullptr, false);
            if (j.is_object()) {
                tur = QString::fromStdString(j.value("grant_type", std::string()));
                yenileme = QString::fromStdString(j.value("refresh_token", std::string()));
            }
        }
        if (tur != "refresh_token") return _hata(400, "INVALID_GRANT_TYPE");
        if (yenileme.isEmpty()) return _hata(400, "MISSING_REFRESH_TOKEN");
        if (!_yenilemeler.contains(yenileme)) return _hata(400, "INVALID_REFRESH_TOKEN");
        // take removes the refresh token, so each one works once; the reply carries a new one.
        const QString uid = _yenilemeler.take(yenileme);
        Json t = _tokenVer(uid);
        Json y = {{"access_token", t["id"]},   {"expires_in", std::to_string(sureSn)},
                  {"token_type", "Bearer"},    {"refresh_token", t["yenileme"]},
                  {"id_token", t["id"]},       {"user_id", uid.toStdString()},
                  {"project_id", _proje.toStdString()}};
        return HttpYanit{200, QByteArray::fromStdString(y.dump()), "application/json"};
    }
    // lookup: the JS SDK reads the account after each sign-in.
    Json j = Json::parse(govde.toStdString(), nullptr, false);
    // The lookup trusts the user_id in the given token's payload and does not check it against
    // issued tokens. Both login and creation times are "now", and the claims go in as a JSON
    // string when there are any.
    auto yuk = j.is_object() && j.contains("idToken") && j["idToken"].is_string()
                   ? jwtYuku(QString::fromStdString(j["idToken"].get<std::string>()))
                   : std::nullopt;
    if (!yuk) return _hata(400, "INVALID_ID_TOKEN");
    const std::string uid = yuk->value("user_id", std::string());
    const std::string ms = std::to_string(QDateTime::currentMSecsSinceEpoch());
    Json kullanici = {{"localId", uid}, {"lastLoginAt", ms}, {"createdAt", ms}, {"customAuth", true}};
    const Json talepler = _talepler.value(QString::fromStdString(uid));
    if (talepler.is_object() && !talepler.empty()) kullanici["customAttributes"] = talepler.dump();
    Json y = {{"kind", "identitytoolkit#GetAccountInfoResponse"}, {"users", Json::array({kullanici})}};
    return HttpYanit{200, QByteArray::fromStdString(y.dump()), "application/json"};
}

void RtdbSunucu::httpSunucusunaBagla(QHttpServer& sunucu) {
    // Both routes end in kimlikIstegi. A path it does not handle, such as an unknown /v1/ method,
    // gets a bare 404.
    const auto isle = [this](const QHttpServerRequest& istek) {
        auto y = kimlikIstegi(istek.url().path(), istek.query(), istek.body());
        if (!y) return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        return QHttpServerResponse(y->tur, y->govde, QHttpServerResponder::StatusCode(y->kod));
    };
    sunucu.route("/identitytoolkit.googleapis.com/v1/<arg>", QHttpServerRequest::Method::Post,
                 [isle](const QString&, const QHttpServerRequest& istek) { return isle(istek); });
    sunucu.route("/securetoken.googleapis.com/v1/token", QHttpServerRequest::Method::Post,
                 [isle](const QHttpServerRequest& istek) { return isle(istek); });
    // Qt 6.4 hands an upgrade over only when a route takes its path, and
    // anything that route answers spoils the handshake: it answers only a
    // plain request.
    sunucu.route("/.ws", [](const QHttpServerRequest& istek, QHttpServerResponder&& yanit) {
        if (istek.value("upgrade").toLower() != "websocket")
            yanit.write(QHttpServerResponder::StatusCode::BadRequest);
    });
    connect(&sunucu, &QHttpServer::newWebSocketConnection, this, [this, &sunucu] {
        while (sunucu.hasPendingWebSocketConnections()) soketEkle(sunucu.nextPendingWebSocketConnection().release());
    });
}

// --- the database ------------------------------------------------------------------

void RtdbSunucu::soketEkle(QWebSocket* soket) {
    if (!soket) return;
    // Parenting to the server means any socket still alive is deleted with it.
    soket->setParent(this);
    if (_baglantiReddi) {
        connect(soket, &QWebSocket::disconnected, soket, &QObject::deleteLater);
        soket->abort();
        return;
    }
    // Redirect mode sends one control message {"t":"c","d":{"t":"r","d":host}} and closes the
    // socket without registering a client.
    if (!_yonlendirme.isEmpty()) {
        soket->sendTextMessage(QString::fromStdString(
            Json({{"t", "c"}, {"d", {{"t", "r"}, {"d", _yonlendirme.toStdString()}}}}).dump()));
        soket->close();
        connect(soket, &QWebSocket::disconnected, soket, &QObject::deleteLater);
        return;
    }
    auto c = std::make_shared<Istemci>();
    // Client ids count up from 1 and are never reused. Handlers hold only a weak pointer or the
    // id, so a client erased by _ayrildi is not kept alive by its socket's handlers.
    c->id = ++_sonIstemci;
    c->soket = soket;
    _istemciler[c->id] = c;
    const int id = c->id;
    std::weak_ptr<Istemci> zayif = c;
    connect(soket, &QWebSocket::textMessageReceived, this, [this, zayif](const QString& m) {
        if (auto c = zayif.lock()) _metinGeldi(c, m);
    });
    connect(soket, &QWebSocket::disconnected, this, [this, id] { _ayrildi(id); });
    // The handshake reports "v":"5", the host the client reached (unless overridden) and a
    // 16-hex-digit session id.
    const QString host =
        _elSikismaHost.isEmpty() ? "127.0.0.1:" + QString::number(soket->localPort()) : _elSikismaHost;
    Json h = {{"t", "c"},
              {"d",
               {{"t", "h"},
                {"d",
                 {{"ts", QDateTime::currentMSecsSinceEpoch()},
                  {"v", "5"},
                  {"h", host.toStdString()},
                  {"s", rastgele(8).toStdString()}}}}}};
    _gonder(c, h);
    emit istemciBaglandi();
}

// The client is erased before its on-disconnect writes run, so _degistir does not push them back
// to the leaving client. An "om" entry is applied as a merge, anything else as a put.
void RtdbSunucu::_ayrildi(int id) {
    auto it = _istemciler.find(id);
    if (it == _istemciler.end()) return;
    IstemciPtr c = it->second;
    _istemciler.erase(it);
    // The connection's on-disconnect writes, in the order they were registered.
    for (const auto& k : c->kopunca) _degistir(k.yol, k.veri, k.aksiyon == "om");
    // deleteLater, because this runs inside the socket's own disconnected signal.
    if (c->soket) c->soket->deleteLater();
    emit istemciAyrildi();
}

void RtdbSunucu::baglantilariKopar() {
    // Guarded copies come first, because aborting may run _ayrildi, which erases entries from the
    // map being walked.
    std::vector<QPointer<QWebSocket>> soketler;
    for (auto& [id, c] : _istemciler) soketler.push_back(c->soket);
    for (auto& s : soketler)
        if (s) s->abort();
}

// Shutdown message: {"t":"c","d":{"t":"s","d":reason}}. Clients are copied first for the same
// reason as in baglantilariKopar.
void RtdbSunucu::kapatmaGonder(const QString& neden) {
    Json m = {{"t", "c"}, {"d", {{"t", "s"}, {"d", neden.toStdString()}}}};
    std::vector<IstemciPtr> hepsi;
    for (auto& [id, c] : _istemciler) hepsi.push_back(c);
    for (auto& c : hepsi) {
        _gonder(c, m);
        if (c->soket) c->soket->close();
    }
}

// Goes straight to the socket, skipping chunking and reverse mode.
void RtdbSunucu::hamGonder(const QString& metin) {
    for (auto& [id, c] : _istemciler)
        if (c->soket) c->soket->sendTextMessage(metin);
}

// Counts exact matches of the normalized path; a listen on a parent does not count.
int RtdbSunucu::dinlemeSayisi(const QString& yol) const {
    const QString y = yolDuzelt(yol);
    int n = 0;
    for (const auto& [id, c] : _istemciler) n += int(std::count(c->dinlemeler.begin(), c->dinlemeler.end(), y));
    return n;
}

// Does nothing once the socket is gone. Example of chunking: 40000 characters are sent as frame
// "3", then parts of 16384, 16384 and 7232.
void RtdbSunucu::_gonder(const IstemciPtr& c, const Json& m) {
    if (!c->soket) return;
    const QString metin = QString::fromStdString(m.dump());
    if (metin.size() <= kParcaBoyu) {
        c->soket->sendTextMessage(metin);
        return;
    }
    QStringList parcalar;
    for (qsizetype i = 0; i < metin.size();) {
        qsizetype n = std::min<qsizetype>(kParcaBoyu, metin.size() - i);
        // A part is never ended inside a surrogate pair: it is shortened by one, and the high
        // surrogate starts the next part.
        if (i + n < metin.size() && metin.at(i + n - 1).isHighSurrogate()) --n;
        parcalar << metin.mid(i, n);
        i += n;
    }
    c->soket->sendTextMessage(QString::number(parcalar.size()));
    for (const QString& p : parcalar) c->soket->sendTextMessage(p);
}

void RtdbSunucu::_yanitla(const IstemciPtr& c, int r, const QString& durum, const Json& veri) {
    // Reply frame: {"t":"d","d":{"r":r,"b":{"s":status,"d":data}}}. In reverse mode only these
    // replies are held; data pushes still go out at once.
    Json m = {{"t", "d"}, {"d", {{"r", r}, {"b", {{"s", durum.toStdString()}, {"d", veri}}}}}};
    if (_tersSira) {
        c->bekletilen.push_back(QString::fromStdString(m.dump()));
        // The timer is started only when idle, so it batches replies from 40 ms after the first
        // one held.
        if (!_tersSiraZamanlayici.isActive()) _tersSiraZamanlayici.start();
        return;
    }
    _gonder(c, m);
}

// Every frame is logged before it is handled.
void RtdbSunucu::_metinGeldi(const IstemciPtr& c, const QString& m) {
    _hamCerceveler << m;
    QString tam;
    // While parts are expected, every frame is appended, even one that looks like a number.
    if (c->beklenenParca > 0) {
        c->parcalar += m;
        if (--c->beklenenParca > 0) return;
        tam = std::move(c->parcalar);
        c->parcalar.clear();
    } else {
        // A frame of at most 6 characters that parses as an integer is never handled as a request.
        // 0 counts as a keep-alive, n>0 announces n parts to join, and a negative number is
        // ignored. Example: "2", "{\"t\":", "\"d\",...}" are joined into one message.
        if (m.size() <= 6) {
            bool sayi = false;
            const int n = m.toInt(&sayi);
            if (sayi) {
                if (n == 0) ++_canliTutma;
                if (n > 0) c->beklenenParca = n;
                return;
            }
        }
        tam = m;
    }
    Json j = Json::parse(tam.toStdString(), nullptr, false);
    // Malformed messages are dropped without a reply.
    if (j.is_discarded() || !j.is_object() || !j.contains("d") || !j["d"].is_object()) return;
    const std::string t = j.value("t", std::string());
    const Json& d = j["d"];
    if (t == "c") {
        // A ping ({"t":"p"}) is answered with a pong ({"t":"o"}); other control messages are
        // ignored.
        if (d.value("t", std::string()) == "p") _gonder(c, {{"t", "c"}, {"d", {{"t", "o"}, {"d", nullptr}}}});
        return;
    }
    // A request needs an integer r, which the reply echoes, and a string action a.
    if (t != "d" || !d.contains("r") || !d["r"].is_number_integer() || !d.contains("a") || !d["a"].is_string())
        return;
    _istekIsle(c, d["r"].get<int>(), QString::fromStdString(d["a"].get<std::string>()),
               d.value("b", Json::object()));
}

bool RtdbSunucu::_izinli(const IstemciPtr& c, const QString& yol) const {
    // With rules on, the okulid claim from auth must be present and equal the first path part.
    // Example with okulid "7": "7/a" is allowed, while the root and "70/a" are denied.
    if (!_kurallar) return true;
    const QString okul = talepMetni(c->talepler.is_object() ? c->talepler.value("okulid", Json()) : Json());
    if (okul.isEmpty()) return false;
    const QStringList p = parcala(yol);
    return !p.isEmpty() && p[0] == okul;
}

void RtdbSunucu::_istekIsle(const IstemciPtr& c, int r, const QString& a, const Json& bHam) {
    const Json b = bHam.is_object() ? bHam : Json::object();
    // Every request is logged and signalled before any decision, including unanswered actions and
    // denied ones.
    const QString yol = yolDuzelt(QString::fromStdString(b.value("p", std::string())));
    _alinanlar << a + " /" + yol;
    emit istekGeldi(a, "/" + yol);
    // Actions in _cevapsiz have no effect and get no reply.
    if (_cevapsiz.contains(a)) return;
    const Json d = b.value("d", Json());

    if (a == "s") {
        _yanitla(c, r, "ok");
    } else if (a == "auth") {
        // A missing or zero exp is not checked. The whole payload becomes the claims, so okulid
        // must sit at its top level, where _tokenVer puts stored claims.
        const auto cred = b.value("cred", std::string());
        auto yuk = jwtYuku(QString::fromStdString(cred));
        if (!yuk) {
            _yanitla(c, r, "invalid_token", "Could not parse auth token.");
            return;
        }
        const qint64 exp = yuk->value("exp", qint64(0));
        if (exp && exp < QDateTime::currentSecsSinceEpoch()) {
            _yanitla(c, r, "expired_token", "Auth token is expired.");
            return;
        }
        c->talepler = *yuk;
        _yanitla(c, r, "ok", {{"auth", *yuk}, {"expires", exp}});
    } else if (a == "unauth") {
        c->talepler = Json();
        _yanitla(c, r, "ok");
    } else if (a == "q") {
        if (_dinlemeReddi || !_izinli(c, yol)) {
            _yanitla(c, r, "permission_denied", "Permission denied");
            return;
        }
        // A repeated listen on the same path is not added twice. The current value is pushed as a
        // data message before the ok reply.
        if (std::find(c->dinlemeler.begin(), c->dinlemeler.end(), yol) == c->dinlemeler.end())
            c->dinlemeler.push_back(yol);
        _gonder(c, {{"t", "d"}, {"d", {{"a", "d"}, {"b", {{"p", ("/" + yol).toStdString()}, {"d", al(_veri, yol)}}}}}});
        _yanitla(c, r, "ok", Json::object());
    } else if (a == "n") {
        // Removes the listen with no permission check and always answers ok.
        std::erase(c->dinlemeler, yol);
        _yanitla(c, r, "ok");
    } else if (a == "p" || a == "m") {
        if (_yazmaGecikmesiMs > 0) {
            // Due times use the monotonic clock. The timer is started only when idle;
            // _bekleyenYazmalariIsle rearms it for later entries. Permission is checked when the
            // write is applied, not on arrival.
            const qint64 simdi = QDeadlineTimer::current().deadline();
            _bekleyenYazmalar.push_back({c, r, a, yol, d, simdi + _yazmaGecikmesiMs});
            if (!_yazmaZamanlayici.isActive()) _yazmaZamanlayici.start(_yazmaGecikmesiMs);
            return;
        }
        _yazmaIsle(c, r, a, yol, d);
    } else if (a == "g") {
        if (!_izinli(c, yol)) {
            _yanitla(c, r, "permission_denied", "Permission denied");
            return;
        }
        // A one-off read: it registers no listen.
        _yanitla(c, r, "ok", al(_veri, yol));
    } else if (a == "o" || a == "om") {
        if (!_izinli(c, yol) || (a == "om" && !d.is_object())) {
            _yanitla(c, r, "permission_denied", "Permission denied");
            return;
        }
        // Stored on-disconnect writes are applied by _ayrildi; "om" needs an object, as a merge
        // does.
        c->kopunca.push_back({a, yol, d});
        _yanitla(c, r, "ok");
    } else if (a == "oc") {
        if (!_izinli(c, yol)) {
            _yanitla(c, r, "permission_denied", "Permission denied");
            return;
        }
        // Cancels every stored on-disconnect write at or below the path.
        std::erase_if(c->kopunca, [&](const Istemci::Kopunca& k) { return altinda(k.yol, yol); });
        _yanitla(c, r, "ok");
    } else {
        _yanitla(c, r, "unknown_action", "Unknown action");
    }
}

void RtdbSunucu::_yazmaIsle(const IstemciPtr& c, int r, const QString& a, const QString& yol, const Json& d) {
    if (!_izinli(c, yol) || (a == "m" && !d.is_object())) {
        // A denied path answers permission_denied; an allowed merge whose data is not an object
        // answers invalid_data.
        _yanitla(c, r, _izinli(c, yol) ? "invalid_data" : "permission_denied", "Permission denied");
        return;
    }
    // The data changes and listeners are told before the writer's ok, unless reverse mode holds
    // the reply.
    _degistir(yol, d, a == "m");
    _yanitla(c, r, "ok");
}

void RtdbSunucu::_bekleyenYazmalariIsle() {
    // In arrival order: a write never overtakes an earlier one.
    while (!_bekleyenYazmalar.empty()) {
        // Example: with a 100 ms delay and writes at t=0 and t=30, the timer fires at 100 and
        // applies the first write, then rearms for the 30 ms left on the second.
        const qint64 kalan = _bekleyenYazmalar.front().zamaniMs - QDeadlineTimer::current().deadline();
        if (kalan > 0) {
            _yazmaZamanlayici.start(int(kalan));
            return;
        }
        BekleyenYazma y = std::move(_bekleyenYazmalar.front());
        _bekleyenYazmalar.erase(_bekleyenYazmalar.begin());
        // The queued shared pointer keeps the client alive, so a write from a gone connection
        // still applies; its reply is dropped because _gonder does nothing without a socket.
        _yazmaIsle(y.istemci, y.r, y.aksiyon, y.yol, y.veri);
    }
}

Json RtdbSunucu::deger(const QString& yol) const { return al(_veri, yolDuzelt(yol)); }
// Server-side writes follow the client rules without permission checks; writing null deletes, and
// guncelle ignores non-object children.
void RtdbSunucu::yaz(const QString& yol, const Json& deger) { _degistir(yolDuzelt(yol), deger, false); }
void RtdbSunucu::guncelle(const QString& yol, const Json& cocuklar) {
    if (cocuklar.is_object()) _degistir(yolDuzelt(yol), cocuklar, true);
}

void RtdbSunucu::_degistir(const QString& yol, const Json& veri, bool birlestir) {
    // Listens below the changed path get their own new value, when it changed.
    std::vector<std::tuple<IstemciPtr, QString, Json>> alttakiler;
    // Old values at deeper listens are captured before the change, since afterwards they are gone.
    // A listen exactly at yol is left to the loop after the change.
    for (auto& [id, c] : _istemciler)
        for (const QString& l : c->dinlemeler)
            if (l != yol && altinda(l, yol)) alttakiler.emplace_back(c, l, al(_veri, l));

    if (birlestir) {
        for (auto it = veri.begin(); it != veri.end(); ++it) {
            // Each merge key is its own child path and may contain slashes, so {"a/b":1} at "s"
            // sets "s/a/b". Keys are normalized and applied one by one.
            const QString y = yolDuzelt(yol + "/" + QString::fromStdString(it.key()));
            koy(_veri, parcala(y), 0, normallestir(it.value()));
        }
    } else {
        koy(_veri, parcala(yol), 0, normallestir(veri));
    }
    // The signal fires after the tree has changed and before any pushes go out.
    emit veriDegisti("/" + yol);
    const std::string tel = ("/" + yol).toStdString();
    for (auto& [id, c] : _istemciler) {
        const bool ustte = std::any_of(c->dinlemeler.begin(), c->dinlemeler.end(),
                                       [&](const QString& l) { return altinda(yol, l); });
        if (!ustte) continue;
        // A client listening at or above yol gets the merge as sent (not normalized), or for a put
        // the stored value now at yol, which is null after a delete.
        if (birlestir)
            _gonder(c, {{"t", "d"}, {"d", {{"a", "m"}, {"b", {{"p", tel}, {"d", veri}}}}}});
        else
            _gonder(c, {{"t", "d"}, {"d", {{"a", "d"}, {"b", {{"p", tel}, {"d", al(_veri, yol)}}}}}});
    }
    for (auto& [c, l, eski] : alttakiler) {
        Json yeni = al(_veri, l);
        const bool ustte = std::any_of(c->dinlemeler.begin(), c->dinlemeler.end(),
                                       [&](const QString& x) { return altinda(yol, x); });
        // A deeper listen gets its own value only if it changed and the client had no listen at or
        // above yol, which would already have carried it. Example: a listen only on "s/1/a/b" and
        // a put of {"a":{"b":5}} at "s/1" sends 5 on "/s/1/a/b".
        if (yeni != eski && !ustte)
            _gonder(c, {{"t", "d"}, {"d", {{"a", "d"}, {"b", {{"p", ("/" + l).toStdString()}, {"d", yeni}}}}}});
    }
}
