#include <gtest/gtest.h>

#include "ayar/KurulumAyar.h"
#include "io/Sifreleme.h"
#include "support/TestYardim.h"

namespace {

QString sifrele(const QString& m, std::optional<QString> k = std::nullopt) {
    return test::bekle(Sifreleme::sifreleAES(m, k));
}
QString coz(const QString& m, std::optional<QString> k = std::nullopt) {
    return test::bekle(Sifreleme::sifreCozAES(m, k));
}

}  // namespace

TEST(Sifreleme, EmptyTextStaysEmptyBothWays) {
    EXPECT_EQ(sifrele(QString()), QString());
    EXPECT_EQ(coz(QString()), QString());
}

// Computed with: printf '...' | openssl enc -aes-256-cbc -K <hex of the demo key text> -iv <hex of the demo vector>
TEST(Sifreleme, MatchesOpensslForTheDemoKeyAndVector) {
    const unsigned char beklenen[] = {0x0e, 0xf4, 0x6c, 0x00, 0x66, 0x71, 0x68, 0x5a,
                                      0xcd, 0x2e, 0x82, 0x32, 0xb4, 0xc7, 0x61, 0x60};
    const QString b64 = sifrele(QStringLiteral("Merhaba dünya"));
    EXPECT_EQ(QByteArray::fromBase64(b64.toLatin1()),
              QByteArray(reinterpret_cast<const char*>(beklenen), sizeof beklenen));
    EXPECT_EQ(b64, QStringLiteral("DvRsAGZxaFrNLoIytMdhYA=="));

    // 16 bytes of plain text get a whole block of padding.
    const unsigned char tamBlok[] = {0x9f, 0x05, 0x85, 0x8b, 0xc7, 0x25, 0x37, 0xeb, 0xe6, 0xe1, 0x58,
                                     0xec, 0x91, 0x18, 0x29, 0x48, 0x2c, 0xf1, 0x82, 0x21, 0xcb, 0x2f,
                                     0x62, 0x3d, 0xbf, 0x2d, 0x78, 0x11, 0xb2, 0x06, 0x4f, 0x77};
    EXPECT_EQ(QByteArray::fromBase64(sifrele(QStringLiteral("abcdefghijklmnop")).toLatin1()),
              QByteArray(reinterpret_cast<const char*>(tamBlok), sizeof tamBlok));
}

TEST(Sifreleme, ShorterKeysPickAes128And192) {
    // openssl enc -aes-128-cbc -K <hex of 0123456789abcdef> -iv <hex of the demo vector>
    EXPECT_EQ(sifrele("abc", QStringLiteral("0123456789abcdef")), QStringLiteral("18HO59pooyrETHsl3v+72w=="));
    const QString k24 = QStringLiteral("0123456789abcdef01234567");
    EXPECT_EQ(coz(sifrele("abc", k24), k24), QStringLiteral("abc"));
}

TEST(Sifreleme, CipherLengthFollowsBlocks) {
    struct Durum {
        QString metin;
        int baytlar;
        int base64;
    };
    for (const Durum& d : {Durum{QString(15, 'a'), 16, 24}, Durum{QString(16, 'a'), 32, 44},
                           Durum{QString(17, 'a'), 32, 44}, Durum{QStringLiteral("ş"), 16, 24}}) {
        const QString c = sifrele(d.metin);
        EXPECT_EQ(c.size(), d.base64) << d.metin.toStdString();
        EXPECT_EQ(QByteArray::fromBase64(c.toLatin1()).size(), d.baytlar) << d.metin.toStdString();
        EXPECT_FALSE(c.contains('\n'));
    }
}

TEST(Sifreleme, SameTextGivesSameCipherText) {
    EXPECT_EQ(sifrele("Oturum"), sifrele("Oturum"));
    EXPECT_NE(sifrele("Oturum"), sifrele("oturum"));
}

TEST(Sifreleme, TurkishTextRoundTrips) {
    const QString metin = QStringLiteral("Şöför Ağaç ğüşiöç İIıi {\"a\":1}");
    EXPECT_EQ(coz(sifrele(metin)), metin);
    EXPECT_EQ(Sifreleme::sifreCoz(Sifreleme::sifrele(metin)), metin);
}

