/*
 * Connects the board to the school's realtime database and turns what arrives there into work on
 * the board. init builds the database and sign-in clients once, checks the sign-in and follows the
 * connection monitor. Each connectivity change runs a numbered _baglantiRaporu, where only the
 * newest report acts: it signs in with a token from the school service and renews the eight
 * listens, or drops them. Failed sign-ins retry on a jittered, doubling timer, cut short by a
 * success of the same kind. The presence child a/c is written 1 only once every listen is
 * accepted, and set back to 0 on a refusal or by the registered on-disconnect write.
 */
#include "helper/TahtaDinleyici.h"

#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "Dil.h"
#include "core/Gorev.h"
#include "helper/OturumHelper.h"
#include "helper/TahtaYonetimHelper.h"
#include "io/InternetHelper.h"
#include "io/LogHelper.h"
#include "io/Saat.h"
#include "io/SesSeviyesi.h"
#include "io/servis/RestApiBase.h"
#include "io/servis/esitleme/EsitlemeServis.h"
#include "io/servis/firebase/FirebaseAyar.h"
#include "io/servis/firebase/FirebaseKimlik.h"
#include "io/servis/firebase/FirebaseVeritabani.h"
#include "model/OkulKayitlari.h"
#include "servis/KismiEsitlemeServis.h"
#include "servis/OkulServis.h"
#include "view/bildirim/BildirimController.h"
#include "view/bildirim/GeriSayimController.h"
#include "widget/bildirim/Bildirim.h"

namespace {

// Location under which _girisHatasi logs every sign-in failure.
const QString kGirisKonumu = QStringLiteral("OturumHelper->isFirebaseOturumuGecerli");

// Second of the last database error, shared by every listener. firebaseHatasiniIsle reads and
// updates it.
qint64& sonHataZamani() {
    static qint64 t = 0;
    return t;
}

// The running board: the session's records, the board-state rule, the screens.
class TahtaOrtami : public TahtaDinleyiciOrtam {
public:
    bool oturumGecerli() const override { return OturumHelper::oturumGecerli; }
    // The session's records live for the whole run.
    std::shared_ptr<OkulEntity> okul() const override {
        // Aliasing constructor with an empty owner: the pointer shares no ownership, so releasing
        // it never deletes the session's record.
        return std::shared_ptr<OkulEntity>(std::shared_ptr<void>(), &OturumHelper::okulEntity());
    }
    std::shared_ptr<TahtaEntity> tahta() const override {
        return std::shared_ptr<TahtaEntity>(std::shared_ptr<void>(), &OturumHelper::tahtaEntity());
    }
    // The parsed state is not passed on; TahtaYonetimHelper gets the raw JSON as read.
    void uzakDurumGeldi(const TahtaDurumDto&, const nlohmann::ordered_json& okunan) override {
        TahtaYonetimHelper::uzakDurumGeldi(okunan);
    }
    QCoro::Task<> cihazKapat() override { co_await TahtaYonetimHelper::cihazKapat(); }
    QCoro::Task<> cihazYenidenBaslat() override { co_await TahtaYonetimHelper::cihazYenidenBaslat(); }
    QCoro::Task<> bildirimGoster(BildirimDto bildirim) override { co_await TahtaYonetimHelper::bildirimGoster(bildirim); }
    QCoro::Task<> geriSayimGoster(int saniye) override { co_await TahtaYonetimHelper::geriSayimGoster(saniye); }
};

}  // namespace

// A new environment on each call, bound to the running session.
std::shared_ptr<TahtaDinleyiciOrtam> TahtaDinleyici::tahtaOrtami() { return std::make_shared<TahtaOrtami>(); }

// At most one listener is registered: a second call finds the first one and returns.
void TahtaDinleyici::tahtayaBagla() {
    if (TahtaYonetimHelper::tahtaDinleyici()) return;
    TahtaYonetimHelper::setTahtaDinleyici(std::make_shared<TahtaDinleyici>(tahtaOrtami()));
}

// --- the listener ----------------------------------------------------------------

const QStringList& TahtaDinleyici::abonelikAdlari() {
    // Index k here pairs with path k in dinlemeyeBasla. The list's size is also what
    // _dinlemeOnaylandi waits for before presence is written.
    static const QStringList adlar = {"_listenerTahta",       "_listenerTahtaKomut", "_listenerTahtaBildirim",
                                      "_listenerTahtaGeriSayim", "_listenerTahtaVeri", "_listenerLink",
                                      "_listenerOkul",        "_listenerKullanici"};
    return adlar;
}

