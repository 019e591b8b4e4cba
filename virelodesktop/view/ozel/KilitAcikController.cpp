/*
 * Runs the strip shown while the board is unlocked, using two one-second timers. One counts down
 * the board's remaining time and ends the session through the management helper when it runs out.
 * The other counts the seconds the window stays hidden after a long press. onReady resizes the
 * window and starts the countdown; onClose, the destructor and kilitle stop both timers.
 */
#include "view/ozel/KilitAcikController.h"

#include "core/Gorev.h"
#include "core/sabitler/Sabitler.h"
#include "helper/TahtaYonetimHelper.h"
#include "helper/WindowHelper.h"
#include "io/ZamanHelper.h"
#include "widget/Navigasyon.h"

KilitAcikController::KilitAcikController(QObject* parent) : QObject(parent) {
    _timer.setInterval(1000);
    _gizleTimer.setInterval(1000);
    connect(&_timer, &QTimer::timeout, this, &KilitAcikController::sureTick);
    connect(&_gizleTimer, &QTimer::timeout, this, &KilitAcikController::gizleTick);
}

KilitAcikController::~KilitAcikController() { onClose(); }

EkranTanim KilitAcikController::ekran() {
    EkranTanim e;
    e.tur = QString::fromLatin1(sabitler::kilitAcikEkran);
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/ozel/KilitAcikEkran.qml"));
    e.controller = new KilitAcikController;
    return e;
}

void KilitAcikController::onReady() {
    gorev::baslat(WindowHelper::kilitAcikBoyutlandir(), QStringLiteral("KilitAcikController->onReady"));
    yuklendi();
}

void KilitAcikController::onClose() {
    _timer.stop();
    _gizleTimer.stop();
}

void KilitAcikController::yuklendi() { _timer.start(); }

void KilitAcikController::sureTick() {
    // Time left is the status's b field minus the current timestamp. For example, b 1000 at 940
    // leaves 60; at 1000 it leaves 0, and the time ends.
    const qint64 kalan = TahtaYonetimHelper::tahtaDurumDto().b - ZamanHelper::getTimeStamp();
    if (kalan < 1) {
        // The timer stops before sureDoldu is called, so the expiry is handled on one tick only.
        _timer.stop();
        TahtaYonetimHelper::sureDoldu();
        return;
    }
    _kalanSure = ZamanHelper::getSure(kalan, 2);
    emit kalanSureDegisti();
}

void KilitAcikController::kilitle() {
    _timer.stop();
    _gizleTimer.stop();
    TahtaYonetimHelper::kilitle();
}

void KilitAcikController::vireloUsbAc() {
    gorev::baslat(TahtaYonetimHelper::usbEkraninaGit(), QStringLiteral("KilitAcikController->vireloUsbAc"));
}

void KilitAcikController::ekraniGizle() {
    // Each long press resets the counter, which restarts the hide period.
    _gizleSayac = gizlemeSaniye;
    WindowHelper::yonetici().gizle();
    _gizleTimer.start();
}

void KilitAcikController::gizleTick() {
    // Pre-decrement from 5: the ticks at seconds 1 to 4 leave 4 down to 1 and return. The fifth
    // tick reaches 0 and shows the window again, so it stays hidden about five seconds.
    if (--_gizleSayac > 0) return;
    _gizleTimer.stop();
    WindowHelper::yonetici().goster();
}
