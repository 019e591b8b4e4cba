#include "model/OkulKayitlari.h"

#include "io/veritabani/KayitAlanlari.h"
#include "model/JsonAlan.h"
#include "model/OkulAyarData.h"

using ojson = nlohmann::ordered_json;
using namespace kayitalan;

namespace {

// The wire's reading rules: an absent or null key keeps the default, another kind throws.
using Tel = Okuma<&jsonalan::tamsayi, &jsonalan::metin>;

template <typename T, typename Oz>
std::shared_ptr<T> oku(const ojson& j, const Oz& oz) {
    auto k = std::make_shared<T>();
    jsondanOku<Tel>(*k, j, oz, tabanLocal);
    return k;
}

}  // namespace

// A school record's wire reader and writer and its store adapter, all from its
// table of own fields (wire key, store field number) and the base's.
#define OKUL_KAYDI(T, tablo)                                                                \
    std::shared_ptr<T> T::fromJson(const ojson& j) { return oku<T>(j, tablo); }             \
    ojson T::toJson() const { return jsonaYaz(*this, tablo, tabanLocal); }                  \
    std::shared_ptr<KayitAdapterTemel> T::adapter() { return kayitalan::adapter<T>(tablo, tabanLocal); }

// ---- LinkEntity -------------------------------------------------------------

constexpr auto linkAlanlari = std::tuple{alan(&LinkEntity::c, "c", 2), alan(&LinkEntity::d, "d", 3),
                                         alan(&LinkEntity::e, "e", 4), alan(&LinkEntity::f, "f", 5)};
OKUL_KAYDI(LinkEntity, linkAlanlari)

bool LinkEntity::isEslesiyor(const QString& aranan) const {
    const QString a = aranan.toUpper();
    if (d.toUpper().contains(a)) return true;
    return e.toUpper().contains(a);
}

// ---- MesajTahtaEntity -------------------------------------------------------

constexpr auto mesajTahtaAlanlari = std::tuple{alan(&MesajTahtaEntity::c, "c", 2), alan(&MesajTahtaEntity::d, "d", 3),
                                               alan(&MesajTahtaEntity::e, "e", 4), alan(&MesajTahtaEntity::f, "f", 5)};
OKUL_KAYDI(MesajTahtaEntity, mesajTahtaAlanlari)

// ---- MesajEntity ------------------------------------------------------------

// The rows travel with the message but are not stored with it.
constexpr auto mesajAlanlari = std::tuple{alan(&MesajEntity::c, "c", 2), alan(&MesajEntity::d, "d", 3),
                                          alan(&MesajEntity::e, "e", 4), telAlani(&MesajEntity::f, "f")};
OKUL_KAYDI(MesajEntity, mesajAlanlari)

// ---- OkulEntity -------------------------------------------------------------

// n is stored present even when it holds none; the wire writes none as null.
constexpr auto okulAlanlari = std::tuple{
    alan(&OkulEntity::c, "c", 2), alan(&OkulEntity::d, "d", 3), alan(&OkulEntity::e, "e", 4),
    alan(&OkulEntity::f, "f", 5), alan(&OkulEntity::g, "g", 6), alan(&OkulEntity::h, "h", 7),
    alan(&OkulEntity::k, "k", 8), alan(&OkulEntity::l, "l", 9), alan(&OkulEntity::m, "m", 10),
    varOlmaliAlan(&OkulEntity::n, "n", 11)};
OKUL_KAYDI(OkulEntity, okulAlanlari)

OkulAyarData OkulEntity::getOkulAyarData() const {
    if (!n || n->isEmpty()) return OkulAyarData{};
    return OkulAyarData::fromJsonMetni(*n);
}

// ---- OkulKullaniciEntity ----------------------------------------------------

constexpr auto okulKullaniciAlanlari =
    std::tuple{alan(&OkulKullaniciEntity::c, "c", 2), alan(&OkulKullaniciEntity::d, "d", 3),
               alan(&OkulKullaniciEntity::e, "e", 4), alan(&OkulKullaniciEntity::f, "f", 5),
               alan(&OkulKullaniciEntity::g, "g", 6)};
OKUL_KAYDI(OkulKullaniciEntity, okulKullaniciAlanlari)

// ---- TahtaEntity ------------------------------------------------------------

constexpr auto tahtaAlanlari = std::tuple{alan(&TahtaEntity::c, "c", 2), alan(&TahtaEntity::d, "d", 3),
                                          alan(&TahtaEntity::e, "e", 4), alan(&TahtaEntity::f, "f", 5)};
OKUL_KAYDI(TahtaEntity, tahtaAlanlari)
