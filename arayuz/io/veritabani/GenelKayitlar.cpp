/*
 * Builds each general record's store adapter from a table of (member, store field number) pairs,
 * so writing and reading a record both walk the same table in its listed order. Each adapter()
 * call wraps its table in a new TabloAdapter via kayitalan::adapter. Mesaj also gets two factory
 * helpers and a field copy that reuses its store table.
 */
#include "io/veritabani/GenelKayitlar.h"

#include "ayar/Ayar.h"
#include "io/FileHelper.h"
#include "io/Saat.h"
#include "io/servis/mesaj/MesajServis.h"
#include "io/veritabani/KayitAlanlari.h"

using namespace kayitalan;

namespace {
// Each record's store fields, written in this order.
constexpr auto ayarAlanlari = std::tuple{depoAlani(&Ayar::grup, 0), depoAlani(&Ayar::anahtar, 1),
                                         depoAlani(&Ayar::zaman, 2), depoAlani(&Ayar::deger, 3)};
// Log keeps its optional stack as field 3; an absent stored field reads back as none.
constexpr auto logAlanlari = std::tuple{depoAlani(&Log::zaman, 0), depoAlani(&Log::mesaj, 1),
                                        depoAlani(&Log::konum, 2), depoAlani(&Log::stack, 3)};
// Only these seven Mesaj members are stored; gonderiliyor, isTarih and isBilgi are not in the
// table, so they are neither saved nor read.
constexpr auto mesajAlanlari =
    std::tuple{depoAlani(&Mesaj::id, 0),    depoAlani(&Mesaj::metin, 1),        depoAlani(&Mesaj::ceviri, 2),
               depoAlani(&Mesaj::dosyaAdi, 3), depoAlani(&Mesaj::zaman, 4), depoAlani(&Mesaj::okunmaZamani, 5),
               depoAlani(&Mesaj::yon, 6)};
constexpr auto silinenAlanlari =
    std::tuple{depoAlani(&Silinen::id, 0), depoAlani(&Silinen::tabloAdi, 1), depoAlani(&Silinen::zaman, 2)};
constexpr auto cihazAlanlari = std::tuple{depoAlani(&Cihaz::cihazId, 0), depoAlani(&Cihaz::uid, 1)};
constexpr auto dilAlanlari = std::tuple{depoAlani(&DilAyar::languageCode, 0), depoAlani(&DilAyar::scriptCode, 1),
                                        depoAlani(&DilAyar::countryCode, 2)};
constexpr auto gosterimAlanlari = std::tuple{depoAlani(&Gosterim::ad, 0), depoAlani(&Gosterim::sayi, 1)};
constexpr auto fontAlanlari = std::tuple{depoAlani(&RaporFont::ad, 0), depoAlani(&RaporFont::bytes, 1)};
}  // namespace

// Each call makes a fresh adapter object; init registers one per type only when the store has none
// for that tipId.
std::shared_ptr<KayitAdapterTemel> Ayar::adapter() { return kayitalan::adapter<Ayar>(ayarAlanlari); }
std::shared_ptr<KayitAdapterTemel> Log::adapter() { return kayitalan::adapter<Log>(logAlanlari); }
std::shared_ptr<KayitAdapterTemel> Mesaj::adapter() { return kayitalan::adapter<Mesaj>(mesajAlanlari); }
std::shared_ptr<KayitAdapterTemel> Silinen::adapter() { return kayitalan::adapter<Silinen>(silinenAlanlari); }
std::shared_ptr<KayitAdapterTemel> Cihaz::adapter() { return kayitalan::adapter<Cihaz>(cihazAlanlari); }
std::shared_ptr<KayitAdapterTemel> CihazWeb::adapter() {
    // Records with a single stored member state their one-entry table inline rather than as a
    // named constant.
    return kayitalan::adapter<CihazWeb>(std::tuple{depoAlani(&CihazWeb::veri, 0)});
}
std::shared_ptr<KayitAdapterTemel> Kullanici::adapter() {
    return kayitalan::adapter<Kullanici>(std::tuple{depoAlani(&Kullanici::veri, 0)});
}
std::shared_ptr<KayitAdapterTemel> DilAyar::adapter() { return kayitalan::adapter<DilAyar>(dilAlanlari); }
std::shared_ptr<KayitAdapterTemel> Gosterim::adapter() { return kayitalan::adapter<Gosterim>(gosterimAlanlari); }
std::shared_ptr<KayitAdapterTemel> RaporFont::adapter() { return kayitalan::adapter<RaporFont>(fontAlanlari); }
std::shared_ptr<KayitAdapterTemel> MesajDosya::adapter() {
    return kayitalan::adapter<MesajDosya>(std::tuple{depoAlani(&MesajDosya::bytes, 0)});
}
std::shared_ptr<KayitAdapterTemel> OgreticiResim::adapter() {
    return kayitalan::adapter<OgreticiResim>(std::tuple{depoAlani(&OgreticiResim::bytes, 0)});
}

// dosyaAdi is set to an engaged but empty text rather than left as none, so isDosya() still gives
// false for it; zaman is taken from Saat::simdiSaniye() at creation.
std::shared_ptr<Mesaj> Mesaj::bos() {
    auto m = std::make_shared<Mesaj>();
    m->dosyaAdi = QString();
    m->zaman = Saat::simdiSaniye();
    return m;
}

std::shared_ptr<Mesaj> Mesaj::mesaj(const QString& metin) {
    auto m = bos();
    m->metin = metin;
    return m;
}

// Walks mesajAlanlari, so exactly the seven stored members are copied and the three unstored flags
// of this object keep their values.
void Mesaj::guncelle(const Mesaj& d) { kopyala(*this, d, mesajAlanlari); }

bool Mesaj::isResim() const { return FileHelper::isResimDosyasi(dosyaAdi); }

// Looks up by id alone, so the answer depends on id being set before the call.
bool Mesaj::isDosyaMevcut() const { return MesajServis::isDosyaMevcut(id); }
