/*
 * Serves HTTP on localhost and turns every request into an Istek. Headers are lower-cased, the
 * envelope comes from the JSON body or a multipart "talep" part, and a string "d" is unwrapped
 * when it holds JSON. The request is then logged and routed: /_kontrol/ goes to the control API,
 * exact-path routes come next, and finally operations keyed by root, endpoint, s and i, with a
 * -1/-1 fallback. Faults installed through the control API can hang, abort, delay or replace a
 * reply before the operation runs. Replies go through a one-shot YanitVer that writes raw HTTP/1.1
 * to the socket while it is still connected. sifirla clears the log, faults, logins and hung
 * sockets and reloads the data file.
 */
#include "StandinSunucu.h"

#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QTcpServer>
#include <QTimer>
#include <stdexcept>

namespace standin {

namespace {

std::string s8(const QString& s) { return s.toStdString(); }
QString q8(const std::string& s) { return QString::fromStdString(s); }

// Invalid UTF-8 is replaced during decoding, so the round trip differs from the input exactly when
// the bytes are not valid UTF-8.
bool utf8Mi(const QByteArray& b) { return QString::fromUtf8(b).toUtf8() == b; }

// Used in the request log: text bodies appear as strings and binary ones as {"base64": ...}.
json baytJson(const QByteArray& b) {
    if (utf8Mi(b)) return s8(QString::fromUtf8(b));
    return json{{"base64", b.toBase64().toStdString()}};
}

json jsonOku(const QByteArray& b) {
    // Exceptions are off, so bad input gives a discarded value that callers test with
    // is_discarded.
    return json::parse(b.constData(), b.constData() + b.size(), nullptr, false);
}

QString yontemAdi(QHttpServerRequest::Method m) {
    switch (m) {
        case QHttpServerRequest::Method::Get: return "GET";
        case QHttpServerRequest::Method::Post: return "POST";
        case QHttpServerRequest::Method::Put: return "PUT";
        case QHttpServerRequest::Method::Delete: return "DELETE";
        case QHttpServerRequest::Method::Head: return "HEAD";
        case QHttpServerRequest::Method::Options: return "OPTIONS";
        case QHttpServerRequest::Method::Patch: return "PATCH";
        default: return "OTHER";
    }
}

const char* durumMetni(int d) {
    switch (d) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        // Any other code gets the generic reason phrase, for example "HTTP/1.1 418 Status".
        default: return "Status";
    }
}

QString anahtar(const QString& kok, const QString& uc, int s, int i) {
    // For example "servis|islem|13|1"; -1 in s or i marks the fallback handler of an endpoint.
    return QStringLiteral("%1|%2|%3|%4").arg(kok, uc).arg(s).arg(i);
}

// A request to an endpoint outside this list gets a 404 before any fault or operation is looked
// at.
const QStringList kUclar = {"get", "islem", "Long", "kismiesitle", "esitle", "DosyaYukle", "DosyaIndir"};

}  // namespace

// ---- Istek / Yanit / Hata ----------------------------------------------------

json Istek::json_() const {
    // The full logged request as served by /_kontrol/istekler. Absent s and i appear as null.
    json j;
    j["no"] = no;
    j["yontem"] = s8(yontem);
    j["yol"] = s8(yol);
    j["kok"] = s8(kok);
    j["uc"] = s8(uc);
    json b = json::object();
    for (auto it = basliklar.begin(); it != basliklar.end(); ++it) b[s8(it.key())] = s8(it.value());
    j["basliklar"] = b;
    j["govde"] = baytJson(govde);
    json p = json::array();
    for (const Parca& x : parcalar)
        p.push_back({{"ad", s8(x.ad)}, {"dosyaAdi", s8(x.dosyaAdi)},
                     {"icerikTuru", x.icerikTuru.toStdString()}, {"boyut", x.veri.size()},
                     {"veri", baytJson(x.veri)}});
    j["parcalar"] = p;
    j["zarf"] = zarf;
    j["s"] = s ? json(*s) : json(nullptr);
    j["i"] = i ? json(*i) : json(nullptr);
    j["o"] = o;
    j["d"] = d;
    return j;
}

// "d" is added only when given, so zarf(11) gives just {"m":11}.
Yanit Yanit::zarf(int m, const std::optional<json>& d) {
    json j;
    j["m"] = m;
    if (d) j["d"] = *d;
    Yanit y;
    y.govde = QByteArray::fromStdString(j.dump());
    return y;
}

