/*
 * Drives the settings screen's account check. The invokable starts the check as a background task.
 * The task marks the controller busy, asks the service whether the board's session holds, and
 * sends the board to pairing if it does not, or to the fitting screen if it does. Any exception is
 * logged, and the busy flag is cleared afterwards only if the controller still exists.
 */
#include "view/ozel/AyarlarController.h"

#include <QPointer>

#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "helper/OturumHelper.h"
#include "io/LogHelper.h"
#include "servis/TahtaServis.h"
#include "view/ozel/KurulumController.h"
#include "widget/Navigasyon.h"
#include "widget/bildirim/Bildirim.h"

AyarlarController::AyarlarController(QObject* parent) : QObject(parent) {}

EkranTanim AyarlarController::ekran() {
    EkranTanim e;
    e.tur = tur;
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/ozel/AyarlarEkran.qml"));
    e.controller = new AyarlarController;
    return e;
}

void AyarlarController::setMesgul(bool m) {
    // The signal is emitted only on a real change, so repeated sets cause no redraws.
    if (m == _mesgul) return;
    _mesgul = m;
    emit mesgulDegisti();
}

void AyarlarController::hesabiKontrolEt() {
    gorev::baslat(oturumKontrol(), QStringLiteral("AyarlarController->oturumKontrol"));
}

QCoro::Task<> AyarlarController::oturumKontrol() {
    const QString konum = QStringLiteral("AyarlarController->oturumKontrol");
    // The screen can be closed while the check runs.
    QPointer<AyarlarController> ben(this);
    try {
        setMesgul(true);
        Bildirim::uyari(DilGenel::inst().lutfenBekleyiniz);
        const bool gecerli = co_await TahtaServis::inst().tahtaOturumKontrol();
        Bildirim::uyari(DilGenel::inst().islemTamamlandi);
        if (!gecerli) {
            // An invalid session sends the board to the pairing screen and ends the check there.
            Navigasyon::inst().tumunuDegistir(KurulumController::ekran());
            co_return;
        }
        // Routing is started, not awaited, so the busy flag clears without waiting for the new
        // screen.
        gorev::baslat(OturumHelper::uygunEkranaGit(), QStringLiteral("OturumHelper->uygunEkranaGit"));
    } catch (...) {
        // Catches every failure, including a failing service call. In that case no completion
        // notice is shown; only the log entry is made.
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), konum);
    }
    // Reached through the guard, because the controller may have been destroyed during the await.
    if (ben) ben->setMesgul(false);
}
