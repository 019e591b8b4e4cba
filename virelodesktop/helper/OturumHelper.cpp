/*
 * Keeps the board's session in function-local statics (school, board, tick timer, USB flag,
 * data-change connection) and chooses the first screen. uygunEkranaGit starts the tick timer once,
 * checks the session with the service, loads the board and school records from the local database
 * (wiping and fully resyncing once when either is missing), then fills the session, starts a
 * background sync and USB watching, and opens the screen that fits the lock state; otherwise it
 * shows setup. Each tick, otomatikIslem reads okulAyarData, which initOkulAyarData fills, to shut
 * the board down or open it by schedule. testIcinSifirla puts every static back to its starting
 * state.
 */
#include "helper/OturumHelper.h"

#include "Veritabani.h"
#include "ayar/GenelAyar.h"
#include "core/Gorev.h"
#include "helper/TahtaYonetimHelper.h"
#include "io/LogHelper.h"
#include "io/Saat.h"
#include "io/servis/cihaz/CihazData.h"
#include "servis/TahtaOturumServis.h"
#include "servis/TahtaServis.h"
#include "view/ozel/KurulumController.h"
#include "widget/Navigasyon.h"

namespace {
// Returned by reference, so testIcinSifirla can delete the timer and clear the pointer.
QTimer*& _timer() {
    static QTimer* t = nullptr;
    return t;
}
bool& _usbBasladi() {
    static bool b = false;
    return b;
}
QMetaObject::Connection& _veriBaglantisi() {
    static QMetaObject::Connection c;
    return c;
}
// Result in seconds: for a = 14:30 and 13:45 it is 3600*1 + 60*(-15) = 2700.
qint64 dakikaFarki(const SaatData& a, int saat, int dakika) { return 3600 * (a.a - saat) + 60 * (a.b - dakika); }
}  // namespace

OkulEntity& OturumHelper::okulEntity() {
    // An id of 0 stands for no school; uygunEkranaGit refuses a school with id 0.
    static OkulEntity o = [] {
        OkulEntity e;
        e.id = 0;
        return e;
    }();
    return o;
}

TahtaEntity& OturumHelper::tahtaEntity() {
    static TahtaEntity t = [] {
        TahtaEntity e;
        e.id = 0;
        return e;
    }();
    return t;
}

QCoro::Task<> OturumHelper::uygunEkranaGit() {
    _initTimerOtomatikIslem();
    co_await TahtaServis::inst().tahtaOturumKontrol(false);

    std::optional<TahtaOturumCevapDto> oturum = co_await TahtaOturumServis::getOturum();
    // A session is only taken when it belongs to this device; otherwise control reaches the setup
    // screen.
    if (oturum && oturum->b == CihazData::inst().cihazId) {
        Veritabani& vt = Veritabani::inst();
        // The captured references stay valid because each call is awaited at once inside this
        // frame; the school is looked up through the board's d, or 0 when there is no board.
        auto yukle = [&vt, &oturum]() -> QCoro::Task<std::pair<std::shared_ptr<TahtaEntity>, std::shared_ptr<OkulEntity>>> {
            auto tahta = co_await vt.tahta().getirFromId(oturum->a);
            auto okul = co_await vt.okul().getirFromId(tahta ? tahta->d : 0);
            co_return std::pair{tahta, okul};
        };
        auto [tahta, okul] = co_await yukle();
        // A missing record wipes local data and runs a full sync, then loads again once; if still
        // missing, setup follows.
        if (!tahta || !okul) {
            co_await vt.tumVerileriSil();
            co_await vt.sunucuIleEsitle(2, true);
            std::tie(tahta, okul) = co_await yukle();
        }
        if (tahta && okul && okul->id != 0 && tahta->id == oturum->a) {
            okulEntity() = *okul;
            tahtaEntity() = *tahta;
            oturumGecerli = true;
            // Not awaited: the sync runs in the background.
            gorev::baslat(vt.sunucuIleEsitle(1, false), QStringLiteral("OturumHelper->uygunEkranaGit"));
            co_await TahtaYonetimHelper::init();
            // USB watching starts once per process, even when this method runs again.
            if (!_usbBasladi()) {
                _usbBasladi() = true;
                if (usbIzlemeyiBaslat) usbIzlemeyiBaslat();
            }
            // Whatever screen shows (the unlocked window too), a sync's changes reach
            // the session's records and the schedule that the tick and the key check read.
            if (!_veriBaglantisi())
                _veriBaglantisi() = QObject::connect(&GenelAyar::inst().olaylar(), &GenelAyarOlaylar::veriDegisti, [](bool) {
                    // Each data change re-reads the records and schedule in the background; the
                    // connection is made only once.
                    gorev::baslat(initOkulAyarData(), QStringLiteral("OturumHelper->initOkulAyarData"));
                });
            // Awaited so the schedule is in place before the screen is chosen.
            co_await initOkulAyarData();
            // The school's state may have come in since the listener started
            // (an opening that outlives a restart, a remote unlock): its screen.
            TahtaYonetimHelper::kilideGoreUygunEkraniAc();
            co_return;
        }
    }
    // Reached with no session, a session of another device, or records still missing after the
    // resync.
    Navigasyon::inst().tumunuDegistir(KurulumController::ekran());
}