// The inner value travels as a string: icGovde(1, {"a":5}) gives {"m":1,"d":"{\"a\":5}"}, which
// _isle's unwrapping of "d" reverses.
Yanit Yanit::icGovde(int m, const json& ic) { return zarf(m, json(ic.dump())); }

Yanit Yanit::ham(const QByteArray& veri, const QByteArray& tur) {
    Yanit y;
    y.govde = veri;
    y.icerikTuru = tur;
    return y;
}

// Type errors throw; _kontrol turns them into a 400 reply.
Hata Hata::jsondan(const json& j) {
    if (!j.is_object()) throw std::runtime_error("a fault is a JSON object");
    Hata h;
    auto metin = [&](const char* k) -> QString {
        if (!j.contains(k) || j[k].is_null()) return {};
        if (!j[k].is_string()) throw std::runtime_error(std::string(k) + " must be text");
        return q8(j[k].get<std::string>());
    };
    auto sayi = [&](const char* k) -> std::optional<int> {
        if (!j.contains(k) || j[k].is_null()) return std::nullopt;
        if (!j[k].is_number_integer()) throw std::runtime_error(std::string(k) + " must be an integer");
        return j[k].get<int>();
    };
    h.kok = metin("kok");
    // "*" and an absent root both mean any root.
    if (h.kok == "*") h.kok.clear();
    h.uc = metin("uc");
    h.s = sayi("s");
    h.i = sayi("i");
    if (j.contains("tur")) h.tur = metin("tur");
    // Because faults are appended only after the whole list has parsed, one bad "tur" rejects the
    // entire batch.
    if (h.tur != "yanit" && h.tur != "askida" && h.tur != "kopar")
        throw std::runtime_error("tur must be yanit, askida or kopar");
    h.durum = sayi("durum");
    h.gecikmeMs = sayi("gecikmeMs").value_or(0);
    if (j.contains("govde")) h.govde = metin("govde").toUtf8();
    if (j.contains("icerikTuru")) h.icerikTuru = metin("icerikTuru").toUtf8();
    if (j.contains("zarf")) h.zarf = j["zarf"];
    h.m = sayi("m");
    if (j.contains("d")) h.d = j["d"];
    // -1 means unlimited. A positive count is decreased on each match in _isle, and at 0 the fault
    // stops matching.
    h.kez = sayi("kez").value_or(-1);
    return h;
}

bool Hata::eslesir(const Istek& istek) const {
    // An exhausted fault stays in the list but never matches.
    if (kez == 0) return false;
    if (!kok.isEmpty() && kok != istek.kok) return false;
    if (!uc.isEmpty() && uc != istek.uc) return false;
    // s and i are compared only when the fault sets them.
    if (s && istek.s != s) return false;
    if (i && istek.i != i) return false;
    return true;
}

// ---- the HTTP server ----------------------------------------------------------

class StandinSunucu::Sunucu : public QAbstractHttpServer {
public:
    explicit Sunucu(StandinSunucu* sahip) : _sahip(sahip) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        // _isle returns true on every path, so this server answers every request itself.
        return _sahip->_isle(request, socket);
    }
    // Writes the 404 directly, without logging the request.
    void missingHandler(const QHttpServerRequest&, QTcpSocket* socket) override {
        Yanit y = Yanit::zarf(0, json("not found"));
        y.durum = 404;
        StandinSunucu::_yaz(socket, y);
    }

private:
    StandinSunucu* _sahip;
};

StandinSunucu::StandinSunucu(const QString& veriYolu, QObject* parent)
    : QObject(parent), _sunucu(std::make_unique<Sunucu>(this)) {
    // An empty path selects the build-time default. veriYukle throws when the file is unreadable
    // or not an object, so construction fails.
    _veriYolu = veriYolu.isEmpty() ? QStringLiteral(STANDIN_VARSAYILAN_VERI) : veriYolu;
    veriYukle(_veriYolu);
    _varsayilanlariTanimla();
}

StandinSunucu::~StandinSunucu() = default;

quint16 StandinSunucu::dinle(quint16 port) {
    // Binds to the loopback address only. The return value is the bound port, so a caller can pass
    // 0 and learn the chosen port.
    _port = _sunucu->listen(QHostAddress::LocalHost, port);
    return _port;
}

