#pragma once
// The request and reply envelopes of the school service. Key order is part of
// the wire format, hence ordered_json.

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>

using ojson = nlohmann::ordered_json;

// {"s", "i", "d": inner body as JSON text, "o": token or null}
struct Talep {
    int s = 0;
    int i = 0;
    QString data;
    std::optional<QString> o;

    ojson getMap() const;
    QString getJson() const;
};

// {"o": token or null, "d": the payload as a nested object}
struct TalepGenel {
    std::optional<QString> o;
    ojson data;

    ojson toJson() const;
    QString getJson() const;
};

// {"m": code, "d": text or none}. An absent "m" reads as 0; a non-integer "m"
// (null too) or a "d" that is neither text nor null throws.
struct Cevap {
    int m = 0;
    std::optional<QString> data;

    static Cevap getFromMap(const ojson& j);
    // The generic reading of the reply codes; shows the warning of a failed code.
    static QCoro::Task<bool> isBasarili(std::optional<Cevap> cevap);
};

// {"m": code (required), "d": any JSON value}
struct CevapGenel {
    int m = 0;
    ojson data;

    static CevapGenel fromJson(const ojson& j);
    ojson toJson() const;
};

namespace servis {
// Inner bodies travel as JSON text; QString <-> std::string in UTF-8.
inline std::string s8(const QString& s) { return s.toStdString(); }
inline QString q8(const std::string& s) { return QString::fromStdString(s); }
// Reads a JSON text; throws std::runtime_error on text that is not JSON.
ojson jsonOku(const QString& metin);
// An integer key of an inner body: absent or null gives the default, another kind throws.
qint64 tamSayi(const ojson& j, const char* anahtar, qint64 varsayilan = 0);
QString metin(const ojson& j, const char* anahtar, const QString& varsayilan = {});
}  // namespace servis
