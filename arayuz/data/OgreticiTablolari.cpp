/*
 * Both queries scan every record in the box and keep those whose parent uid matches, so their cost
 * grows with the whole table; they finish without suspending.
 */
#include "data/OgreticiTablolari.h"

QCoro::Task<std::vector<std::shared_ptr<OgreticiEntity>>> OgreticiKutuTablo::listeleFromGrup(qint64 grupUid) {
    std::vector<std::shared_ptr<OgreticiEntity>> sonuc;
    for (auto& k : box().degerler())
        if (k->grupUid == grupUid) sonuc.push_back(k);
    co_return sonuc;
}

QCoro::Task<std::vector<std::shared_ptr<OgreticiAdimEntity>>> OgreticiAdimKutuTablo::listeleFromOgretici(qint64 ogreticiUid) {
    std::vector<std::shared_ptr<OgreticiAdimEntity>> sonuc;
    for (auto& k : box().degerler())
        if (k->ogreticiUid == ogreticiUid) sonuc.push_back(k);
    co_return sonuc;
}