void StandinSunucu::tlsKur(const QSslCertificate& sertifika, const QSslKey& anahtar) {
    _sunucu->sslSetup(sertifika, anahtar);
}

QAbstractHttpServer* StandinSunucu::httpSunucu() const { return _sunucu.get(); }

void StandinSunucu::islemTanimla(const QString& kok, const QString& uc, int s, int i, IslemIsleyici isleyici) {
    // A later registration with the same key replaces the earlier handler.
    _islemler.insert(anahtar(kok, uc, s, i), std::move(isleyici));
}

void StandinSunucu::rotaTanimla(const QString& yol,
                                std::function<void(StandinSunucu&, const Istek&, YanitVer)> isleyici) {
    // Routes match the whole path and are tried before the endpoint list and the faults.
    _rotalar.insert(yol, std::move(isleyici));
}

void StandinSunucu::veriYukle(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + yol.toStdString());
    json j = jsonOku(f.readAll());
    if (!j.is_object()) throw std::runtime_error(yol.toStdString() + " is not a JSON object");
    // _veri is replaced only after a successful parse, so a failed reload keeps the old data.
    _veri = std::move(j);
}

void StandinSunucu::askidakileriKopar() {
    // The list is copied and cleared before aborting. QPointer entries whose socket was destroyed
    // are null and skipped.
    const auto askida = _askidakiler;
    _askidakiler.clear();
    for (const auto& s : askida)
        if (s) s->abort();
}

// Registered operations and routes are kept. The request counter restarts, so the next request is
// number 1. Waiting web logins are dropped without an answer.
void StandinSunucu::sifirla() {
    _hatalar.clear();
    _istekler.clear();
    _sonNo = 0;
    _bekleyenGirisler.clear();
    _hazirGirisler.clear();
    const auto askida = _askidakiler;
    _askidakiler.clear();
    for (const auto& s : askida)
        if (s) s->abort();
    veriYukle(_veriYolu);
}

QList<Istek> StandinSunucu::istekler(const QString& uc) const {
    QList<Istek> l;
    for (const Istek& i : _istekler)
        if (i.uc == uc) l.append(i);
    return l;
}

// With m 1, the last "webKullanicilari" entry whose "d" equals the e-mail is sent, or m 5 with an
// empty object when none matches. Any other m gives a bare envelope. If a long poll is waiting on
// the code it is answered and true is returned; otherwise the reply is stored for the next poll
// and false is returned.
bool StandinSunucu::webGirisYap(const QString& kod, const QString& eposta, int m) {
    Yanit y;
    if (m == 1) {
        json kullanici;
        for (const json& k : _veri.value("webKullanicilari", json::array()))
            if (k.value("d", "") == s8(eposta)) kullanici = k;
        y = kullanici.is_null() ? Yanit::icGovde(5, json::object()) : Yanit::icGovde(1, kullanici);
    } else {
        y = Yanit::zarf(m);
    }
    auto it = _bekleyenGirisler.find(kod);
    if (it == _bekleyenGirisler.end()) {
        _hazirGirisler.insert(kod, y);
        return false;
    }
    YanitVer ver = it.value();
    _bekleyenGirisler.erase(it);
    ver(y);
    return true;
}

void StandinSunucu::_yaz(QTcpSocket* soket, const Yanit& y) {
    // A reply for a socket that has closed meanwhile is silently dropped.
    if (!soket || soket->state() != QAbstractSocket::ConnectedState) return;
    // For example, durum 404 starts the reply with "HTTP/1.1 404 Not Found".
    QByteArray b = "HTTP/1.1 " + QByteArray::number(y.durum) + " " + durumMetni(y.durum) + "\r\n";
    if (!y.icerikTuru.isEmpty()) b += "Content-Type: " + y.icerikTuru + "\r\n";
    b += "Content-Length: " + QByteArray::number(y.govde.size()) + "\r\n";
    b += "Connection: keep-alive\r\n\r\n";
    b += y.govde;
    soket->write(b);
}

