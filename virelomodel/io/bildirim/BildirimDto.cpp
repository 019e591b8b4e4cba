#include "io/bildirim/BildirimDto.h"

#include <limits>

#include "io/veritabani/KayitAlanlari.h"

namespace {
using ojson = nlohmann::ordered_json;

// A notice comes from the database, written by anyone who may write there: a
// missing key gives the default, but a present one of another kind (null
// too) makes the whole notice none.
struct Gecersiz {};

qint64 tamsayi(const ojson& j, const char* anahtar, qint64 varsayilan) {
    auto it = j.find(anahtar);
    if (it == j.end()) return varsayilan;
    if (!it->is_number_integer()) throw Gecersiz{};
    // Unsigned values past the signed range are not ids or times.
    if (it->is_number_unsigned() && it->get<quint64>() > quint64(std::numeric_limits<qint64>::max())) throw Gecersiz{};
    return it->get<qint64>();
}

QString metin(const ojson& j, const char* anahtar, const QString& varsayilan) {
    auto it = j.find(anahtar);
    if (it == j.end()) return varsayilan;
    if (!it->is_string()) throw Gecersiz{};
    return QString::fromStdString(it->get<std::string>());
}

using Tel = kayitalan::Okuma<&tamsayi, &metin>;
using kayitalan::telAlani;

constexpr auto bildirimAlanlari =
    std::tuple{telAlani(&BildirimDto::a, "a"), telAlani(&BildirimDto::b, "b"), telAlani(&BildirimDto::c, "c")};
}  // namespace

nlohmann::ordered_json BildirimDto::toJson() const { return kayitalan::jsonaYaz(*this, bildirimAlanlari); }

std::optional<BildirimDto> BildirimDto::fromJson(const nlohmann::ordered_json& j) {
    if (!j.is_object()) return std::nullopt;
    BildirimDto n;
    try {
        kayitalan::jsondanOku<Tel>(n, j, bildirimAlanlari);
    } catch (const Gecersiz&) {
        return std::nullopt;
    }
    return n;
}
