/*
 * Client for the database's websocket protocol. One QWebSocket at a time carries text frames,
 * split into numbered pieces when long; _metinGeldi reassembles them, and _mesajIsle routes
 * replies by request number to _yanitIsle and server pushes to _itmeIsle. Each request is an Istek
 * that a coroutine awaits through Bekleyici. Writes, reads, on-disconnect registrations and
 * listens are kept so that _geriYukle can send them again, after auth, once a new connection's
 * handshake is done. Accepted writes and pushed data go into a local tree, _onbellek, from which
 * _dagit hands changed values to subscribers. A lost connection comes back after a growing,
 * randomised wait.
 */
#include "io/servis/firebase/FirebaseVeritabani.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>
#include <stdexcept>

#include "core/Gorev.h"
#include "io/LogHelper.h"
#include "io/servis/firebase/FirebaseKimlik.h"

using Json = FirebaseVeritabani::Json;

namespace firebase_detail {

// One request and whoever waits for its answer.
struct Istek : std::enable_shared_from_this<Istek> {
    QString aksiyon;
    Json govde;
    bool bitti = false;
    // Set when the waiter's timeout fired first; the request itself stays unfinished.
    bool zamanDoldu = false;
    bool baglantiyaBagli = false;  // never sent again on a later connection
    QString durum;
    Json veri;
    // The suspended coroutine; it is cleared once woken, so it is resumed at most once.
    std::coroutine_handle<> devam;

    void tamamla(const QString& d, const Json& v) {
        // Only the first outcome counts, so a request found in two lists is finished once.
        if (bitti) return;
        bitti = true;
        durum = d;
        veri = v;
        _uyandir();
    }
    void _uyandir() {
        if (!devam) return;
        auto h = devam;
        devam = {};
        // Resumed from the event loop, never from inside the message handler.
        QTimer::singleShot(0, QCoreApplication::instance(), [h] { h.resume(); });
    }
};

// Holds a plain pointer: the waiting coroutine keeps the request alive, and an
// awaiter without a destructor stays clear of the compiler's co_await temporaries.
struct Bekleyici {
    Istek* istek;
    int zamanAsimiMs;
    bool await_ready() const noexcept { return istek->bitti; }
    void await_suspend(std::coroutine_handle<> h) {
        istek->devam = h;
        // A negative timeout waits until the request is finished.
        if (zamanAsimiMs < 0) return;
        // The timer holds only a weak reference, so a request released before the timer fires is
        // left alone. A timeout wakes the coroutine with bitti still false, which _bekle reports
        // as a timeout.
        std::weak_ptr<Istek> zayif = istek->weak_from_this();
        QTimer::singleShot(zamanAsimiMs, QCoreApplication::instance(), [zayif] {
            auto i = zayif.lock();
            if (!i || i->bitti || !i->devam) return;
            i->zamanDoldu = true;
            i->_uyandir();
        });
    }
    void await_resume() const noexcept {}
};

}  // namespace firebase_detail

namespace {

// Outgoing messages longer than this many characters are sent as a count followed by pieces.
constexpr int kParcaBoyu = 16384;
// A socket that has not finished its handshake within this time is aborted.
constexpr int kElSikismaMs = 30000;
// A connection that stayed ready longer than this resets the reconnect wait to its minimum.
constexpr qint64 kGecikmeSifirlamaMs = 30000;

void logla(const QString& mesaj, const QString& konum) {
    LogHelper::inst().ekle(mesaj, "FirebaseVeritabani->" + konum);
}

QStringList parcala(const QString& yol) {
    // For example, "/a//b/" gives the parts a and b.
    return FirebaseVeritabani::yolDuzelt(yol).split('/', Qt::SkipEmptyParts);
}

// This is the path as sent on the wire, always with one leading slash: "a/b/" becomes "/a/b".
QString telYolu(const QString& yol) { return "/" + FirebaseVeritabani::yolDuzelt(yol); }

// Empty objects and nulls inside objects are no value; lists are stored as
// objects with index keys, as the server keeps them.
Json normallestir(const Json& v) {
    // For example, {"a":{},"b":[1,null,2]} becomes {"b":{"0":1,"2":2}}, and a value with nothing
    // left becomes null.
    if (v.is_object() || v.is_array()) {
        Json sonuc = Json::object();
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                Json n = normallestir(it.value());
                if (!n.is_null()) sonuc[it.key()] = std::move(n);
            }
        } else {
            for (size_t i = 0; i < v.size(); ++i) {
                Json n = normallestir(v[i]);
                if (!n.is_null()) sonuc[std::to_string(i)] = std::move(n);
            }
        }
        return sonuc.empty() ? Json() : sonuc;
    }
    return v;
}

