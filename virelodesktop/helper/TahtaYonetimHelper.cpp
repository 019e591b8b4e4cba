/*
 * Keeps the board's live open/locked state in one process-wide record and turns each change into a
 * screen switch and, when a listener is plugged in, a write to the database. Local openings (USB
 * key, code, schedule) and lockings set the record's fields, switch to the matching screen, then
 * report the record. A record read from the database goes through uzakDurumGeldi, which adopts it
 * and switches screen only when openness at the present time flips. The listener, shell runner and
 * front-taking timer live in function-local statics; setters fill them and testIcinSifirla clears
 * them.
 */
#include "helper/TahtaYonetimHelper.h"

#include "core/Gorev.h"
#include "helper/OturumHelper.h"
#include "helper/SifreDenemeSiniri.h"
#include "helper/WindowHelper.h"
#include "io/LogHelper.h"
#include "io/ZamanHelper.h"
#include "io/servis/cihaz/disk/KabukCalistirici.h"
#include "io/veritabani/GenelKutuServis.h"
#include "view/ana/AnaController.h"
#include "view/bildirim/BildirimController.h"
#include "view/bildirim/GeriSayimController.h"
#include "view/ozel/KilitAcikController.h"
#include "widget/Navigasyon.h"

namespace {
std::shared_ptr<TahtaDinleyiciArayuz>& _dinleyici() {
    static std::shared_ptr<TahtaDinleyiciArayuz> d;
    return d;
}
std::shared_ptr<KabukCalistirici>& _kabuk() {
    static std::shared_ptr<KabukCalistirici> k;
    return k;
}
// The timer is created without a parent and lives until testIcinSifirla deletes it.
QTimer*& _oneAlmaTimer() {
    static QTimer* t = nullptr;
    return t;
}
qint64 simdi() { return ZamanHelper::getTimeStamp(); }
}  // namespace

TahtaDurumDto& TahtaYonetimHelper::tahtaDurumDto() {
    static TahtaDurumDto d;
    return d;
}

SifreDenemeSiniri& TahtaYonetimHelper::sifreDenemeSiniri() {
    static SifreDenemeSiniri s;
    return s;
}

void TahtaYonetimHelper::kilitAcikEkraninaGit() { Navigasyon::inst().tumunuDegistir(KilitAcikController::ekran()); }

void TahtaYonetimHelper::kilitEkraninaGit() {
    // Before the screen changes: no window of the strip's outlives the opening.
    WindowHelper::ayriPencereleriKapat();
    Navigasyon::inst().tumunuDegistir(AnaController::ekran());
}

void TahtaYonetimHelper::kilideGoreUygunEkraniAc() {
    if (tahtaDurumDto().isKilitAcik())
        kilitAcikEkraninaGit();
    else
        kilitEkraninaGit();
}

QCoro::Task<> TahtaYonetimHelper::usbEkraninaGit() {
    co_await GenelKutuServis::kl().temizle();
    co_await WindowHelper::usbEkraniBoyutlandir();
    if (!usbListeEkraniOlustur) throw std::runtime_error("the USB key screens are not part of this build");
    Navigasyon::inst().tumunuDegistir(usbListeEkraniOlustur());
}

// With no listener plugged in, the change stays local and nothing is kept to send later.
void TahtaYonetimHelper::tahtaDurumunuSunucuyaBildir() {
    if (auto& d = _dinleyici()) d->setTahtaDurum(tahtaDurumDto());
}

QCoro::Task<> TahtaYonetimHelper::init() {
    if (auto d = _dinleyici()) co_await d->init();
}

QCoro::Task<> TahtaYonetimHelper::cihazKapat() {
    // A runner given through setKabuk is used first; only without one does the system runner
    // execute the command.
    auto k = _kabuk() ? _kabuk() : KabukCalistirici::sistem();
    const QStringList argumanlar{QString::fromLatin1("-h"), QString::fromLatin1("now")};
    co_await k->calistir(QString::fromLatin1("shutdown"), argumanlar);
}

QCoro::Task<> TahtaYonetimHelper::cihazYenidenBaslat() {
    auto k = _kabuk() ? _kabuk() : KabukCalistirici::sistem();
    const QStringList argumanlar{QString::fromLatin1("-r"), QString::fromLatin1("now")};
    co_await k->calistir(QString::fromLatin1("shutdown"), argumanlar);
}

QCoro::Task<> TahtaYonetimHelper::geriSayimGoster(int saniye) {
    GeriSayimController::goster(saniye);
    co_return;
}

QCoro::Task<> TahtaYonetimHelper::bildirimGoster(BildirimDto bildirim) {
    BildirimController::goster(bildirim);
    co_return;
}

void TahtaYonetimHelper::oneAlmaKontrolunuBaslat() {
    // A second call keeps the running timer, so at most one check runs.
    if (_oneAlmaTimer()) return;
    auto* t = new QTimer;
    t->setInterval(oneAlmaAraligiMs);
    QObject::connect(t, &QTimer::timeout, [] { oneAlmaKontrolu(); });
    t->start();
    _oneAlmaTimer() = t;
}

// While open, the window keeps its mode; while locked, a hidden lock window is made visible, but
// only when the session holds a school and a board with ids above 0.
void TahtaYonetimHelper::oneAlmaKontrolu() {
    if (tahtaDurumDto().isKilitAcik()) {
        gorev::baslat(WindowHelper::pencereKipiniKoru(), QStringLiteral("WindowHelper->pencereKipiniKoru"));
        return;
    }
    if (OturumHelper::okulEntity().id > 0 && OturumHelper::tahtaEntity().id > 0)
        gorev::baslat(WindowHelper::kilitliGizliIseGorunurYap(), QStringLiteral("WindowHelper->kilitliGizliIseGorunurYap"));
}

