// Decoding unlock codes and their ten-minute, same-day window.

#include <gtest/gtest.h>

#include "ayar/KurulumAyar.h"
#include "io/Saat.h"
#include "io/sifre/SifreData.h"
#include "tools/sifreyapici/SifreYapici.h"
#include "support/SaatDilimi.h"

namespace {

constexpr qint64 K = 7;

// Local time three hours east of UTC, the demo day offset.
class SifreDataTest : public ::testing::Test {
protected:
    void SetUp() override { KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri()); }
    void TearDown() override {
        Saat::testIcinAyarla(nullptr);
        KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
    }
    static qint64 ms(const QDateTime& t) { return t.toMSecsSinceEpoch(); }
    test::SaatDilimi tz{"UTC-3"};
};

// Worked by hand, not with the maker: 16 December (day 350) with offset 7
// shifts every digit by (16 + 7) mod 10 = 3. Plain 45|2|1|05|09|350|41 is
// 4521050935041; each digit plus 3 gives 7854383268374.
TEST_F(SifreDataTest, HandWorkedCodes) {
    const SifreData a = SifreData::sifreCoz("7854383268374", 16, K);
    EXPECT_EQ(a, (SifreData{45, 2, 1, 5, 9, 350, 41}));
    EXPECT_EQ(a.acikKalmaSaniye(), 45 * 60);
    const QDateTime verilis(QDate(2026, 12, 16), QTime(9, 5), Qt::UTC);
    EXPECT_TRUE(a.zamanindaMi(ms(verilis)));
    EXPECT_TRUE(a.zamanindaMi(ms(verilis.addSecs(10 * 60 + 59))));
    EXPECT_FALSE(a.zamanindaMi(ms(verilis.addSecs(11 * 60))));

    // 31 January with offset 7: (31 + 7) mod 10 = 8. Plain 01|5|0|00|00|031|42
    // is 0150000003142; plus 8 gives 8938888881920. The first of February
    // shifts by (1 + 7) mod 10 = 8 too, so the digits decode the same there,
    // and only the day of the year tells the code is old.
    const SifreData b = SifreData::sifreCoz("8938888881920", 31, K);
    EXPECT_EQ(b, (SifreData{1, 5, 0, 0, 0, 31, 42}));
    EXPECT_EQ(b.acikKalmaSaniye(), 2592000);
    EXPECT_EQ(SifreData::sifreCoz("8938888881920", 1, K), b);
    const QDateTime b31(QDate(2027, 1, 31), QTime(0, 4), Qt::UTC);
    EXPECT_TRUE(b.zamanindaMi(ms(b31)));
    EXPECT_FALSE(b.zamanindaMi(ms(b31.addDays(1))));

    // The maker agrees with the hand.
    EXPECT_EQ(sifreyapici::kaydir("4521050935041", 16, K), "7854383268374");
    EXPECT_EQ(sifreyapici::sifreYap(verilis, 45, 2, 1, 41, K), "7854383268374");
    EXPECT_EQ(sifreyapici::kaydir("0150000003142", 31, K), "8938888881920");
}

TEST_F(SifreDataTest, TheShape) {
    // Offset 7 on the 3rd shifts by 0: the digits are the plain layout.
    struct Durum {
        const char* ad;
        QString metin;
        SifreData beklenen;
    };
    const Durum durumlar[] = {
        {"eleven digits carry user 0", "90100000350", {90, 1, 0, 0, 0, 350, 0}},
        {"a long user id", "30240509350123456789", {30, 2, 4, 5, 9, 350, 123456789}},
        {"a user part beyond 64 bits reads 0", "3024050935099999999999999999999", {30, 2, 4, 5, 9, 350, 0}},
        {"a non-digit counts as the digit 0", "3a2x0509350 41", {30, 2, 0, 5, 9, 350, 41}},
        {"another script's digits by their value", QString::fromUtf8("٣٠٢٤٠٥٠٩٣٥٠٤١"), {30, 2, 4, 5, 9, 350, 41}},
    };
    for (const Durum& d : durumlar) EXPECT_EQ(SifreData::sifreCoz(d.metin, 3, K), d.beklenen) << d.ad;

    for (const QString& kisa : {QString(), QStringLiteral("1"), QStringLiteral("1234567890")})
        EXPECT_THROW(SifreData::sifreCoz(kisa, 3, K), std::runtime_error) << kisa.toStdString();
    EXPECT_NO_THROW(SifreData::sifreCoz("12345678901", 3, K));
}

