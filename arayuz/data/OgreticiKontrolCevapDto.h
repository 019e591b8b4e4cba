#pragma once
// The tutorial set the service sends: tutorials, picture records, steps,
// groups and deletions. Read whole before anything is stored, so a set that
// does not read leaves the store as it was.

#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "data/OgreticiKayitlari.h"

// One deletion of the set: the record's uid and its kind.
struct OgreticiSilinenDto {
    enum Tur { ogretici = 1, adim = 2, grup = 3, resim = 4 };
    qint64 uid = 0;
    qint64 tur = 0;
    static OgreticiSilinenDto fromJson(const nlohmann::ordered_json& j);
};

struct OgreticiKontrolCevapDto {
    std::vector<std::shared_ptr<OgreticiEntity>> ogreticiler;  // "a"
    std::vector<std::shared_ptr<OgreticiResimEntity>> resimler;  // "b"
    std::vector<std::shared_ptr<OgreticiAdimEntity>> adimlar;    // "c"
    std::vector<std::shared_ptr<OgreticiGrupEntity>> gruplar;    // "d"
    std::vector<OgreticiSilinenDto> silinenler;                  // "e"

    // None reads as five empty lists; every list must be present. Throws on anything else.
    static OgreticiKontrolCevapDto getFromJson(const std::optional<QString>& metin);
    static OgreticiKontrolCevapDto fromJson(const nlohmann::ordered_json& j);
};
