#include "io/sifre/UsbData.h"

#include <stdexcept>

#include "core/Gorev.h"
#include "io/LogHelper.h"
#include "io/Sifreleme.h"
#include "io/servis/Talep.h"

using namespace servis;

nlohmann::ordered_json UsbData::toJson() const {
    nlohmann::ordered_json j;
    j["a"] = a;
    j["b"] = b;
    j["c"] = s8(c);
    j["d"] = s8(d);
    j["e"] = e;
    j["f"] = s8(f);
    return j;
}

UsbData UsbData::fromJson(const nlohmann::ordered_json& j) {
    if (!j.is_object()) throw std::runtime_error("a USB key is a JSON object");
    UsbData u;
    u.a = tamSayi(j, "a");
    u.b = tamSayi(j, "b");
    u.c = metin(j, "c");
    u.d = metin(j, "d");
    u.e = tamSayi(j, "e");
    u.f = metin(j, "f");
    return u;
}

QCoro::Task<std::optional<QString>> UsbData::sifrele() const {
    std::optional<QString> sonuc;
    try {
        const QString sifreli = co_await Sifreleme::sifreleAES(q8(toJson().dump()));
        if (!sifreli.isEmpty()) sonuc = sifreli;
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), QStringLiteral("UsbData->sifrele"));
    }
    co_return sonuc;
}

QCoro::Task<UsbData> UsbData::sifreCoz(QString metin) {
    // A text editor may leave a line break at the end; nothing else is allowed.
    const QString acik = co_await Sifreleme::sifreCozAES(metin.trimmed());
    co_return fromJson(jsonOku(acik));
}
