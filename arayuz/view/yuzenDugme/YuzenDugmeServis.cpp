/*
 * Keeps the visibility flags of the floating message button, the tutorial button and the assistant
 * handle, and turns them into the window's layers. Every change emits degisiklik, connected to
 * katmanlariOku, which gives AnaUygulama each layer's QML source, or an empty URL to hide it.
 * baslat routes the chat's hooks here, and pencereyeBagla makes window redraws reread the flags.
 * Button taps start their screen as a background task through ekraniAcVeBekle and hide the button.
 * The assistant tap hides the handle while its dialog is open and shows it again after the dialog
 * closes.
 */
#include "view/yuzenDugme/YuzenDugmeServis.h"

#include <QQmlEngine>
#include <qcoro/qcorosignal.h>

#include "ayar/GenelAyar.h"
#include "core/Gorev.h"
#include "io/SesHelper.h"
#include "io/servis/mesaj/MesajServis.h"
#include "view/yardim/MesajController.h"
#include "view/yardim/YardimEkranlari.h"
#include "view/yuzenDugme/AsistanDialogIstek.h"
#include "widget/AnaUygulama.h"
#include "widget/Gorunum.h"
#include "widget/Navigasyon.h"
#include "widget/dialog/DialogHost.h"

YuzenDugmeServis& YuzenDugmeServis::inst() {
    // Kept until exit: the window's layers hold on to it.
    static YuzenDugmeServis* s = new YuzenDugmeServis;
    return *s;
}

// Every notification rebuilds the layers through this connection; the new-message count signal is
// passed on for the layers to read.
YuzenDugmeServis::YuzenDugmeServis() {
    connect(this, &YuzenDugmeServis::degisiklik, this, &YuzenDugmeServis::katmanlariOku);
    connect(&MesajServis::inst(), &MesajServis::yeniMesajSayisiDegisti, this, &YuzenDugmeServis::yeniMesajSayisiDegisti);
}

QCoro::Task<> YuzenDugmeServis::baslat() {
    // The chat reports its scroll offset and its minimising here, unless a test listens instead.
    if (!MesajEkraniKancalari::mesajEkraniKaydirildi)
        MesajEkraniKancalari::mesajEkraniKaydirildi = [](double k) { return inst().mesajEkraniKaydirildi(k); };
    if (!MesajEkraniKancalari::mesajDugmeGoster)
        MesajEkraniKancalari::mesajDugmeGoster = [] {
            gorev::baslat(inst().mesajDugmeGoster(), QStringLiteral("YuzenDugmeServis->mesajDugmeGoster"));
        };
    if (!MesajEkraniKancalari::mesajDugmeKapat) MesajEkraniKancalari::mesajDugmeKapat = [] { return inst().mesajDugmeKapat(); };
    co_return;
}

void YuzenDugmeServis::_bildir() { emit degisiklik(true); }

void YuzenDugmeServis::pencereyeBagla() {
    // The redraw connection is made only once, however often this is called.
    if (!_pencereBagli) {
        _pencereBagli = true;
        // A redraw of the window reads the flags again, as the layers are built anew.
        connect(&Gorunum::inst(), &Gorunum::degisti, this, &YuzenDugmeServis::katmanlariOku);
    }
    katmanlariOku();
}

void YuzenDugmeServis::katmanlariOku() {
    AnaUygulama& a = AnaUygulama::inst();
    a.setMesajDugmeKaynak(mesajKatmaniGorunur() ? mesajDugmeKaynak() : QUrl());
    a.setOgreticiDugmeKaynak(ogreticiKatmaniGorunur() ? ogreticiDugmeKaynak() : QUrl());
    a.setAsistanKaynak(asistanKatmaniGorunur() ? asistanKaynak() : QUrl());
}