TEST_F(SifreDataTest, TheShiftFollowsTheDayAndTheOffsetModuloTen) {
    EXPECT_EQ(SifreData::kaydirma(16, 7), 3);
    EXPECT_EQ(SifreData::kaydirma(3, 7), 0);
    EXPECT_EQ(SifreData::kaydirma(31, 7), 8);
    EXPECT_EQ(SifreData::kaydirma(16, -3), 3);
    EXPECT_EQ(SifreData::kaydirma(1, -25), 6);
    EXPECT_EQ(SifreData::kaydirma(16, 1000000007), 3);
    // Every digit of a day's code comes back on that day, and not on the next.
    const QString acik = "0123456789987654321";
    for (int gun = 1; gun <= 31; ++gun) {
        const QString kod = sifreyapici::kaydir(acik, gun, K);
        const SifreData s = SifreData::sifreCoz(kod, gun, K);
        EXPECT_EQ(s, SifreData::sifreCoz(acik, 3, K)) << gun;
        // The 31st and the 1st share their shift (38 and 8).
        if (gun < 31) EXPECT_NE(SifreData::sifreCoz(kod, gun + 1, K), s) << gun;
    }
}

TEST_F(SifreDataTest, TheOffsetComesFromTheInstallation) {
    const SifreData beklenen{45, 2, 1, 5, 9, 350, 41};
    Saat::testIcinAyarla([] { return QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::LocalTime).toMSecsSinceEpoch(); });
    EXPECT_EQ(SifreData::sifreCoz("7854383268374"), beklenen);
    auto a = KurulumAyar::testDegerleri();
    a["code/day_offset"] = " -3 ";
    KurulumAyar::testIcinAyarla(a);
    EXPECT_EQ(SifreData::sifreCoz("7854383268374"), beklenen);
    for (const char* bozuk : {"", "seven", "7.5"}) {
        a["code/day_offset"] = bozuk;
        KurulumAyar::testIcinAyarla(a);
        EXPECT_THROW(SifreData::sifreCoz("7854383268374"), std::runtime_error) << bozuk;
    }
    a.remove("code/day_offset");
    KurulumAyar::testIcinAyarla(a);
    EXPECT_THROW(SifreData::gunKaydirma(), std::runtime_error);
}

TEST_F(SifreDataTest, OpeningTimeByUnit) {
    const std::tuple<qint64, qint64, qint64> durumlar[] = {
        {90, 1, 90},      {90, 0, 90},      {90, 7, 90},         {90, 8, 90},           {90, 9, 90},
        {15, 2, 900},     {2, 3, 7200},     {3, 4, 259200},      {1, 5, 2592000},       {1, 6, 31104000},
        {99, 6, 99LL * 31104000},           {0, 3, 0},
    };
    for (auto [miktar, birim, saniye] : durumlar) {
        SifreData s;
        s.miktar = miktar;
        s.birim = birim;
        EXPECT_EQ(s.acikKalmaSaniye(), saniye) << miktar << " " << birim;
    }
}