// Sets v at path p from index i down, making objects on the way. A null deletes, and parents left
// empty become null and are removed in turn: with d {"x":{"y":1}}, a null at x/y leaves d null.
void koy(Json& d, const QStringList& p, int i, const Json& v) {
    if (i == p.size()) {
        d = v;
        return;
    }
    if (!d.is_object()) {
        // Deleting below a non-object changes nothing.
        if (v.is_null()) return;
        d = Json::object();
    }
    const std::string k = p[i].toStdString();
    // Deleting a missing key must not create it through d[k].
    if (v.is_null() && !d.contains(k)) return;
    koy(d[k], p, i + 1, v);
    if (d[k].is_null()) d.erase(k);
    if (d.empty()) d = nullptr;
}

// Two paths touch when one is the other, one lies below the other, or either is the root (empty).
bool ilgili(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty() || a == b) return true;
    return a.startsWith(b + "/") || b.startsWith(a + "/");
}

// True for the path itself, for anything below it, and for everything when ust is the root.
bool altinda(const QString& yol, const QString& ust) {
    return ust.isEmpty() || yol == ust || yol.startsWith(ust + "/");
}

std::string metin(const QString& s) { return s.toStdString(); }

}  // namespace

QString FirebaseVeritabani::yolDuzelt(const QString& yol) {
    return yol.split('/', Qt::SkipEmptyParts).join('/');
}

FirebaseVeritabani::FirebaseVeritabani(const FirebaseAyar& ayar, QObject* parent)
    : QObject(parent), _ayar(ayar) {
    // adres throws on an unusable URL, so the constructor fails rather than build a client without
    // a host and database name.
    const FirebaseAyar::Adres a = ayar.adres();
    _host = a.host;
    _ns = a.ns;
    _guvenli = a.guvenli;
    setYenidenBaglanmaMs(ayar.yenidenBaglanmaEnAzMs, ayar.yenidenBaglanmaEnCokMs);
    _canliTut.setSingleShot(true);
    _canliTut.setInterval(45000);
    // The keepalive is restarted by every frame sent or received, so "0" goes out only after 45 s
    // of silence.
    connect(&_canliTut, &QTimer::timeout, this, [this] {
        if (_soket && _soket->state() == QAbstractSocket::ConnectedState) _metinGonder("0");
    });
    _yenidenBaglan.setSingleShot(true);
    connect(&_yenidenBaglan, &QTimer::timeout, this, [this] {
        // A reconnect that falls due after baglantiyiKes or a server shutdown opens nothing.
        if (_istenen && !_kapatildi) _ac();
    });
    _elSikismaZamanAsimi.setSingleShot(true);
    _elSikismaZamanAsimi.setInterval(kElSikismaMs);
    connect(&_elSikismaZamanAsimi, &QTimer::timeout, this, [this] {
        // A socket that is not yet ready when the handshake deadline passes is aborted, which
        // leads to the usual reconnect.
        if (_soket && !_hazir) _soket->abort();
    });
}

FirebaseVeritabani::~FirebaseVeritabani() {
    // _istenen is cleared so that nothing schedules a reconnect, and every waiter fails with
    // "closed".
    _istenen = false;
    _hepsiniBasarisizYap("closed");
    if (_soket) {
        QWebSocket* s = _soket;
        _soket = nullptr;
        // Signals are cut before the abort so that _soketKapandi does not run on an object being
        // destroyed.
        s->disconnect(this);
        s->abort();
        delete s;
    }
}

void FirebaseVeritabani::setCanliTutmaMs(int ms) { _canliTut.setInterval(ms); }

void FirebaseVeritabani::setYenidenBaglanmaMs(int enAz, int enCok) {
    // The minimum is at least 0 and the maximum at least the minimum; the current wait restarts
    // from the minimum.
    _enAzGecikme = std::max(0, enAz);
    _enCokGecikme = std::max(_enAzGecikme, enCok);
    _gecikme = _enAzGecikme;
}

// --- connection -------------------------------------------------------------

void FirebaseVeritabani::baglan() {
    if (_kapatildi) return;
    _istenen = true;
    // When a reconnect is already scheduled, that timer opens the socket instead.
    if (!_soket && !_yenidenBaglan.isActive()) _ac();
}

void FirebaseVeritabani::baglantiyiKes() {
    _istenen = false;
    _yenidenBaglan.stop();
    // The abort reaches _soketKapandi through stateChanged, which schedules nothing because
    // _istenen is false.
    if (_soket) _soket->abort();
}

void FirebaseVeritabani::_ac() {
    if (_soket) return;
    QString url = QString("%1://%2/.ws?v=5&ns=%3")
                      .arg(_guvenli ? "wss" : "ws", _host, QString::fromLatin1(QUrl::toPercentEncoding(_ns)));
    if (!_oturum.isEmpty()) url += "&ls=" + QString::fromLatin1(QUrl::toPercentEncoding(_oturum));
    auto* s = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    _soket = s;
    // The connection number lets work started for one connection see that it has been replaced.
    ++_baglantiNo;
    _elSikisildi = false;
    _beklenenParca = 0;
    _parcalar.clear();
    _soketBozuk = false;
    // Qt counts UTF-8 bytes, at most three to a character: past that it
    // closes the socket itself before buffering more.
    s->setMaxAllowedIncomingMessageSize(quint64(mesajSiniri) * 3);
    s->setMaxAllowedIncomingFrameSize(quint64(mesajSiniri) * 3);
    connect(s, &QWebSocket::textMessageReceived, this, [this, s](const QString& m) {
        // Frames from a replaced socket are ignored.
        if (s == _soket) _metinGeldi(m);
    });
    connect(s, &QWebSocket::stateChanged, this, [this, s](QAbstractSocket::SocketState st) {
        if (st == QAbstractSocket::UnconnectedState) _soketKapandi(s);
    });
    _elSikismaZamanAsimi.start();
    s->open(QUrl(url));
}