bool YuzenDugmeServis::asistanKatmaniGorunur() const {
    // The handle hides while the assistant flag is off or any tutorial screen is open; otherwise
    // it shows only when the settings are ready and the asistan setting is 0.
    if (!isAsistanGorunur || isOgreticilerEkraniAcik || isGrupOgreticileriEkraniAcik || isOgreticiDetayEkraniAcik)
        return false;
    GenelAyar& g = GenelAyar::inst();
    return g.isHazir() && g.ayarServis().asistan() == 0;
}

double YuzenDugmeServis::getX(double x, double ekranGenislik) {
    // Clamps x into [kenarPayi, width - dugmeBoyutu - kenarPayi]; on a screen too narrow for that
    // range the upper end wins, as it is tested first.
    const double sag = ekranGenislik - dugmeBoyutu - kenarPayi;
    if (x > sag) return sag;
    if (x < kenarPayi) return kenarPayi;
    return x;
}

double YuzenDugmeServis::getY(double y, double ekranYukseklik) {
    const double alt = ekranYukseklik - dugmeBoyutu - kenarPayi;
    if (y > alt) return alt;
    if (y < kenarPayi) return kenarPayi;
    return y;
}

QCoro::Task<> YuzenDugmeServis::mesajEkraniKaydirildi(double kaydirma) {
    // Only stores the offset; the chat opens at it on the next button tap.
    mesajEkraniKaydirma = kaydirma;
    co_return;
}

QCoro::Task<> YuzenDugmeServis::mesajDugmeGoster() {
    isMesajDugmeGorunur = true;
    _bildir();
    co_await SesHelper::cal(SesHelper::yuzenDugmeSesi);
}

QCoro::Task<> YuzenDugmeServis::mesajDugmeKapat() {
    isMesajDugmeGorunur = false;
    _bildir();
    co_return;
}

QCoro::Task<> YuzenDugmeServis::mesajDugmeTiklandi() {
    // The chat is not awaited, so the button hides while the chat is still open.
    gorev::baslat(ekraniAcVeBekle(mesajEkraniOlustur(mesajEkraniKaydirma)),
                  QStringLiteral("YuzenDugmeServis->mesajDugmeTiklandi"));
    co_await mesajDugmeKapat();
}

QCoro::Task<> YuzenDugmeServis::ogreticiDugmeGoster() {
    isOgreticiDugmeGorunur = true;
    _bildir();
    co_await SesHelper::cal(SesHelper::yuzenDugmeSesi);
}

QCoro::Task<> YuzenDugmeServis::ogreticiDugmeKapat() {
    isOgreticiDugmeGorunur = false;
    _bildir();
    co_return;
}

// With devamOgretici set, that tutorial resumes at devamSayfa; otherwise the tutorial browser
// opens.
QCoro::Task<> YuzenDugmeServis::ogreticiDugmeTiklandi() {
    // The resume point stays: the button may be shown again for the same tutorial.
    if (!devamOgretici)
        gorev::baslat(ekraniAcVeBekle(ogreticilerEkraniOlustur()), QStringLiteral("YuzenDugmeServis->ogreticiDugmeTiklandi"));
    else
        gorev::baslat(ekraniAcVeBekle(ogreticiDetayEkraniOlustur(devamOgretici, devamSayfa)),
                      QStringLiteral("YuzenDugmeServis->ogreticiDugmeTiklandi"));
    co_await ogreticiDugmeKapat();
}

QCoro::Task<> YuzenDugmeServis::asistanGoster() {
    isAsistanGorunur = true;
    _bildir();
    co_return;
}

QCoro::Task<> YuzenDugmeServis::asistanKapat() {
    isAsistanGorunur = false;
    _bildir();
    co_return;
}

QCoro::Task<> YuzenDugmeServis::ogreticiAsistanGoster() {
    // The check of the flag runs before the flag goes off below.
    gorev::baslat(showCustomDialog(), QStringLiteral("YuzenDugmeServis->showCustomDialog"));
    co_await asistanKapat();
}