// Connects the retry timer and the service's success signal. The database and sign-in clients are
// built later, in init.
TahtaDinleyici::TahtaDinleyici(std::shared_ptr<TahtaDinleyiciOrtam> ortam, QObject* parent)
    : QObject(parent), _ortam(std::move(ortam)) {
    _girisTekrar.setSingleShot(true);
    // A retry is one more online report: the newest report decides.
    connect(&_girisTekrar, &QTimer::timeout, this,
            [this] { gorev::baslat(_baglantiRaporu(true), QStringLiteral("TahtaDinleyici->init")); });
    // Emitted inside the reply's handling, before its caller goes on: a
    // sign-in's own token request finds no retry waiting.
    connect(&RestYanitlari::inst(), &RestYanitlari::basariliYanit, this,
            [this] { _girisiSimdiDene(GirisHatasi::servis); });
}

// Clamps the retry window: the least is at least 1 ms and the most at least the least, so enAz 0
// and enCok -5 give 1 and 1. The current wait restarts from the least.
void TahtaDinleyici::setGirisTekrarMs(int enAz, int enCok) {
    _girisEnAzMs = std::max(1, enAz);
    _girisEnCokMs = std::max(_girisEnAzMs, enCok);
    _girisBeklemeMs = _girisEnAzMs;
}

// Starts the retry after the current wait less a random share of up to girisTekrarSapmaYuzde
// percent, then doubles the wait up to the most. Example with a 1000 ms wait and 20 percent: pay
// is 200, the retry comes after 800 to 1000 ms, and the next wait is 2000 ms.
void TahtaDinleyici::_girisBasarisiz() {
    const int taban = _girisBeklemeMs;
    const int pay = int(qint64(taban) * girisTekrarSapmaYuzde / 100);
    _girisTekrar.start(std::max(1, taban - int(QRandomGenerator::global()->bounded(pay + 1))));
    _girisBeklemeMs = int(std::min<qint64>(_girisEnCokMs, qint64(taban) * 2));
}

// Cuts a pending retry short only when no report is deciding and the success comes from the same
// side that failed. A failure of kind yok matches neither side, so only its timer retries it.
void TahtaDinleyici::_girisiSimdiDene(GirisHatasi kaynak) {
    if (!_girisTekrar.isActive() || _raporSuruyor || kaynak != _girisHatasiKaynagi) return;
    _girisTekrar.stop();
    // From the event loop: the reply that brought this is still being handled.
    QTimer::singleShot(0, this, [this] { gorev::baslat(_baglantiRaporu(true), QStringLiteral("TahtaDinleyici->init")); });
}

// A refused listen or auth counts as a sign-in failure of the kimlik kind and schedules a retry.
// This happens only while listening and when no retry or report is already under way.
void TahtaDinleyici::_reddiIsle() {
    // A refusal answered by a report still deciding is that report's business.
    if (!_dinleniyor || _raporSuruyor || _girisTekrar.isActive()) return;
    _girisHatasiKaynagi = GirisHatasi::kimlik;
    _girisBasarisiz();
}

// The last message is cleared on a good sign-in, so the next failure is logged again even if its
// text matches.
void TahtaDinleyici::_girisHatasi(const QString& mesaj) {
    // Tried again all day while the service is away: one entry per kind of failure.
    if (mesaj == _sonGirisHatasi) return;
    _sonGirisHatasi = mesaj;
    LogHelper::inst().ekle(mesaj, kGirisKonumu);
}

// Cuts the monitor subscription and every database signal bound to this object, so no lambda that
// uses this runs after destruction.
TahtaDinleyici::~TahtaDinleyici() {
    QObject::disconnect(_baglantiAboneligi);
    if (_veritabaniKok) _veritabaniKok->disconnect(this);
}

// The board's path, "d/a/id" from the board record. It is empty when there is no record, which the
// presence writers check.
QString TahtaDinleyici::getTahtaAdres() const {
    auto t = _ortam->tahta();
    if (!t) return {};
    return QString::number(t->d) + QStringLiteral("/a/") + QString::number(t->id);
}

// The school's path is just the board's school number d.
QString TahtaDinleyici::getOkulAdres() const {
    auto t = _ortam->tahta();
    return t ? QString::number(t->d) : QString();
}

// Always logs. Shows the throttled error notice unless bildir is false.
void TahtaDinleyici::_hata(const QString& mesaj, const QString& konum, bool bildir) {
    LogHelper::inst().ekle(mesaj, konum);
    if (bildir) firebaseHatasiniIsle();
}

