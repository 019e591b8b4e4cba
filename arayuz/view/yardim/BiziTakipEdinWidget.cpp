/*
 * Builds the follow-us bottom sheet from a fixed row table. Each row becomes a sheet item whose
 * leading view is a QML icon fed the row's picture and size. Tapping an item closes the sheet,
 * then starts either the support e-mail or the row's web page.
 */
#include "view/yardim/BiziTakipEdinWidget.h"

#include "ayar/KurulumAyar.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "io/InternetHelper.h"
#include "widget/dialog/DialogHost.h"
#include "widget/dialog/Dialoglar.h"

namespace {
const QString kIkon = QStringLiteral("qrc:/arayuz/view/yardim/TakipIkon.qml");
}

const std::vector<TakipSatiri>& BiziTakipEdinWidget::satirlar() {
    // Built once, on the first call. Only the first row is marked eposta; every other row keeps
    // its address in the installation settings under ayarAnahtari.
    static const std::vector<TakipSatiri> s = {
        {"E-Mail", "qrc:/assets/_standart/images/gmail.png", 24, "contact/email", true},
        {"Youtube", "qrc:/assets/_standart/svg/youtube.svg", 24, "contact/youtube"},
        {"Instagram", "qrc:/assets/_standart/images/instagram.png", 24, "contact/instagram"},
        {"Telegram", "qrc:/assets/_standart/images/telegram.png", 24, "contact/telegram"},
        {"Facebook", "qrc:/assets/_standart/images/facebook.png", 24, "contact/facebook"},
        {"Twitter", "qrc:/assets/_standart/images/twitter.png", 24, "contact/twitter"},
        {"Tiktok", "qrc:/assets/_standart/images/tiktok.png", 24, "contact/tiktok"},
        {"Linkedin", "qrc:/assets/_standart/images/linkedin.png", 24, "contact/linkedin"},
    };
    return s;
}

void BiziTakipEdinWidget::satiriAc(const TakipSatiri& satir) {
    // The sheet goes first, so the outside application is not opened under it.
    DialogHost::inst().enUstunuKapat();
    // The address is looked up at each tap, not when the sheet is built.
    if (satir.eposta)
        gorev::baslat(InternetHelper::yardimEmailGonder(), QStringLiteral("BiziTakipEdinWidget->dialog"));
    else
        gorev::baslat(InternetHelper::webSayfasiniAc(KurulumAyar::inst().deger(satir.ayarAnahtari)),
                      QStringLiteral("BiziTakipEdinWidget->dialog"));
}

std::vector<BottomDialogItem> BiziTakipEdinWidget::itemler() {
    std::vector<BottomDialogItem> l;
    for (const TakipSatiri& s : satirlar()) {
        BottomDialogItem item;
        // The QML icon gets the row's picture as kaynak and its size as boyut.
        item.leading = GorunumTanim{QUrl(kIkon), {{"kaynak", s.gorsel}, {"boyut", s.boyut}}};
        item.baslik = s.baslik;
        // The row is captured by copy, so the tap handler carries its own row.
        item.onTap = [s] { satiriAc(s); };
        l.push_back(std::move(item));
    }
    return l;
}

// The sheet is started as a task and not awaited, with the localised title and the items built
// fresh on each call.
void BiziTakipEdinWidget::dialog() {
    gorev::baslat(BottomDialog::goster(DilGenel::inst().biziTakipEdin, std::nullopt, itemler()),
                  QStringLiteral("BiziTakipEdinWidget->dialog"));
}
