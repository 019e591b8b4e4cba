// The error log in box "lg" and its export.
#include <gtest/gtest.h>

#include "io/LogHelper.h"
#include "support/KutuFixture.h"

using LogTest = GenelFixture;

TEST_F(LogTest, EmptyLogExportsAnEmptyFile) {
    auto d = test::bekle(LogHelper::inst().getLoglar());
    EXPECT_EQ(d.adVeUzanti(), "Günlükler.log");
    EXPECT_TRUE(d.bytes.isEmpty());
}

TEST_F(LogTest, EntriesExportAsLatin1BlocksAndKeepMillisecondsOnDisk) {
    const QDateTime yerel(QDate(2024, 3, 1), QTime(10, 15, 30, 123));
    Saat::testIcinAyarla([ms = yerel.toMSecsSinceEpoch()] { return ms; });
    LogHelper::inst().ekle(QStringLiteral("düşük"), QStringLiteral("Sinif->metod"));
    LogHelper::inst().ekle(QStringLiteral("ikinci"));
    test::olaylariIsle(10);

    auto d = test::bekle(LogHelper::inst().getLoglar());
    const QByteArray b = d.bytes;
    // ü is one byte 0xFC, ş loses its high byte and becomes 0x5F.
    EXPECT_TRUE(b.contains(QByteArray(" Sinif->metod d\xFC\x5F\xFCk\n\n")));
    EXPECT_TRUE(b.contains(QByteArray("  ikinci\n\n")));  // empty location: two blanks
    EXPECT_TRUE(b.startsWith("2024-03-01 10:15:30.123"));
    EXPECT_EQ(b.count("\n\n"), 2);

    // Read back from the file the entries carry milliseconds only.
    GenelKutuServis::testIcinSifirla();
    GenelAyar::inst().testIcinSifirla();
    test::bekle(GenelAyar::inst().init());
    auto geri = test::bekle(LogHelper::inst().getLoglar()).bytes;
    EXPECT_TRUE(geri.startsWith("2024-03-01 10:15:30.123 Sinif->metod"));
    auto kayit = GenelKutuServis::lg().degerler().at(0);
    EXPECT_EQ(kayit->zaman.mikrosaniye, yerel.toMSecsSinceEpoch() * 1000);
    EXPECT_FALSE(kayit->zaman.utc);
    EXPECT_TRUE(kayit->stack.has_value());
}

TEST(LogKapaliKutu, AddingWithoutAnOpenBoxNeverFails) {
    GenelKutuServis::testIcinSifirla();
    EXPECT_NO_THROW(LogHelper::inst().ekle("kutu yok", "X->y"));
}