void TahtaDinleyici::firebaseHatasiniIsle() {
    const qint64 t = Saat::simdiSaniye();
    // The notice shows only if more than a second has passed since the previous error. The time is
    // updated on every call, so errors at 100, 101 and 102 show one notice.
    if (t - sonHataZamani() > 1) Bildirim::hata(Dil::inst().firebaseIslemHatasi);
    sonHataZamani() = t;
}

void TahtaDinleyici::testIcinHataZamaniniSifirla() { sonHataZamani() = 0; }

// Gives 0 for anything that is not a whole number: an unsigned value above qint64's range, text
// that is not an integer, or a float. A float's dump such as "3.0" fails toLongLong, and so does
// "2.5". Text such as " 42 " is trimmed and gives 42. Callers treat 0 as no command.
qint64 TahtaDinleyici::tamsayiOku(const Json& deger) {
    QString metin;
    if (deger.is_number_integer()) {
        if (deger.is_number_unsigned() && deger.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
            return 0;
        return deger.get<qint64>();
    }
    if (deger.is_string()) metin = QString::fromStdString(deger.get<std::string>());
    else if (deger.is_number_float()) metin = QString::fromStdString(deger.dump());  // "2.5" reads as nothing
    else return 0;
    bool tamam = false;
    const qint64 n = metin.trimmed().toLongLong(&tamam);
    return tamam ? n : 0;
}

QCoro::Task<> TahtaDinleyici::init() {
    // No management session: nothing is built and nothing is listened to.
    if (!_ortam->oturumGecerli()) co_return;
    QPointer<TahtaDinleyici> self(this);
    if (!_veritabaniKok) {
        try {
            const FirebaseAyar ayar = FirebaseAyar::kurulumdan();
            auto db = std::make_unique<FirebaseVeritabani>(ayar);
            _kimlik = std::make_unique<FirebaseKimlik>(ayar);
            db->kimlikBagla(_kimlik.get());
            // After a dropped socket the server has written presence 0; the
            // client restores the listens, and their acceptance the presence.
            connect(db.get(), &FirebaseVeritabani::baglantiDegisti, this, [this](bool bagli) {
                if (!bagli) {
                    _onaylananlar.clear();
                    _varlikBir = false;
                    return;
                }
                // The socket back often means the service is back: a failed sign-in is tried now.
                if (_girisTekrar.isActive()) {
                    _girisTekrar.stop();
                    gorev::baslat(_baglantiRaporu(true), QStringLiteral("TahtaDinleyici->init"));
                }
            });
            connect(db.get(), &FirebaseVeritabani::dinlemeOnaylandi, this, &TahtaDinleyici::_dinlemeOnaylandi);
            // A refused auth refuses every listen after it: signed in again, they are made again.
            connect(db.get(), &FirebaseVeritabani::yetkiHatasi, this, [this](const QString& durum) {
                _girisHatasi(QStringLiteral("Database refused the sign-in: ") + durum);
                _reddiIsle();
            });
            connect(_kimlik.get(), &FirebaseKimlik::basariliYanit, this, [this] { _girisiSimdiDene(GirisHatasi::kimlik); });
            // Stored only after every connect has succeeded. A throw before this leaves
            // _veritabaniKok empty, so the next init builds the clients again.
            _veritabaniKok = std::move(db);
            _veritabaniKok->baglan();
        } catch (const std::exception& e) {
            _hata(QString::fromUtf8(e.what()), QStringLiteral("TahtaDinleyici->init"));
            co_return;
        }
    }
    const bool gecerli = co_await isFirebaseOturumuGecerli();
    if (!self) co_return;
    // A failed sign-in only shows the notice here. The report started below retries it.
    if (!gecerli) firebaseHatasiniIsle();

    // Drops the subscription of any earlier init, so repeated inits do not run each change twice.
    QObject::disconnect(_baglantiAboneligi);
    // The monitor's present state first, then every change.
    BaglantiIzleyici* izleyici = &InternetHelper::baglantiIzleyici();
    _baglantiAboneligi = connect(izleyici, &BaglantiIzleyici::degisti, this, [this](bool cevrimici) {
        gorev::baslat(_baglantiRaporu(cevrimici), QStringLiteral("TahtaDinleyici->init"));
    });
    // Each init bumps _aboneNo, so only the newest init's deferred first report runs.
    QTimer::singleShot(0, this, [this, izleyici, no = ++_aboneNo] {
        if (no == _aboneNo) gorev::baslat(_baglantiRaporu(izleyici->baglantiVar()), QStringLiteral("TahtaDinleyici->init"));
    });
}

// The argument is not read: reachability is asked of internetVar again.
QCoro::Task<> TahtaDinleyici::_baglantiRaporu(bool) {
    QPointer<TahtaDinleyici> self(this);
    // A later report decides: an online report still signing in when the
    // network goes must not subscribe after the offline one.
    const int no = ++_raporNo;
    _girisTekrar.stop();
    // While set, refusals and success signals leave the retry timer alone.
    _raporSuruyor = true;
    const bool var = co_await InternetHelper::internetVar();
    // A superseded report returns without clearing _raporSuruyor. The newer report, which set it
    // too, clears it.
    if (!self || no != _raporNo) co_return;
    if (var) {
        const bool gecerli = co_await isFirebaseOturumuGecerli();
        if (!self || no != _raporNo) co_return;
        _raporSuruyor = false;
        // Listens without a sign-in are all refused: none until it holds.
        if (!gecerli) {
            // Schedules a retry. Its kind was set by isFirebaseOturumuGecerli and decides which
            // success signal may cut it short.
            _girisBasarisiz();
            co_return;
        }
        // The wait starts from the least again once the listens are accepted.
        _girisTekrar.stop();
        gorev::baslat(dinlemeyeBasla(), QStringLiteral("TahtaDinleyici->dinlemeyeBasla"));
    } else {
        _raporSuruyor = false;
        gorev::baslat(dinlemeyiBitir(), QStringLiteral("TahtaDinleyici->dinlemeyiBitir"));
    }
}

std::optional<QString> TahtaDinleyici::_getFirebaseOturumOkulId(const Json& talepler) const {
    if (!talepler.is_object()) return std::nullopt;
    auto it = talepler.find("okulid");
    if (it == talepler.end()) return std::nullopt;
    // The claim may be text or an integer. An integer is rendered by dump, so 42 gives "42" for
    // comparison with the school id.
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer()) return QString::fromStdString(it->dump());
    return std::nullopt;
}

