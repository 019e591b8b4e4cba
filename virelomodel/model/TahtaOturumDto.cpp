#include "model/TahtaOturumDto.h"

#include "model/JsonAlan.h"

using namespace jsonalan;

TahtaOturumCevapDto TahtaOturumCevapDto::fromJson(const nlohmann::ordered_json& j) {
    TahtaOturumCevapDto o;
    o.a = tamsayi(j, "a", 0);
    o.b = tamsayi(j, "b", 0);
    o.c = metin(j, "c");
    return o;
}

nlohmann::ordered_json TahtaOturumCevapDto::toJson() const { return {{"a", a}, {"b", b}, {"c", c.toStdString()}}; }
