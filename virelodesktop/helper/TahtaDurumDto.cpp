#include "helper/TahtaDurumDto.h"

#include "io/ZamanHelper.h"

bool TahtaDurumDto::isKilitAcik() const { return isKilitAcikAt(ZamanHelper::getTimeStamp()); }

nlohmann::ordered_json TahtaDurumDto::toJson() const {
    return {{"a", a}, {"b", b}, {"c", c}, {"d", d}, {"e", e}};
}

std::optional<TahtaDurumDto> TahtaDurumDto::fromJson(const nlohmann::ordered_json& j) {
    if (!j.is_object()) return std::nullopt;
    TahtaDurumDto t;
    for (auto [anahtar, alan] : {std::pair{"a", &t.a}, {"b", &t.b}, {"c", &t.c}, {"d", &t.d}, {"e", &t.e}}) {
        auto it = j.find(anahtar);
        if (it == j.end()) continue;
        if (!it->is_number_integer()) return std::nullopt;
        *alan = it->get<qint64>();
    }
    return t;
}