// Resets the failure kind, then tries up to girisDenemeSiniri times. If not signed in, it signs in
// with a fresh token from the school service. It then reads the claims with a forced refresh and
// succeeds only if their okulid matches the session school's id. On a mismatch it signs out and
// loops, so a sign-in held for another school is replaced. Only a missing token sets servis; a
// thrown error sets kimlik.
QCoro::Task<bool> TahtaDinleyici::isFirebaseOturumuGecerli() {
    if (!_kimlik) co_return false;
    QPointer<TahtaDinleyici> self(this);
    _girisHatasiKaynagi = GirisHatasi::yok;
    try {
        for (int deneme = 0; deneme < girisDenemeSiniri; ++deneme) {
            auto okul = _ortam->okul();
            if (!okul) {
                _girisHatasi(QStringLiteral("Virelo management session is invalid"));
                co_return false;
            }
            if (!_kimlik->girisYapildi()) {
                const std::optional<QString> token = co_await OkulServis::inst().firebaseTokenOlustur(*okul);
                if (!self) co_return false;
                if (!token || token->isEmpty()) {
                    _girisHatasiKaynagi = GirisHatasi::servis;
                    _girisHatasi(QStringLiteral("Failed to generate login token on server"));
                    co_return false;
                }
                co_await _kimlik->ozelTokenIleGiris(*token);
                if (!self) co_return false;
            }
            if (!_kimlik->girisYapildi()) {
                _girisHatasi(QStringLiteral("Virelo management session is invalid"));
                co_return false;
            }
            const Json talepler = co_await _kimlik->talepler(true);
            if (!self) co_return false;
            const std::optional<QString> okulId = _getFirebaseOturumOkulId(talepler);
            if (!okulId) {
                _girisHatasi(QStringLiteral("Virelo management school session is invalid"));
                co_return false;
            }
            if (*okulId == QString::number(okul->id)) {
                _sonGirisHatasi.clear();
                co_return true;
            }
            // A sign-in for another school: signed out, so the next round requests a fresh token.
            co_await _kimlik->cikisYap();
            if (!self) co_return false;
        }
        _girisHatasi(QStringLiteral("Virelo management school session is invalid"));
        co_return false;
    } catch (const std::exception& e) {
        if (self) {
            _girisHatasiKaynagi = GirisHatasi::kimlik;
            _girisHatasi(QString::fromUtf8(e.what()));
        }
        co_return false;
    }
}