void FirebaseVeritabani::_soketKapandi(QWebSocket* s) {
    // Only the current socket's closing counts; an older one has already been replaced.
    if (s != _soket) return;
    _soket = nullptr;
    s->disconnect(this);
    s->deleteLater();
    const bool hazirdi = _hazir;
    _hazir = false;
    _elSikisildi = false;
    // Replies on the old connection will never come, so the map is emptied, while queued writes,
    // reads and on-disconnect registrations stay for _geriYukle. Writes tied to the connection
    // fail with "disconnected".
    _yanitBekleyen.clear();
    std::vector<IstekPtr> dusenler;
    std::erase_if(_yazmalar, [&](const IstekPtr& i) {
        if (i->baglantiyaBagli) dusenler.push_back(i);
        return i->baglantiyaBagli;
    });
    for (auto& i : dusenler) i->tamamla("disconnected", Json());
    _beklenenParca = 0;
    _parcalar.clear();
    _canliTut.stop();
    _elSikismaZamanAsimi.stop();
    // After more than 30 s of a ready connection the wait starts again from the minimum; a
    // short-lived connection keeps it growing.
    if (hazirdi && _baglantiSuresi.isValid() && _baglantiSuresi.elapsed() > kGecikmeSifirlamaMs)
        _gecikme = _enAzGecikme;
    if (hazirdi) emit baglantiDegisti(false);
    if (_istenen && !_kapatildi) _yenidenBaglanmayiPlanla();
}

void FirebaseVeritabani::_yenidenBaglanmayiPlanla() {
    // Set by a redirect, so the new host is tried at once.
    if (_hemenBaglan) {
        _hemenBaglan = false;
        _yenidenBaglan.start(0);
        return;
    }
    // A random share of the delay, so that many boards do not come back at once.
    const int gecikme = _gecikme / 2 + int(QRandomGenerator::global()->bounded(_gecikme / 2 + 1));
    // With _gecikme at 1000, the wait falls between 500 and 1000 ms and the next _gecikme is
    // min(maximum, 1301).
    _gecikme = std::min(_enCokGecikme, int(_gecikme * 1.3) + 1);
    _yenidenBaglan.start(gecikme);
}

void FirebaseVeritabani::_metinGonder(const QString& m) {
    if (!_soket) return;
    _canliTut.start();
    // For example, 40000 characters go out as "3", then pieces of 16384, 16384 and 7232.
    if (m.size() <= kParcaBoyu) {
        _soket->sendTextMessage(m);
        return;
    }
    QStringList parcalar;
    for (qsizetype i = 0; i < m.size();) {
        qsizetype n = std::min<qsizetype>(kParcaBoyu, m.size() - i);
        // Never cut a surrogate pair in two.
        if (i + n < m.size() && m.at(i + n - 1).isHighSurrogate()) --n;
        parcalar << m.mid(i, n);
        i += n;
    }
    _soket->sendTextMessage(QString::number(parcalar.size()));
    for (const QString& p : parcalar) _soket->sendTextMessage(p);
}

void FirebaseVeritabani::_protokolHatasi(const QString& neden) {
    logla(neden, "_metinGeldi");
    _beklenenParca = 0;
    _parcalar.clear();
    // Marking the socket bad makes _metinGeldi ignore whatever still arrives on it until it is
    // closed.
    _soketBozuk = true;
    _soketiKapat();  // and made again after the usual wait
}

void FirebaseVeritabani::_metinGeldi(const QString& m) {
    if (_soketBozuk) return;
    _canliTut.start();
    QString tam;
    if (_beklenenParca > 0) {
        // The limit counts the pieces gathered so far plus this one, so an oversized message is
        // dropped before it is fully buffered.
        if (_parcalar.size() + m.size() > mesajSiniri) {
            _protokolHatasi(QStringLiteral("Message from the database over %1 characters").arg(mesajSiniri));
            return;
        }
        // Pieces are appended until the announced count is reached; a piece is never taken as a
        // new count.
        _parcalar += m;
        if (--_beklenenParca > 0) return;
        tam = std::move(_parcalar);
        _parcalar.clear();
    } else {
        // A short frame that reads as a number announces how many pieces follow; a count of 0 or
        // less, such as the keepalive "0", is consumed and ignored.
        if (m.size() <= 6) {
            bool sayi = false;
            const int n = m.toInt(&sayi);
            if (sayi) {
                if (n > 0) {
                    _beklenenParca = n;
                    _parcalar.clear();
                }
                return;
            }
        }
        if (m.size() > mesajSiniri) {
            _protokolHatasi(QStringLiteral("Message from the database over %1 characters").arg(mesajSiniri));
            return;
        }
        tam = m;
    }
    Json j = Json::parse(tam.toStdString(), nullptr, false);
    // A frame that is not a JSON object is logged and dropped, and the connection stays open.
    if (j.is_discarded() || !j.is_object()) {
        logla("Malformed frame from the database", "_metinGeldi");
        return;
    }
    try {
        // A handler's exception is logged here so that it never leaves the socket's signal.
        _mesajIsle(j);
    } catch (const std::exception& e) {
        logla(QString("Unreadable message from the database: ") + e.what(), "_metinGeldi");
    }
}

