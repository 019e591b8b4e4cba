/*
 * Turns text into Base64 AES-CBC cipher text and back using OpenSSL's EVP interface. The key is
 * either the caller's text or the installation key, and the vector always comes from the
 * installation settings. calistir picks the AES size from the key length, runs a single pass and
 * trims its buffer. Decryption first checks the Base64 form and the block length, so malformed
 * input fails before OpenSSL sees it. Every failure is thrown as std::runtime_error, and the
 * coroutine forms only wrap the synchronous ones.
 */
#include "io/Sifreleme.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "ayar/KurulumAyar.h"

namespace {

using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The key's byte length chooses the AES variant, so any key text works through the same path: 32
// bytes gives AES-256, 16 gives AES-128, and 31 throws.
const EVP_CIPHER* anahtaraGoreSifre(const QByteArray& anahtar) {
    switch (anahtar.size()) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: throw std::runtime_error("cipher key must be 16, 24 or 32 bytes");
    }
}

// The installation's key is AES-256 only: a key text cut short is refused,
// never used as a shorter AES key.
QByteArray anahtarBaytlari(const std::optional<QString>& sifre) {
    // A caller's key is used byte for byte as UTF-8, so a text with a non-ASCII character is
    // longer in bytes than in characters and may land on another AES size or be refused.
    if (sifre) return sifre->toUtf8();
    const KurulumAyar& ayar = KurulumAyar::inst();
    if (const auto hata = ayar.sifreAnahtarHatasi()) throw std::runtime_error(hata->toStdString());
    return ayar.sifreAnahtarMetni().toUtf8();
}

QByteArray vektorBaytlari() {
    const KurulumAyar& ayar = KurulumAyar::inst();
    if (const auto hata = ayar.sifreVektorHatasi()) throw std::runtime_error(hata->toStdString());
    return ayar.sifreVektorMetni().toUtf8();
}

QByteArray calistir(bool sifrele, const QByteArray& girdi, const QByteArray& anahtar, const QByteArray& vektor) {
    const EVP_CIPHER* sifre = anahtaraGoreSifre(anahtar);
    CtxPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::runtime_error("cipher context could not be made");
    const auto* k = reinterpret_cast<const unsigned char*>(anahtar.constData());
    const auto* iv = reinterpret_cast<const unsigned char*>(vektor.constData());
    if (EVP_CipherInit_ex(ctx.get(), sifre, nullptr, k, iv, sifrele ? 1 : 0) != 1)
        throw std::runtime_error("cipher could not be initialised");
    // PKCS#7 padding is OpenSSL's default for CBC.
    QByteArray cikti(girdi.size() + EVP_CIPHER_block_size(sifre), Qt::Uninitialized);
    int yazilan = 0;
    int son = 0;
    auto* out = reinterpret_cast<unsigned char*>(cikti.data());
    // The output buffer is one block longer than the input, which leaves room for encryption's 1
    // to 16 padding bytes: 20 input bytes come out as 32 in a 36-byte buffer. Decryption never
    // writes more than its input.
    if (EVP_CipherUpdate(ctx.get(), out, &yazilan, reinterpret_cast<const unsigned char*>(girdi.constData()),
                         static_cast<int>(girdi.size())) != 1)
        throw std::runtime_error(sifrele ? "encryption failed" : "decryption failed");
    // Finalising writes the padding block on encryption, and on decryption checks and strips it,
    // which is where a wrong key usually shows.
    if (EVP_CipherFinal_ex(ctx.get(), out + yazilan, &son) != 1)
        throw std::runtime_error(sifrele ? "encryption failed" : "decryption failed: wrong key or damaged data");
    cikti.truncate(yazilan + son);
    return cikti;
}

bool base64Harfi(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/';
}

}  // namespace

std::optional<QByteArray> Sifreleme::base64Coz(const QString& metin) {
    const qsizetype n = metin.size();
    // Example: "QQ==" has length 4 and two padding characters, so only "QQ" is checked against the
    // alphabet. "Q=Q=" counts one padding character and fails on the '=' at index 1.
    if (n % 4 != 0) return std::nullopt;
    qsizetype dolgu = 0;
    if (n > 0 && metin[n - 1] == '=') ++dolgu;
    if (n > 1 && metin[n - 2] == '=') ++dolgu;
    for (qsizetype i = 0; i < n - dolgu; ++i)
        if (!base64Harfi(metin[i])) return std::nullopt;
    // By this point every character is ASCII, so the Latin-1 conversion loses nothing, and the
    // abort flag makes Qt's own decoding errors give nullopt.
    auto sonuc = QByteArray::fromBase64Encoding(metin.toLatin1(), QByteArray::Base64Encoding |
                                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!sonuc) return std::nullopt;
    return *sonuc;
}

QString Sifreleme::sifrele(const QString& metin, const std::optional<QString>& sifre32karekter) {
    // The empty text returns before the settings are read, so it works even when no key or vector
    // is set up.
    if (metin.isEmpty()) return {};
    const QByteArray b = calistir(true, metin.toUtf8(), anahtarBaytlari(sifre32karekter), vektorBaytlari());
    return QString::fromLatin1(b.toBase64());
}

QString Sifreleme::sifreCoz(const QString& metin, const std::optional<QString>& sifre32karekter) {
    if (metin.isEmpty()) return {};
    const auto baytlar = base64Coz(metin);
    if (!baytlar) throw std::runtime_error("cipher text is not Base64");
    // AES-CBC with padding always yields a positive multiple of the 16-byte block, so any other
    // length is refused before decryption.
    if (baytlar->size() == 0 || baytlar->size() % 16 != 0)
        throw std::runtime_error("cipher text length is not a multiple of 16");
    // fromUtf8 puts U+FFFD in place of each malformed sequence.
    return QString::fromUtf8(calistir(false, *baytlar, anahtarBaytlari(sifre32karekter), vektorBaytlari()));
}

// The parameters are taken by value so they live in the coroutine frame, and an exception from
// sifrele reaches whoever awaits the task.
QCoro::Task<QString> Sifreleme::sifreleAES(QString metin, std::optional<QString> sifre32karekter) {
    co_return sifrele(metin, sifre32karekter);
}

QCoro::Task<QString> Sifreleme::sifreCozAES(QString metin, std::optional<QString> sifre32karekter) {
    co_return sifreCoz(metin, sifre32karekter);
}
