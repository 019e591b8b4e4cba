// The 10-second tick: daily and day-plan shutdowns and the schedule's opening
// windows, against the live board state, with the clock fixed.

#include <gtest/gtest.h>

#include "SahteTahta.h"
#include "core/sabitler/Sabitler.h"
#include "support/TestYardim.h"

namespace {

// 2026-03-02 is a Monday.
QDateTime pazartesi(int saat, int dakika, int saniye = 0) {
    return QDateTime(QDate(2026, 3, 2), QTime(saat, dakika, saniye));
}

// Daily shutdown at 18:30, plus two entries for day 1. The first opens 8:00–12:00 and 13:30–15:00
// and shuts down at 18:30 and 16:00. The second opens 9:00–10:00 with no shutdowns. Monday follows
// the first entry's windows: a 9:00 opening lasts 10800 s, to 12:00.
OkulAyarData takvim() {
    return OkulAyarData::fromJson(nlohmann::ordered_json::parse(R"({
        "a": 18, "b": 30,
        "c": {"a": [
            {"a": [{"a": {"a": 8, "b": 0}, "b": {"a": 12, "b": 0}},
                   {"a": {"a": 13, "b": 30}, "b": {"a": 15, "b": 0}}],
             "b": [{"a": 18, "b": 30}, {"a": 16, "b": 0}],
             "c": 1},
            {"a": [{"a": {"a": 9, "b": 0}, "b": {"a": 10, "b": 0}}], "b": [], "c": 1}
        ]}
    })"));
}

class OturumTickTest : public ::testing::Test {
protected:
    // The board is reset first. Then the fake shell (records shell commands) and the fake listener
    // (records written states) are installed before the schedule loads, so each case starts from
    // the default state.
    void SetUp() override {
        tahtayiSifirla();
        kabuk = std::make_shared<SahteKabuk>();
        TahtaYonetimHelper::setKabuk(kabuk);
        dinleyici = std::make_shared<SahteDinleyici>();
        TahtaYonetimHelper::setTahtaDinleyici(dinleyici);
        OturumHelper::okulAyarData = takvim();
    }
    // The board is reset again so this suite's state does not carry into later tests.
    void TearDown() override { tahtayiSifirla(); }

    // The clock is fixed at t, then one tick runs on that local time. The returned value serves as
    // "now" in seconds: an opening at 11:00:30 must end at that value + 3600.
    qint64 tick(const QDateTime& t) {
        const qint64 s = saatiAyarla(t);
        OturumHelper::otomatikIslem(Saat::simdiYerel());
        return s;
    }
    std::shared_ptr<SahteKabuk> kabuk;
    std::shared_ptr<SahteDinleyici> dinleyici;
};

TEST_F(OturumTickTest, TheScheduleTable) {
    using E = TahtaDurumDto;
    // One row of the table: the time, the board state just before the tick, and either the seconds
    // the opening must last or none when the tick must change nothing.
    struct Satir {
        const char* ad;
        QDateTime zaman;
        std::function<E(qint64 simdi)> once;  // the live state, from now
        std::optional<qint64> acikKalan;       // opened: b - now; none: unchanged
    };
    auto kilitli = [](qint64) { return E{}; };
    // Openings count whole minutes. At 8:00:40, 12:00 − 8:00 = 240 min = 14400 s is added to now;
    // 11:59:10 gives 60; at 12:00:00 the window is over. A remote lock stamped b = now − 30 inside
    // the window stands, but one stamped before it (8:00:05 − 605 s = 7:50:00) is overridden.
    const Satir satirlar[] = {
        {"window start, seconds ignored", pazartesi(8, 0, 40), kilitli, 14400},
        {"one minute before the end", pazartesi(11, 59, 10), kilitli, 60},
        {"the end minute itself", pazartesi(12, 0, 0), kilitli, std::nullopt},
        {"before the window", pazartesi(7, 59, 59), kilitli, std::nullopt},
        {"between windows", pazartesi(12, 30), kilitli, std::nullopt},
        {"second window", pazartesi(14, 0), kilitli, 3600},
        {"remote lock inside the window stands", pazartesi(9, 10, 30),
         [](qint64 s) { return E{0, s - 30, 1, 0, 1}; }, std::nullopt},
        {"remote lock before the window does not", pazartesi(8, 0, 5),
         [](qint64 s) { return E{0, s - 605, 1, 0, 1}; }, 14400},
        {"locked on the board reopens", pazartesi(9, 0), [](qint64 s) { return E{5, s - 5, 1, 0, 4}; }, 10800},
        {"open by code is left alone", pazartesi(9, 0), [](qint64 s) { return E{9, s + 100, 1, 2, 3}; }, std::nullopt},
        {"open by remote is left alone", pazartesi(12, 30), [](qint64 s) { return E{0, s + 100, 1, 0, 1}; },
         std::nullopt},
        {"no day plan on Tuesday", pazartesi(9, 0).addDays(1), kilitli, std::nullopt},
    };
    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.ad);
        // The rows share one fixture, so navigation and the listener's record are cleared for each
        // row.
        Navigasyon::inst().testIcinSifirla();
        dinleyici->yazilanlar.clear();
        const qint64 simdi = s.zaman.toSecsSinceEpoch();
        const E once = s.once(simdi);
        TahtaYonetimHelper::tahtaDurumDto() = once;
        tick(s.zaman);
        const E& sonra = TahtaYonetimHelper::tahtaDurumDto();
        if (s.acikKalan) {
            // An opening writes state -2 with b = now + the row's seconds, keeps c, and pushes the
            // unlocked screen. The listener receives exactly that state, once.
            EXPECT_EQ(sonra, (E{-2, simdi + *s.acikKalan, once.c, 0, 5}));
            EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::kilitAcikEkran);
            ASSERT_EQ(dinleyici->yazilanlar.size(), 1u);
            EXPECT_EQ(dinleyici->yazilanlar[0], sonra);
        } else {
            EXPECT_EQ(sonra, once);
            EXPECT_EQ(Navigasyon::inst().derinlik(), 0);
            EXPECT_TRUE(dinleyici->yazilanlar.empty());
        }
    }
    // None of the table's times is a shutdown minute, so no row ran a shell command.
    EXPECT_TRUE(kabuk->komutlar.isEmpty());
}

