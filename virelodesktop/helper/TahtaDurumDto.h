#pragma once
// The board's open/locked state, as written to and read from the board's node.
// Open exactly while now < b; the other fields only describe the last decision.

#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

struct TahtaDurumDto {
    qint64 a = 0;  // who opened it: a school user's id, -2 for the schedule
    qint64 b = 0;  // open until, Unix seconds
    qint64 c = 0;  // connected flag
    qint64 d = 0;  // method detail
    qint64 e = 0;  // method: 1 remote, 2 USB key, 3 code, 4 locked on the board, 5 schedule

    static constexpr qint64 yontemUzak = 1;
    static constexpr qint64 yontemUsb = 2;
    static constexpr qint64 yontemKod = 3;
    static constexpr qint64 yontemTahtada = 4;
    static constexpr qint64 yontemTakvim = 5;

    bool operator==(const TahtaDurumDto&) const = default;

    // Judged with the device clock.
    bool isKilitAcik() const;
    bool isKilitAcikAt(qint64 simdi) const { return simdi < b; }

    nlohmann::ordered_json toJson() const;
    // A missing key gives 0; anything but an object, or a present value that is
    // not an integer, gives none.
    static std::optional<TahtaDurumDto> fromJson(const nlohmann::ordered_json& j);
};