// Releases every old listen and forgets accepted ones and presence, then registers the
// on-disconnect write of 0 to a/c. After that it listens on the eight paths, paired by index with
// abonelikAdlari. It returns early without a board, a school or board number, or a database
// client.
QCoro::Task<> TahtaDinleyici::dinlemeyeBasla() {
    // No suspension in here: two renewals never interleave.
    auto tahta = _ortam->tahta();
    if (!tahta || tahta->d == 0 || tahta->id == 0 || !_veritabaniKok) co_return;
    try {
        for (auto& [ad, id] : _abonelikler) _veritabaniKok->dinlemeyiBirak(id);
        _abonelikler.clear();
        _onaylananlar.clear();
        _varlikBir = false;

        const QString tahtaYolu = getTahtaAdres();
        const QString okulYolu = getOkulAdres();
        const QString varlik = tahtaYolu + QStringLiteral("/a/c");

        // One registration at a time: the client keeps them across reconnects.
        if (_kopuncaYolu == varlik)
            gorev::baslat(_veritabaniKok->kopuncaIptal(varlik), QStringLiteral("TahtaDinleyici->onDisconnect"));
        _kopuncaYolu = varlik;
        QPointer<TahtaDinleyici> self(this);
        // The database and path are passed as parameters, not captured, and the task is not
        // awaited. Its failure is logged only while the listener exists.
        [](QPointer<TahtaDinleyici> self, FirebaseVeritabani* db, QString yol) -> QCoro::Task<> {
            try {
                co_await db->kopuncaYaz(yol, 0);
            } catch (const std::exception& e) {
                // Replaced by the next renewal's registration before it was acknowledged: no fault.
                const QString metin = QString::fromUtf8(e.what());
                if (self && !metin.endsWith(QLatin1String(": cancelled")))
                    self->_hata(metin, QStringLiteral("TahtaDinleyici->onDisconnect"));
            }
        }(self, _veritabaniKok.get(), varlik);
        // Present only once every listen is accepted (_dinlemeOnaylandi).
        _dinleniyor = true;

        const QStringList yollar = {tahtaYolu + "/a", tahtaYolu + "/c", tahtaYolu + "/d", tahtaYolu + "/f",
                                    tahtaYolu + "/b", okulYolu + "/b",  okulYolu + "/d",  okulYolu + "/e"};
        const QStringList& adlar = abonelikAdlari();
        for (int k = 0; k < adlar.size(); ++k) {
            const QString ad = adlar[k];
            // Ids are kept by name so they can be released and matched to acceptances. The
            // callbacks hold a QPointer and drop values that arrive after the listener is gone.
            _abonelikler[ad] = _veritabaniKok->dinle(
                yollar[k],
                [self, ad](const Json& deger) {
                    if (self) self->_degerGeldi(ad, deger);
                },
                [self, ad](const QString& durum) {
                    if (self) self->_dinlemeReddedildi(ad, durum);
                });
        }
    } catch (const std::exception& e) {
        _hata(QString::fromUtf8(e.what()), QStringLiteral("TahtaDinleyici->dinlemeyeBasla"));
    }
}

// Marks the listener as not listening and releases every subscription. _reddedilenler is kept, so
// a refusal that is already logged stays quiet.
QCoro::Task<> TahtaDinleyici::dinlemeyiBitir() {
    _dinleniyor = false;
    if (_veritabaniKok)
        for (auto& [ad, id] : _abonelikler) _veritabaniKok->dinlemeyiBirak(id);
    _abonelikler.clear();
    _onaylananlar.clear();
    co_return;
}

void TahtaDinleyici::_dinlemeOnaylandi(int abonelik) {
    // Ids of released subscriptions find no name and are ignored.
    auto it = std::find_if(_abonelikler.begin(), _abonelikler.end(), [&](const auto& a) { return a.second == abonelik; });
    if (it == _abonelikler.end()) return;
    _onaylananlar.insert(it->first);
    _reddedilenler.erase(it->first);
    // Presence is written once per renewal, only while listening and when all eight names are
    // accepted.
    if (!_dinleniyor || _varlikBir || qsizetype(_onaylananlar.size()) < abonelikAdlari().size()) return;
    // The board hears the school: it says so, and a later failure waits the least again.
    _varlikBir = true;
    _girisBeklemeMs = _girisEnAzMs;
    setBaglantiDurumu();
}