bool StandinSunucu::_isle(const QHttpServerRequest& istek, QTcpSocket* soket) {
    Istek r;
    r.yontem = yontemAdi(istek.method());
    r.yol = istek.url().path();
    // Names are lower-cased so lookups such as "content-type" work whatever case the client sent.
    for (const auto& [k, v] : istek.headers()) r.basliklar.insert(QString::fromLatin1(k).toLower(), QString::fromUtf8(v));
    r.govde = istek.body();

    // Replies may come later (delays, long polls, hung requests), and the QPointer becomes null if
    // the socket is destroyed first.
    QPointer<QTcpSocket> sp(soket);
    // The flag is shared by all copies of yanitVer, so only the first answer is written.
    auto cevaplandi = std::make_shared<bool>(false);
    YanitVer yanitVer = [sp, cevaplandi](const Yanit& y) {
        if (*cevaplandi) return;
        *cevaplandi = true;
        _yaz(sp.data(), y);
    };

    // Control calls are neither logged nor subject to faults.
    if (r.yol.startsWith("/_kontrol/")) {
        _kontrol(r, yanitVer);
        return true;
    }

    const QStringList parcalar = r.yol.split('/', Qt::SkipEmptyParts);
    // Only two-segment paths under "servis" or "virelo" get a root and endpoint; any other path
    // keeps an empty root and, without a route, gets a 404.
    if (parcalar.size() == 2 && (parcalar[0] == "servis" || parcalar[0] == "virelo")) {
        r.kok = parcalar[0];
        r.uc = parcalar[1];
    }
    const QByteArray tur = r.basliklar.value("content-type").toUtf8();
    // The envelope comes from the part named "talep", and the last such part wins.
    if (tur.toLower().startsWith("multipart/")) {
        r.parcalar = cokParcaliOku(tur, r.govde);
        for (const Parca& p : r.parcalar)
            if (p.ad == "talep") r.zarf = jsonOku(p.veri);
    } else if (!r.govde.isEmpty()) {
        r.zarf = jsonOku(r.govde);
    }
    // An unparseable envelope becomes null, so the field extraction below is skipped.
    if (r.zarf.is_discarded()) r.zarf = nullptr;
    if (r.zarf.is_object()) {
        if (r.zarf.contains("s") && r.zarf["s"].is_number_integer()) r.s = r.zarf["s"].get<int>();
        if (r.zarf.contains("i") && r.zarf["i"].is_number_integer()) r.i = r.zarf["i"].get<int>();
        r.o = r.zarf.value("o", json(nullptr));
        r.d = r.zarf.value("d", json(nullptr));
        // A string "d" that holds no JSON stays a string.
        if (r.d.is_string()) {
            json ic = json::parse(r.d.get<std::string>(), nullptr, false);
            if (!ic.is_discarded()) r.d = ic;
        }
    }
    // Numbering and logging happen before routing, so 404s and faulted requests are logged too.
    r.no = ++_sonNo;
    _istekler.append(r);
    emit istekGeldi(r.no);

    auto rota = _rotalar.find(r.yol);
    if (rota != _rotalar.end()) {
        rota.value()(*this, r, yanitVer);
        return true;
    }
    if (r.kok.isEmpty() || !kUclar.contains(r.uc)) {
        Yanit y = Yanit::zarf(0, json("not found"));
        y.durum = 404;
        yanitVer(y);
        return true;
    }

    Hata* hata = nullptr;
    // The first matching fault, in the order installed, is applied.
    for (Hata& h : _hatalar)
        if (h.eslesir(r)) {
            hata = &h;
            break;
        }
    if (!hata) {
        _calistir(r, yanitVer);
        return true;
    }
    // The count is used up when the fault matches, even if the reply is delayed.
    if (hata->kez > 0) --hata->kez;
    // A copy, since a delayed run may come after the fault list has grown or been cleared.
    const Hata h = *hata;
    auto uygula = [this, h, r, yanitVer, sp]() {
        if (!sp) return;
        if (h.tur == "askida") {
            // No reply is written; the socket waits until askidakileriKopar or sifirla aborts it.
            _askidakiler.append(sp);
            return;
        }
        if (h.tur == "kopar") {
            sp->abort();
            return;
        }
        // When several are set, "govde" beats "zarf", and "zarf" beats "m" with "d".
        if (h.govde || h.zarf || h.m) {
            Yanit y;
            if (h.govde) y.govde = *h.govde;
            else if (h.zarf) y.govde = QByteArray::fromStdString(h.zarf->dump());
            else y = Yanit::zarf(*h.m, h.d);
            y.durum = h.durum.value_or(200);
            if (h.icerikTuru) y.icerikTuru = *h.icerikTuru;
            yanitVer(y);
            return;
        }
        // Only a status (or only a delay): the normal reply under that status.
        _calistir(r, [yanitVer, h](const Yanit& normal) {
            Yanit y = normal;
            if (h.durum) y.durum = *h.durum;
            if (h.icerikTuru) y.icerikTuru = *h.icerikTuru;
            yanitVer(y);
        });
    };
    if (h.gecikmeMs > 0)
        QTimer::singleShot(h.gecikmeMs, this, uygula);
    else
        uygula();
    return true;
}

