/*
 * Holds one message and its sender's name for the detail screen. ekran builds the screen
 * description around a new controller, and ac pushes that description onto the navigation stack.
 * The properties are read straight from the held message.
 */
#include "view/mesaj/MesajDetayController.h"

#include <QUrl>

#include "io/ZamanHelper.h"
#include "widget/BildirimKatmani.h"
#include "widget/Navigasyon.h"

MesajDetayController::MesajDetayController(std::shared_ptr<MesajEntity> mesaj, QString gonderen, QObject* parent)
    : QObject(parent), _mesaj(std::move(mesaj)), _gonderen(std::move(gonderen)) {}

EkranTanim MesajDetayController::ekran(std::shared_ptr<MesajEntity> mesaj, QString gonderen) {
    EkranTanim e;
    e.tur = QString::fromLatin1(tur);
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/mesaj/MesajDetayEkran.qml"));
    // Created without a parent.
    e.controller = new MesajDetayController(std::move(mesaj), std::move(gonderen));
    return e;
}

void MesajDetayController::ac(std::shared_ptr<MesajEntity> mesaj, QString gonderen) {
    // A null message opens nothing.
    if (!mesaj) return;
    Navigasyon::inst().push(ekran(std::move(mesaj), std::move(gonderen)));
}

// Worked out on each read, so the age is measured when the screen asks. Without a message the text
// is empty.
QString MesajDetayController::yas() const { return _mesaj ? ZamanHelper::getKalanGecenSure(_mesaj->zaman) : QString(); }

void MesajDetayController::kapat() {
    BildirimKatmani::inst().hepsiniKapat();
    Navigasyon::inst().geri();
}