// Also runs for a refusal during sign-in trouble. _reddiIsle decides whether it schedules a retry.
void TahtaDinleyici::_dinlemeReddedildi(const QString& ad, const QString& durum) {
    // The client has ended the subscription; the renewal after the next sign-in makes it again.
    _abonelikler.erase(ad);
    _onaylananlar.erase(ad);
    // Tried again all day while it is refused: logged when it starts.
    if (_reddedilenler.insert(ad).second) _hata(durum, QStringLiteral("TahtaDinleyici->dinlemeyeBasla->") + ad);
    // Presence had been written 1 while a listen is now gone: it is written back to 0.
    if (_varlikBir) {
        _varlikBir = false;
        _varligiSifirla();
    }
    _reddiIsle();
}

// Writes 0 to a/c. A failure is logged without the error notice.
void TahtaDinleyici::_varligiSifirla() {
    if (!_veritabaniKok) return;
    const QString yol = getTahtaAdres();
    if (yol.isEmpty()) return;
    QPointer<TahtaDinleyici> self(this);
    [](QPointer<TahtaDinleyici> self, FirebaseVeritabani* db, QString yol) -> QCoro::Task<> {
        try {
            co_await db->yaz(yol, 0);
        } catch (const std::exception& e) {
            // Refused as the listens were: the on-disconnect write sets it when the link drops.
            if (self) self->_hata(QString::fromUtf8(e.what()), QStringLiteral("TahtaDinleyici->setBaglantiDurumu"), false);
        }
    }(self, _veritabaniKok.get(), yol + QStringLiteral("/a/c"));
}

// Writes 1 to a/c through baglantidaYaz. Only _dinlemeOnaylandi and varligiYaz call it, and both
// require every listen accepted.
void TahtaDinleyici::setBaglantiDurumu() {
    if (!_veritabaniKok) return;
    const QString yol = getTahtaAdres();
    if (yol.isEmpty()) return;
    QPointer<TahtaDinleyici> self(this);
    [](QPointer<TahtaDinleyici> self, FirebaseVeritabani* db, QString yol) -> QCoro::Task<> {
        try {
            // Said for this connection only: sent again after a drop, it would
            // undo the on-disconnect write before the listens hold again.
            co_await db->baglantidaYaz(yol, 1);
        } catch (const std::exception& e) {
            // Cut off by a drop: the listens' next acceptance says it again.
            const QString metin = QString::fromUtf8(e.what());
            if (self && !metin.endsWith(QLatin1String(": disconnected")))
                self->_hata(metin, QStringLiteral("TahtaDinleyici->setBaglantiDurumu"));
        }
    }(self, _veritabaniKok.get(), yol + QStringLiteral("/a/c"));
}

// Updates the board's a record with the state less its c, then writes presence again if it holds.
// It returns early without a board or database client.
void TahtaDinleyici::setTahtaDurum(const TahtaDurumDto& durum) {
    if (!_veritabaniKok) return;
    auto tahta = _ortam->tahta();
    if (!tahta || tahta->d == 0 || tahta->id == 0) return;
    QPointer<TahtaDinleyici> self(this);
    [](QPointer<TahtaDinleyici> self, FirebaseVeritabani* db, QString yol, Json kayit) -> QCoro::Task<> {
        try {
            co_await db->guncelle(yol, kayit);
        } catch (const std::exception& e) {
            if (self) self->_hata(QString::fromUtf8(e.what()), QStringLiteral("TahtaDinleyici->setTahtaDurum"));
        }
    }(self, _veritabaniKok.get(), getTahtaAdres() + QStringLiteral("/a"), _durumKaydi(durum));
    // Its c is the presence child: 1 only while the board hears the school, and
    // only on this connection.
    varligiYaz();
}

void TahtaDinleyici::varligiYaz() {
    if (_varlikBir) setBaglantiDurumu();
}

// c is removed so a state update never overwrites presence with the state's own value.
TahtaDinleyici::Json TahtaDinleyici::_durumKaydi(const TahtaDurumDto& durum) {
    Json kayit = durum.toJson();
    kayit.erase("c");
    return kayit;
}

