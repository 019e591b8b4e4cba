/*
 * Reads the claims of a JWT by base64url-decoding its middle part, and builds unsigned tokens
 * whose empty third part still passes that reader.
 */
#include "io/servis/firebase/FirebaseJwt.h"

#include <QByteArray>
#include <QStringList>
#include <stdexcept>

namespace FirebaseJwt {

nlohmann::ordered_json yuk(const QString& token) {
    const QStringList parcalar = token.split('.');
    // Two or three dot-separated parts with a non-empty payload are accepted; a token from
    // imzasizOlustur ends in a dot and so splits into three.
    if (parcalar.size() < 2 || parcalar.size() > 3 || parcalar[1].isEmpty())
        throw std::runtime_error("token is not a JWT");
    // Decoding stops on any character outside the base64url alphabet instead of skipping it.
    auto cozum = QByteArray::fromBase64Encoding(
        parcalar[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!cozum) throw std::runtime_error("token payload is not base64url");
    auto j = nlohmann::ordered_json::parse(cozum.decoded.toStdString(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error("token payload is not a JSON object");
    return j;
}

QString imzasizOlustur(const nlohmann::ordered_json& yuk) {
    const auto kodla = [](const std::string& s) {
        return QString::fromLatin1(QByteArray::fromStdString(s).toBase64(
            QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return kodla(R"({"alg":"none","typ":"JWT"})") + "." + kodla(yuk.dump()) + ".";
}

}  // namespace FirebaseJwt
