#pragma once
// The board session and the bodies of the board's own requests.

#include <QString>
#include <nlohmann/json.hpp>

// Which board, for which device, and the token the syncs send.
struct TahtaOturumCevapDto {
    qint64 a = 0;  // board id
    qint64 b = 0;  // device id the session was issued for
    QString c;     // session token

    bool operator==(const TahtaOturumCevapDto&) const = default;
    // Absent or null keys give 0, 0 and ""; a value of another type throws.
    static TahtaOturumCevapDto fromJson(const nlohmann::ordered_json& j);
    nlohmann::ordered_json toJson() const;
};

struct TahtaOturumTalepDto {
    qint64 a = 0;  // this board's device id
    nlohmann::ordered_json toJson() const { return {{"a", a}}; }
};

struct TahtaQrKodTalepDto {
    qint64 a = 0;  // device id
    QString b;     // pairing code shown as QR code
    QString c;     // board name
    nlohmann::ordered_json toJson() const { return {{"a", a}, {"b", b.toStdString()}, {"c", c.toStdString()}}; }
};

struct FirebaseTokenTalepDto {
    qint64 a = 8;  // application number
    qint64 b = 0;  // school id
    nlohmann::ordered_json toJson() const { return {{"a", a}, {"b", b}}; }
};