void TahtaDinleyici::_degerGeldi(const QString& ad, const Json& deger) {
    // A null value emits no islendi.
    if (deger.is_null()) return;  // no child
    if (ad == QLatin1String("_listenerTahta")) {
        auto durum = TahtaDurumDto::fromJson(deger);
        if (!durum) {
            _hata(QStringLiteral("Unreadable board state: ") + QString::fromStdString(deger.dump()),
                  QStringLiteral("TahtaDinleyici->dinlemeyeBasla->_listenerTahta"), false);
            return;
        }
        // The state goes to the environment before islendi reports its b.
        _ortam->uzakDurumGeldi(*durum, deger);
        emit islendi(ad, durum->b);
        return;
    }
    // The reset that a handler writes back arrives as 0, so it emits islendi at once and starts
    // nothing.
    const qint64 n = tamsayiOku(deger);
    QPointer<TahtaDinleyici> self(this);
    // Captureless: a coroutine lambda's captures die with the lambda object.
    auto sonraImpl = [](QPointer<TahtaDinleyici> self, QString ad, qint64 n, QCoro::Task<> t) -> QCoro::Task<> {
        co_await std::move(t);
        if (self) emit self->islendi(ad, n);
    };
    // Wraps a handler so islendi fires only after it finishes, with the name and value that
    // arrived.
    auto sonra = [&](QCoro::Task<> t) { return sonraImpl(self, ad, n, std::move(t)); };
    if (ad == QLatin1String("_listenerTahtaKomut")) {
        if (n != 0) gorev::baslat(sonra(_komutGeldi(n)), QStringLiteral("TahtaDinleyici->_komutGeldi"));
        else emit islendi(ad, n);
    } else if (ad == QLatin1String("_listenerTahtaBildirim")) {
        if (n != 0) gorev::baslat(sonra(_bildirimGeldi()), QStringLiteral("TahtaDinleyici->_bildirimGeldi"));
        else emit islendi(ad, n);
    } else if (ad == QLatin1String("_listenerTahtaGeriSayim")) {
        if (n != 0) gorev::baslat(sonra(_geriSayimGeldi(n)), QStringLiteral("TahtaDinleyici->_geriSayimGeldi"));
        else emit islendi(ad, n);
    } else {
        // Every other listen carries a stamp and goes to _damgaGeldi even when it is 0.
        gorev::baslat(sonra(_damgaGeldi(ad, n)), QStringLiteral("TahtaDinleyici->dinlemeyeBasla->") + ad);
    }
}

QCoro::Task<> TahtaDinleyici::_damgaGeldi(QString ad, qint64 damga) {
    QPointer<TahtaDinleyici> self(this);
    const qint64 son = co_await EsitlemeServis::inst().getSonEsitlemeUtc();
    // Only a stamp newer than the last sync starts a partial sync. With the last sync at 1000, a
    // stamp of 1000 does nothing and 1001 syncs.
    if (!self || damga <= son) co_return;
    auto tahta = _ortam->tahta();
    if (!tahta) co_return;
    const qint64 okulId = tahta->d;
    auto& k = KismiEsitlemeServis::inst();
    if (ad == QLatin1String("_listenerTahtaVeri")) {
        // The board's messages sync after its data, without being awaited.
        co_await k.tahta(okulId);
        gorev::baslat(k.mesaj(okulId), QStringLiteral("TahtaDinleyici->dinlemeyeBasla->_listenerTahtaVeri"));
    } else if (ad == QLatin1String("_listenerLink")) {
        co_await k.link(okulId);
    } else if (ad == QLatin1String("_listenerOkul")) {
        co_await k.okul(okulId);
    } else if (ad == QLatin1String("_listenerKullanici")) {
        co_await k.kullanici(okulId);
    }
}

