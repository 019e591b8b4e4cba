/*
 * Reads and writes the board session reply from one field table, using the shared wire rules for
 * integers and text; no store field numbers are involved.
 */
#include "model/TahtaOturumDto.h"

#include "io/veritabani/KayitAlanlari.h"
#include "model/JsonAlan.h"

namespace {
using Tel = kayitalan::Okuma<&jsonalan::tamsayi, &jsonalan::metin>;
using kayitalan::telAlani;

constexpr auto oturumAlanlari = std::tuple{telAlani(&TahtaOturumCevapDto::a, "a"), telAlani(&TahtaOturumCevapDto::b, "b"),
                                           telAlani(&TahtaOturumCevapDto::c, "c")};
}  // namespace

TahtaOturumCevapDto TahtaOturumCevapDto::fromJson(const nlohmann::ordered_json& j) {
    TahtaOturumCevapDto o;
    kayitalan::jsondanOku<Tel>(o, j, oturumAlanlari);
    return o;
}

nlohmann::ordered_json TahtaOturumCevapDto::toJson() const { return kayitalan::jsonaYaz(*this, oturumAlanlari); }