TEST(Sifreleme, TextThatIsNotStrictBase64Fails) {
    const QString gecerli = sifrele("abc");  // 24 characters, "==" at the end
    ASSERT_EQ(gecerli.size(), 24);
    const QStringList bozuklar = {
        QStringLiteral("bu base64 değil"),
        gecerli.left(23),                    // bad length
        gecerli.left(22),                    // padding missing
        gecerli.left(10) + "=" + gecerli.mid(11),  // padding in the middle
        gecerli.left(20) + "-_" + gecerli.mid(22), // URL-safe alphabet
        gecerli.left(12) + "\n" + gecerli.mid(12), // line break
        QStringLiteral("===="),
        QStringLiteral("A==="),
    };
    for (const QString& b : bozuklar) {
        EXPECT_THROW(coz(b), std::runtime_error) << b.toStdString();
        EXPECT_FALSE(Sifreleme::base64Coz(b).has_value()) << b.toStdString();
    }
    // Valid Base64 whose bytes are not whole blocks still fails.
    EXPECT_THROW(coz(QStringLiteral("YWJj")), std::runtime_error);
}

TEST(Sifreleme, WrongKeyFails) {
    const QString c = sifrele(QStringLiteral("gizli bir metin"));
    EXPECT_THROW(coz(c, QStringLiteral("ffffffffffffffffffffffffffffffff")), std::runtime_error);
}

TEST(Sifreleme, DamagedPaddingFails) {
    QByteArray b = QByteArray::fromBase64(sifrele("abc").toLatin1());
    b[15] = static_cast<char>(b[15] ^ 0x01);  // the last block's last byte, so the padding breaks
    EXPECT_THROW(coz(QString::fromLatin1(b.toBase64())), std::runtime_error);
}

TEST(Sifreleme, KeyLengthOtherThan16_24_32Fails) {
    for (const QString& k : {QString(), QStringLiteral("kisa"), QString(31, 'k'), QString(33, 'k'),
                             // 16 characters but 17 UTF-8 bytes
                             QStringLiteral("ş") + QString(15, 'k')}) {
        EXPECT_THROW(sifrele("abc", k), std::runtime_error) << k.toStdString();
        EXPECT_THROW(coz(QStringLiteral("DvRsAGZxaFrNLoIytMdhYA=="), k), std::runtime_error) << k.toStdString();
    }
}

TEST(Sifreleme, MissingInstallationTextsFail) {
    auto degerler = KurulumAyar::testDegerleri();
    degerler.remove("cipher/vector_text");
    KurulumAyar::testIcinAyarla(degerler);
    EXPECT_THROW(sifrele("abc"), std::runtime_error);
    degerler = KurulumAyar::testDegerleri();
    degerler.remove("cipher/key_text");
    KurulumAyar::testIcinAyarla(degerler);
    EXPECT_THROW(sifrele("abc"), std::runtime_error);
    KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
}

// A key text of the installation cut short would still be a valid AES-128 or
// AES-192 key; it is refused instead, and the message does not carry it.
TEST(Sifreleme, TheInstalledKeyIsAes256Only) {
    for (const QString& k : {QStringLiteral("0123456789abcdef"), QStringLiteral("0123456789abcdef01234567"),
                             QString(31, 'k'), QString(33, 'k'), QString()}) {
        auto degerler = KurulumAyar::testDegerleri();
        degerler["cipher/key_text"] = k;
        KurulumAyar::testIcinAyarla(degerler);
        try {
            Sifreleme::sifrele("abc");
            ADD_FAILURE() << "encrypted with a key of " << k.size() << " bytes";
        } catch (const std::runtime_error& e) {
            const QString m = QString::fromUtf8(e.what());
            EXPECT_TRUE(m.contains("exactly 32 bytes")) << e.what();
            if (!k.isEmpty()) EXPECT_FALSE(m.contains(k)) << e.what();
        }
        EXPECT_THROW(coz(QStringLiteral("18HO59pooyrETHsl3v+72w==")), std::runtime_error) << k.size();
    }
    KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
}

TEST(Sifreleme, MalformedUtf8DecodesWithReplacementCharacter) {
    // openssl enc of the bytes 61 FF 62 C3 ("a", a stray byte, "b", a cut-off sequence).
    EXPECT_EQ(coz(QStringLiteral("Jb1xvrfSA78CYFAMxaubGw==")), QStringLiteral("a\uFFFDb\uFFFD"));
}
