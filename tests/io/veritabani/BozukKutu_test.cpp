// A box that cannot be opened: its file kept aside byte for byte, logged, and
// the box opened empty; and a store whose opening failed half-way that opens
// fully at the next try.
#include <gtest/gtest.h>

#include "ayar/GenelAyar.h"
#include "support/BozukKutu.h"
#include "support/KutuFixture.h"

namespace {

using namespace bozuk;

class BozukKutuTest : public KutuFixture {
protected:
    // The general boxes opened, settings 22 and 3 written, everything closed again:
    // the files as a stopped board leaves them.
    void eskiCalisma() {
        test::bekle(GenelAyar::inst().init());
        GenelAyar::inst().ayarServis().setDeger(22, 7);
        GenelAyar::inst().ayarServis().setDeger(3, 1);
        test::olaylariIsle(20);
        kapat();
    }
    void kapat() {
        GenelAyar::inst().testIcinSifirla();
        GenelKutuServis::testIcinSifirla();
        KutuDeposu::inst().adapterKaydet(DenemeKayit::adapter());
    }
    void ekle(const QString& ad, const QByteArray& b) {
        ASSERT_TRUE(bozuk::yaz(yol(ad), bozuk::oku(yol(ad)) + b));
    }
    QStringList loglar(const QString& konum) {
        QStringList l;
        for (const auto& k : GenelKutuServis::lg().degerler())
            if (k->konum == konum) l << k->mesaj;
        return l;
    }
    void TearDown() override {
        GenelAyar::inst().testIcinSifirla();
        KutuFixture::TearDown();
    }
};

// A record of type 200 (the fixture's), a right one of the wrong kind for a settings box.
QByteArray baskaKayit() {
    return QByteArray("\xE8\x02\x00\x01", 4) + f64(5) + QByteArray("\x01\x04\x01\0\0\0x", 7);
}

TEST_F(BozukKutuTest, ASettingsBoxWithAFrameItCannotReadIsKeptAsideAndOpensEmptyWithTheDefaults) {
    struct Durum {
        const char* ad;
        QByteArray cerceve;
        const char* hataParcasi;
    };
    const Durum durumlar[] = {
        {"value type 17", cerceve(intAnahtar(9), buyukTamsayi("12345678901234567890")), "unsupported value type 17"},
        {"a real number where a record belongs", cerceve(intAnahtar(9), reelSayi(2.5)), "not a record"},
        {"a record of another type", cerceve(intAnahtar(9), baskaKayit()), "not a record of type 0"},
        {"key kind 7", cerceve(QByteArray("\x07\0\0\0\0", 5), reelSayi(1)), "key kind 7"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(yol(f));
        eskiCalisma();
        ekle("ay.kutu", d.cerceve);
        const QByteArray once = bozuk::oku(yol("ay.kutu"));

        ASSERT_NO_THROW(test::bekle(GenelAyar::inst().init()));
        const QStringList kenar = kenaraAlinanlar(dir.path(), "ay");
        ASSERT_EQ(kenar.size(), 1) << kenar.join(' ').toStdString();
        EXPECT_EQ(bozuk::oku(yol(kenar[0])), once);
        EXPECT_EQ(QFileInfo(yol("ay.kutu")).size(), 0);
        EXPECT_EQ(GenelKutuServis::ay().uzunluk(), 0);
        // The settings take their defaults.
        EXPECT_EQ(GenelAyar::inst().ayarServis().asistan(), 0);
        EXPECT_EQ(GenelAyar::inst().ayarServis().sesliBildirim(), 0);
        // Said in the error log, with the box, the fault and where the file is.
        test::olaylariIsle(20);
        const QStringList log = loglar("GenelKutuServis->kutulariAc");
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].contains(d.hataParcasi)) << log[0].toStdString();
        EXPECT_TRUE(log[0].contains(kenar[0])) << log[0].toStdString();

        // The empty box works and keeps what is written next.
        GenelAyar::inst().ayarServis().setDeger(22, 4);
        test::olaylariIsle(20);
        kapat();
        test::bekle(GenelAyar::inst().init());
        EXPECT_EQ(GenelAyar::inst().ayarServis().asistan(), 4);
        EXPECT_EQ(kenaraAlinanlar(dir.path(), "ay").size(), 1);
        kapat();
    }
}