// Codes made by the issuer's rules at one moment and entered at another, in
// the local zone three hours east of UTC (local midnight is 21:00 UTC, UTC
// midnight is 03:00 local).
TEST_F(SifreDataTest, TheWindow) {
    auto yerel = [](int y, int a, int g, int s, int d, int sn = 0) {
        return QDateTime(QDate(y, a, g), QTime(s, d, sn), Qt::LocalTime);
    };
    struct Durum {
        const char* ad;
        QDateTime verilis, girilen;
        bool kabul;
    };
    const Durum durumlar[] = {
        {"at once", yerel(2026, 12, 16, 12, 5), yerel(2026, 12, 16, 12, 5), true},
        {"ten minutes", yerel(2026, 12, 16, 12, 5), yerel(2026, 12, 16, 12, 15), true},
        {"ten minutes and 59 seconds", yerel(2026, 12, 16, 12, 5), yerel(2026, 12, 16, 12, 15, 59), true},
        {"eleven minutes", yerel(2026, 12, 16, 12, 5), yerel(2026, 12, 16, 12, 16), false},
        {"issued late in its minute", yerel(2026, 12, 16, 12, 5, 59), yerel(2026, 12, 16, 12, 15), true},
        {"issuer's clock a minute ahead", yerel(2026, 12, 16, 12, 6), yerel(2026, 12, 16, 12, 5, 30), false},
        {"an hour later", yerel(2026, 12, 16, 12, 5), yerel(2026, 12, 16, 13, 5), false},
        {"the next day at the same time", yerel(2026, 12, 16, 12, 5), yerel(2026, 12, 17, 12, 5), false},
        {"before local midnight", yerel(2026, 12, 16, 23, 50), yerel(2026, 12, 16, 23, 59, 59), true},
        {"across local midnight", yerel(2026, 12, 16, 23, 55), yerel(2026, 12, 17, 0, 1), false},
        {"after local midnight", yerel(2026, 12, 17, 0, 0, 30), yerel(2026, 12, 17, 0, 10), true},
        {"across UTC midnight, same local day", yerel(2026, 12, 17, 2, 58), yerel(2026, 12, 17, 3, 3), true},
        {"across UTC midnight, ten minutes", yerel(2026, 12, 17, 2, 58), yerel(2026, 12, 17, 3, 8), true},
        {"across UTC midnight, eleven minutes", yerel(2026, 12, 17, 2, 58), yerel(2026, 12, 17, 3, 9), false},
        {"across the month", yerel(2027, 1, 31, 23, 55), yerel(2027, 2, 1, 0, 2), false},
        {"across the year", yerel(2026, 12, 31, 23, 55), yerel(2027, 1, 1, 0, 2), false},
        {"first minutes of the year", yerel(2027, 1, 1, 0, 1), yerel(2027, 1, 1, 0, 6), true},
        {"a year later to the minute", yerel(2026, 12, 16, 12, 5), yerel(2027, 12, 16, 12, 5), true},
        {"leap year's last day", yerel(2028, 12, 31, 12, 0), yerel(2028, 12, 31, 12, 4), true},
    };
    for (const Durum& d : durumlar) {
        const QString kod = sifreyapici::sifreYap(d.verilis, 30, 2, 1, 41, K, d.girilen);
        const SifreData s = SifreData::sifreCoz(kod, d.girilen.date().day(), K);
        EXPECT_EQ(s.kullaniciId, 41) << d.ad;
        EXPECT_EQ(s.zamanindaMi(ms(d.girilen)), d.kabul) << d.ad << " " << kod.toStdString();
    }
    // "A year later to the minute" is the one the code cannot tell: it holds no year.
    EXPECT_EQ(sifreyapici::alanlar(yerel(2028, 12, 31, 12, 0), 1, 2, 0, 1).yilinGunu, 366);
}

TEST_F(SifreDataTest, EnteredOnTheNextDayTheDigitsDecodeDifferently) {
    const QDateTime verilis(QDate(2026, 12, 16), QTime(23, 55), Qt::LocalTime);
    const QDateTime ertesi = verilis.addSecs(6 * 60);
    const QString kod = sifreyapici::sifreYap(verilis, 30, 2, 1, 41, K);
    const SifreData bugun = SifreData::sifreCoz(kod, 16, K);
    EXPECT_EQ(bugun.kullaniciId, 41);
    EXPECT_TRUE(bugun.zamanindaMi(ms(verilis.addSecs(5 * 60))));
    const SifreData yarin = SifreData::sifreCoz(kod, 17, K);
    EXPECT_NE(yarin.kullaniciId, 41);
    EXPECT_FALSE(yarin.zamanindaMi(ms(ertesi)));
}

