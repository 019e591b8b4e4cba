#pragma once
// The school's schedule: a daily shutdown time and, per weekday, opening
// windows and shutdown times. Local clock times, to the minute. Made once from
// the school's schedule text and never changed.

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// A clock time; -1 in either part means "no time".
struct SaatData {
    qint64 a = 0;  // hour
    qint64 b = 0;  // minute

    // Hours as a real number, or -1 when either part is -1.
    double deger() const;
    static SaatData fromDateTime(const QDateTime& t);
    // Seconds from this time to t's hour and minute (seconds of t ignored, same day);
    // negated when isTersi is set: then the time left from t until this time.
    qint64 getTariheKadarNekadarSaniyeVar(const QDateTime& t, bool isTersi) const;

    static SaatData fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
};

// A window of the day; a window without both bounds holds never.
struct SaatSinirData {
    std::optional<SaatData> a;  // start
    std::optional<SaatData> b;  // end

    // Both ends included, to the minute.
    bool isArasinda(const QDateTime& t) const;

    static SaatSinirData fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
};

struct TahtaGunlukIslemData {
    std::vector<SaatSinirData> a;  // opening windows
    std::vector<SaatData> b;       // shutdown times
    qint64 c = 0;                  // weekday: 1 Monday ... 7 Sunday

    // The first window, in list order, that holds t.
    std::optional<SaatSinirData> getSaatSinirData(const QDateTime& t) const;
    bool isCihazKapanmaVar(const SaatData& s) const;

    static TahtaGunlukIslemData fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
};

struct TahtaHaftalikIslemData {
    std::vector<TahtaGunlukIslemData> a;

    // The first day plan of that weekday.
    std::optional<TahtaGunlukIslemData> getGun(qint64 gun) const;
    // Today's, by the local clock.
    std::optional<TahtaGunlukIslemData> getGunelGun() const;

    static TahtaHaftalikIslemData fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
};

class OkulAyarData {
public:
    qint64 a = -1;  // daily shutdown hour, -1: none
    qint64 b = -1;  // daily shutdown minute, -1: none
    TahtaHaftalikIslemData c;

    static OkulAyarData fromJson(const nlohmann::ordered_json& j);
    // Throws when the text is not JSON of this shape.
    static OkulAyarData fromJsonMetni(const QString& metin);
    nlohmann::ordered_json toJson() const;
};
