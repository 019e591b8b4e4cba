#include "view/yardim/YardimEkranlari.h"

#include <QPointer>
#include <qcoro/qcorosignal.h>

#include "view/yardim/MesajController.h"
#include "view/yardim/OgreticiDetayController.h"
#include "view/yardim/OgreticilerController.h"

EkranTanim ogreticilerEkraniOlustur() { return OgreticilerController::ekran(); }

EkranTanim mesajEkraniOlustur(std::optional<double> kaydirma) {
    if (YardimEkranlari::mesajEkrani) return YardimEkranlari::mesajEkrani(kaydirma);
    std::optional<MesajControllerArgument> arguman;
    if (kaydirma) arguman = MesajControllerArgument{*kaydirma};
    return MesajController::ekran(arguman);
}

EkranTanim ogreticiDetayEkraniOlustur(std::shared_ptr<OgreticiEntity> ogretici, int sayfa) {
    if (YardimEkranlari::ogreticiDetayEkrani) return YardimEkranlari::ogreticiDetayEkrani(std::move(ogretici), sayfa);
    return OgreticiDetayController::ekran(std::move(ogretici), sayfa);
}

QCoro::Task<> ekraniAcVeBekle(EkranTanim ekran) {
    // The controller lives as long as its screen, so its end is the screen's end.
    QPointer<QObject> controller = ekran.controller;
    if (!controller) {
        Navigasyon::inst().push(std::move(ekran));
        co_return;
    }
    auto gitti = qCoro(controller.data(), &QObject::destroyed);
    if (!Navigasyon::inst().push(std::move(ekran)) || !controller) co_return;
    co_await std::move(gitti);
}
