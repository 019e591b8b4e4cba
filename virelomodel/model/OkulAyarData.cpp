/*
 * Reads and writes the school schedule's wire records and answers the time questions asked of
 * them. Parsing goes top-down: OkulAyarData reads the daily shutdown and the weekly plan, which
 * reads its day plans, and each day plan reads its windows and shutdown times, all through nesne
 * and liste over jsonalan's rules. Time checks compare hours and minutes as fractional hours,
 * dropping seconds and date, and the weekly plan picks today's day plan by the local clock. toJson
 * writes each level back under the same keys, so a written schedule reads back the same.
 */
#include "model/OkulAyarData.h"

#include <stdexcept>

#include "io/Saat.h"
#include "model/JsonAlan.h"

using ojson = nlohmann::ordered_json;
using namespace jsonalan;

namespace {

// A nested record: absent or null gives none, anything but an object is an error.
const ojson* nesne(const ojson& j, const char* anahtar) {
    const ojson* d = bul(j, anahtar);
    // A present value of another type throws instead of being read as absent, which would leave
    // the window holding never.
    if (d && !d->is_object()) yanlisTur(anahtar, "an object");
    return d;
}

// A list: absent or not a list reads as empty; each element must be an object.
template <typename T>
std::vector<T> liste(const ojson& j, const char* anahtar) {
    std::vector<T> v;
    const ojson* d = bul(j, anahtar);
    // A present but non-list value is read as empty, while a non-object element aborts the whole
    // parse.
    if (!d || !d->is_array()) return v;
    for (const ojson& e : *d) {
        if (!e.is_object()) throw std::runtime_error(std::string("an element of \"") + anahtar + "\" is not an object");
        v.push_back(T::fromJson(e));
    }
    return v;
}

template <typename T>
ojson listeJson(const std::vector<T>& v) {
    ojson l = ojson::array();
    for (const T& e : v) l.push_back(e.toJson());
    return l;
}

}  // namespace

// ---- SaatData ---------------------------------------------------------------

double SaatData::deger() const {
    if (a == -1 || b == -1) return -1;
    // Example: 7:30 gives 7.5; minutes stay below one hour, so comparing these values orders times
    // of day.
    return double(a) + double(b) / 60.0;
}

SaatData SaatData::fromDateTime(const QDateTime& t) { return SaatData{t.time().hour(), t.time().minute()}; }

qint64 SaatData::getTariheKadarNekadarSaniyeVar(const QDateTime& t, bool isTersi) const {
    // Example: this time 13:15 and t at 14:30:59 give 52200 - 47700 = 4500 seconds, or -4500 with
    // isTersi.
    const qint64 fark = (qint64(t.time().hour()) * 3600 + qint64(t.time().minute()) * 60) - (a * 3600 + b * 60);
    return isTersi ? -fark : fark;
}

// Missing parts read as 0, so an empty record is midnight, not the -1 of "no time".
SaatData SaatData::fromJson(const ojson& j) { return SaatData{tamsayi(j, "a", 0), tamsayi(j, "b", 0)}; }

ojson SaatData::toJson() const { return ojson{{"a", a}, {"b", b}}; }

// ---- SaatSinirData ----------------------------------------------------------

bool SaatSinirData::isArasinda(const QDateTime& t) const {
    if (!a || !b) return false;
    // Seconds are dropped, so with an end of 12:00 a t of 12:00:45 still counts as inside.
    const double simdi = SaatData::fromDateTime(t).deger();
    return a->deger() <= simdi && b->deger() >= simdi;
}

SaatSinirData SaatSinirData::fromJson(const ojson& j) {
    SaatSinirData s;
    if (const ojson* d = nesne(j, "a")) s.a = SaatData::fromJson(*d);
    if (const ojson* d = nesne(j, "b")) s.b = SaatData::fromJson(*d);
    return s;
}

ojson SaatSinirData::toJson() const {
    // An absent bound is written as null, which nesne reads back as absent, so a round trip keeps
    // it absent.
    return ojson{{"a", a ? a->toJson() : ojson(nullptr)}, {"b", b ? b->toJson() : ojson(nullptr)}};
}

// ---- TahtaGunlukIslemData ---------------------------------------------------

std::optional<SaatSinirData> TahtaGunlukIslemData::getSaatSinirData(const QDateTime& t) const {
    for (const SaatSinirData& s : a)
        if (s.isArasinda(t)) return s;
    return std::nullopt;
}

bool TahtaGunlukIslemData::isCihazKapanmaVar(const SaatData& s) const {
    for (const SaatData& k : b)
        if (k.a == s.a && k.b == s.b) return true;
    return false;
}

TahtaGunlukIslemData TahtaGunlukIslemData::fromJson(const ojson& j) {
    TahtaGunlukIslemData g;
    g.a = liste<SaatSinirData>(j, "a");
    g.b = liste<SaatData>(j, "b");
    // A day plan without c keeps 0, which getGun never matches.
    g.c = tamsayi(j, "c", 0);
    return g;
}

ojson TahtaGunlukIslemData::toJson() const { return ojson{{"a", listeJson(a)}, {"b", listeJson(b)}, {"c", c}}; }

// ---- TahtaHaftalikIslemData -------------------------------------------------

std::optional<TahtaGunlukIslemData> TahtaHaftalikIslemData::getGun(qint64 gun) const {
    // A plan without its weekday (0) never matches.
    for (const TahtaGunlukIslemData& g : a)
        if (g.c != 0 && g.c == gun) return g;
    return std::nullopt;
}

std::optional<TahtaGunlukIslemData> TahtaHaftalikIslemData::getGunelGun() const {
    // Qt numbers the days as we do: 1 Monday ... 7 Sunday.
    return getGun(Saat::simdiYerel().date().dayOfWeek());
}

TahtaHaftalikIslemData TahtaHaftalikIslemData::fromJson(const ojson& j) {
    TahtaHaftalikIslemData h;
    h.a = liste<TahtaGunlukIslemData>(j, "a");
    return h;
}

ojson TahtaHaftalikIslemData::toJson() const { return ojson{{"a", listeJson(a)}}; }

// ---- OkulAyarData -----------------------------------------------------------

OkulAyarData OkulAyarData::fromJson(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("the schedule is not a JSON object");
    OkulAyarData o;
    // The -1 defaults leave a schedule without a daily shutdown at "none" rather than at midnight.
    o.a = tamsayi(j, "a", -1);
    o.b = tamsayi(j, "b", -1);
    if (const ojson* c = nesne(j, "c")) o.c = TahtaHaftalikIslemData::fromJson(*c);
    return o;
}

OkulAyarData OkulAyarData::fromJsonMetni(const QString& metin) {
    // Throws nlohmann's parse error on text that is not JSON.
    return fromJson(ojson::parse(metin.toStdString()));
}

ojson OkulAyarData::toJson() const { return ojson{{"a", a}, {"b", b}, {"c", c.toJson()}}; }