void FirebaseVeritabani::_mesajIsle(const Json& m) {
    // In the envelope, t is "c" for control or "d" for data, with the body in d; within data, r
    // marks the reply to a request and a marks a server push.
    const auto t = m.value("t", std::string());
    if (!m.contains("d") || !m["d"].is_object()) return;
    const Json& d = m["d"];
    if (t == "c") {
        _kontrolIsle(d);
    } else if (t == "d") {
        if (d.contains("r") && d["r"].is_number_integer()) {
            _yanitIsle(d["r"].get<int>(), d.value("b", Json::object()));
        } else if (d.contains("a") && d["a"].is_string()) {
            _itmeIsle(QString::fromStdString(d["a"].get<std::string>()), d.value("b", Json::object()));
        }
    }
}

void FirebaseVeritabani::_kontrolIsle(const Json& d) {
    const auto t = d.value("t", std::string());
    const Json veri = d.value("d", Json());
    if (t == "h") {
        if (_elSikisildi) return;  // a second hello on the same socket would send everything twice
        if (veri.is_object()) {
            const auto h = veri.value("h", std::string());
            // The hello's host and session id are used by the next _ac.
            if (!h.empty()) _host = QString::fromStdString(h);
            _oturum = QString::fromStdString(veri.value("s", std::string()));
        }
        _hazirOldu();
    } else if (t == "r") {
        // On a redirect, the socket is closed and the new host is opened without the usual wait.
        if (!veri.is_string() || veri.get<std::string>().empty()) return;
        _host = QString::fromStdString(veri.get<std::string>());
        _hemenBaglan = true;
        _soketiKapat();
    } else if (t == "s") {
        const QString neden = veri.is_string() ? QString::fromStdString(veri.get<std::string>()) : QString();
        logla("Database shut the connection down: " + neden, "_kontrolIsle");
        // Shutdown is final: baglan does nothing from now on, every waiter fails with "shutdown",
        // and no reconnect is scheduled.
        _kapatildi = true;
        _istenen = false;
        _yenidenBaglan.stop();
        _hepsiniBasarisizYap("shutdown");
        _soketiKapat();
        emit sunucuKapatti(neden);
    } else if (t == "e") {
        logla("Database error: " + QString::fromStdString(veri.is_string() ? veri.get<std::string>() : veri.dump()),
              "_kontrolIsle");
    }
    // "o" (pong) needs nothing.
}

void FirebaseVeritabani::_soketiKapat() {
    // Not from inside the socket's own signal: it still reads its buffer after the slot returns.
    QPointer<QWebSocket> s = _soket;
    // Held by a QPointer, so a socket already deleted by then is skipped.
    QTimer::singleShot(0, this, [s] {
        if (s) s->abort();
    });
}

void FirebaseVeritabani::_hazirOldu() {
    // _elSikisildi marks the handshake done; _hazir, which lets _gonder send, is set only in
    // _geriYukle.
    _elSikisildi = true;
    _elSikismaZamanAsimi.stop();
    _baglantiSuresi.start();
    _canliTut.start();
    // A token that ran out while offline would be refused, and the listens
    // with it: a fresh one first. Nothing is sent until then.
    if (!_token.isEmpty() && _kimlik && _kimlik->yenilenmeli()) {
        gorev::baslat(_tokenYenileyipGeriYukle(_baglantiNo), "FirebaseVeritabani->_hazirOldu");
        return;
    }
    _geriYukle();
}

QCoro::Task<> FirebaseVeritabani::_tokenYenileyipGeriYukle(quint64 baglanti) {
    QPointer<FirebaseVeritabani> ben(this);
    QPointer<FirebaseKimlik> kimlik = _kimlik;
    try {
        // The new token reaches yetkilendir through tokenDegisti and waits there.
        co_await kimlik->idToken();
    } catch (const std::exception& e) {
        // The server judges the old one: its refusal is reported as any other.
        if (ben) logla(QString("Token refresh before auth failed: ") + e.what(), "_hazirOldu");
    }
    // The work is dropped when the client is gone, a newer connection has replaced this one, or
    // the connection is already ready.
    if (!ben || ben->_baglantiNo != baglanti || !ben->_soket || !ben->_elSikisildi || ben->_hazir) co_return;
    ben->_geriYukle();
}

