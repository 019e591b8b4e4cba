/*
 * Lists the stored tutorials and the name-sorted groups for the assistant card, and sends chip
 * taps and menu choices to screens. Opening a tutorial, a group or the message screen first waits
 * for the card to close and for one event-loop turn, then opens the screen and waits until it is
 * closed. Each Q_INVOKABLE entry point starts its coroutine through gorev::baslat, with a label
 * that names where it runs.
 */
#include "view/yardim/OgreticiAsistanController.h"

#include <algorithm>
#include <chrono>
#include <qcoro/qcorotimer.h>

#include "core/Gorev.h"
#include "data/VeritabaniSistem.h"
#include "view/yardim/GrupOgreticileriController.h"
#include "view/yardim/OgreticilerController.h"
#include "view/yardim/YardimEkranlari.h"
#include "view/yardim/YeniliklerController.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"
#include "widget/ayar/AsistanAyarWidget.h"

namespace {
// The card goes with its dialog: nothing of it is touched after this.
QCoro::Task<> kartiKapatVeBekle() {
    co_await YuzenDugmeServis::inst().ogreticiAsistanKapat();
    // One turn of the event loop, so that the dialog is gone before the screen comes.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}
}  // namespace

OgreticiAsistanController::OgreticiAsistanController(QObject* parent) : OgreticiListeControllerTemel(parent) {}

void OgreticiAsistanController::onReady() {
    // The view may call onReady more than once; only the first call starts the listing.
    if (_hazir) return;
    _hazir = true;
    gorev::baslat(yuklendi(), QStringLiteral("OgreticiAsistanController->yuklendi"));
}

void OgreticiAsistanController::onKapat() {
    gorev::baslat(YuzenDugmeServis::inst().ogreticiAsistanKapat(), QStringLiteral("OgreticiAsistanController->onKapat"));
}

QCoro::Task<std::vector<ogreticiliste::OgreticiPtr>> OgreticiAsistanController::_ogreticileriOku() {
    co_return co_await VeritabaniSistem::inst().ogretici().listele();
}

QCoro::Task<std::vector<ogreticiliste::GrupPtr>> OgreticiAsistanController::_gruplariOku() {
    auto gruplar = co_await VeritabaniSistem::inst().ogreticiGrup().listele();
    // The compare is case-sensitive by code unit, so "Zeta" sorts before "alpha". stable_sort
    // keeps groups with equal names in database order.
    std::stable_sort(gruplar.begin(), gruplar.end(), [](const ogreticiliste::GrupPtr& a, const ogreticiliste::GrupPtr& b) {
        return QString::compare(a->ad, b->ad, Qt::CaseSensitive) < 0;
    });
    co_return gruplar;
}

QCoro::Task<> OgreticiAsistanController::ogreticiEkrani(ogreticiliste::OgreticiPtr ogretici) {
    // These tasks are static and use no member of the card, because the card is gone once
    // kartiKapatVeBekle returns.
    co_await kartiKapatVeBekle();
    co_await ekraniAcVeBekle(ogreticiDetayEkraniOlustur(std::move(ogretici), 0));
}

QCoro::Task<> OgreticiAsistanController::ogreticiGrupEkrani(ogreticiliste::GrupPtr grup) {
    co_await kartiKapatVeBekle();
    co_await ekraniAcVeBekle(GrupOgreticileriController::ekran(GrupOgreticileriControllerArgument{std::move(grup)}));
}

QCoro::Task<> OgreticiAsistanController::mesajEkrani() {
    co_await kartiKapatVeBekle();
    co_await ekraniAcVeBekle(mesajEkraniOlustur());
}

void OgreticiAsistanController::mesajYazin() {
    // Goes through the static mesajEkrani, so the card is closed before the message screen opens.
    gorev::baslat(mesajEkrani(), QStringLiteral("OgreticiAsistanController->mesajEkrani"));
}

void OgreticiAsistanController::_ogreticiAc(ogreticiliste::OgreticiPtr ogretici) {
    gorev::baslat(ogreticiEkrani(std::move(ogretici)), QStringLiteral("OgreticiAsistanController->ogreticiEkrani"));
}

void OgreticiAsistanController::_grupAc(ogreticiliste::GrupPtr grup) {
    gorev::baslat(ogreticiGrupEkrani(std::move(grup)), QStringLiteral("OgreticiAsistanController->ogreticiGrupEkrani"));
}

void OgreticiAsistanController::menuSecildi(int deger) {
    switch (deger) {
        case 1:
            // Choices 1 and 2 open their screen without closing the card first, unlike the chip
            // taps; any other value does nothing.
            gorev::baslat(ekraniAcVeBekle(ogreticilerEkraniOlustur()), QStringLiteral("OgreticiAsistanController->menu"));
            break;
        case 2:
            gorev::baslat(ekraniAcVeBekle(YeniliklerController::ekran()), QStringLiteral("OgreticiAsistanController->menu"));
            break;
        case 3: gorev::baslat(asistanAyar(), QStringLiteral("OgreticiAsistanController->asistanAyar")); break;
        default: break;
    }
}

QCoro::Task<> OgreticiAsistanController::asistanAyar() {
    co_await AsistanAyarWidget::ayarDialog();
}
