#pragma once
// A notice pushed to the board through its database node: who sent it, the
// text and when it was written.

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

struct BildirimDto {
    qint64 a = 0;  // sender's user id
    QString b;     // text
    qint64 c = 0;  // time of the notice, Unix seconds

    bool operator==(const BildirimDto&) const = default;

    nlohmann::ordered_json toJson() const;
    // A missing key gives 0 or ""; anything but an object, or a present value
    // of the wrong type, gives none.
    static std::optional<BildirimDto> fromJson(const nlohmann::ordered_json& j);
};
