#pragma once
// The payload of an ID token, read without checking its signature: the board
// only needs its claims, and the database checks the token itself.

#include <QString>
#include <nlohmann/json.hpp>

namespace FirebaseJwt {

// The payload as JSON; throws std::runtime_error when the token is not a JWT
// or its payload is not a JSON object.
nlohmann::ordered_json yuk(const QString& token);

// Builds an unsigned token ("alg":"none") with the given payload; the local
// servers of the tests and the demo issue these.
QString imzasizOlustur(const nlohmann::ordered_json& yuk);

}  // namespace FirebaseJwt
