/*
 * Tests ZamanHelper's clock-derived values and time texts, plus two ListeExtension helpers.
 * ZamanHelperTest sets the unit words in DilGenel and resets ZamanHelper's state. A test can
 * freeze the clock through Saat::testIcinAyarla with a lambda that reads simdiMs, so changing
 * simdiMs moves the clock mid-test; TearDown removes that hook. YerelSaatDilimi sets TZ for one
 * scope so that local-time results are fixed, and on destruction it restores or unsets the
 * previous value. The plain TEST cases need no fixture.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "ayar/AyarTestFixture.h"
#include "ayar/dil/DilGenel.h"
#include "extension/ListeExtension.h"
#include "extension/SayiExtension.h"
#include "io/Saat.h"
#include "io/ZamanHelper.h"

namespace {

// Runs with the process's local zone set to a fixed offset, then restores it.
class YerelSaatDilimi {
public:
    // Remembers whether TZ was set at all, since a variable that was unset is restored by
    // unsetting it.
    explicit YerelSaatDilimi(const char* tz) : _eski(qgetenv("TZ")), _vardi(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", tz);
        // tzset makes the C library reread TZ; without it, local-time conversions would keep the
        // old zone.
        tzset();
    }
    ~YerelSaatDilimi() {
        if (_vardi)
            qputenv("TZ", _eski);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray _eski;
    bool _vardi;
};

class ZamanHelperTest : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        DilGenel& d = DilGenel::inst();
        d.simdi = "şimdi";
        d.sonra = "sonra";
        d.once = "önce";
        d.yil = "yıl";
        d.ay = "ay";
        d.gun = "gün";
        d.saat = "saat";
        d.dakika = "dakika";
        d.saniye = "saniye";
        ZamanHelper::testIcinSifirla();
    }
    void TearDown() override {
        Saat::testIcinAyarla(nullptr);
        AyarTestFixture::TearDown();
    }
    void saatiDondur(qint64 ms) {
        simdiMs = ms;
        // The lambda reads simdiMs on every call, so later assignments change what Saat reports
        // without reinstalling the hook.
        Saat::testIcinAyarla([this] { return simdiMs; });
    }
    qint64 simdiMs = 0;
};

}  // namespace

TEST_F(ZamanHelperTest, UniqueIntIncreasesWithinAMillisecondAndBackwardClocks) {
    saatiDondur(1'700'000'000'000);
    // Calls within the same millisecond get consecutive values: 1'700'000'000'000, then one more,
    // then two more.
    EXPECT_EQ(ZamanHelper::getUniqueInt(), 1'700'000'000'000);
    EXPECT_EQ(ZamanHelper::getUniqueInt(), 1'700'000'000'001);
    EXPECT_EQ(ZamanHelper::getUniqueInt(), 1'700'000'000'002);
    simdiMs -= 5000;  // the clock goes back
    // With the clock 5000 ms behind, the value still rises by one from the last one given, from
    // …002 to …003.
    EXPECT_EQ(ZamanHelper::getUniqueInt(), 1'700'000'000'003);
    simdiMs = 1'700'000'000'010;
    // Once the clock passes the last value given, the result follows the clock again.
    EXPECT_EQ(ZamanHelper::getUniqueInt(), 1'700'000'000'010);
}

TEST_F(ZamanHelperTest, TimeStampsCutTheFraction) {
    saatiDondur(1'700'000'000'999);
    // The 999 ms are dropped, not rounded: 1'700'000'000'999 ms gives 1'700'000'000 s.
    EXPECT_EQ(ZamanHelper::getTimeStamp(), 1'700'000'000);
    EXPECT_EQ(ZamanHelper::getTimeStampMiliSaniye(), 1'700'000'000'999);
    // 1500 ms is 1.5 s, which is cut to 1.
    EXPECT_EQ(ZamanHelper::getTimeStamp(QDateTime::fromMSecsSinceEpoch(1500, QTimeZone::utc())), 1);
    EXPECT_EQ(ZamanHelper::getDateTime().toMSecsSinceEpoch(), 1'700'000'000'999);
    // 86400 s is one day after the epoch, so the UTC date is 2 January 1970.
    EXPECT_EQ(ZamanHelper::getDateTime(86400).date(), QDate(1970, 1, 2));
    EXPECT_EQ(ZamanHelper::getDateTime(86400).timeSpec(), Qt::UTC);
    // A timestamp beyond what QDateTime can hold makes getDateTime throw.
    EXPECT_THROW(ZamanHelper::getDateTime(std::numeric_limits<qint64>::max()), std::runtime_error);
}

TEST_F(ZamanHelperTest, LongDateAndClockInLocalTime) {
    YerelSaatDilimi tz("UTC-3");  // POSIX sign: three hours east of UTC
    // Epoch 0, read three hours east of UTC, is 03:00 on 1 January 1970.
    EXPECT_EQ(ZamanHelper::getTarihUzunFromTimeSpan(0), "01.01.1970 03.00");
    const QDateTime t(QDate(2024, 3, 1), QTime(9, 5), Qt::LocalTime);
    EXPECT_EQ(ZamanHelper::getTarihUzun(t), "01.03.2024 09.05");
    // Hours and minutes are not zero-padded: 09:05 gives 9:5.
    EXPECT_EQ(ZamanHelper::getSaatDakika(t.toSecsSinceEpoch()), "9:5");
    EXPECT_EQ(ZamanHelper::getSaatDakika(0), "3:0");
    // Only getDateTime fails beyond the range of date-times.
    EXPECT_EQ(ZamanHelper::getTarihUzunFromTimeSpan(std::numeric_limits<qint64>::max()), "");
    EXPECT_EQ(ZamanHelper::getSaatDakika(std::numeric_limits<qint64>::min()), "");
}

TEST_F(ZamanHelperTest, DayOfYearRoundsUp) {
    YerelSaatDilimi tz("UTC-3");
    const QDateTime yilBasi(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime);
    // Exactly midnight is day 0, and any second later rounds up to day 1; a full day plus one
    // second is day 2.
    EXPECT_EQ(ZamanHelper::getYilinKacinciGunu(yilBasi), 0);
    EXPECT_EQ(ZamanHelper::getYilinKacinciGunu(yilBasi.addSecs(1)), 1);
    EXPECT_EQ(ZamanHelper::getYilinKacinciGunu(yilBasi.addSecs(86400)), 1);
    EXPECT_EQ(ZamanHelper::getYilinKacinciGunu(yilBasi.addSecs(86401)), 2);
    // A UTC time is read in local time: 31 Dec 21:00 UTC is already 1 January here.
    EXPECT_EQ(ZamanHelper::getYilinKacinciGunu(QDateTime(QDate(2023, 12, 31), QTime(21, 0), Qt::UTC)), 0);
}

TEST_F(ZamanHelperTest, DurationTexts) {
    struct Durum {
        qint64 saniye;
        qint64 kat;
        QString beklenen;
    };
    // Each case is seconds, kat and the expected text. The unit changes only once the amount
    // exceeds the next unit: 60 s stays 60 saniye, 61 s becomes 1 dakika, and 90 s is 1.5 minutes
    // rounded to 2. A month is 30 days and a year 360, so exactly one year still reads 12 ay.
    const Durum durumlar[] = {
        {0, 1, "şimdi"},
        {-5, 1, "0 "},  // below one second: 0 and the empty word
        {1, 1, "1 saniye"},
        {60, 1, "60 saniye"},
        {61, 1, "1 dakika"},
        {90, 1, "2 dakika"},  // halves round away from zero
        {100, 2, "100 saniye"},
        {3601, 1, "1 saat"},
        {5400, 1, "2 saat"},
        {86401, 1, "1 gün"},
        {ZamanHelper::getBirAy() + 1, 1, "1 ay"},
        {ZamanHelper::getBirYil(), 1, "12 ay"},
        {ZamanHelper::getBirYil() + 1, 1, "1 yıl"},
        {ZamanHelper::getBirYil() * 5 / 2, 1, "3 yıl"},
    };
    for (const Durum& d : durumlar) EXPECT_EQ(ZamanHelper::getSure(d.saniye, d.kat), d.beklenen) << d.saniye;
}

TEST_F(ZamanHelperTest, RelativeTextBothWaysAndRightToLeft) {
    saatiDondur(1'700'000'000'000);
    const qint64 simdi = 1'700'000'000;
    // With the clock frozen, the same second gives şimdi. Later times take sonra and earlier times
    // take önce, after the amount and unit.
    EXPECT_EQ(ZamanHelper::getKalanGecenSure(simdi), "şimdi");
    EXPECT_EQ(ZamanHelper::getKalanGecenSure(simdi + 90), "2 dakika sonra");
    EXPECT_EQ(ZamanHelper::getKalanGecenSure(simdi - 3 * 86400), "3 gün önce");
    // With this text direction, the same words come out in reverse order.
    ayar().setMetinYonu(2);
    EXPECT_EQ(ZamanHelper::getKalanGecenSure(simdi + 90), "sonra dakika 2");
}

TEST_F(ZamanHelperTest, NumbersInDurationsUseTheDigitSet) {
    genel().latinRakam = false;
    // With Latin digits off and this number system, digits are written from U+06F0 onward: 2
    // becomes U+06F2, and -10 keeps an ASCII minus before U+06F1 U+06F0.
    ayar().setSayiSistemi(3);
    EXPECT_EQ(ZamanHelper::getSure(90), QString(QChar(0x06F2)) + " dakika");
    EXPECT_EQ(SayiExtension::toStringDil(-10), QString("-") + QChar(0x06F1) + QChar(0x06F0));
}

TEST(ZamanHelperSaf, SecondsFromAmountAndUnit) {
    // Units 1 to 6 multiply by 1, 60, 3600, 86400, 30 days and 360 days, so 3 of unit 6 is
    // 93'312'000 s. Units 0 and 9 give 3 seconds, as unit 1 does.
    const std::pair<int, qint64> birimler[] = {{1, 3}, {2, 180}, {3, 10800}, {4, 259200},
                                               {5, 7776000}, {6, 93312000}, {0, 3}, {9, 3}};
    for (auto [birim, saniye] : birimler) EXPECT_EQ(ZamanHelper::getSaniyeFromSure(3, birim), saniye) << birim;
    EXPECT_EQ(ZamanHelper::getBirAy(), 2592000);
    EXPECT_EQ(ZamanHelper::getBirYil(), 31104000);
}

TEST(ListeExtension, JoinPutsBlanksOnlyAfterText) {
    // Parts are joined by single spaces; true reverses their order.
    EXPECT_EQ(ListeExtension::toDizDil({"a", "b", "c"}, false), "a b c");
    EXPECT_EQ(ListeExtension::toDizDil({"a", "b", "c"}, true), "c b a");
    // Empty parts add nothing, and a blank follows a non-empty part only when another part comes
    // after it. So {"", "a", ""} gives "a ", while reversed {"0", ""} is {"", "0"} and gives "0".
    EXPECT_EQ(ListeExtension::toDizDil({"", "a", ""}, false), "a ");
    EXPECT_EQ(ListeExtension::toDizDil({"0", ""}, true), "0");
    EXPECT_EQ(ListeExtension::toDizDil({}, false), "");
}

TEST(ListeExtension, SortBothWaysKeepsEqualItemsInOrder) {
    struct Oge {
        int anahtar;
        char ad;
    };
    QList<Oge> liste = {{2, 'a'}, {1, 'b'}, {2, 'c'}, {3, 'd'}};
    // The comparator returns a difference (negative, zero or positive), not a bool.
    auto kiyasla = [](const Oge& x, const Oge& y) { return x.anahtar - y.anahtar; };
    ListeExtension::sirala(liste, kiyasla, true);
    QString s;
    for (auto& o : liste) s += o.ad;
    // Ascending by key, the two key-2 items keep their order, a then c.
    EXPECT_EQ(s, "bacd");
    ListeExtension::sirala(liste, kiyasla, false);
    s.clear();
    for (auto& o : liste) s += o.ad;
    // Descending, a still comes before c, so this is not a reversed ascending result (that would
    // give dcab); equal items keep their order in both directions.
    EXPECT_EQ(s, "dacb");
}
