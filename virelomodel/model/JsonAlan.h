#pragma once
// Reading the fields of a wire record: an absent or null key gives the default,
// a value of another type is a parse error.

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace jsonalan {

using ojson = nlohmann::ordered_json;

inline const ojson* bul(const ojson& j, const char* anahtar) {
    if (!j.is_object()) throw std::runtime_error("a record must be a JSON object");
    auto it = j.find(anahtar);
    if (it == j.end() || it->is_null()) return nullptr;
    return &*it;
}

[[noreturn]] inline void yanlisTur(const char* anahtar, const char* tur) {
    throw std::runtime_error(std::string("the value of \"") + anahtar + "\" is not " + tur);
}

inline qint64 tamsayi(const ojson& j, const char* anahtar, qint64 varsayilan = 0) {
    const ojson* d = bul(j, anahtar);
    if (!d) return varsayilan;
    if (!d->is_number_integer()) yanlisTur(anahtar, "an integer");
    return d->get<qint64>();
}

inline QString metin(const ojson& j, const char* anahtar, const QString& varsayilan = {}) {
    const ojson* d = bul(j, anahtar);
    if (!d) return varsayilan;
    if (!d->is_string()) yanlisTur(anahtar, "a text");
    return QString::fromStdString(d->get<std::string>());
}

inline std::string s8(const QString& s) { return s.toStdString(); }

}  // namespace jsonalan
