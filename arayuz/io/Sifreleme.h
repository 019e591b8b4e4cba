#pragma once
// Text <-> Base64 cipher text with AES-CBC/PKCS#7. The key text and the vector
// text come from the installation settings so that every board and the service
// read each other's files and QR texts.

#include <QByteArray>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class Sifreleme {
public:
    // Base64 cipher text of the text; the empty text stays empty.
    static QCoro::Task<QString> sifreleAES(QString metin, std::optional<QString> sifre32karekter = std::nullopt);
    // The plain text back; throws on text that is not Base64, a wrong key or damaged padding.
    static QCoro::Task<QString> sifreCozAES(QString metin, std::optional<QString> sifre32karekter = std::nullopt);

    // The same, synchronously, for code that cannot await.
    static QString sifrele(const QString& metin, const std::optional<QString>& sifre32karekter = std::nullopt);
    static QString sifreCoz(const QString& metin, const std::optional<QString>& sifre32karekter = std::nullopt);

    // Standard Base64 decoding that refuses anything but the canonical form:
    // alphabet A-Z a-z 0-9 + /, length a multiple of 4, "=" only as trailing padding.
    static std::optional<QByteArray> base64Coz(const QString& metin);
};