void FirebaseVeritabani::_geriYukle() {
    _hazir = true;
    // The SDK statistics go out once per client, not once per connection.
    if (!_istatistikGitti) {
        _istatistikGitti = true;
        _gonder(_istekOlustur("s", {{"c", {{"sdk.cpp.virelo-1-0-0", 1}}}}));
    }
    // The order the server expects after a reconnect: auth, listens, writes,
    // on-disconnect registrations.
    if (!_token.isEmpty()) _yetkiGonder();
    // Listens go out in the order they were first made, by their sira numbers.
    std::vector<std::pair<qint64, QString>> sirali;
    for (const auto& [yol, d] : _dinlemeler) sirali.emplace_back(d.sira, yol);
    std::sort(sirali.begin(), sirali.end());
    for (const auto& [sira, yol] : sirali) _dinlemeler[yol].istek = _listenGonder(yol);
    // The lists are iterated as copies, so a change to them while sending does not disturb the
    // loop.
    const auto yazmalar = _yazmalar;
    for (const auto& y : yazmalar) _gonder(y);
    const auto okumalar = _okumalar;
    for (const auto& o : okumalar) _gonder(o);
    for (auto& k : _kopunca) _kopuncaGonder(k);
    emit baglantiDegisti(true);
}

void FirebaseVeritabani::_hepsiniBasarisizYap(const QString& durum) {
    // Everything is collected and the lists emptied before any request is finished.
    std::vector<IstekPtr> hepsi;
    hepsi.insert(hepsi.end(), _yazmalar.begin(), _yazmalar.end());
    hepsi.insert(hepsi.end(), _okumalar.begin(), _okumalar.end());
    for (auto& k : _kopunca)
        if (k.istek) hepsi.push_back(k.istek);
    if (_yetkiIstegi) hepsi.push_back(_yetkiIstegi);
    for (auto& [r, i] : _yanitBekleyen) hepsi.push_back(i);
    _yazmalar.clear();
    _okumalar.clear();
    _kopunca.clear();
    _yetkiIstegi.reset();
    _yanitBekleyen.clear();
    for (auto& i : hepsi) i->tamamla(durum, Json());
}

// --- requests ---------------------------------------------------------------

FirebaseVeritabani::IstekPtr FirebaseVeritabani::_istekOlustur(const QString& aksiyon, Json govde) {
    auto i = std::make_shared<firebase_detail::Istek>();
    i->aksiyon = aksiyon;
    i->govde = std::move(govde);
    return i;
}

void FirebaseVeritabani::_gonder(const IstekPtr& istek) {
    // When the client is not ready, has no socket, or the request is already finished, nothing is
    // sent; a request kept in one of the lists goes out later from _geriYukle.
    if (!_hazir || !_soket || istek->bitti) return;
    // Request numbers only grow over the client's life and are never reused for a later request.
    const int r = ++_sonR;
    _yanitBekleyen[r] = istek;
    Json m = {{"t", "d"}, {"d", {{"r", r}, {"a", metin(istek->aksiyon)}, {"b", istek->govde}}}};
    _metinGonder(QString::fromStdString(m.dump()));
}

QCoro::Task<Json> FirebaseVeritabani::_bekle(IstekPtr istek, int zamanAsimiMs) {
    // Touches nothing of the client after waking: it may be gone by then.
    firebase_detail::Bekleyici bekleyici{istek.get(), zamanAsimiMs};
    co_await bekleyici;
    // A request woken without being finished means the timer fired.
    if (!istek->bitti)
        throw std::runtime_error("database request '" + metin(istek->aksiyon) + "' timed out");
    // Any status but "ok" throws, e.g. "failed: permission_denied", with string data added in
    // brackets.
    if (istek->durum != "ok") {
        std::string ayrinti = istek->veri.is_string() ? istek->veri.get<std::string>() : std::string();
        throw std::runtime_error("database request '" + metin(istek->aksiyon) + "' failed: " +
                                 metin(istek->durum) + (ayrinti.empty() ? "" : " (" + ayrinti + ")"));
    }
    co_return Json(istek->veri);
}

FirebaseVeritabani::IstekPtr FirebaseVeritabani::_listenGonder(const QString& yol) {
    // A listen is a "q" request carrying the wire path and an empty hash.
    IstekPtr istek = _istekOlustur("q", {{"p", metin(telYolu(yol))}, {"h", ""}});
    _gonder(istek);
    return istek;
}

void FirebaseVeritabani::_yetkiGonder() {
    // An auth request still unanswered is reused, so a coroutine waiting in yetkilendir gets its
    // answer after a reconnect; a finished one is replaced.
    if (!_yetkiIstegi || _yetkiIstegi->bitti) _yetkiIstegi = _istekOlustur("auth", {{"cred", metin(_token)}});
    _gonder(_yetkiIstegi);
}

