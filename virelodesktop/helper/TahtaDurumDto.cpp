#include "helper/TahtaDurumDto.h"

#include "io/ZamanHelper.h"
#include "io/veritabani/KayitAlanlari.h"

namespace {
using ojson = nlohmann::ordered_json;

// The state comes from the database: a missing key gives 0, but a present one
// that is not an integer (null too) makes the whole state none.
struct Gecersiz {};

qint64 tamsayi(const ojson& j, const char* anahtar, qint64 varsayilan) {
    auto it = j.find(anahtar);
    if (it == j.end()) return varsayilan;
    if (!it->is_number_integer()) throw Gecersiz{};
    return it->get<qint64>();
}

// The state has no text; the table's reading rules name one all the same.
QString metin(const ojson&, const char*, const QString&) { throw Gecersiz{}; }

using Tel = kayitalan::Okuma<&tamsayi, &metin>;
using kayitalan::telAlani;

constexpr auto durumAlanlari = std::tuple{telAlani(&TahtaDurumDto::a, "a"), telAlani(&TahtaDurumDto::b, "b"),
                                          telAlani(&TahtaDurumDto::c, "c"), telAlani(&TahtaDurumDto::d, "d"),
                                          telAlani(&TahtaDurumDto::e, "e")};
}  // namespace

bool TahtaDurumDto::isKilitAcik() const { return isKilitAcikAt(ZamanHelper::getTimeStamp()); }

nlohmann::ordered_json TahtaDurumDto::toJson() const { return kayitalan::jsonaYaz(*this, durumAlanlari); }

std::optional<TahtaDurumDto> TahtaDurumDto::fromJson(const nlohmann::ordered_json& j) {
    if (!j.is_object()) return std::nullopt;
    TahtaDurumDto t;
    try {
        kayitalan::jsondanOku<Tel>(t, j, durumAlanlari);
    } catch (const Gecersiz&) {
        return std::nullopt;
    }
    return t;
}
