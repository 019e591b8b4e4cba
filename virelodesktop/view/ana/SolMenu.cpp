/*
 * Backs the side menu drawer. kaydet registers the QML type and points the main screen's drawer at
 * its QML. satirlar builds the rows in the order of the Satir enum, and satirSecildi maps a chosen
 * row index back to an action. Rows that open a screen first ask the drawer to close, close the
 * notice layer, then push their screen. The restart and shut-down rows instead start a background
 * task that asks for confirmation in a dialog before calling the board management helper.
 */
#include "view/ana/SolMenu.h"

#include <QQmlEngine>

#include "Dil.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "helper/OturumHelper.h"
#include "helper/TahtaYonetimHelper.h"
#include "io/servis/cihaz/CihazData.h"
#include "view/EkranAcici.h"
#include "view/bildirim/GeriSayimController.h"
#include "view/link/LinkListeController.h"
#include "view/mesaj/MesajListeController.h"
#include "view/ozel/AyarlarController.h"
#include "view/ozel/SifreIleAcController.h"
#include "widget/BildirimKatmani.h"
#include "widget/Navigasyon.h"
#include "widget/dialog/Dialoglar.h"

// Both values are read once here and the properties are CONSTANT, so a drawer shows the board
// number and version as they were when it was made.
SolMenu::SolMenu(QObject* parent)
    : QObject(parent),
      _tahtaNo(QString::number(OturumHelper::tahtaEntity().c)),
      _surum(CihazData::inst().surum) {}

void SolMenu::kaydet() {
    // The function-local flag turns every call after the first into a no-op, so the type is
    // registered and the drawer source set only once.
    static bool kayitli = false;
    if (kayitli) return;
    kayitli = true;
    qmlRegisterType<SolMenu>("Virelo.Masaustu", 1, 0, "SolMenuDurum");
    EkranAcici::solMenuKaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/ana/SolMenu.qml"));
}

QVariantList SolMenu::satirlar() const {
    const Dil& dil = Dil::inst();
    // ikonKod defaults to empty; a row carries either an asset path or an icon-font character, as
    // the countdown row does with an empty ikon.
    auto satir = [](const QString& metin, const QString& ikon, const QString& ikonKod = {}) {
        return QVariantMap{{QStringLiteral("metin"), metin},
                           {QStringLiteral("ikon"), ikon},
                           {QStringLiteral("ikonKod"), ikonKod}};
    };
    // This order must match the Satir enum, because satirSecildi receives the row's index: the
    // fifth row, index 4, is geriSayim.
    return {
        satir(dil.mesajlar, QStringLiteral("qrc:/assets/svg/mesaj.svg")),
        satir(dil.linkler, QStringLiteral("qrc:/assets/svg/link.svg")),
        satir(DilGenel::inst().ayarlar, QStringLiteral("qrc:/assets/_standart/svg/ikon/settings.svg")),
        satir(dil.sifreIleAc, QStringLiteral("qrc:/assets/svg/sifre.svg")),
        satir(dil.geriSayimSayac, {}, QStringLiteral("\ue425")),  // timer
        satir(dil.cihaziYenidenBaslat, QStringLiteral("qrc:/assets/svg/cihaziYenidenBaslat.svg")),
        satir(dil.cihaziKapat, QStringLiteral("qrc:/assets/svg/cihazKapat.svg")),
    };
}

// The close signal and the notice layer's close come before ac, so the drawer has already been
// asked to close when the new screen is pushed.
void SolMenu::_kapatVeAc(const std::function<void()>& ac) {
    emit kapatIstendi();
    BildirimKatmani::inst().kapat();
    ac();
}

void SolMenu::satirSecildi(int satir) {
    // it builds the push action: a set replacement function such as mesajListeEkrani wins over the
    // controller's own ekran maker; with nullptr, as for ayarlar, the maker is always used.
    auto it = [](const std::function<EkranTanim()>& yerine, EkranTanim (*yap)()) {
        return [yerine, yap] { Navigasyon::inst().push(yerine ? yerine() : yap()); };
    };
    switch (satir) {
    case mesajlar: return _kapatVeAc(it(mesajListeEkrani, &MesajListeController::ekran));
    case linkler: return _kapatVeAc(it(linkListeEkrani, &LinkListeController::ekran));
    case ayarlar: return _kapatVeAc(it(nullptr, &AyarlarController::ekran));
    case sifreIleAc: return _kapatVeAc(it(sifreIleAcEkrani, &SifreIleAcController::ekran));
    // The countdown opens with no time set.
    case geriSayim: return _kapatVeAc([] { GeriSayimController::bosGoster(); });
    // Restart and shut-down do not close the drawer; they run as named background tasks.
    case yenidenBaslat: return gorev::baslat(cihazYenidenBaslat(), QStringLiteral("SolMenu->cihazYenidenBaslat"));
    case kapat: return gorev::baslat(cihazKapat(), QStringLiteral("SolMenu->cihazKapat"));
    // Indexes outside the rows, including satirSayisi, do nothing.
    default: return;
    }
}

QCoro::Task<bool> SolMenu::_onayla(QString mesaj) {
    const DilGenel& g = DilGenel::inst();
    OnayParam p;
    p.baslik = g.uyari;
    // The given text is followed by a full stop, a space and the shared are-you-sure question.
    p.mesaj = mesaj + QStringLiteral(". ") + g.devamEtmekIstediginizdenEminMisiniz;
    p.olumsuzYazi = g.iptal;
    p.olumluYazi = g.devamEt;
    const bool evet = co_await Dialoglar::goster(std::move(p));
    co_return evet;
}

QCoro::Task<> SolMenu::cihazYenidenBaslat() {
    // The helper runs only when the dialog's answer is true; otherwise the task just ends.
    const bool evet = co_await _onayla(Dil::inst().cihazYenidenBaslatilacak);
    if (evet) co_await TahtaYonetimHelper::cihazYenidenBaslat();
}

QCoro::Task<> SolMenu::cihazKapat() {
    const bool evet = co_await _onayla(Dil::inst().cihazKapatilacak);
    if (evet) co_await TahtaYonetimHelper::cihazKapat();
}