void FirebaseVeritabani::_kopuncaGonder(KopuncaKayit& k) {
    // A registration whose request has finished gets a new request, so each connection registers
    // it again.
    if (!k.istek || k.istek->bitti)
        k.istek = _istekOlustur(k.aksiyon, {{"p", metin(telYolu(k.yol))}, {"d", k.veri}});
    _gonder(k.istek);
}

void FirebaseVeritabani::_yanitIsle(int r, const Json& b) {
    auto it = _yanitBekleyen.find(r);
    // A number that is no longer waited on is ignored.
    if (it == _yanitBekleyen.end()) return;
    IstekPtr istek = it->second;
    _yanitBekleyen.erase(it);
    const QString durum = b.is_object() ? QString::fromStdString(b.value("s", std::string())) : QString();
    const Json veri = b.is_object() ? b.value("d", Json()) : Json();
    const bool tamam = durum == "ok";
    const QString& a = istek->aksiyon;
    const QString yol = yolDuzelt(QString::fromStdString(istek->govde.value("p", std::string())));

    if (a == "p" || a == "m") {
        std::erase(_yazmalar, istek);
        // The local copy changes only once the server has accepted the write, and its subscribers
        // hear of it after that.
        if (tamam) {
            if (a == "p")
                _onbellegeKoy(yol, istek->govde["d"]);
            else
                _onbellegeBirlestir(yol, istek->govde["d"]);
            _dagit(yol);
        }
    } else if (a == "g") {
        // Read results do not enter the local copy.
        std::erase(_okumalar, istek);
    } else if (a == "q") {
        // An answer to a listen since replaced (ended and made again) is not this one's.
        auto d = _dinlemeler.find(yol);
        if (d != _dinlemeler.end() && d->second.istek == istek) {
            if (tamam) {
                d->second.tamam = true;
                // The ids are copied because a callback may end subscriptions while this loops.
                const std::vector<int> ids = d->second.abonelikler;
                for (int id : ids) _aboneyeVer(id);
                for (int id : ids)
                    if (_abonelikler.count(id)) emit dinlemeOnaylandi(id);
            } else {
                // Refused: the path's subscriptions end with the reason.
                std::vector<int> ids = d->second.abonelikler;
                _dinlemeler.erase(d);
                for (int id : ids) {
                    auto ab = _abonelikler.find(id);
                    if (ab == _abonelikler.end()) continue;
                    HataFn hata = ab->second.hata;
                    _abonelikler.erase(ab);
                    if (hata) hata(durum);
                }
            }
        }
    } else if (a == "auth") {
        if (istek == _yetkiIstegi) _yetkiIstegi.reset();
        if (!tamam) {
            emit yetkiHatasi(durum);
            // A token that ran out while offline: a fresh one follows (and its auth).
            if (durum == "expired_token" && _kimlik && _kimlik->girisYapildi())
                gorev::baslat(_kimlik->idToken(true), "FirebaseVeritabani->_yanitIsle");
        }
    } else if (a == "o" || a == "om" || a == "oc") {
        auto k = std::find_if(_kopunca.begin(), _kopunca.end(), [&](const KopuncaKayit& x) { return x.istek == istek; });
        if (k != _kopunca.end()) {
            // A refused registration or an answered cancel is removed. An accepted registration
            // stays with no request, so _geriYukle registers it again on the next connection.
            if (!tamam || a == "oc")
                _kopunca.erase(k);
            else
                k->istek.reset();
        }
    }
    // Waiters are woken last, after the bookkeeping above.
    istek->tamamla(durum, veri);
}

void FirebaseVeritabani::_itmeIsle(const QString& aksiyon, const Json& b) {
    if (!b.is_object()) return;
    const QString yol = yolDuzelt(QString::fromStdString(b.value("p", std::string())));
    // "d" sets the value at the path and "m" merges children into it; both update the local copy
    // and then reach subscribers.
    if (aksiyon == "d") {
        _onbellegeKoy(yol, b.value("d", Json()));
        _dagit(yol);
    } else if (aksiyon == "m") {
        const Json d = b.value("d", Json());
        if (!d.is_object()) return;
        _onbellegeBirlestir(yol, d);
        _dagit(yol);
    } else if (aksiyon == "c") {
        // The server revoked a listen.
        auto d = _dinlemeler.find(yol);
        if (d == _dinlemeler.end()) return;
        std::vector<int> ids = d->second.abonelikler;
        _dinlemeler.erase(d);
        for (int id : ids) {
            auto ab = _abonelikler.find(id);
            if (ab == _abonelikler.end()) continue;
            HataFn hata = ab->second.hata;
            _abonelikler.erase(ab);
            if (hata) hata("permission_denied");
        }
    } else if (aksiyon == "ac") {
        const QString durum = QString::fromStdString(b.value("s", std::string("auth_revoked")));
        emit yetkiHatasi(durum);
        // When auth is revoked, a forced refresh follows, and its new token reaches yetkilendir
        // through tokenDegisti.
        if (_kimlik) gorev::baslat(_kimlik->idToken(true), "FirebaseVeritabani->_itmeIsle");
    }
}

// --- auth -------------------------------------------------------------------