void StandinSunucu::_calistir(const Istek& istek, YanitVer yanitVer) {
    // The exact s/i handler is tried first, then the -1/-1 one. For example, servis/islem with s
    // 13 and i 9 falls back to "servis|islem|-1|-1"; if that does not exist either, the reply is m
    // 0 "unknown operation".
    auto it = _islemler.find(anahtar(istek.kok, istek.uc, istek.s.value_or(-1), istek.i.value_or(-1)));
    if (it == _islemler.end()) it = _islemler.find(anahtar(istek.kok, istek.uc, -1, -1));
    if (it == _islemler.end()) {
        yanitVer(Yanit::zarf(0, json("unknown operation")));
        return;
    }
    try {
        // Only exceptions thrown while the handler runs are caught, not those from answers it
        // sends later.
        it.value()(*this, istek, yanitVer);
    } catch (const std::exception& e) {
        // A handler that trips over a malformed request answers like the real
        // service would: a server error with its text.
        yanitVer(Yanit::zarf(2, json(e.what())));
    }
}

void StandinSunucu::_kontrol(const Istek& istek, YanitVer yanitVer) {
    const QString ad = istek.yol.mid(QStringLiteral("/_kontrol/").size());
    // The lambdas capture by reference and are used only before _kontrol returns.
    auto tamam = [&](const json& j) { yanitVer(Yanit::ham(QByteArray::fromStdString(j.dump()), "application/json; charset=utf-8")); };
    auto hatali = [&](const QString& metin) {
        Yanit y = Yanit::ham(QByteArray::fromStdString(json{{"hata", s8(metin)}}.dump()),
                             "application/json; charset=utf-8");
        y.durum = 400;
        yanitVer(y);
    };
    try {
        // An empty body becomes null, so a POST to hata without a body fails in Hata::jsondan and
        // gets a 400.
        const json govde = istek.govde.isEmpty() ? json(nullptr) : jsonOku(istek.govde);
        if (govde.is_discarded()) return hatali("the body is not JSON");
        if (ad == "hata" && istek.yontem == "POST") {
            // A single fault object is treated as a list of one.
            const json liste = govde.is_array() ? govde : json::array({govde});
            QList<Hata> yeni;
            for (const json& j : liste) yeni.append(Hata::jsondan(j));
            _hatalar.append(yeni);
            // The count is of all installed faults, not only the new ones.
            return tamam({{"hatalar", _hatalar.size()}});
        }
        if (ad == "istekler" && istek.yontem == "GET") {
            json l = json::array();
            for (const Istek& i : _istekler) l.push_back(i.json_());
            return tamam(l);
        }
        if (ad == "sifirla" && istek.yontem == "POST") {
            sifirla();
            return tamam({{"tamam", true}});
        }
        if (ad == "veri" && istek.yontem == "GET") return tamam(_veri);
        if (ad == "veri" && istek.yontem == "POST") {
            if (!govde.is_object()) return hatali("veri takes a JSON object");
            // A shallow merge: each top-level key is replaced as a whole.
            for (auto it = govde.begin(); it != govde.end(); ++it) _veri[it.key()] = it.value();
            return tamam({{"tamam", true}});
        }
        if (ad == "webgiris" && istek.yontem == "POST") {
            if (!govde.is_object() || !govde.contains("kod") || !govde["kod"].is_string())
                return hatali("webgiris takes {\"kod\": text, \"eposta\": text, \"m\": code}");
            const bool bekliyordu = webGirisYap(q8(govde["kod"].get<std::string>()),
                                                q8(govde.value("eposta", "")), govde.value("m", 1));
            return tamam({{"bekleyenVardi", bekliyordu}});
        }
        Yanit y = Yanit::zarf(0, json("unknown control call"));
        y.durum = 404;
        yanitVer(y);
    } catch (const std::exception& e) {
        hatali(QString::fromUtf8(e.what()));
    }
}

