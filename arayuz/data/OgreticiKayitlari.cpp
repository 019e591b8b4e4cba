#include "data/OgreticiKayitlari.h"

#include <stdexcept>

#include "io/servis/Talep.h"

using ojson = nlohmann::ordered_json;

namespace {

// Absent (or null) keys give 0 and ""; a value of another type throws.
qint64 tam(const ojson& j, const char* k) { return servis::tamSayi(j, k, 0); }
QString yazi(const ojson& j, const char* k) { return servis::metin(j, k, QString()); }

// Keys the service sends that the board does not keep: still checked for their type.
void denetle(const ojson& j, std::initializer_list<const char*> tamlar, std::initializer_list<const char*> yazilar) {
    for (const char* k : tamlar) tam(j, k);
    for (const char* k : yazilar) yazi(j, k);
}

const ojson& nesne(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("a tutorial record must be a JSON object");
    return j;
}

template <typename T>
std::vector<std::shared_ptr<T>> listeOku(const ojson& liste) {
    if (!liste.is_array()) throw std::runtime_error("a tutorial record list must be a JSON list");
    std::vector<std::shared_ptr<T>> v;
    v.reserve(liste.size());
    for (const ojson& j : liste) v.push_back(T::getEntityFromDto(j));
    return v;
}

template <typename T>
std::shared_ptr<KayitAdapterTemel> adapterYap(std::function<void(const T&, AlanYazici&)> yaz,
                                             std::function<void(T&, const AlanOkuyucu&)> oku) {
    return std::make_shared<KayitAdapter<T>>(
        T::TIP,
        [yaz](const T& k, AlanYazici& y) {
            // Own fields first, the base's 0 and 1 last.
            yaz(k, y);
            y.yaz(0, k.uid);
            y.yaz(1, k.zaman);
        },
        [oku](const AlanOkuyucu& o) {
            auto k = std::make_shared<T>();
            oku(*k, o);
            k->uid = o.tamsayi(0);
            k->zaman = o.tamsayi(1);
            return k;
        });
}

}  // namespace

// ---- OgreticiGrupEntity ------------------------------------------------------

std::shared_ptr<OgreticiGrupEntity> OgreticiGrupEntity::getEntityFromDto(const ojson& j) {
    nesne(j);
    auto k = std::make_shared<OgreticiGrupEntity>();
    k->uid = tam(j, "a");
    k->zaman = tam(j, "b");
    denetle(j, {"c", "d"}, {"e"});
    k->ad = yazi(j, "f");
    k->sira = tam(j, "g");
    return k;
}

std::vector<std::shared_ptr<OgreticiGrupEntity>> OgreticiGrupEntity::getListeFromDtoListe(const ojson& liste) {
    return listeOku<OgreticiGrupEntity>(liste);
}

std::shared_ptr<KayitAdapterTemel> OgreticiGrupEntity::adapter() {
    return adapterYap<OgreticiGrupEntity>(
        [](const OgreticiGrupEntity& k, AlanYazici& y) {
            y.yaz(2, k.ad);
            y.yaz(3, k.sira);
        },
        [](OgreticiGrupEntity& k, const AlanOkuyucu& o) {
            k.ad = o.metin(2);
            k.sira = o.tamsayi(3);
        });
}

// ---- OgreticiEntity ----------------------------------------------------------

bool OgreticiEntity::isEslesiyor(const QString& aranan) const {
    const QString a = aranan.toLower();
    return aciklama.toLower().contains(a) || baslik.toLower().contains(a) || anahtarKelimeler.toLower().contains(a);
}

std::shared_ptr<OgreticiEntity> OgreticiEntity::getEntityFromDto(const ojson& j) {
    nesne(j);
    auto k = std::make_shared<OgreticiEntity>();
    k->uid = tam(j, "a");
    // The service's "b" is not this record's time: a tutorial from a reply starts at 0.
    denetle(j, {"b", "c"}, {"e"});
    k->grupUid = tam(j, "f");
    k->baslik = yazi(j, "g");
    k->aciklama = yazi(j, "h");
    k->minSurum = yazi(j, "k");
    k->videoUrl = yazi(j, "l");
    k->ekSayi1 = tam(j, "m");
    k->tur = tam(j, "n");
    k->ekSayi2 = tam(j, "d");
    k->anahtarKelimeler = yazi(j, "o");
    return k;
}