void FirebaseVeritabani::kimlikBagla(FirebaseKimlik* kimlik) {
    // Only this client's connections to the old identity object are cut.
    if (_kimlik) _kimlik->disconnect(this);
    _kimlik = kimlik;
    if (!kimlik) return;
    connect(kimlik, &FirebaseKimlik::tokenDegisti, this, [this](const QString& token) {
        if (token.isEmpty())
            gorev::baslat(yetkiyiKaldir(), "FirebaseVeritabani->yetkiyiKaldir");
        else
            gorev::baslat(yetkilendir(token), "FirebaseVeritabani->yetkilendir");
    });
    // When already signed in, auth goes out now instead of waiting for the next token.
    if (!kimlik->idTokenSimdi().isEmpty()) gorev::baslat(yetkilendir(kimlik->idTokenSimdi()), "FirebaseVeritabani->yetkilendir");
}

QCoro::Task<Json> FirebaseVeritabani::yetkilendir(const QString& idToken) {
    if (idToken.isEmpty()) throw std::runtime_error("empty ID token");
    _token = idToken;
    // A new auth request replaces any pending one. It is sent now when ready, otherwise by
    // _geriYukle, and it is awaited without a timeout.
    _yetkiIstegi = _istekOlustur("auth", {{"cred", metin(idToken)}});
    IstekPtr istek = _yetkiIstegi;
    _gonder(istek);
    co_return co_await _bekle(istek, -1);
}

QCoro::Task<> FirebaseVeritabani::yetkiyiKaldir() {
    _token.clear();
    if (_yetkiIstegi) {
        // The pending auth's waiter ends with "cancelled".
        _yetkiIstegi->tamamla("cancelled", Json());
        _yetkiIstegi.reset();
    }
    // Offline, the next connection starts without auth anyway.
    if (!_hazir) co_return;
    auto istek = _istekOlustur("unauth", Json::object());
    _gonder(istek);
    // unauth is not kept for a later connection, and it waits at most 30 s.
    co_await _bekle(istek, 30000);
}

// --- writes and reads ---------------------------------------------------------

QCoro::Task<> FirebaseVeritabani::yaz(const QString& yol, const Json& deger, int zamanAsimiMs) {
    auto istek = _istekOlustur("p", {{"p", metin(telYolu(yol))}, {"d", deger}});
    // The write stays in _yazmalar until answered and is sent again after each reconnect; the
    // timeout only ends this wait.
    _yazmalar.push_back(istek);
    _gonder(istek);
    co_await _bekle(istek, zamanAsimiMs);
}

QCoro::Task<> FirebaseVeritabani::baglantidaYaz(const QString& yol, const Json& deger) {
    auto istek = _istekOlustur("p", {{"p", metin(telYolu(yol))}, {"d", deger}});
    istek->baglantiyaBagli = true;
    // This write is tied to the connection: offline it fails at once, and a drop before the answer
    // fails it with "disconnected".
    if (!_hazir) {
        istek->tamamla("disconnected", Json());
    } else {
        _yazmalar.push_back(istek);
        _gonder(istek);
    }
    co_await _bekle(istek, -1);
}

QCoro::Task<> FirebaseVeritabani::guncelle(const QString& yol, const Json& cocuklar, int zamanAsimiMs) {
    if (!cocuklar.is_object()) throw std::runtime_error("merge takes an object of children");
    auto istek = _istekOlustur("m", {{"p", metin(telYolu(yol))}, {"d", cocuklar}});
    _yazmalar.push_back(istek);
    _gonder(istek);
    co_await _bekle(istek, zamanAsimiMs);
}

QCoro::Task<Json> FirebaseVeritabani::oku(const QString& yol, int zamanAsimiMs) {
    // A read with an empty query; its result is returned and not stored locally.
    auto istek = _istekOlustur("g", {{"p", metin(telYolu(yol))}, {"q", Json::object()}});
    _okumalar.push_back(istek);
    _gonder(istek);
    // A read that timed out is not asked again.
    QPointer<FirebaseVeritabani> ben(this);
    try {
        co_return co_await _bekle(istek, zamanAsimiMs);
    } catch (...) {
        if (ben && !istek->bitti) std::erase(ben->_okumalar, istek);
        throw;
    }
}

QCoro::Task<> FirebaseVeritabani::kopuncaYaz(const QString& yol, const Json& deger) {
    KopuncaKayit k{"o", yolDuzelt(yol), deger, nullptr};
    // After an accepted answer the registration stays in _kopunca, to be sent again on each new
    // connection.
    _kopunca.push_back(k);
    _kopuncaGonder(_kopunca.back());
    IstekPtr istek = _kopunca.back().istek;
    co_await _bekle(istek, -1);
}

QCoro::Task<> FirebaseVeritabani::kopuncaGuncelle(const QString& yol, const Json& cocuklar) {
    if (!cocuklar.is_object()) throw std::runtime_error("merge takes an object of children");
    KopuncaKayit k{"om", yolDuzelt(yol), cocuklar, nullptr};
    _kopunca.push_back(k);
    _kopuncaGonder(_kopunca.back());
    IstekPtr istek = _kopunca.back().istek;
    co_await _bekle(istek, -1);
}

