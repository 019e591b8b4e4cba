#pragma once
// The USB key: which school, user and stick it was made for. A key file holds
// nothing but this record's JSON text, encrypted to Base64.

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>

struct UsbData {
    qint64 a = 0;  // school id
    qint64 b = 0;  // user id
    QString c;     // the school's key secret
    QString d;     // stick model, carried only
    qint64 e = 0;  // stick size in bytes, carried only
    QString f;     // stick serial

    bool operator==(const UsbData&) const = default;

    nlohmann::ordered_json toJson() const;
    // Missing keys read as 0 or ""; a value of the wrong kind throws.
    static UsbData fromJson(const nlohmann::ordered_json& j);

    // The key file's text, or none when the cipher fails.
    QCoro::Task<std::optional<QString>> sifrele() const;
    // Throws on text that does not decrypt or is not a key record.
    static QCoro::Task<UsbData> sifreCoz(QString metin);
};