// The day of the year counts from local midnight of 1 January of the present
// UTC year, which around New Year is not the local year. Worked by hand: each
// code was issued two minutes before it is entered, at the UTC hour and minute
// given, and carries the day the issuer counts.
TEST_F(SifreDataTest, AroundNewYearTheDayOfTheYearFollowsTheUtcYear) {
    struct Durum {
        const char* ad;
        const char* tz;
        QDateTime girilenUtc;
        qint64 gun;       // the day by the UTC year
        qint64 yerelGun;  // the local calendar's, refused where it differs
    };
    const auto utc = [](int y, int a, int g, int s, int d) { return QDateTime(QDate(y, a, g), QTime(s, d), Qt::UTC); };
    const Durum durumlar[] = {
        // Three hours east: local 1 January 2027 00:32 is 21:32 UTC on 31 December 2026. From
        // local midnight of 1 January 2026 (21:00 UTC on 31 December 2025): 365 days 32 minutes.
        {"east, just after local midnight", "UTC-3", utc(2026, 12, 31, 21, 32), 366, 1},
        // 03:32 UTC: both years are 2027; 1 January 06:32 local.
        {"east, after UTC midnight", "UTC-3", utc(2027, 1, 1, 3, 32), 1, 1},
        // Five hours west: 01:32 UTC on 1 January 2027 is 20:32 local on 31 December 2026;
        // local midnight of 1 January 2027 is 3 h 28 min ahead, which rounds up to day 0.
        {"west, just after UTC midnight", "UTC+5", utc(2027, 1, 1, 1, 32), 0, 365},
        // 23:32 UTC on 31 December 2026: both years are 2026; 18:32 local, day 365.
        {"west, before UTC midnight", "UTC+5", utc(2026, 12, 31, 23, 32), 365, 365},
        // A leap year: 366 days of 2028 and 32 minutes in the east.
        {"east, after a leap year", "UTC-3", utc(2028, 12, 31, 21, 32), 367, 1},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::SaatDilimi tz(d.tz);
        const QDateTime verilis = d.girilenUtc.addSecs(-2 * 60);
        SifreData s{30, 2, 1, verilis.time().minute(), verilis.time().hour(), d.gun, 41};
        EXPECT_TRUE(s.zamanindaMi(ms(d.girilenUtc)));
        s.yilinGunu = d.yerelGun;
        EXPECT_EQ(s.zamanindaMi(ms(d.girilenUtc)), d.yerelGun == d.gun);
    }
}

TEST_F(SifreDataTest, InUtcTheWindowEndsAtMidnight) {
    test::SaatDilimi utc("UTC0");
    const QDateTime verilis(QDate(2026, 12, 16), QTime(23, 58), Qt::UTC);
    const SifreData s = SifreData::sifreCoz(sifreyapici::sifreYap(verilis, 30, 2, 1, 41, K), 16, K);
    EXPECT_TRUE(s.zamanindaMi(ms(verilis.addSecs(60))));
    EXPECT_EQ(s.gecenDakika(ms(verilis.addSecs(5 * 60))), 5);
    EXPECT_FALSE(s.zamanindaMi(ms(verilis.addSecs(5 * 60))));
}

TEST_F(SifreDataTest, AnIssueTimeThatIsNoTimeOfDayIsNotCountedAcrossMidnight) {
    // Hour 24 would read as 00:00 of a day after the issue.
    SifreData s{30, 2, 0, 0, 24, 351, 41};
    const QDateTime simdi(QDate(2026, 12, 17), QTime(0, 5), Qt::UTC);
    EXPECT_LT(s.gecenDakika(ms(simdi)), 0);
    EXPECT_FALSE(s.zamanindaMi(ms(simdi)));
    s.saatUtc = 23;
    s.dakikaUtc = 60;
    EXPECT_FALSE(s.zamanindaMi(ms(simdi)));
}

}  // namespace
