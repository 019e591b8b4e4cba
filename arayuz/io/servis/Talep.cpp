/*
 * Builds the request envelopes as ordered JSON and reads the reply envelopes, throwing
 * std::runtime_error on any shape the envelope rules do not allow. Cevap::isBasarili turns a reply
 * code into a warning and a yes or no, and the servis helpers read single keys of an inner body
 * with defaults.
 */
#include "io/servis/Talep.h"

#include <stdexcept>

#include "ayar/dil/DilGenel.h"
#include "io/servis/kullanici/KullaniciServis.h"
#include "io/servis/ServisBildirim.h"

using namespace servis;

ojson servis::jsonOku(const QString& metin) {
    // Parsing with no callback and exceptions off gives a discarded value instead of throwing;
    // that value is turned into a runtime_error here.
    ojson j = ojson::parse(s8(metin), nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("the reply is not JSON");
    return j;
}

qint64 servis::tamSayi(const ojson& j, const char* anahtar, qint64 varsayilan) {
    // A j that is not an object gives the default rather than throwing, so an array body yields
    // varsayilan.
    if (!j.is_object() || !j.contains(anahtar) || j[anahtar].is_null()) return varsayilan;
    if (!j[anahtar].is_number_integer()) throw std::runtime_error(std::string("\"") + anahtar + "\" is not an integer");
    return j[anahtar].get<qint64>();
}

QString servis::metin(const ojson& j, const char* anahtar, const QString& varsayilan) {
    if (!j.is_object() || !j.contains(anahtar) || j[anahtar].is_null()) return varsayilan;
    if (!j[anahtar].is_string()) throw std::runtime_error(std::string("\"") + anahtar + "\" is not a text");
    return q8(j[anahtar].get<std::string>());
}

ojson Talep::getMap() const {
    ojson j;
    j["s"] = s;
    j["i"] = i;
    j["d"] = s8(data);
    // An absent token is written as JSON null rather than left out, so "o" is always present and
    // stays after "d".
    j["o"] = o ? ojson(s8(*o)) : ojson(nullptr);
    return j;
}

QString Talep::getJson() const { return q8(getMap().dump()); }

ojson TalepGenel::toJson() const {
    ojson j;
    j["o"] = o ? ojson(s8(*o)) : ojson(nullptr);
    j["d"] = data;
    return j;
}

QString TalepGenel::getJson() const { return q8(toJson().dump()); }

Cevap Cevap::getFromMap(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("the reply is not a JSON object");
    Cevap c;
    if (j.contains("m")) {
        if (!j["m"].is_number_integer()) throw std::runtime_error("\"m\" is not an integer");
        const auto m = j["m"].get<qint64>();
        // The 64-bit value is range-checked before narrowing, so m = 2147483648 throws instead of
        // wrapping to a negative code.
        if (m < INT_MIN || m > INT_MAX) throw std::runtime_error("\"m\" is out of range");
        c.m = int(m);
    }
    if (j.contains("d") && !j["d"].is_null()) {
        if (!j["d"].is_string()) throw std::runtime_error("\"d\" is not a text");
        c.data = q8(j["d"].get<std::string>());
    }
    return c;
}

QCoro::Task<bool> Cevap::isBasarili(std::optional<Cevap> cevap) {
    const DilGenel& dil = DilGenel::inst();
    // A missing reply and code 0 both give the same generic failure warning.
    if (!cevap || cevap->m == 0) {
        ServisBildirim::uyari(dil.islemGerceklestirilemedi);
        co_return false;
    }
    switch (cevap->m) {
        case 3:
            ServisBildirim::uyari(dil.islemIcinYetkinizYok);
            co_return false;
        case 4:
            // Code 4 signs the user out first, so the warning appears after the session is gone.
            co_await KullaniciServis::inst().cikisYap();
            ServisBildirim::uyari(dil.oturumAcmanizGerekiyor);
            co_return false;
        case 5:
            ServisBildirim::uyari(dil.itemBulunamadiMetni(dil.kullanici));
            co_return false;
        // Any code other than 0, 3, 4 and 5 counts as success here.
        default:
            co_return true;
    }
}

CevapGenel CevapGenel::fromJson(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("the reply is not a JSON object");
    if (!j.contains("m") || !j["m"].is_number_integer()) throw std::runtime_error("\"m\" is missing or not an integer");
    const auto m = j["m"].get<qint64>();
    if (m < INT_MIN || m > INT_MAX) throw std::runtime_error("\"m\" is out of range");
    CevapGenel c;
    c.m = int(m);
    // Unlike Cevap, "d" is kept as any JSON value, and an absent "d" becomes null.
    c.data = j.contains("d") ? j["d"] : ojson(nullptr);
    return c;
}

ojson CevapGenel::toJson() const {
    ojson j;
    j["m"] = m;
    j["d"] = data;
    return j;
}
