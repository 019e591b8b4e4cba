#pragma once
// The tutorial records kept on the board so the tutorial screens work offline:
// groups, tutorials, their steps and the steps' picture records (the picture
// bytes live in the picture cache). Each is read from one object of the
// service's tutorial set; uid is field 0, zaman field 1.

#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "io/veritabani/EntityTemel.h"

// A topic of the tutorials.
class OgreticiGrupEntity : public EntityBase {
public:
    static constexpr int TIP = 50;
    int tipId() const override { return TIP; }

    QString ad;
    qint64 sira = 0;

    static std::shared_ptr<OgreticiGrupEntity> getEntityFromDto(const nlohmann::ordered_json& j);
    static std::vector<std::shared_ptr<OgreticiGrupEntity>> getListeFromDtoListe(const nlohmann::ordered_json& liste);
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// One tutorial.
class OgreticiEntity : public EntityBase {
public:
    static constexpr int TIP = 51;
    int tipId() const override { return TIP; }

    qint64 grupUid = 0;
    QString baslik;
    QString aciklama;
    QString minSurum;  // lowest program version that shows it; its digits count
    QString videoUrl;
    qint64 ekSayi1 = 0;
    qint64 tur = 0;
    qint64 ekSayi2 = 0;
    QString anahtarKelimeler;

    // The search: the text, lower-cased, inside the description, title or keywords.
    bool isEslesiyor(const QString& aranan) const;

    static std::shared_ptr<OgreticiEntity> getEntityFromDto(const nlohmann::ordered_json& j);
    static std::vector<std::shared_ptr<OgreticiEntity>> getListeFromDtoListe(const nlohmann::ordered_json& liste);
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// One step of a tutorial: a picture record and its place.
class OgreticiAdimEntity : public EntityBase {
public:
    static constexpr int TIP = 52;
    int tipId() const override { return TIP; }

    qint64 ogreticiUid = 0;
    qint64 resimUid = 0;
    qint64 sira = 0;

    static std::shared_ptr<OgreticiAdimEntity> getEntityFromDto(const nlohmann::ordered_json& j);
    static std::vector<std::shared_ptr<OgreticiAdimEntity>> getListeFromDtoListe(const nlohmann::ordered_json& liste);
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// A picture of a step; uid is also the key of its bytes.
class OgreticiResimEntity : public EntityBase {
public:
    static constexpr int TIP = 53;
    int tipId() const override { return TIP; }

    qint64 ekSayi1 = 0;
    qint64 ekSayi2 = 0;
    QString aciklama;  // the caption

    static std::shared_ptr<OgreticiResimEntity> getEntityFromDto(const nlohmann::ordered_json& j);
    static std::vector<std::shared_ptr<OgreticiResimEntity>> getListeFromDtoListe(const nlohmann::ordered_json& liste);
    static std::shared_ptr<KayitAdapterTemel> adapter();
};