QCoro::Task<> YuzenDugmeServis::showCustomDialog() {
    // A tap that arrives while the handle is already hidden opens no second dialog.
    if (!isAsistanGorunur) co_return;
    // The current navigation depth is passed so the dialog belongs to the screen it was opened
    // over.
    auto* d = new AsistanDialogIstek(Navigasyon::inst().derinlik());
    auto kapanis = qCoro(d, &DialogIstek::kapandi);
    DialogHost::inst().ac(d);
    co_await std::move(kapanis);
    // Deleted once the wait ends; its destructor then closes and deletes the card's controller.
    d->deleteLater();
    // Showing the handle again after the card closes undoes the asistanKapat in
    // ogreticiAsistanGoster.
    co_await asistanGoster();
}

QCoro::Task<> YuzenDugmeServis::ogreticiAsistanKapat() {
    // Back closes the card; once it is gone (a second tap on its way out) back would
    // leave the screen below instead.
    if (qobject_cast<AsistanDialogIstek*>(DialogHost::inst().enUstteki())) Navigasyon::inst().geri();
    co_await asistanGoster();
}

QCoro::Task<> YuzenDugmeServis::durumDegisti() {
    _bildir();
    co_return;
}

int YuzenDugmeServis::yeniMesajSayisi() const { return MesajServis::inst().yeniMesajSayisi(); }

void YuzenDugmeServis::dugmeTiklandi(int tur) {
    // Type 1 is the message button; any other value is taken as the tutorial button.
    if (tur == 1)
        gorev::baslat(mesajDugmeTiklandi(), QStringLiteral("YuzenDugmeServis->mesajDugmeTiklandi"));
    else
        gorev::baslat(ogreticiDugmeTiklandi(), QStringLiteral("YuzenDugmeServis->ogreticiDugmeTiklandi"));
}

void YuzenDugmeServis::dugmeKapatildi(int tur) {
    if (tur == 1)
        gorev::baslat(mesajDugmeKapat(), QStringLiteral("YuzenDugmeServis->mesajDugmeKapat"));
    else
        gorev::baslat(ogreticiDugmeKapat(), QStringLiteral("YuzenDugmeServis->ogreticiDugmeKapat"));
}

void YuzenDugmeServis::asistanTiklandi() {
    gorev::baslat(ogreticiAsistanGoster(), QStringLiteral("YuzenDugmeServis->ogreticiAsistanGoster"));
}

QUrl YuzenDugmeServis::mesajDugmeKaynak() {
    return QUrl(QStringLiteral("qrc:/arayuz/view/yuzenDugme/MesajDugmeKatmani.qml"));
}
QUrl YuzenDugmeServis::ogreticiDugmeKaynak() {
    return QUrl(QStringLiteral("qrc:/arayuz/view/yuzenDugme/OgreticiDugmeKatmani.qml"));
}
QUrl YuzenDugmeServis::asistanKaynak() { return QUrl(QStringLiteral("qrc:/arayuz/view/yuzenDugme/Asistan.qml")); }

void YuzenDugmeServis::testIcinSifirla() {
    // Resets to the start state, with the handle visible, both buttons hidden and no resume point,
    // then rebuilds the layers.
    isAsistanGorunur = true;
    isMesajDugmeGorunur = false;
    mesajEkraniKaydirma = 0;
    isOgreticilerEkraniAcik = false;
    isGrupOgreticileriEkraniAcik = false;
    isOgreticiDetayEkraniAcik = false;
    isOgreticiDugmeGorunur = false;
    devamOgretici.reset();
    devamSayfa = 0;
    _bildir();
}

void yuzenDugmeTurleriniKaydet(const char* uri) {
    // Exposes to QML the same object that C++ code reaches through inst.
    qmlRegisterSingletonInstance(uri, 1, 0, "YuzenDugmeServis", &YuzenDugmeServis::inst());
}
