#include "data/OgreticiKayitlari.h"

#include <stdexcept>

#include "io/servis/Talep.h"
#include "io/veritabani/KayitAlanlari.h"

using ojson = nlohmann::ordered_json;
using namespace kayitalan;

namespace {

// Absent (or null) keys give 0 and ""; a value of another type throws.
using Tel = Okuma<&servis::tamSayi, &servis::metin>;

// Each record's own fields: wire key and store field number. Keys the service
// sends that the board does not keep are still checked for their type.
constexpr auto grupAlanlari = std::tuple{denetim<qint64>("c"), denetim<qint64>("d"), denetim<QString>("e"),
                                         alan(&OgreticiGrupEntity::ad, "f", 2), alan(&OgreticiGrupEntity::sira, "g", 3)};

// The service's "b" is not this record's time: a tutorial from a reply starts at 0.
constexpr auto ogreticiTabani = std::tuple{alan(&EntityBase::uid, "a", 0), depoAlani(&EntityBase::zaman, 1)};
constexpr auto ogreticiAlanlari = std::tuple{
    denetim<qint64>("b"),
    denetim<qint64>("c"),
    denetim<QString>("e"),
    alan(&OgreticiEntity::grupUid, "f", 2),
    alan(&OgreticiEntity::baslik, "g", 3),
    alan(&OgreticiEntity::aciklama, "h", 4),
    alan(&OgreticiEntity::minSurum, "k", 5),
    alan(&OgreticiEntity::videoUrl, "l", 6),
    alan(&OgreticiEntity::ekSayi1, "m", 7),
    alan(&OgreticiEntity::tur, "n", 8),
    alan(&OgreticiEntity::ekSayi2, "d", 9),
    alan(&OgreticiEntity::anahtarKelimeler, "o", 10)};

constexpr auto adimAlanlari =
    std::tuple{denetim<qint64>("c"), denetim<qint64>("d"), denetim<QString>("e"),
               alan(&OgreticiAdimEntity::ogreticiUid, "f", 2), alan(&OgreticiAdimEntity::resimUid, "g", 3),
               alan(&OgreticiAdimEntity::sira, "h", 4)};

constexpr auto resimAlanlari =
    std::tuple{denetim<qint64>("c"), denetim<QString>("e"), denetim<QString>("g"), denetim<QString>("h"),
               alan(&OgreticiResimEntity::ekSayi1, "d", 2), alan(&OgreticiResimEntity::ekSayi2, "k", 3),
               alan(&OgreticiResimEntity::aciklama, "f", 4)};

template <typename T, typename Oz, typename Taban>
std::shared_ptr<T> oku(const ojson& j, const Oz& oz, const Taban& taban) {
    if (!j.is_object()) throw std::runtime_error("a tutorial record must be a JSON object");
    auto k = std::make_shared<T>();
    jsondanOku<Tel>(*k, j, oz, taban);
    return k;
}

template <typename T>
std::vector<std::shared_ptr<T>> listeOku(const ojson& liste) {
    if (!liste.is_array()) throw std::runtime_error("a tutorial record list must be a JSON list");
    std::vector<std::shared_ptr<T>> v;
    v.reserve(liste.size());
    for (const ojson& j : liste) v.push_back(T::getEntityFromDto(j));
    return v;
}

}  // namespace

// ---- OgreticiGrupEntity ------------------------------------------------------

std::shared_ptr<OgreticiGrupEntity> OgreticiGrupEntity::getEntityFromDto(const ojson& j) {
    return oku<OgreticiGrupEntity>(j, grupAlanlari, tabanBase);
}
std::vector<std::shared_ptr<OgreticiGrupEntity>> OgreticiGrupEntity::getListeFromDtoListe(const ojson& liste) {
    return listeOku<OgreticiGrupEntity>(liste);
}
std::shared_ptr<KayitAdapterTemel> OgreticiGrupEntity::adapter() {
    return kayitalan::adapter<OgreticiGrupEntity>(grupAlanlari, tabanBase);
}

// ---- OgreticiEntity ----------------------------------------------------------

bool OgreticiEntity::isEslesiyor(const QString& aranan) const {
    const QString a = aranan.toLower();
    return aciklama.toLower().contains(a) || baslik.toLower().contains(a) || anahtarKelimeler.toLower().contains(a);
}

std::shared_ptr<OgreticiEntity> OgreticiEntity::getEntityFromDto(const ojson& j) {
    return oku<OgreticiEntity>(j, ogreticiAlanlari, ogreticiTabani);
}
std::vector<std::shared_ptr<OgreticiEntity>> OgreticiEntity::getListeFromDtoListe(const ojson& liste) {
    return listeOku<OgreticiEntity>(liste);
}
std::shared_ptr<KayitAdapterTemel> OgreticiEntity::adapter() {
    return kayitalan::adapter<OgreticiEntity>(ogreticiAlanlari, ogreticiTabani);
}

// ---- OgreticiAdimEntity ------------------------------------------------------

std::shared_ptr<OgreticiAdimEntity> OgreticiAdimEntity::getEntityFromDto(const ojson& j) {
    return oku<OgreticiAdimEntity>(j, adimAlanlari, tabanBase);
}
std::vector<std::shared_ptr<OgreticiAdimEntity>> OgreticiAdimEntity::getListeFromDtoListe(const ojson& liste) {
    return listeOku<OgreticiAdimEntity>(liste);
}
std::shared_ptr<KayitAdapterTemel> OgreticiAdimEntity::adapter() {
    return kayitalan::adapter<OgreticiAdimEntity>(adimAlanlari, tabanBase);
}

// ---- OgreticiResimEntity -----------------------------------------------------

std::shared_ptr<OgreticiResimEntity> OgreticiResimEntity::getEntityFromDto(const ojson& j) {
    return oku<OgreticiResimEntity>(j, resimAlanlari, tabanBase);
}
std::vector<std::shared_ptr<OgreticiResimEntity>> OgreticiResimEntity::getListeFromDtoListe(const ojson& liste) {
    return listeOku<OgreticiResimEntity>(liste);
}
std::shared_ptr<KayitAdapterTemel> OgreticiResimEntity::adapter() {
    return kayitalan::adapter<OgreticiResimEntity>(resimAlanlari, tabanBase);
}
