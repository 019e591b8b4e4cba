/*
 * Implements the school-table queries that the shared template does not give: a lookup by user and
 * school, board queries keyed by d, and the school's cascade, which empties its dependent tables
 * through the shared Veritabani.
 */
#include "model/OkulTablolari.h"

#include "Veritabani.h"
#include "core/Gorev.h"
#include "io/LogHelper.h"

QCoro::Task<OkulKullaniciKutuTablo::Ptr> OkulKullaniciKutuTablo::getirOkulKullanici(qint64 kullaniciId, qint64 okulId) {
    auto liste = co_await listeleBase(
        true, [&](const OkulKullaniciEntity& k) { return k.d == kullaniciId && k.c == okulId; });
    // Only the first match is returned; further rows of the same user and school are ignored.
    co_return liste.empty() ? nullptr : liste.front();
}

QCoro::Task<std::vector<OkulKullaniciKutuTablo::Ptr>> OkulKullaniciKutuTablo::listeleKullanici(qint64 kullaniciId) {
    return listeleBase(true, [kullaniciId](const OkulKullaniciEntity& k) { return k.d == kullaniciId; });
}

QCoro::Task<std::vector<TahtaKutuTablo::Ptr>> TahtaKutuTablo::listeleOkul(qint64 okulId) {
    return listeleBase(true, [okulId](const TahtaEntity& k) { return k.d == okulId; });
}

QCoro::Task<bool> TahtaKutuTablo::silFromOkul(qint64 okulId) {
    return silKosulBase(false, [okulId](const TahtaEntity& k) { return k.d == okulId; });
}

QCoro::Task<bool> OkulKutuTablo::silBaglantiliKayitlar(std::shared_ptr<OkulEntity> kayit) {
    const qint64 okulId = kayit->id;
    try {
        // Tables are emptied one at a time in this order; an exception stops the rest, and rows
        // already deleted stay deleted.
        co_await _veritabani.link().silFromOkul(okulId);
        co_await _veritabani.mesaj().silFromOkul(okulId);
        co_await _veritabani.mesajTahta().silFromOkul(okulId);
        co_await _veritabani.okulKullanici().silFromOkul(okulId);
        co_await _veritabani.tahta().silFromOkul(okulId);
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()),
                               QStringLiteral("OkulKutuTablo->silBaglantiliKayitlar"));
        co_return false;
    }
    co_return true;
}