// ---- the operations the stand-in knows out of the box -------------------------

void StandinSunucu::_varsayilanlariTanimla() {
    for (const QString& kok : {QStringLiteral("servis"), QStringLiteral("virelo")})
        islemTanimla(kok, "get", -1, -1, [](StandinSunucu&, const Istek&, YanitVer ver) { ver(Yanit::zarf(1)); });

    // Register this device: a new id for it, kept in "cihazlar".
    islemTanimla("servis", "islem", 1, 1, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        if (!r.d.is_object()) return ver(Yanit::zarf(2, json("d is not a device")));
        json& v = s.veri();
        // Device ids start at 512 and count up.
        const int id = v.value("sonrakiCihazId", 512);
        v["sonrakiCihazId"] = id + 1;
        // The stored record is the request's "d" with "a" overwritten by the new id.
        json kayit = r.d;
        kayit["a"] = id;
        if (!v.contains("cihazlar") || !v["cihazlar"].is_array()) v["cihazlar"] = json::array();
        v["cihazlar"].push_back(kayit);
        ver(Yanit::icGovde(1, {{"a", id}}));
    });

    // Check a registration: known id -> 1, unknown -> 10 (register again).
    islemTanimla("servis", "islem", 1, 2, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        if (!r.d.is_object() || !r.d.contains("b")) return ver(Yanit::zarf(2, json("d is not a device check")));
        // "a" is compared with the request's "b" by JSON equality.
        for (const json& c : s.veri().value("cihazlar", json::array()))
            if (c.value("a", 0) == r.d["b"]) return ver(Yanit::icGovde(1, {{"a", c["a"]}}));
        ver(Yanit::icGovde(10, {{"a", 0}}));
    });

    // Web login by QR code: waits until the control API answers the code.
    islemTanimla("servis", "Long", 4, 7, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        if (!r.d.is_object() || !r.d.contains("e") || !r.d["e"].is_string())
            return ver(Yanit::zarf(2, json("d carries no code")));
        const QString kod = q8(r.d["e"].get<std::string>());
        // A reply prepared earlier by webGirisYap is used once and removed.
        auto hazir = s._hazirGirisler.find(kod);
        if (hazir != s._hazirGirisler.end()) {
            const Yanit y = hazir.value();
            s._hazirGirisler.erase(hazir);
            return ver(y);
        }
        // Nothing is sent now; the stored YanitVer is called when webGirisYap gets this code.
        s._bekleyenGirisler.insert(kod, ver);
    });

    // Uploads: kept under "dosyalar" (base64) by file name; the reply names it.
    islemTanimla("servis", "DosyaYukle", -1, -1, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        for (const Parca& p : r.parcalar)
            if (p.ad == "file") {
                json& v = s.veri();
                if (!v.contains("dosyalar") || !v["dosyalar"].is_object()) v["dosyalar"] = json::object();
                v["dosyalar"][s8(p.dosyaAdi)] = p.veri.toBase64().toStdString();
                return ver(Yanit::icGovde(1, {{"a", s8(p.dosyaAdi)}}));
            }
        ver(Yanit::zarf(2, json("no file part")));
    });

    // Downloads: "d" names a file of "dosyalar" in its "a"; unknown files give an empty body.
    for (const QString& kok : {QStringLiteral("servis"), QStringLiteral("virelo")})
        islemTanimla(kok, "DosyaIndir", -1, -1, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
            QByteArray veri;
            if (r.d.is_object() && r.d.contains("a") && r.d["a"].is_string()) {
                const json dosyalar = s.veri().value("dosyalar", json::object());
                const std::string ad = r.d["a"].get<std::string>();
                if (dosyalar.contains(ad) && dosyalar[ad].is_string())
                    veri = QByteArray::fromBase64(QByteArray::fromStdString(dosyalar[ad].get<std::string>()));
            }
            // Unknown names and requests without a string "a" get an empty body.
            ver(Yanit::ham(veri));
        });
}

}  // namespace standin
