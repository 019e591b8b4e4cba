#include "model/OkulKayitlari.h"

#include "io/veritabani/KayitAlanlari.h"
#include "model/JsonAlan.h"
#include "model/OkulAyarData.h"

using ojson = nlohmann::ordered_json;
using namespace kayitalan;

namespace {

// The wire's reading rules: an absent or null key keeps the default, another kind throws.
using Tel = Okuma<&jsonalan::tamsayi, &jsonalan::metin>;

// Each record's own fields: wire key and store field number.
constexpr auto linkAlanlari = std::tuple{alan(&LinkEntity::c, "c", 2), alan(&LinkEntity::d, "d", 3),
                                         alan(&LinkEntity::e, "e", 4), alan(&LinkEntity::f, "f", 5)};

constexpr auto mesajTahtaAlanlari = std::tuple{alan(&MesajTahtaEntity::c, "c", 2), alan(&MesajTahtaEntity::d, "d", 3),
                                               alan(&MesajTahtaEntity::e, "e", 4), alan(&MesajTahtaEntity::f, "f", 5)};

// The rows travel with the message but are not stored with it.
constexpr auto mesajAlanlari = std::tuple{alan(&MesajEntity::c, "c", 2), alan(&MesajEntity::d, "d", 3),
                                          alan(&MesajEntity::e, "e", 4), telAlani(&MesajEntity::f, "f")};

// n is stored present even when it holds none; the wire writes none as null.
constexpr auto okulAlanlari = std::tuple{
    alan(&OkulEntity::c, "c", 2), alan(&OkulEntity::d, "d", 3),  alan(&OkulEntity::e, "e", 4),
    alan(&OkulEntity::f, "f", 5), alan(&OkulEntity::g, "g", 6),  alan(&OkulEntity::h, "h", 7),
    alan(&OkulEntity::k, "k", 8), alan(&OkulEntity::l, "l", 9),  alan(&OkulEntity::m, "m", 10),
    varOlmaliAlan(&OkulEntity::n, "n", 11)};

constexpr auto okulKullaniciAlanlari =
    std::tuple{alan(&OkulKullaniciEntity::c, "c", 2), alan(&OkulKullaniciEntity::d, "d", 3),
               alan(&OkulKullaniciEntity::e, "e", 4), alan(&OkulKullaniciEntity::f, "f", 5),
               alan(&OkulKullaniciEntity::g, "g", 6)};

constexpr auto tahtaAlanlari = std::tuple{alan(&TahtaEntity::c, "c", 2), alan(&TahtaEntity::d, "d", 3),
                                          alan(&TahtaEntity::e, "e", 4), alan(&TahtaEntity::f, "f", 5)};

template <typename T, typename Oz>
std::shared_ptr<T> oku(const ojson& j, const Oz& oz) {
    auto k = std::make_shared<T>();
    jsondanOku<Tel>(*k, j, oz, tabanLocal);
    return k;
}

}  // namespace

// ---- LinkEntity -------------------------------------------------------------

bool LinkEntity::isEslesiyor(const QString& aranan) const {
    const QString a = aranan.toUpper();
    if (d.toUpper().contains(a)) return true;
    return e.toUpper().contains(a);
}

std::shared_ptr<LinkEntity> LinkEntity::fromJson(const ojson& j) { return oku<LinkEntity>(j, linkAlanlari); }
ojson LinkEntity::toJson() const { return jsonaYaz(*this, linkAlanlari, tabanLocal); }
std::shared_ptr<KayitAdapterTemel> LinkEntity::adapter() { return kayitalan::adapter<LinkEntity>(linkAlanlari, tabanLocal); }

// ---- MesajTahtaEntity -------------------------------------------------------

std::shared_ptr<MesajTahtaEntity> MesajTahtaEntity::fromJson(const ojson& j) {
    return oku<MesajTahtaEntity>(j, mesajTahtaAlanlari);
}
ojson MesajTahtaEntity::toJson() const { return jsonaYaz(*this, mesajTahtaAlanlari, tabanLocal); }
std::shared_ptr<KayitAdapterTemel> MesajTahtaEntity::adapter() {
    return kayitalan::adapter<MesajTahtaEntity>(mesajTahtaAlanlari, tabanLocal);
}

// ---- MesajEntity ------------------------------------------------------------

std::shared_ptr<MesajEntity> MesajEntity::fromJson(const ojson& j) { return oku<MesajEntity>(j, mesajAlanlari); }
ojson MesajEntity::toJson() const { return jsonaYaz(*this, mesajAlanlari, tabanLocal); }
std::shared_ptr<KayitAdapterTemel> MesajEntity::adapter() {
    return kayitalan::adapter<MesajEntity>(mesajAlanlari, tabanLocal);
}

// ---- OkulEntity -------------------------------------------------------------

OkulAyarData OkulEntity::getOkulAyarData() const {
    if (!n || n->isEmpty()) return OkulAyarData{};
    return OkulAyarData::fromJsonMetni(*n);
}

std::shared_ptr<OkulEntity> OkulEntity::fromJson(const ojson& j) { return oku<OkulEntity>(j, okulAlanlari); }
ojson OkulEntity::toJson() const { return jsonaYaz(*this, okulAlanlari, tabanLocal); }
std::shared_ptr<KayitAdapterTemel> OkulEntity::adapter() { return kayitalan::adapter<OkulEntity>(okulAlanlari, tabanLocal); }

// ---- OkulKullaniciEntity ----------------------------------------------------

std::shared_ptr<OkulKullaniciEntity> OkulKullaniciEntity::fromJson(const ojson& j) {
    return oku<OkulKullaniciEntity>(j, okulKullaniciAlanlari);
}
ojson OkulKullaniciEntity::toJson() const { return jsonaYaz(*this, okulKullaniciAlanlari, tabanLocal); }
std::shared_ptr<KayitAdapterTemel> OkulKullaniciEntity::adapter() {
    return kayitalan::adapter<OkulKullaniciEntity>(okulKullaniciAlanlari, tabanLocal);
}

// ---- TahtaEntity ------------------------------------------------------------

std::shared_ptr<TahtaEntity> TahtaEntity::fromJson(const ojson& j) { return oku<TahtaEntity>(j, tahtaAlanlari); }
ojson TahtaEntity::toJson() const { return jsonaYaz(*this, tahtaAlanlari, tabanLocal); }
std::shared_ptr<KayitAdapterTemel> TahtaEntity::adapter() {
    return kayitalan::adapter<TahtaEntity>(tahtaAlanlari, tabanLocal);
}