// Ekran::degismedi matches neither branch, so no screen changes.
void TahtaYonetimHelper::_ekranaGit(Ekran e) {
    if (e == Ekran::kilitAcik) kilitAcikEkraninaGit();
    if (e == Ekran::kilitli) kilitEkraninaGit();
}

// An unreadable record returns none and leaves the live state alone. Example: live b=100, record
// b=200, now 150: the record is open and the live state is not, so the unlock screen opens and the
// live state becomes the record.
std::optional<TahtaYonetimHelper::Ekran> TahtaYonetimHelper::uzakDurumGeldi(const nlohmann::ordered_json& okunan) {
    std::optional<TahtaDurumDto> yeni = TahtaDurumDto::fromJson(okunan);
    if (!yeni) return std::nullopt;
    // A key it lacks reads as 0 and is not written: the school may have written
    // it meanwhile. Only the presence is said again, where the record lacks it.
    const bool varligiYaz = yeni->c != 1;
    // Set before the comparison, so a record that differs from the live state only in its presence
    // compares as unchanged.
    yeni->c = 1;
    TahtaDurumDto& canli = tahtaDurumDto();
    // Neither the screen nor the live record changes, and no presence is written.
    if (*yeni == canli) return Ekran::degismedi;
    const qint64 t = simdi();
    const bool yeniAcik = yeni->isKilitAcikAt(t);
    const bool canliAcik = canli.isKilitAcikAt(t);
    Ekran e = Ekran::degismedi;
    if (yeniAcik && !canliAcik) e = Ekran::kilitAcik;
    if (!yeniAcik && canliAcik) e = Ekran::kilitli;
    _ekranaGit(e);
    canli = *yeni;
    // Nothing of the record goes back: written after the school's next
    // decision, it would undo it.
    if (auto& d = _dinleyici(); varligiYaz && d) d->varligiYaz();
    return e;
}

bool TahtaYonetimHelper::usbIleAc(qint64 kullaniciId) {
    TahtaDurumDto& d = tahtaDurumDto();
    const qint64 t = simdi();
    // An open board is not opened again by a key; false tells the caller nothing changed.
    if (d.isKilitAcikAt(t)) return false;
    d.a = kullaniciId;
    d.e = TahtaDurumDto::yontemUsb;
    d.d = 1;
    // For example, with now at 1000 and usbAcmaSuresi at 600, b becomes 1600, so the board reads
    // open until the clock reaches 1600.
    d.b = t + usbAcmaSuresi;
    kilitAcikEkraninaGit();
    tahtaDurumunuSunucuyaBildir();
    return true;
}

void TahtaYonetimHelper::kodIleAc(qint64 kullaniciId, qint64 detay, qint64 sureSaniye) {
    TahtaDurumDto& d = tahtaDurumDto();
    d.e = TahtaDurumDto::yontemKod;
    d.d = detay;
    d.b = simdi() + sureSaniye;
    d.a = kullaniciId;
    kilitAcikEkraninaGit();
    tahtaDurumunuSunucuyaBildir();
}

void TahtaYonetimHelper::kilitle() {
    TahtaDurumDto& d = tahtaDurumDto();
    // With b equal to now, now < b is false at once, so the board reads locked immediately.
    d.b = simdi();
    d.e = TahtaDurumDto::yontemTahtada;
    kilitEkraninaGit();
    tahtaDurumunuSunucuyaBildir();
}

void TahtaYonetimHelper::takvimIleAc(qint64 kalanSaniye) {
    TahtaDurumDto& d = tahtaDurumDto();
    d.a = -2;
    d.e = TahtaDurumDto::yontemTakvim;
    d.d = 0;
    d.b = simdi() + kalanSaniye;
    kilitAcikEkraninaGit();
    tahtaDurumunuSunucuyaBildir();
}

bool TahtaYonetimHelper::usbCikarildi() {
    TahtaDurumDto& d = tahtaDurumDto();
    const qint64 t = simdi();
    // Only a board that is still open, and was opened by USB, is locked by removing the key; the
    // method stays USB and b = now locks it.
    if (!d.isKilitAcikAt(t) || d.e != TahtaDurumDto::yontemUsb) return false;
    d.e = TahtaDurumDto::yontemUsb;
    d.d = 0;
    d.b = t;
    kilitEkraninaGit();
    tahtaDurumunuSunucuyaBildir();
    return true;
}

// Only the screen changes; the record is neither modified nor reported.
void TahtaYonetimHelper::sureDoldu() { kilitEkraninaGit(); }

void TahtaYonetimHelper::setTahtaDinleyici(std::shared_ptr<TahtaDinleyiciArayuz> dinleyici) {
    _dinleyici() = std::move(dinleyici);
}

TahtaDinleyiciArayuz* TahtaYonetimHelper::tahtaDinleyici() { return _dinleyici().get(); }

void TahtaYonetimHelper::setKabuk(std::shared_ptr<KabukCalistirici> k) { _kabuk() = std::move(k); }

// Puts every process-wide piece back to its start; the timer is deleted so the next start builds a
// fresh one.
void TahtaYonetimHelper::testIcinSifirla() {
    tahtaDurumDto() = TahtaDurumDto();
    sifreDenemeSiniri() = SifreDenemeSiniri();
    _dinleyici().reset();
    _kabuk().reset();
    usbListeEkraniOlustur = nullptr;
    delete _oneAlmaTimer();
    _oneAlmaTimer() = nullptr;
}