TEST_F(OturumTickTest, ShutdownTimes) {
    struct Satir {
        QDateTime zaman;
        int komut;
    };
    // Shutdowns match the whole minute: 18:30:00 and 18:30:59 both fire, 18:31 does not. On Monday
    // the daily 18:30 and the plan's 18:30 each issue a command, and 16:00 comes only from the
    // plan. On Tuesday, with no plan, only the daily time fires.
    const Satir satirlar[] = {
        {pazartesi(18, 30, 0), 2},  // daily and today's list name the same minute
        {pazartesi(18, 30, 59), 2},
        {pazartesi(18, 31, 0), 0},
        {pazartesi(16, 0, 20), 1},
        {pazartesi(18, 30).addDays(1), 1},  // daily only on a day without a plan
        {pazartesi(16, 0).addDays(1), 0},
    };
    for (const Satir& s : satirlar) {
        kabuk->komutlar.clear();
        tick(s.zaman);
        // QStringList(n, s) holds n copies of the command, so 0 means none was issued.
        EXPECT_EQ(kabuk->komutlar, QStringList(s.komut, "shutdown -h now")) << s.zaman.toString().toStdString();
    }
    // A failing shutdown does not stop the tick.
    kabuk->hataVer = true;
    // With the fake shell failing, both Monday 18:30 commands are still attempted.
    kabuk->komutlar.clear();
    tick(pazartesi(18, 30));
    EXPECT_EQ(kabuk->komutlar.size(), 2);
}

TEST_F(OturumTickTest, NothingWithoutASchedule) {
    // A missing schedule and a default-constructed one both count as none. At each of the three
    // times the state stays default.
    for (std::optional<OkulAyarData> ayar : {std::optional<OkulAyarData>(), std::optional<OkulAyarData>(OkulAyarData())}) {
        OturumHelper::okulAyarData = ayar;
        for (QDateTime t : {pazartesi(8, 30), pazartesi(18, 30), pazartesi(0, 0)}) {
            tick(t);
            EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto(), TahtaDurumDto{});
        }
    }
    EXPECT_TRUE(kabuk->komutlar.isEmpty());
    EXPECT_EQ(Navigasyon::inst().derinlik(), 0);
}

TEST_F(OturumTickTest, TheOpeningHoldsUntilTheWindowEndsThenTicksDoNothing) {
    // An opening made at 11:00:30 lasts to 12:00:30. Later ticks in the same window neither write
    // nor move b.
    const qint64 s = tick(pazartesi(11, 0, 30));
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto().b, s + 3600);
    dinleyici->yazilanlar.clear();
    tick(pazartesi(11, 30));
    tick(pazartesi(11, 59, 50));
    EXPECT_TRUE(dinleyici->yazilanlar.empty());
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto().b, s + 3600);
}

TEST_F(OturumTickTest, TheTimerStartsOnce) {
    // The flag is false before the first init, and a second call still leaves it set.
    EXPECT_FALSE(OturumHelper::otomatikIslemTimerVar());
    OturumHelper::_initTimerOtomatikIslem();
    OturumHelper::_initTimerOtomatikIslem();
    EXPECT_TRUE(OturumHelper::otomatikIslemTimerVar());
}

}  // namespace