QCoro::Task<> FirebaseVeritabani::kopuncaIptal(const QString& yol) {
    const QString y = yolDuzelt(yol);
    // Registrations at or below the path are gone once the cancel is sent.
    std::vector<IstekPtr> iptaller;
    std::erase_if(_kopunca, [&](const KopuncaKayit& k) {
        if (k.aksiyon == "oc" || !altinda(k.yol, y)) return false;
        if (k.istek) iptaller.push_back(k.istek);
        return true;
    });
    for (auto& i : iptaller) i->tamamla("cancelled", Json());
    // The cancel itself is queued like a registration until its answer removes it.
    KopuncaKayit k{"oc", y, Json(), nullptr};
    _kopunca.push_back(k);
    _kopuncaGonder(_kopunca.back());
    IstekPtr istek = _kopunca.back().istek;
    co_await _bekle(istek, -1);
}

// --- listens ------------------------------------------------------------------

int FirebaseVeritabani::dinle(const QString& yol, DegerFn deger, HataFn hata) {
    const QString y = yolDuzelt(yol);
    const int id = ++_sonAbonelik;
    // Each subscription gets a new id, and subscriptions to one path share one listen.
    _abonelikler[id] = Abonelik{y, std::move(deger), std::move(hata), false, Json()};
    auto d = _dinlemeler.find(y);
    if (d != _dinlemeler.end()) {
        d->second.abonelikler.push_back(id);
        // If the listen is already confirmed, the current value is handed over from the event
        // loop, never inside dinle; if it is not, the coming answer serves this subscription too.
        if (d->second.tamam)
            QTimer::singleShot(0, this, [this, id] {
                _aboneyeVer(id);
                if (_abonelikler.count(id)) emit dinlemeOnaylandi(id);
            });
        return id;
    }
    Dinleme yeni;
    // sira keeps the order in which _geriYukle sends listens again.
    yeni.sira = ++_dinlemeSirasi;
    yeni.abonelikler.push_back(id);
    _dinlemeler[y] = yeni;
    _dinlemeler[y].istek = _listenGonder(y);
    return id;
}

void FirebaseVeritabani::dinlemeyiBirak(int abonelik) {
    auto ab = _abonelikler.find(abonelik);
    if (ab == _abonelikler.end()) return;
    const QString yol = ab->second.yol;
    _abonelikler.erase(ab);
    auto d = _dinlemeler.find(yol);
    if (d == _dinlemeler.end()) return;
    std::erase(d->second.abonelikler, abonelik);
    if (!d->second.abonelikler.empty()) return;
    _dinlemeler.erase(d);
    // Only the end of the last subscription sends "n". It is not queued, and the local copy keeps
    // the path's data.
    _gonder(_istekOlustur("n", {{"p", metin(telYolu(yol))}}));
}

void FirebaseVeritabani::_aboneyeVer(int id) {
    auto ab = _abonelikler.find(id);
    if (ab == _abonelikler.end()) return;
    auto d = _dinlemeler.find(ab->second.yol);
    // Nothing is given before the listen is confirmed.
    if (d == _dinlemeler.end() || !d->second.tamam) return;
    Json v = _onbellektenAl(ab->second.yol);
    // An unchanged value is not given twice, so a push elsewhere under a parent path leaves other
    // subscribers quiet.
    if (ab->second.verildi && v == ab->second.son) return;
    ab->second.verildi = true;
    ab->second.son = v;
    DegerFn fn = ab->second.deger;  // the callback may end its own subscription
    if (fn) fn(v);
}

void FirebaseVeritabani::_dagit(const QString& yol) {
    std::vector<int> ids;
    // Every subscription above, at or below the changed path may have a new value.
    for (const auto& [id, ab] : _abonelikler)
        if (ilgili(ab.yol, yol)) ids.push_back(id);
    for (int id : ids) _aboneyeVer(id);
}

// --- local copy of the listened data -------------------------------------------

void FirebaseVeritabani::_onbellegeKoy(const QString& yol, const Json& deger) {
    koy(_onbellek, parcala(yol), 0, normallestir(deger));
}

void FirebaseVeritabani::_onbellegeBirlestir(const QString& yol, const Json& cocuklar) {
    if (!cocuklar.is_object()) return;
    // Each child is set on its own, so a null child deletes just that child.
    for (auto it = cocuklar.begin(); it != cocuklar.end(); ++it)
        _onbellegeKoy(yol + "/" + QString::fromStdString(it.key()), it.value());
}

Json FirebaseVeritabani::_onbellektenAl(const QString& yol) const {
    const Json* d = &_onbellek;
    for (const QString& p : parcala(yol)) {
        // A path that runs into a missing key or a non-object gives null.
        if (!d->is_object()) return Json();
        auto it = d->find(p.toStdString());
        if (it == d->end()) return Json();
        d = &*it;
    }
    return *d;
}
