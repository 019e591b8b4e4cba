/*
 * Drives the screen that lists one tutorial group's tutorials. ekran pairs a new controller with
 * its QML page. onReady loads the group from the argument and hands over to the base list's
 * loading. onReady sets the floating button service's flag for this screen and onClose clears it,
 * each then starting that service's status update.
 */
#include "view/yardim/GrupOgreticileriController.h"

#include <QPointer>

#include "core/Gorev.h"
#include "data/VeritabaniSistem.h"
#include "view/yardim/OgreticilerController.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"
#include "widget/Navigasyon.h"
#include "widget/bildirim/Bildirim.h"

// _grup starts as an empty group, so grup() and grupAdi see a group, never a null pointer, before
// the argument is read.
GrupOgreticileriController::GrupOgreticileriController(std::optional<GrupOgreticileriControllerArgument> argument,
                                                       QObject* parent)
    : OgreticiListeControllerTemel(parent), _argument(std::move(argument)),
      _grup(std::make_shared<OgreticiGrupEntity>()) {}

// A ready screen torn down without onClose still clears the floating button flag.
GrupOgreticileriController::~GrupOgreticileriController() {
    if (_hazir && !_kapali) onClose();
}

EkranTanim GrupOgreticileriController::ekran(std::optional<GrupOgreticileriControllerArgument> argument) {
    EkranTanim e;
    e.tur = QStringLiteral("GrupOgreticileriEkran");
    e.kaynak = QUrl(QStringLiteral("qrc:/arayuz/view/yardim/GrupOgreticileriEkran.qml"));
    e.controller = new GrupOgreticileriController(std::move(argument));
    return e;
}

QString GrupOgreticileriController::grupAdi() const { return _grup ? _grup->ad : QString(); }

// Repeated calls do nothing. The load runs as an unawaited task.
void GrupOgreticileriController::onReady() {
    if (_hazir) return;
    _hazir = true;
    gorev::baslat(grupYuklendi(), QStringLiteral("GrupOgreticileriController->yuklendi"));
    YuzenDugmeServis::inst().isGrupOgreticileriEkraniAcik = true;
    gorev::baslat(YuzenDugmeServis::inst().durumDegisti(), QStringLiteral("GrupOgreticileriController->onReady"));
}

void GrupOgreticileriController::onClose() {
    if (_kapali) return;
    _kapali = true;
    YuzenDugmeServis::inst().isGrupOgreticileriEkraniAcik = false;
    gorev::baslat(YuzenDugmeServis::inst().durumDegisti(), QStringLiteral("GrupOgreticileriController->onClose"));
}

QCoro::Task<> GrupOgreticileriController::grupYuklendi() {
    // With no argument, or an argument without a group, the screen navigates back and shows an
    // error, and the list is never loaded.
    if (!_argument || !_argument->grup) {
        Navigasyon::inst().geri();
        Bildirim::hata(QStringLiteral("GrupOgreticileriControllerArgument null"));
        co_return;
    }
    _grup = _argument->grup;
    emit grupDegisti();
    co_await yuklendi();
}

// Reads the tutorials that belong to this group's uid.
QCoro::Task<std::vector<ogreticiliste::OgreticiPtr>> GrupOgreticileriController::_ogreticileriOku() {
    co_return co_await VeritabaniSistem::inst().ogretici().listeleFromGrup(_grup->uid);
}

void GrupOgreticileriController::_ogreticiAc(ogreticiliste::OgreticiPtr ogretici) {
    gorev::baslat(OgreticilerController::ogreticiEkrani(std::move(ogretici)),
                  QStringLiteral("GrupOgreticileriController->ogreticiEkrani"));
}
