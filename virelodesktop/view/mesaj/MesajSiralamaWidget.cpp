/*
 * Builds the message list's sort-key tile from two localized items, name and date, on the generic
 * sort-key tile.
 */
#include "view/mesaj/MesajSiralamaWidget.h"

#include "ayar/dil/DilGenel.h"
#include "view/mesaj/ListeAyarTile.h"

GorunumTanim MesajSiralamaWidget::olustur(QObject* sahip, int deger, std::function<void(int)> onChanged) {
    const DilGenel& d = DilGenel::inst();
    return ListeAyarTile::siralamaTuru(sahip, {{0, d.ad, {}}, {1, d.tarih, {}}}, deger, std::move(onChanged));
}
