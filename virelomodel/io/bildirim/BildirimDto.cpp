#include "io/bildirim/BildirimDto.h"

#include <limits>

nlohmann::ordered_json BildirimDto::toJson() const { return {{"a", a}, {"b", b.toStdString()}, {"c", c}}; }

std::optional<BildirimDto> BildirimDto::fromJson(const nlohmann::ordered_json& j) {
    if (!j.is_object()) return std::nullopt;
    BildirimDto n;
    for (auto [anahtar, alan] : {std::pair{"a", &n.a}, {"c", &n.c}}) {
        auto it = j.find(anahtar);
        if (it == j.end()) continue;
        if (!it->is_number_integer()) return std::nullopt;
        // Unsigned values past the signed range are not ids or times.
        if (it->is_number_unsigned() && it->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        *alan = it->get<qint64>();
    }
    if (auto it = j.find("b"); it != j.end()) {
        if (!it->is_string()) return std::nullopt;
        n.b = QString::fromStdString(it->get<std::string>());
    }
    return n;
}
