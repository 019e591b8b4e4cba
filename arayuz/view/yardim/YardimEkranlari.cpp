#include "view/yardim/YardimEkranlari.h"

#include <QPointer>
#include <qcoro/qcorosignal.h>

#include "view/yardim/MesajController.h"
#include "view/yardim/OgreticiDetayController.h"
#include "view/yardim/OgreticilerController.h"

namespace {

// Tells once that the watched object has gone. The object's own destroyed
// signal cannot be awaited: the awaiter's connection goes with the object
// before it could resume the opener.
class GidisHaberi : public QObject {
    Q_OBJECT
public:
    explicit GidisHaberi(QObject* izlenen) { connect(izlenen, &QObject::destroyed, this, &GidisHaberi::gitti); }
signals:
    void gitti();
};

}  // namespace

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
    auto haber = std::make_unique<GidisHaberi>(controller.data());
    auto gitti = qCoro(haber.get(), &GidisHaberi::gitti);
    if (!Navigasyon::inst().push(std::move(ekran)) || !controller) co_return;
    co_await std::move(gitti);
}

#include "YardimEkranlari.moc"
