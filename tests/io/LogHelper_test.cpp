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

// A board that fails the same way for months: the log keeps only its newest
// entries, in memory and on disk, and a log written before it was bounded
// shrinks when the store opens.
TEST_F(LogTest, TheLogKeepsOnlyItsNewestEntries) {
    auto mesajlar = [] {
        QStringList l;
        for (const auto& k : GenelKutuServis::lg().degerler()) l << k->mesaj;
        return l;
    };
    // "bas" to "son", or the list's size, first and last entries.
    auto ardisik = [](int bas, int son) { return QStringLiteral("%1: %2..%3").arg(son - bas + 1).arg(bas).arg(son).toStdString(); };
    auto ozet = [](const QStringList& l) {
        for (int i = 1; i < l.size(); ++i)
            if (l[i].toInt() != l[i - 1].toInt() + 1) return "not in a row at " + l[i].toStdString();
        return l.isEmpty() ? std::string("empty") : QStringLiteral("%1: %2..%3").arg(l.size()).arg(l.first(), l.last()).toStdString();
    };
    const QString dosya = yol("lg.kutu");
    for (int i = 1; i <= LogHelper::LOG_EN_COK; ++i) LogHelper::inst().ekle(QString::number(i), "Sinif->metod");
    ASSERT_EQ(ozet(mesajlar()), ardisik(1, LogHelper::LOG_EN_COK));
    const qint64 tamBoy = QFileInfo(dosya).size();

    const int n = 3 * LogHelper::LOG_EN_COK + 17;
    for (int i = LogHelper::LOG_EN_COK + 1; i <= n; ++i) LogHelper::inst().ekle(QString::number(i), "Sinif->metod");
    test::olaylariIsle(10);
    const QStringList l = mesajlar();
    EXPECT_GE(l.size(), LogHelper::LOG_KALAN);
    EXPECT_LE(l.size(), LogHelper::LOG_EN_COK);
    EXPECT_EQ(ozet(l), ardisik(n - int(l.size()) + 1, n));
    // Gone from the file too, not only from memory.
    EXPECT_LT(QFileInfo(dosya).size(), tamBoy);
    // Each entry as it was written.
    const auto son = GenelKutuServis::lg().degerler().back();
    EXPECT_EQ(son->konum, "Sinif->metod");
    EXPECT_TRUE(son->stack.has_value() && !son->stack->isEmpty());

    // Entries added past the bound by an older build, straight to the box.
    for (int i = n + 1; i <= n + 2 * LogHelper::LOG_EN_COK; ++i) {
        auto k = std::make_shared<Log>();
        k->mesaj = QString::number(i);
        test::bekle(GenelKutuServis::lg().add(k));
    }
    ASSERT_GT(GenelKutuServis::lg().uzunluk(), LogHelper::LOG_EN_COK);
    GenelKutuServis::testIcinSifirla();
    GenelAyar::inst().testIcinSifirla();
    test::bekle(GenelAyar::inst().init());
    EXPECT_EQ(ozet(mesajlar()),
              ardisik(n + 2 * LogHelper::LOG_EN_COK - LogHelper::LOG_KALAN + 1, n + 2 * LogHelper::LOG_EN_COK));
    EXPECT_LT(QFileInfo(dosya).size(), tamBoy);
}