QCoro::Task<> TahtaDinleyici::_komutGeldi(qint64 komut) {
    if (!_veritabaniKok) co_return;
    QPointer<TahtaDinleyici> self(this);
    const QString konum = QStringLiteral("TahtaDinleyici->_komutGeldi");
    const QString yol = getTahtaAdres() + QStringLiteral("/c");
    // Any value but 1 and 2 is reset without waiting. 3 mutes and 4 unmutes; other values only
    // reset.
    if (komut != 1 && komut != 2) {
        // Nothing here needs the reset first: it is not waited for.
        [](QPointer<TahtaDinleyici> self, FirebaseVeritabani* db, QString yol, QString konum) -> QCoro::Task<> {
            try {
                co_await db->yaz(yol, 0);
            } catch (const std::exception& e) {
                if (self) self->_hata(QString::fromUtf8(e.what()), konum);
            }
        }(self, _veritabaniKok.get(), yol, konum);
        try {
            if (komut == 3) co_await SesSeviyesi::inst().sessizYap(true);
            else if (komut == 4) co_await SesSeviyesi::inst().sessizYap(false);
        } catch (const std::exception& e) {
            if (self) _hata(QString::fromUtf8(e.what()), konum);
        }
        co_return;
    }
    if (_makineKomutuSuruyor) {
        // A renewal while the reset is on its way delivers the same command
        // again; the machine goes down once.
        if (_makineKomutuSifirlaniyor) {
            LogHelper::inst().ekle(QStringLiteral("Command %1 left: a shutdown or restart is under way").arg(komut), konum);
            co_return;
        }
        // Written after the running one's reset reached the server: a command
        // of its own, run once the running one is done.
        _sonrakiMakineKomutu = komut;
        co_return;
    }
    _makineKomutuSuruyor = true;
    _makineKomutuSifirlaniyor = true;
    // The reset must be on the server before the machine goes down, or the
    // next start receives the same command again. The client keeps the write
    // across reconnects, so this waits as long as the connection takes.
    const int no = ++_sifirlanacakKomut;
    QTimer::singleShot(komutSifirlamaZamanAsimiMs, this, [this, komut, konum, no] {
        if (_sifirlanacakKomut == no)
            LogHelper::inst().ekle(QStringLiteral("Command %1 waits for its reset to reach the server").arg(komut), konum);
    });
    try {
        co_await _veritabaniKok->yaz(yol, 0);
        if (self) {
            ++_sifirlanacakKomut;
            _makineKomutuSifirlaniyor = false;
        }
    } catch (const std::exception& e) {
        if (self) {
            ++_sifirlanacakKomut;
            _makineKomutuSuruyor = false;
            _makineKomutuSifirlaniyor = false;
            _hata(QStringLiteral("Command %1 not run: its reset did not reach the server: ").arg(komut) +
                      QString::fromUtf8(e.what()),
                  konum);
        }
        co_return;
    }
    if (!self) co_return;
    try {
        // 2 restarts the machine and 1 shuts it down.
        if (komut == 2) co_await _ortam->cihazYenidenBaslat();
        else co_await _ortam->cihazKapat();
    } catch (const std::exception& e) {
        if (self) _hata(QString::fromUtf8(e.what()), konum);
    }
    if (!self) co_return;
    _makineKomutuSuruyor = false;
    // Runs the one queued command after this one, which may queue another in turn.
    if (const qint64 sonraki = std::exchange(_sonrakiMakineKomutu, 0)) co_await _komutGeldi(sonraki);
}

QCoro::Task<> TahtaDinleyici::_bildirimGeldi() {
    if (!_veritabaniKok) co_return;
    QPointer<TahtaDinleyici> self(this);
    const QString konum = QStringLiteral("TahtaDinleyici->_bildirimGeldi");
    const QString yol = getTahtaAdres();
    // The d reset is not awaited: the notice record is read at once.
    gorev::baslat(_veritabaniKok->yaz(yol + QStringLiteral("/d"), 0), konum);
    try {
        const Json kayit = co_await _veritabaniKok->oku(yol + QStringLiteral("/e"));
        if (!self) co_return;
        const std::optional<BildirimDto> bildirim = BildirimDto::fromJson(kayit);
        if (!bildirim) {
            // A missing record and an unreadable one are logged apart.
            _hata(kayit.is_null() ? QStringLiteral("Notice record missing")
                                  : QStringLiteral("Unreadable notice record: ") + QString::fromStdString(kayit.dump()),
                  konum);
            co_return;
        }
        co_await _ortam->bildirimGoster(*bildirim);
    } catch (const std::exception& e) {
        if (self) _hata(QString::fromUtf8(e.what()), konum);
    }
}

QCoro::Task<> TahtaDinleyici::_geriSayimGeldi(qint64 saniye) {
    if (!_veritabaniKok) co_return;
    QPointer<TahtaDinleyici> self(this);
    const QString konum = QStringLiteral("TahtaDinleyici->_geriSayimGeldi");
    gorev::baslat(_veritabaniKok->yaz(getTahtaAdres() + QStringLiteral("/f"), 0), konum);
    try {
        // Far beyond any countdown; keeps the timer's arithmetic in range.
        if (saniye < 0 || saniye > 100LL * 24 * 3600) throw std::runtime_error("countdown out of range");
        // The bound of 8,640,000 seconds fits int, so the cast cannot truncate.
        co_await _ortam->geriSayimGoster(int(saniye));
    } catch (const std::exception& e) {
        if (self) _hata(QString::fromUtf8(e.what()), konum);
    }
}