TEST_F(BozukKutuTest, ALazyBoxAndALaterBoxAreKeptAsideTooAndTheOthersKeepTheirRecords) {
    eskiCalisma();
    ekle("md.kutu", cerceve(QByteArray("\x05\0\0\0\0", 5), reelSayi(1)));
    ekle("ms.kutu", cerceve(intAnahtar(3), reelSayi(1)));
    const QByteArray md = bozuk::oku(yol("md.kutu")), ms = bozuk::oku(yol("ms.kutu"));
    test::bekle(GenelAyar::inst().init());
    ASSERT_EQ(kenaraAlinanlar(dir.path(), "md").size(), 1);
    ASSERT_EQ(kenaraAlinanlar(dir.path(), "ms").size(), 1);
    EXPECT_EQ(bozuk::oku(yol(kenaraAlinanlar(dir.path(), "md")[0])), md);
    EXPECT_EQ(bozuk::oku(yol(kenaraAlinanlar(dir.path(), "ms")[0])), ms);
    EXPECT_TRUE(GenelKutuServis::md().isAcik());
    EXPECT_EQ(GenelKutuServis::ms().uzunluk(), 0);
    EXPECT_EQ(GenelAyar::inst().ayarServis().asistan(), 7);  // "ay" was fine
    EXPECT_TRUE(kenaraAlinanlar(dir.path(), "ay").isEmpty());
    test::olaylariIsle(20);
    EXPECT_EQ(loglar("GenelKutuServis->kutulariAc").size(), 2);
}

TEST_F(BozukKutuTest, ATornTailIsStillCutOffAndNotMovedAside) {
    eskiCalisma();
    QByteArray kirik = cerceve(intAnahtar(9), buyukTamsayi("1"));
    kirik[kirik.size() - 1] = char(kirik[kirik.size() - 1] ^ 0x55);  // a wrong checksum: a torn write
    const QByteArray iyi = bozuk::oku(yol("ay.kutu"));
    ekle("ay.kutu", kirik);
    test::bekle(GenelAyar::inst().init());
    EXPECT_TRUE(kenaraAlinanlar(dir.path(), "ay").isEmpty());
    EXPECT_EQ(bozuk::oku(yol("ay.kutu")), iyi);
    EXPECT_EQ(GenelAyar::inst().ayarServis().asistan(), 7);
}

TEST_F(BozukKutuTest, ABoxLockedByAnotherProcessFailsTheOpeningLeavesNothingOpenAndTheNextTryOpensAll) {
    eskiCalisma();
    const QByteArray ch = bozuk::oku(yol("ch.kutu"));
    {
        KilitTutucu kilit(yol("ch.lock"));
        ASSERT_TRUE(kilit.tutuyor());
        EXPECT_THROW(test::bekle(GenelKutuServis::init()), KutuHatasi);
        // Not moved aside: the file is good, only busy.
        EXPECT_TRUE(kenaraAlinanlar(dir.path(), "ch").isEmpty());
        EXPECT_EQ(bozuk::oku(yol("ch.kutu")), ch);
        // The boxes before it are closed again, their locks free.
        for (const char* ad : {"ay", "lg", "sl"}) {
            SCOPED_TRACE(ad);
            EXPECT_EQ(KutuDeposu::inst().acikKutu(ad), nullptr);
            KilitTutucu serbest(yol(QString::fromLatin1(ad) + ".lock"));
            EXPECT_TRUE(serbest.tutuyor());
        }
        EXPECT_FALSE(GenelKutuServis::isAcik());
    }
    // The lock is free now: the next try opens every box.
    ASSERT_NO_THROW(test::bekle(GenelAyar::inst().init()));
    for (const char* ad : {"ay", "lg", "sl", "ch", "chw", "kl", "dl", "gs", "ms", "rf", "md", "ogr"})
        EXPECT_NE(KutuDeposu::inst().acikKutu(ad), nullptr) << ad;
    EXPECT_EQ(GenelAyar::inst().ayarServis().asistan(), 7);
    EXPECT_TRUE(GenelKutuServis::ch().isAcik());
}

