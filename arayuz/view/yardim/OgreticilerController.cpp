/*
 * Backs the full tutorial browser. It lists every stored tutorial and the groups in their sira
 * order, and it lets the user download the tutorials again. It opens a tutorial, group or message
 * screen over itself without closing anything first. onReady and onClose set the browser's open
 * flag on the floating-button service.
 */
#include "view/yardim/OgreticilerController.h"

#include <algorithm>

#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "data/VeritabaniSistem.h"
#include "io/servis/ogretici/OgreticiKontrolServis.h"
#include "view/yardim/GrupOgreticileriController.h"
#include "view/yardim/YardimEkranlari.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"
#include "widget/Navigasyon.h"
#include "widget/bildirim/Bildirim.h"

OgreticilerController::OgreticilerController(QObject* parent) : OgreticiListeControllerTemel(parent) {}

OgreticilerController::~OgreticilerController() {
    // A screen that goes without its view's close still gives the handle back.
    if (_hazir && !_kapali) onClose();
}

EkranTanim OgreticilerController::ekran() {
    EkranTanim e;
    e.tur = QStringLiteral("OgreticilerEkran");
    e.kaynak = QUrl(QStringLiteral("qrc:/arayuz/view/yardim/OgreticilerEkran.qml"));
    e.controller = new OgreticilerController;
    return e;
}

void OgreticilerController::onReady() {
    if (_hazir) return;
    // The flag keeps a repeated onReady from starting a second load.
    _hazir = true;
    gorev::baslat(yuklendi(), QStringLiteral("OgreticilerController->yuklendi"));
    YuzenDugmeServis::inst().isOgreticilerEkraniAcik = true;
    gorev::baslat(YuzenDugmeServis::inst().durumDegisti(), QStringLiteral("OgreticilerController->onReady"));
}

void OgreticilerController::onClose() {
    // _kapali also stops listing results from reaching the view, because the base class checks it
    // before publishing.
    if (_kapali) return;
    _kapali = true;
    YuzenDugmeServis::inst().isOgreticilerEkraniAcik = false;
    gorev::baslat(YuzenDugmeServis::inst().durumDegisti(), QStringLiteral("OgreticilerController->onClose"));
}

QCoro::Task<std::vector<ogreticiliste::OgreticiPtr>> OgreticilerController::_ogreticileriOku() {
    co_return co_await VeritabaniSistem::inst().ogretici().listele();
}

QCoro::Task<std::vector<ogreticiliste::GrupPtr>> OgreticilerController::_gruplariOku() {
    auto gruplar = co_await VeritabaniSistem::inst().ogreticiGrup().listele();
    std::stable_sort(gruplar.begin(), gruplar.end(),
                     [](const ogreticiliste::GrupPtr& a, const ogreticiliste::GrupPtr& b) { return a->sira < b->sira; });
    co_return gruplar;
}

QCoro::Task<> OgreticilerController::tumOgreticileriGetir() {
    QPointer<OgreticilerController> self(this);
    // The result of kontrolEt decides only the success notice; the list is refreshed either way.
    const bool indirildi = co_await OgreticiKontrolServis::inst().kontrolEt();
    // Skips the refresh if the screen was deleted during the download.
    if (!self) co_return;
    // If a listing is already running, this call returns at once, so the notice can show before
    // the new tutorials are listed.
    co_await listele();
    if (indirildi) Bildirim::olumlu(DilGenel::inst().islemTamamlandi);
}

void OgreticilerController::tumOgreticileriGetirBasildi() {
    gorev::baslat(tumOgreticileriGetir(), QStringLiteral("OgreticilerController->tumOgreticileriGetir"));
}

void OgreticilerController::mesajYazin() {
    // Opens the message screen on top without closing this one.
    gorev::baslat(ekraniAcVeBekle(mesajEkraniOlustur()), QStringLiteral("OgreticilerController->mesajYazin"));
}

QCoro::Task<> OgreticilerController::ogreticiEkrani(ogreticiliste::OgreticiPtr ogretici) {
    co_await ekraniAcVeBekle(ogreticiDetayEkraniOlustur(std::move(ogretici), 0));
}

QCoro::Task<> OgreticilerController::grupEkrani(ogreticiliste::GrupPtr grup) {
    co_await ekraniAcVeBekle(GrupOgreticileriController::ekran(GrupOgreticileriControllerArgument{std::move(grup)}));
}

void OgreticilerController::_ogreticiAc(ogreticiliste::OgreticiPtr ogretici) {
    gorev::baslat(ogreticiEkrani(std::move(ogretici)), QStringLiteral("OgreticilerController->ogreticiEkrani"));
}

void OgreticilerController::_grupAc(ogreticiliste::GrupPtr grup) {
    gorev::baslat(grupEkrani(std::move(grup)), QStringLiteral("OgreticilerController->grupEkrani"));
}
