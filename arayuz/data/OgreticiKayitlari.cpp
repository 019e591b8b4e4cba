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
constexpr auto grupAlanlari =
    std::tuple{denetim<qint64>("c"), denetim<qint64>("d"), denetim<QString>("e"), alan(&OgreticiGrupEntity::ad, "f", 2),
               alan(&OgreticiGrupEntity::sira, "g", 3)};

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

// A tutorial record's reader of one reply object and of a reply list, and its
// store adapter, from its table and its base's.
#define OGRETICI_KAYDI(T, tablo, taban)                                                     \
    std::shared_ptr<T> T::getEntityFromDto(const ojson& j) { return oku<T>(j, tablo, taban); } \
    std::vector<std::shared_ptr<T>> T::getListeFromDtoListe(const ojson& liste) {             \
        return listeOku<T>(liste);                                                             \
    }                                                                                          \
    std::shared_ptr<KayitAdapterTemel> T::adapter() { return kayitalan::adapter<T>(tablo, taban); }

OGRETICI_KAYDI(OgreticiGrupEntity, grupAlanlari, tabanBase)
OGRETICI_KAYDI(OgreticiEntity, ogreticiAlanlari, ogreticiTabani)
OGRETICI_KAYDI(OgreticiAdimEntity, adimAlanlari, tabanBase)
OGRETICI_KAYDI(OgreticiResimEntity, resimAlanlari, tabanBase)

bool OgreticiEntity::isEslesiyor(const QString& aranan) const {
    const QString a = aranan.toLower();
    return aciklama.toLower().contains(a) || baslik.toLower().contains(a) || anahtarKelimeler.toLower().contains(a);
}