std::vector<std::shared_ptr<OgreticiEntity>> OgreticiEntity::getListeFromDtoListe(const ojson& liste) {
    return listeOku<OgreticiEntity>(liste);
}

std::shared_ptr<KayitAdapterTemel> OgreticiEntity::adapter() {
    return adapterYap<OgreticiEntity>(
        [](const OgreticiEntity& k, AlanYazici& y) {
            y.yaz(2, k.grupUid);
            y.yaz(3, k.baslik);
            y.yaz(4, k.aciklama);
            y.yaz(5, k.minSurum);
            y.yaz(6, k.videoUrl);
            y.yaz(7, k.ekSayi1);
            y.yaz(8, k.tur);
            y.yaz(9, k.ekSayi2);
            y.yaz(10, k.anahtarKelimeler);
        },
        [](OgreticiEntity& k, const AlanOkuyucu& o) {
            k.grupUid = o.tamsayi(2);
            k.baslik = o.metin(3);
            k.aciklama = o.metin(4);
            k.minSurum = o.metin(5);
            k.videoUrl = o.metin(6);
            k.ekSayi1 = o.tamsayi(7);
            k.tur = o.tamsayi(8);
            k.ekSayi2 = o.tamsayi(9);
            k.anahtarKelimeler = o.metin(10);
        });
}

// ---- OgreticiAdimEntity ------------------------------------------------------

std::shared_ptr<OgreticiAdimEntity> OgreticiAdimEntity::getEntityFromDto(const ojson& j) {
    nesne(j);
    auto k = std::make_shared<OgreticiAdimEntity>();
    k->uid = tam(j, "a");
    k->zaman = tam(j, "b");
    denetle(j, {"c", "d"}, {"e"});
    k->ogreticiUid = tam(j, "f");
    k->resimUid = tam(j, "g");
    k->sira = tam(j, "h");
    return k;
}

std::vector<std::shared_ptr<OgreticiAdimEntity>> OgreticiAdimEntity::getListeFromDtoListe(const ojson& liste) {
    return listeOku<OgreticiAdimEntity>(liste);
}

std::shared_ptr<KayitAdapterTemel> OgreticiAdimEntity::adapter() {
    return adapterYap<OgreticiAdimEntity>(
        [](const OgreticiAdimEntity& k, AlanYazici& y) {
            y.yaz(2, k.ogreticiUid);
            y.yaz(3, k.resimUid);
            y.yaz(4, k.sira);
        },
        [](OgreticiAdimEntity& k, const AlanOkuyucu& o) {
            k.ogreticiUid = o.tamsayi(2);
            k.resimUid = o.tamsayi(3);
            k.sira = o.tamsayi(4);
        });
}

// ---- OgreticiResimEntity -----------------------------------------------------

std::shared_ptr<OgreticiResimEntity> OgreticiResimEntity::getEntityFromDto(const ojson& j) {
    nesne(j);
    auto k = std::make_shared<OgreticiResimEntity>();
    k->uid = tam(j, "a");
    k->zaman = tam(j, "b");
    denetle(j, {"c"}, {"e", "g", "h"});
    k->ekSayi1 = tam(j, "d");
    k->ekSayi2 = tam(j, "k");
    k->aciklama = yazi(j, "f");
    return k;
}

std::vector<std::shared_ptr<OgreticiResimEntity>> OgreticiResimEntity::getListeFromDtoListe(const ojson& liste) {
    return listeOku<OgreticiResimEntity>(liste);
}

std::shared_ptr<KayitAdapterTemel> OgreticiResimEntity::adapter() {
    return adapterYap<OgreticiResimEntity>(
        [](const OgreticiResimEntity& k, AlanYazici& y) {
            y.yaz(2, k.ekSayi1);
            y.yaz(3, k.ekSayi2);
            y.yaz(4, k.aciklama);
        },
        [](OgreticiResimEntity& k, const AlanOkuyucu& o) {
            k.ekSayi1 = o.tamsayi(2);
            k.ekSayi2 = o.tamsayi(3);
            k.aciklama = o.metin(4);
        });
}