QCoro::Task<> OturumHelper::oturumKayitlariniYenile() {
    // Before a session is set up, the stored records are left alone.
    if (!oturumGecerli) co_return;
    try {
        Veritabani& vt = Veritabani::inst();
        // Each record is replaced only when found; the board comes first so that the school lookup
        // uses its fresh d.
        if (auto tahta = co_await vt.tahta().getirFromId(tahtaEntity().id)) tahtaEntity() = *tahta;
        if (auto okul = co_await vt.okul().getirFromId(tahtaEntity().d)) okulEntity() = *okul;
    } catch (const std::exception& e) {
        LogHelper::inst().ekle(QString::fromUtf8(e.what()), QStringLiteral("OturumHelper->oturumKayitlariniYenile"));
    }
}

QCoro::Task<> OturumHelper::initOkulAyarData() {
    co_await oturumKayitlariniYenile();
    try {
        // On failure the value becomes a default-built OkulAyarData, not none, so the tick still
        // runs on it.
        okulAyarData = okulEntity().getOkulAyarData();
    } catch (const std::exception& e) {
        // An unreadable schedule must not stop the board: it runs without one.
        okulAyarData = OkulAyarData();
        LogHelper::inst().ekle(QString::fromUtf8(e.what()), QStringLiteral("OturumHelper->initOkulAyarData"));
    }
    co_return;
}

void OturumHelper::_initTimerOtomatikIslem() {
    // Only one timer ever exists; it has no parent and lives until testIcinSifirla deletes it.
    if (_timer()) return;
    auto* t = new QTimer;
    t->setInterval(otomatikIslemAraligiMs);
    QObject::connect(t, &QTimer::timeout, [] { otomatikIslem(Saat::simdiYerel()); });
    t->start();
    _timer() = t;
}

bool OturumHelper::otomatikIslemTimerVar() { return _timer() != nullptr; }

void OturumHelper::otomatikIslem(const QDateTime& simdiYerel) {
    try {
        _otomatikIslem(simdiYerel);
    } catch (...) {
        // Any exception from a tick is logged here rather than leaving the timer slot.
        gorev::hatayiKaydet(QStringLiteral("OturumHelper->_initTimerOtomatikIslem"),
                            gorev::hataMetni(std::current_exception()));
    }
}

void OturumHelper::_otomatikIslem(const QDateTime& simdiYerel) {
    const int saat = simdiYerel.time().hour();
    const int dakika = simdiYerel.time().minute();
    if (!okulAyarData) return;
    const OkulAyarData& ayar = *okulAyarData;
    const QString konum = QStringLiteral("OturumHelper->_initTimerOtomatikIslem");

    // Matched on hour and minute only.
    if (ayar.a == saat && ayar.b == dakika) gorev::baslat(TahtaYonetimHelper::cihazKapat(), konum);

    // Qt numbers the days 1 (Monday) to 7.
    std::optional<TahtaGunlukIslemData> gun = ayar.c.getGun(simdiYerel.date().dayOfWeek());
    if (!gun) return;

    for (const SaatData& k : gun->b)
        if (k.a == saat && k.b == dakika) {
            gorev::baslat(TahtaYonetimHelper::cihazKapat(), konum);
            break;
        }

    TahtaDurumDto& durum = TahtaYonetimHelper::tahtaDurumDto();
    const qint64 simdi = simdiYerel.toSecsSinceEpoch();
    // A board already unlocked at this moment is not opened again by the schedule.
    if (durum.isKilitAcikAt(simdi)) return;

    std::optional<SaatSinirData> pencere = gun->getSaatSinirData(simdiYerel);
    if (!pencere || !pencere->a || !pencere->b) return;

    // Seconds to the window's end: end 10:40 at 10:15 gives 1500; zero or less means the window is
    // over.
    const qint64 kalan = dakikaFarki(*pencere->b, saat, dakika);
    if (kalan <= 0) return;

    if (durum.e == TahtaDurumDto::yontemUzak) {
        // Seconds since the window opened. When durum.b lies after the window start (window 10:00,
        // now 10:20 gives 1200; durum.b 300 seconds ago), 300 < 1200 and the schedule does not
        // open.
        const qint64 baslangictanBeri = -dakikaFarki(*pencere->a, saat, dakika);
        if (simdi - durum.b < baslangictanBeri) return;
    }
    TahtaYonetimHelper::takvimIleAc(kalan);
}

void OturumHelper::testIcinSifirla() {
    // Default-built, then id 0, matching the statics' starting values.
    okulEntity() = OkulEntity();
    okulEntity().id = 0;
    tahtaEntity() = TahtaEntity();
    tahtaEntity().id = 0;
    oturumGecerli = false;
    okulAyarData.reset();
    delete _timer();
    _timer() = nullptr;
    _usbBasladi() = false;
    // Disconnected and cleared so that the next uygunEkranaGit connects afresh.
    QObject::disconnect(_veriBaglantisi());
    _veriBaglantisi() = {};
    usbIzlemeyiBaslat = nullptr;
}
