/*
 * Reads the service's tutorial set, which is five required lists under "a" to "e", into typed
 * records.
 */
#include "data/OgreticiKontrolCevapDto.h"

#include <stdexcept>

#include "io/servis/Talep.h"

using ojson = nlohmann::ordered_json;

OgreticiSilinenDto OgreticiSilinenDto::fromJson(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("a tutorial deletion must be a JSON object");
    // Each deletion takes its uid from "a" and its kind from "b".
    return {servis::tamSayi(j, "a", 0), servis::tamSayi(j, "b", 0)};
}

OgreticiKontrolCevapDto OgreticiKontrolCevapDto::getFromJson(const std::optional<QString>& metin) {
    // No reply text gives a set with five empty lists, and nothing is parsed.
    if (!metin) return {};
    return fromJson(servis::jsonOku(*metin));
}

OgreticiKontrolCevapDto OgreticiKontrolCevapDto::fromJson(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("the tutorial set is not a JSON object");
    // A missing key or a non-list value throws, so the whole set is rejected.
    auto liste = [&](const char* k) -> const ojson& {
        auto it = j.find(k);
        if (it == j.end() || !it->is_array())
            throw std::runtime_error(std::string("the tutorial set has no list \"") + k + "\"");
        return *it;
    };
    // Any throw from a record reader leaves this function before d is returned, so a caller never
    // gets a partly read set.
    OgreticiKontrolCevapDto d;
    d.ogreticiler = OgreticiEntity::getListeFromDtoListe(liste("a"));
    d.resimler = OgreticiResimEntity::getListeFromDtoListe(liste("b"));
    d.adimlar = OgreticiAdimEntity::getListeFromDtoListe(liste("c"));
    d.gruplar = OgreticiGrupEntity::getListeFromDtoListe(liste("d"));
    for (const ojson& s : liste("e")) d.silinenler.push_back(OgreticiSilinenDto::fromJson(s));
    return d;
}
