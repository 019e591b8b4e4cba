/*
 * Builds the stick list's sort-key tile with two choices, 0 and 1, labelled with the name and size
 * texts.
 */
#include "view/usb/UsbSiralamaWidget.h"

#include "ayar/dil/DilGenel.h"
#include "view/mesaj/ListeAyarTile.h"

GorunumTanim UsbSiralamaWidget::olustur(QObject* sahip, int deger, std::function<void(int)> onChanged) {
    const DilGenel& d = DilGenel::inst();
    return ListeAyarTile::siralamaTuru(sahip, {{0, d.ad, {}}, {1, d.boyut, {}}}, deger, std::move(onChanged));
}
