/*
 * Converts a USB key record to and from JSON through one field table, and into or out of the
 * AES-encrypted key-file text. Encryption reports failure as none and logs it; decryption throws
 * instead.
 */
#include "io/sifre/UsbData.h"

#include <stdexcept>

#include "core/Gorev.h"
#include "io/LogHelper.h"
#include "io/Sifreleme.h"
#include "io/servis/Talep.h"
#include "io/veritabani/KayitAlanlari.h"

using namespace servis;

namespace {
using Tel = kayitalan::Okuma<&tamSayi, &metin>;
using kayitalan::telAlani;

// One table drives both toJson and fromJson, so keys a to f are read back exactly as they were
// written.
constexpr auto usbAlanlari = std::tuple{telAlani(&UsbData::a, "a"), telAlani(&UsbData::b, "b"), telAlani(&UsbData::c, "c"),
                                        telAlani(&UsbData::d, "d"), telAlani(&UsbData::e, "e"), telAlani(&UsbData::f, "f")};
}  // namespace

nlohmann::ordered_json UsbData::toJson() const { return kayitalan::jsonaYaz(*this, usbAlanlari); }

UsbData UsbData::fromJson(const nlohmann::ordered_json& j) {
    if (!j.is_object()) throw std::runtime_error("a USB key is a JSON object");
    UsbData u;
    kayitalan::jsondanOku<Tel>(u, j, usbAlanlari);
    return u;
}

QCoro::Task<std::optional<QString>> UsbData::sifrele() const {
    std::optional<QString> sonuc;
    try {
        const QString sifreli = co_await Sifreleme::sifreleAES(q8(toJson().dump()));
        // An empty cipher result also counts as a failure and gives none, just like an exception
        // does.
        if (!sifreli.isEmpty()) sonuc = sifreli;
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), QStringLiteral("UsbData->sifrele"));
    }
    co_return sonuc;
}

QCoro::Task<UsbData> UsbData::sifreCoz(QString metin) {
    // A text editor may leave a line break at the end; nothing else is allowed.
    const QString acik = co_await Sifreleme::sifreCozAES(metin.trimmed());
    // fromJson throws on anything that is not an object, so a wrong decryption reaches the caller
    // as an exception.
    co_return fromJson(jsonOku(acik));
}
