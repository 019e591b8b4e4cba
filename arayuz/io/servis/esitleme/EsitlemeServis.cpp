/*
 * Keeps the sync bookkeeping: the last sync and last local write times go through the settings
 * service, and each recorded deletion stamps the last-write time, adds an entry to the "sl" box
 * and then trims that box to its cap.
 */
#include "io/servis/esitleme/EsitlemeServis.h"

#include "ayar/GenelAyar.h"
#include "io/Saat.h"
#include "io/veritabani/GenelKutuServis.h"

EsitlemeServis& EsitlemeServis::inst() {
    static EsitlemeServis e;
    return e;
}

QCoro::Task<qint64> EsitlemeServis::getSonEsitlemeUtc() { co_return GenelAyar::inst().ayarServis().esitlemeSonKontrolUtc(); }

QCoro::Task<> EsitlemeServis::setSonEsitlemeUtc(qint64 utc) {
    GenelAyar::inst().ayarServis().setEsitlemeSonKontrolUtc(utc);
    co_return;
}

QCoro::Task<> EsitlemeServis::setSonKayitUtc() {
    GenelAyar::inst().ayarServis().setEsitlemeSonKayitUtc(Saat::simdiSaniye());
    co_return;
}

QCoro::Task<> EsitlemeServis::silinenEkle(QString tabloAdi, qint64 id) {
    auto s = std::make_shared<Silinen>();
    s->id = id;
    s->tabloAdi = tabloAdi;
    s->zaman = Saat::simdiSaniye();
    auto damga = setSonKayitUtc();
    co_await GenelKutuServis::sl().add(s);
    co_await silinenleriSinirla();
}

QCoro::Task<> EsitlemeServis::silinenleriSinirla() {
    KutuHam* sl = GenelKutuServis::sl().ham();
    if (sl->uzunluk() <= SILINEN_EN_COK) co_return;
    // Automatic keys rise, so key order is the order of the deletions.
    std::vector<KutuAnahtar> eskiler;
    for (auto& [anahtar, deger] : sl->girisler()) {
        // Once the box holds more than SILINEN_EN_COK entries, the oldest keys are gathered until
        // SILINEN_KALAN remain: with 2001 entries, 1001 keys are collected and 1000 are kept.
        if (int(eskiler.size()) >= sl->uzunluk() - SILINEN_KALAN) break;
        eskiler.push_back(anahtar);
    }
    // One append; the store compacts the box right after it.
    co_await sl->silHepsi(std::move(eskiler));
}
