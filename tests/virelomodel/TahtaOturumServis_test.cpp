// The board session: memory slot, encrypted file, whole-file replacement.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "io/Sifreleme.h"
#include "virelomodel/OkulFixture.h"

namespace {

class TahtaOturumServisTest : public OkulFixture {
protected:
    QString dosya() { return TahtaOturumServis::dosyaYolu(); }
    // Truncate matters: without it, a shorter payload would leave the tail of the previous file
    // behind. The ASSERT only returns from this helper, so a failed open does not stop the calling
    // test.
    void dosyayaYaz(const QByteArray& b) {
        QFile f(dosya());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    // Goes through the service's read path, so it returns the memory slot when that is filled and
    // otherwise reads and decrypts the file.
    std::optional<TahtaOturumCevapDto> oturum() { return test::bekle(TahtaOturumServis::getOturum()); }
};

TEST_F(TahtaOturumServisTest, FileHoldsOnlyTheCipherTextOfTheSessionJson) {
    EXPECT_EQ(dosya(), QDir(dir.path()).filePath("Oturum.data"));
    test::bekle(TahtaOturumServis::setOturum({70, 512, "tok"}));
    const QString icerik = QString::fromUtf8(oku("Oturum.data"));
    // The session is stored as compact JSON with the fields under the keys a, b and c, then
    // encrypted. No leftover ".tmp" shows that the temporary file was renamed over the real one.
    EXPECT_EQ(Sifreleme::sifreCoz(icerik), R"({"a":70,"b":512,"c":"tok"})");
    EXPECT_FALSE(QFile::exists(dosya() + ".tmp"));
    // A fresh process reads it back.
    TahtaOturumServis::testIcinSifirla();
    EXPECT_EQ(oturum(), (TahtaOturumCevapDto{70, 512, "tok"}));
}

TEST_F(TahtaOturumServisTest, TheEmptySessionIsASessionNotNone) {
    test::bekle(TahtaOturumServis::setOturum({}));
    TahtaOturumServis::testIcinSifirla();
    EXPECT_EQ(Sifreleme::sifreCoz(QString::fromUtf8(oku("Oturum.data"))), R"({"a":0,"b":0,"c":""})");
    EXPECT_EQ(oturum(), TahtaOturumCevapDto{});
}

TEST_F(TahtaOturumServisTest, UnreadableFilesAreLoggedAndGiveNone) {
    // Each case fails at a different stage: base64 decoding, decryption, the top-level shape, and
    // a field's type.
    struct { const char* ne; QByteArray icerik; } durumlar[] = {
        {"not base64", "%%%"},
        {"wrong cipher text", QByteArray("AAAAAAAAAAAAAAAAAAAAAA==")},
        {"not an object", Sifreleme::sifrele("[1]").toUtf8()},
        {"wrong type", Sifreleme::sifrele(R"({"a":"70"})").toUtf8()},
    };
    EXPECT_FALSE(oturum().has_value());  // no file at all
    for (auto& d : durumlar) {
        dosyayaYaz(d.icerik);
        // The count is taken before the read, and the new entry is checked only after the event
        // loop has run.
        const int loglar = GenelKutuServis::lg().uzunluk();
        EXPECT_FALSE(oturum().has_value()) << d.ne;
        test::olaylariIsle(10);
        ASSERT_EQ(GenelKutuServis::lg().uzunluk(), loglar + 1) << d.ne;
        EXPECT_EQ(GenelKutuServis::lg().degerler().back()->konum, "TahtaOturumServis->_oturumuDosyadanOku");
    }
    // Absent keys read as 0, 0 and "".
    dosyayaYaz(Sifreleme::sifrele(R"({"a":5})").toUtf8());
    EXPECT_EQ(oturum(), (TahtaOturumCevapDto{5, 0, ""}));
}

TEST_F(TahtaOturumServisTest, MemoryWinsOverTheFileOnceRead) {
    test::bekle(TahtaOturumServis::setOturum({70, 512, "a"}));
    dosyayaYaz(Sifreleme::sifrele(R"({"a":71,"b":512,"c":"b"})").toUtf8());
    // A filled memory slot is returned as it is, so a file changed behind the service is not seen.
    EXPECT_EQ(oturum()->a, 70);
}

TEST_F(TahtaOturumServisTest, AFailedWriteKeepsTheOldFileAndReachesTheCaller) {
    test::bekle(TahtaOturumServis::setOturum({70, 512, "eski"}));
    // A folder in the temporary file's place: the write fails before the rename.
    ASSERT_TRUE(QDir().mkpath(dosya() + ".tmp"));
    EXPECT_THROW(test::bekle(TahtaOturumServis::setOturum({71, 512, "yeni"})), std::exception);
    // The memory slot is set before the file write, so it keeps the new value even though the
    // write threw.
    EXPECT_EQ(oturum()->a, 71);  // already in memory
    TahtaOturumServis::testIcinSifirla();
    EXPECT_EQ(oturum(), (TahtaOturumCevapDto{70, 512, "eski"}));
}

}  // namespace

namespace {
TEST_F(TahtaOturumServisTest, ReadingTheSessionLeavesItInPlace) {
    test::bekle(TahtaOturumServis::setOturum({70, 512, "tok"}));
    // The same value read twice shows that a read leaves the slot filled.
    EXPECT_EQ(oturum()->c, "tok");
    EXPECT_EQ(oturum()->c, "tok");
}
}  // namespace
