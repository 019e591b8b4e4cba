/*
 * Tests the installation settings reader and how it feeds the cipher. Each case writes a config
 * file into a temporary directory, loads it with KurulumAyar::dosyadanYukle, then checks what the
 * shared instance returns and whether Sifreleme accepts or refuses the cipher texts. The key text
 * must be exactly 32 bytes and the vector text exactly 16. Both are taken as written, with only
 * the whitespace around them dropped. Error messages must name the key, its byte length and the
 * file path, but not quote the secret. TearDown puts the test values back, so the tests that
 * follow encrypt with the default settings.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "ayar/KurulumAyar.h"
#include "io/Sifreleme.h"

namespace {

class KurulumAyarTest : public ::testing::Test {
protected:
    // Runs after every case because each load replaces what the shared instance holds for the rest
    // of the run, and Sifreleme reads the installed texts from it.
    void TearDown() override { KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri()); }
    // Writes the bytes as the file and loads it.
    void yukle(const QByteArray& icerik) {
        ASSERT_TRUE(dir.isValid());
        QFile f(yol());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(icerik);
        f.close();
        // Loads only after close(), so the written bytes are on disk before they are read.
        KurulumAyar::dosyadanYukle(yol());
    }
    // Every load in a case writes over this one path, which kaynak() and the error messages are
    // expected to report.
    QString yol() const { return dir.filePath("virelo.conf"); }
    static const KurulumAyar& ayar() { return KurulumAyar::inst(); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(KurulumAyarTest, ReadsGroupsAndDefaultsTheDataFolder) {
    yukle("[store]\ndata_folder=/tmp/x\n[service]\nhost=127.0.0.1:9\n");
    // A trailing slash is added, so "/tmp/x" reads back as "/tmp/x/".
    EXPECT_EQ(ayar().veriKlasoru(), "/tmp/x/");
    EXPECT_EQ(ayar().servisHost(), "127.0.0.1:9");
    EXPECT_EQ(ayar().kaynak(), yol());

    // An empty value map makes the data folder fall back to its default.
    KurulumAyar::testIcinAyarla({});
    EXPECT_EQ(ayar().veriKlasoru(), "/usr/bin/korvista/8/");
}

// Each key text as it stands after "key_text=" on its line: what is read, and
// whether it makes a usable key (exactly 32 bytes).
TEST_F(KurulumAyarTest, KeyTextIsTakenAsWritten) {
    struct Durum {
        QByteArray satir;  // the rest of the line after "key_text="
        // The text expected back, with the whitespace around it gone and everything inside kept.
        QString okunan;
        // Whether the text makes a usable key, measured in UTF-8 bytes.
        bool gecerli;
    };
    // Example: "ş" is the two bytes C5 9F, so "ş" plus 30 characters is 31 characters but 32 bytes
    // and valid, while "ş" plus 31 characters is 33 bytes and refused.
    const Durum durumlar[] = {
        // the INI reading cut these at ";" (a 16-byte AES-128 key) ...
        {"abcdefghijklmnop;rstuvwxyz012345", "abcdefghijklmnop;rstuvwxyz012345", true},
        {"abcdefghijklmnop ;stuvwxyz012345", "abcdefghijklmnop ;stuvwxyz012345", true},
        // ... made a list of these (an empty key) ...
        {"abcdefghij,lmnopqrstuvwxyz012345", "abcdefghij,lmnopqrstuvwxyz012345", true},
        {",bcdefghijklmnopqrstuvwxyz01234,", ",bcdefghijklmnopqrstuvwxyz01234,", true},
        // ... and read escapes in these
        {"abc\\tefghijklmnopqrstuvwxyz01234", "abc\\tefghijklmnopqrstuvwxyz01234", true},
        {"abcdefghijklmnopqrstuvwxyz01234\\", "abcdefghijklmnopqrstuvwxyz01234\\", true},
        {"ab\\\\defghijklmnopqrstuvwxyz01234", "ab\\\\defghijklmnopqrstuvwxyz01234", true},
        {"abc=efghijklmnopqrstuvwxyz0123==", "abc=efghijklmnopqrstuvwxyz0123==", true},
        {"#bcdefghijklmnopqrstuvwxyz012345", "#bcdefghijklmnopqrstuvwxyz012345", true},
        // quotes are part of the text
        {"\"abcdefghijklmnopqrstuvwxyz0123\"", "\"abcdefghijklmnopqrstuvwxyz0123\"", true},
        {"\"abcdefghijklmnopqrstuvwxyz012345\"", "\"abcdefghijklmnopqrstuvwxyz012345\"", false},
        {"ab'de\"ghijklmnopqrstuvwxyz012345", "ab'de\"ghijklmnopqrstuvwxyz012345", true},
        // spaces inside stay; the spaces around the text do not
        {"abcd efgh ijkl mnop qrst uvwx yz0", "abcd efgh ijkl mnop qrst uvwx yz0", false},
        {"abcd efgh ijkl mnop qrst uvwx yz", "abcd efgh ijkl mnop qrst uvwx yz", true},
        {"  abcdefghijklmnopqrstuvwxyz012345\t ", "abcdefghijklmnopqrstuvwxyz012345", true},
        {" abcdefghijklmnopqrstuvwxyz01234 ", "abcdefghijklmnopqrstuvwxyz01234", false},
        // wrong lengths: never a shorter AES
        {"abcdefghijklmnopqrstuvwxyz01234", "abcdefghijklmnopqrstuvwxyz01234", false},
        {"abcdefghijklmnopqrstuvwxyz0123456", "abcdefghijklmnopqrstuvwxyz0123456", false},
        {"abcdefghijklmnop", "abcdefghijklmnop", false},
        {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx", false},
        {"", "", false},
        // bytes, not characters
        {"\xc5\x9f" "bcdefghijklmnopqrstuvwxyz01234", QStringLiteral("ş") + "bcdefghijklmnopqrstuvwxyz01234", true},
        {"\xc5\x9f" "bcdefghijklmnopqrstuvwxyz012345", QStringLiteral("ş") + "bcdefghijklmnopqrstuvwxyz012345", false},
    };
    for (const Durum& d : durumlar) {
        const std::string ad = d.satir.toStdString();
        // A comment line and the service group come before the cipher group, so the host check
        // shows the odd key text leaves the other lines alone.
        yukle("; a comment\n[service]\nhost=127.0.0.1:9\n[cipher]\nkey_text=" + d.satir + "\nvector_text=1234567890123456\n");
        EXPECT_EQ(ayar().sifreAnahtarMetni(), d.okunan) << ad;
        EXPECT_EQ(ayar().servisHost(), "127.0.0.1:9") << ad;
        const auto hata = ayar().sifreAnahtarHatasi();
        EXPECT_EQ(!hata.has_value(), d.gecerli) << ad;
        // The vector text here is always a valid 16 bytes, so the combined error depends on the
        // key alone.
        EXPECT_EQ(!ayar().sifreAyarHatasi().has_value(), d.gecerli) << ad;
        if (d.gecerli) {
            // The installed key is the text itself.
            EXPECT_EQ(Sifreleme::sifrele("abc"), Sifreleme::sifrele("abc", d.okunan)) << ad;
            continue;
        }
        EXPECT_THROW(Sifreleme::sifrele("abc"), std::runtime_error) << ad;
        // Decryption is refused too, even though this input is well-formed Base64 of one block.
        EXPECT_THROW(Sifreleme::sifreCoz(QStringLiteral("DvRsAGZxaFrNLoIytMdhYA==")), std::runtime_error) << ad;
        ASSERT_TRUE(hata) << ad;
        EXPECT_TRUE(hata->contains("key_text")) << hata->toStdString();
        // The length is counted in UTF-8 bytes, e.g. "is 33 bytes long" for the "ş" row of 32
        // characters.
        EXPECT_TRUE(hata->contains(QStringLiteral("is %1 bytes long").arg(d.okunan.toUtf8().size())))
            << hata->toStdString();
        EXPECT_TRUE(hata->contains("exactly 32 bytes")) << hata->toStdString();
        EXPECT_TRUE(hata->contains(yol())) << hata->toStdString();
        // Only texts longer than three characters are checked, since shorter ones, the empty text
        // among them, could match ordinary words of the message.
        if (d.okunan.size() > 3) EXPECT_FALSE(hata->contains(d.okunan.trimmed())) << "the secret in the message";
        try {
            Sifreleme::sifrele("abc");
        } catch (const std::exception& e) {
            // The thrown exception's text is held to the same rule as the stored error.
            if (d.okunan.size() > 3) EXPECT_FALSE(QString::fromUtf8(e.what()).contains(d.okunan.trimmed())) << ad;
        }
    }
}

TEST_F(KurulumAyarTest, VectorTextIsTakenAsWrittenAndMustBe16Bytes) {
    // This key text is exactly 32 bytes, so only the vector's validity varies between rows.
    const QByteArray anahtar = "key_text=demo-key!only.for-tests#00000000\n";
    struct Durum {
        QByteArray satir;
        QString okunan;
        bool gecerli;
    };
    // In the last row, two quote characters and 14 digits make 16 bytes, so it is valid.
    for (const Durum& d : {Durum{"1234567890123456", "1234567890123456", true},
                           Durum{"12345678;0123456", "12345678;0123456", true},
                           Durum{"1234,678\\0123=56", "1234,678\\0123=56", true},
                           Durum{" 1234567890123456 ", "1234567890123456", true},
                           Durum{"123456789012345", "123456789012345", false},
                           Durum{"12345678901234567", "12345678901234567", false},
                           Durum{"\"12345678901234\"", "\"12345678901234\"", true}}) {
        const std::string ad = d.satir.toStdString();
        yukle("[cipher]\n" + anahtar + "vector_text=" + d.satir + "\n");
        EXPECT_EQ(ayar().sifreVektorMetni(), d.okunan) << ad;
        const auto hata = ayar().sifreVektorHatasi();
        EXPECT_EQ(!hata.has_value(), d.gecerli) << ad;
        EXPECT_FALSE(ayar().sifreAnahtarHatasi().has_value()) << ad;
        if (d.gecerli) {
            // A round trip shows the installed key and vector work together.
            EXPECT_EQ(Sifreleme::sifreCoz(Sifreleme::sifrele("abc")), "abc") << ad;
        } else {
            EXPECT_THROW(Sifreleme::sifrele("abc"), std::runtime_error) << ad;
            ASSERT_TRUE(hata);
            EXPECT_TRUE(hata->contains("vector_text") && hata->contains("exactly 16 bytes")) << hata->toStdString();
            // The refused vector text must not be echoed in the message.
            EXPECT_FALSE(hata->contains(d.okunan)) << "the secret in the message";
        }
    }
}

TEST_F(KurulumAyarTest, OnlyTheCipherGroupsLinesCount) {
    // Windows line ends, a byte-order mark, comments and other groups with the same key names.
    yukle("\xef\xbb\xbf[other]\r\nkey_text=0123456789abcdef0123456789abcdef\r\n"
          "[cipher]\r\n; key_text=commented-out-commented-out-xx\r\n"
          "# vector_text=0000000000000000\r\n"
          "  key_text = abc;efghijklmnopqrstuvwxyz012345 \r\n"
          "vector_text=6543210987654321\r\n"
          "[ service ]\r\nhost=127.0.0.1:7\r\n");
    // The spaces around "=" and after the value are dropped and the ";" stays. The commented lines
    // and the [other] group do not override the cipher group.
    EXPECT_EQ(ayar().sifreAnahtarMetni(), "abc;efghijklmnopqrstuvwxyz012345");
    EXPECT_EQ(ayar().sifreVektorMetni(), "6543210987654321");
    EXPECT_FALSE(ayar().sifreAyarHatasi().has_value());
    // The other group's key can still be read under its own group name.
    EXPECT_EQ(ayar().deger("other/key_text"), "0123456789abcdef0123456789abcdef");

    // Missing: said, without a fallback.
    yukle("[service]\nhost=127.0.0.1:9\n[store]\ndata_folder=/tmp/x\n");
    const auto a = ayar().sifreAnahtarHatasi(), v = ayar().sifreVektorHatasi();
    ASSERT_TRUE(a && v);
    EXPECT_TRUE(a->contains("key_text") && a->contains("is missing")) << a->toStdString();
    EXPECT_TRUE(v->contains("vector_text") && v->contains("is missing")) << v->toStdString();
    // The combined error is the key's message, a newline, then the vector's message.
    EXPECT_EQ(ayar().sifreAyarHatasi(), *a + "\n" + *v);
    EXPECT_THROW(Sifreleme::sifrele("abc"), std::runtime_error);
    // A key given in the INI way outside the group is not the cipher's key.
    yukle("cipher/key_text=demo-key!only.for-tests#00000000\ncipher/vector_text=1234567890123456\n");
    // "cipher/key_text" written outside any group does not count as the cipher group's key.
    EXPECT_TRUE(ayar().sifreAnahtarHatasi().has_value());
}

TEST_F(KurulumAyarTest, TheShippedExampleAndAFileQSettingsWroteStillRead) {
    KurulumAyar::dosyadanYukle(QStringLiteral(VIRELO_SOURCE_DIR "/config/virelo.conf.example"));
    EXPECT_EQ(ayar().sifreAnahtarMetni(), "demo-key!only.for-tests#00000000");
    EXPECT_EQ(ayar().sifreVektorMetni(), "1234567890123456");
    EXPECT_FALSE(ayar().sifreAyarHatasi().has_value());

    // Tools write the demo texts with QSettings; they have nothing the INI writer changes.
    {
        // The scope ends before loading, because QSettings writes its file when it is destroyed.
        QSettings ini(yol(), QSettings::IniFormat);
        const auto degerler = KurulumAyar::testDegerleri();
        for (auto it = degerler.begin(); it != degerler.end(); ++it) ini.setValue(it.key(), it.value());
    }
    KurulumAyar::dosyadanYukle(yol());
    EXPECT_EQ(ayar().sifreAnahtarMetni(), KurulumAyar::testDegerleri()["cipher/key_text"]);
    EXPECT_EQ(ayar().sifreVektorMetni(), KurulumAyar::testDegerleri()["cipher/vector_text"]);
    EXPECT_EQ(ayar().servisHost(), KurulumAyar::testDegerleri()["service/host"]);
}