// A box damaged at every start leaves a copy each time: each box keeps only its
// newest few, by the time and number in their names, and the copy just made
// stays even when the clock has gone back.
TEST_F(BozukKutuTest, OnlyTheNewestDamagedCopiesOfEachBoxAreKept) {
    eskiCalisma();
    const QStringList ayEski = {"ay.kutu.damaged-20240101T000000Z", "ay.kutu.damaged-20250301T101010Z",
                                "ay.kutu.damaged-20250301T101010Z-2", "ay.kutu.damaged-20250301T101010Z-10",
                                "ay.kutu.damaged-20991231T235959Z"};
    // Another box's copies, and names of the pattern that the program does not make.
    const QStringList lgEski = {"lg.kutu.damaged-20230101T000000Z", "lg.kutu.damaged-20230102T000000Z",
                                "lg.kutu.damaged-20230103T000000Z", "lg.kutu.damaged-20230104T000000Z"};
    const QStringList yabancilar = {"ay.kutu.damaged-yedek", "ay.kutu.damaged-20250301T101010Z.bak",
                                    "xay.kutu.damaged-20200101T000000Z", "ay.kutuc.damaged-20200101T000000Z"};
    for (const QString& ad : ayEski + lgEski + yabancilar) ASSERT_TRUE(bozuk::yaz(yol(ad), ad.toUtf8()));
    ekle("ay.kutu", cerceve(intAnahtar(9), buyukTamsayi("5")));
    const QByteArray bozukAy = bozuk::oku(yol("ay.kutu"));

    test::bekle(GenelAyar::inst().init());
    const QStringList dosyalar = QDir(dir.path()).entryList(QDir::Files);
    QStringList ay = kenaraAlinanlar(dir.path(), "ay");
    for (const QString& y : yabancilar) {
        EXPECT_TRUE(dosyalar.contains(y)) << y.toStdString();
        ay.removeAll(y);
    }
    // The copy just made, the one dated ahead of the clock, and within the same
    // second the higher number ("-10" after "-2").
    ASSERT_EQ(ay.size(), 3) << ay.join(' ').toStdString();
    QStringList yeni = ay;
    for (const char* eski : {"ay.kutu.damaged-20991231T235959Z", "ay.kutu.damaged-20250301T101010Z-10"}) {
        EXPECT_TRUE(ay.contains(eski)) << eski << " in " << ay.join(' ').toStdString();
        yeni.removeAll(eski);
    }
    ASSERT_EQ(yeni.size(), 1);
    EXPECT_EQ(bozuk::oku(yol(yeni[0])), bozukAy);
    // A box that opens well now has its old copies trimmed too.
    EXPECT_EQ(kenaraAlinanlar(dir.path(), "lg"), QStringList(lgEski.mid(1)));
    kapat();

    // The same damage at the next starts: still three, the newest of them.
    QStringList yapilanlar = {yeni[0]};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ekle("ay.kutu", cerceve(intAnahtar(9), buyukTamsayi("5")));
        const QStringList once = kenaraAlinanlar(dir.path(), "ay");
        test::bekle(GenelAyar::inst().init());
        const QStringList sonra = kenaraAlinanlar(dir.path(), "ay");
        for (const QString& s : sonra)
            if (!once.contains(s)) yapilanlar << s;
        QStringList bizim = sonra;
        for (const QString& y : yabancilar) bizim.removeAll(y);
        EXPECT_EQ(bizim.size(), 3) << bizim.join(' ').toStdString();
        EXPECT_TRUE(bizim.contains(yapilanlar.last())) << bizim.join(' ').toStdString();
        EXPECT_TRUE(bizim.contains("ay.kutu.damaged-20991231T235959Z"));
        kapat();
    }
    EXPECT_EQ(yapilanlar.size(), 4);
}

}  // namespace
