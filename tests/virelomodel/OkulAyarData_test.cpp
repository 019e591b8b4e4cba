// The school's schedule: reading its text and the time tests the schedule timer runs.

#include <gtest/gtest.h>

#include "io/Saat.h"
#include "model/OkulAyarData.h"
#include "model/OkulKayitlari.h"

namespace {

// 2026-12-14 is a Monday. The tests use weekday 1 for Monday and 7 for Sunday, reached with
// `addDays(6)`.
QDateTime saat(int h, int m, int s = 0) { return QDateTime(QDate(2026, 12, 14), QTime(h, m, s)); }  // a Monday

OkulAyarData oku(const char* metin) { return OkulAyarData::fromJsonMetni(QString::fromUtf8(metin)); }

// An absent text and an empty text both give -1 for `a` and `b`, no plans, and no plan for any
// weekday from 0 to 7.
TEST(OkulAyarDataTest, EmptyOrMissingScheduleTextGivesTheEmptySchedule) {
    OkulEntity okul;
    for (std::optional<QString> n : {std::optional<QString>(), std::optional<QString>("")}) {
        okul.n = n;
        const OkulAyarData d = okul.getOkulAyarData();
        EXPECT_EQ(d.a, -1);
        EXPECT_EQ(d.b, -1);
        EXPECT_TRUE(d.c.a.empty());
        for (int g = 0; g <= 7; ++g) EXPECT_FALSE(d.c.getGun(g).has_value());
    }
}

// A plan without `c` gets weekday 0, and a time written only with `a` gets minute 0. Writing an
// empty plan still emits all three keys, and an empty window writes both ends as null.
TEST(OkulAyarDataTest, AbsentKeysReadAsTheirDefaults) {
    OkulAyarData d = oku(R"({"a": 17})");
    EXPECT_EQ(d.a, 17);
    EXPECT_EQ(d.b, -1);
    EXPECT_TRUE(d.c.a.empty());
    d = oku(R"({"c": {"a": [{"b": [{"a": 7}], "a": "no list"}, {"c": 2}]}})");
    EXPECT_EQ(d.a, -1);
    ASSERT_EQ(d.c.a.size(), 2u);
    EXPECT_EQ(d.c.a[0].c, 0);  // a plan without a weekday never matches
    EXPECT_TRUE(d.c.a[0].a.empty());
    ASSERT_EQ(d.c.a[0].b.size(), 1u);
    EXPECT_EQ(d.c.a[0].b[0].a, 7);
    EXPECT_EQ(d.c.a[0].b[0].b, 0);  // {"a": 7} is 07:00
    EXPECT_FALSE(d.c.getGun(0).has_value());
    EXPECT_TRUE(d.c.getGun(2).has_value());
    // The same keys go back out.
    EXPECT_EQ(d.c.a[1].toJson().dump(), R"({"a":[],"b":[],"c":2})");
    EXPECT_EQ(SaatSinirData{}.toJson().dump(), R"({"a":null,"b":null})");
}

// Each text has a wrong shape somewhere: not JSON, not an object, or a value of the wrong type at
// some level. Every one throws, including through `getOkulAyarData` on the school record.
TEST(OkulAyarDataTest, TextsOfTheWrongShapeFail) {
    const char* bozuk[] = {
        "not json", "[1,2]", R"({"a":"7"})", R"({"c":[]})", R"({"c":{"a":[5]}})",
        R"({"c":{"a":[{"a":[{"a":"08:00"}]}]}})", R"({"c":{"a":[{"b":[3]}]}})", R"({"c":{"a":[{"c":"1"}]}})",
    };
    for (const char* m : bozuk) EXPECT_THROW(oku(m), std::exception) << m;
    OkulEntity okul;
    okul.n = "{";
    EXPECT_THROW(okul.getOkulAyarData(), std::exception);
}

// Weekday 1 has two plans and `getGun` returns the first, with its two windows. 9:30 lies in both
// 8–12 and 9–10, and the 8–12 window wins because it comes first. 13:00 finds no window, even
// though the second plan's 0:00–23:59 would cover it.
TEST(OkulAyarDataTest, FirstPlanOfAWeekdayAndFirstWindowWin) {
    const OkulAyarData d = oku(R"({"c":{"a":[
        {"c":1,"a":[{"a":{"a":8,"b":0},"b":{"a":12,"b":0}},{"a":{"a":9,"b":0},"b":{"a":10,"b":0}}]},
        {"c":1,"a":[{"a":{"a":0,"b":0},"b":{"a":23,"b":59}}]}]}})");
    auto gun = d.c.getGun(1);
    ASSERT_TRUE(gun.has_value());
    ASSERT_EQ(gun->a.size(), 2u);
    auto p = gun->getSaatSinirData(saat(9, 30));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->a->a, 8);
    EXPECT_FALSE(gun->getSaatSinirData(saat(13, 0)).has_value());
}

// Seconds are ignored at both ends: 8:29:59 is outside and 9:15:59 is inside. A window that
// crosses midnight, or one with no end, never matches. `deger` is the hour plus minutes over 60,
// so 9:15 gives 9 + 15/60 = 9.25.
TEST(OkulAyarDataTest, WindowHoldsBothEndsToTheMinute) {
    SaatSinirData w{SaatData{8, 30}, SaatData{9, 15}};
    struct { QDateTime t; bool sonuc; } durumlar[] = {
        {saat(8, 29, 59), false}, {saat(8, 30), true}, {saat(9, 15, 59), true}, {saat(9, 16), false},
    };
    for (auto& d : durumlar) EXPECT_EQ(w.isArasinda(d.t), d.sonuc) << d.t.toString().toStdString();
    EXPECT_FALSE((SaatSinirData{SaatData{22, 0}, SaatData{6, 0}}).isArasinda(saat(23, 0)));  // across midnight
    EXPECT_FALSE((SaatSinirData{SaatData{8, 0}, std::nullopt}).isArasinda(saat(9, 0)));
    EXPECT_TRUE((SaatSinirData{SaatData{-1, 0}, SaatData{10, 0}}).isArasinda(saat(0, 0)));
    EXPECT_FALSE((SaatSinirData{SaatData{0, 0}, SaatData{10, -1}}).isArasinda(saat(0, 0)));
    EXPECT_DOUBLE_EQ((SaatData{9, 15}).deger(), 9.25);
}

// From 9:58:40 to 10:00 is 80 s; the result with `true` is 120 and with `false` is -120. For 8:00
// seen at 9:00 the sign flips the other way and the result does not wrap to the next day.
TEST(OkulAyarDataTest, SecondsUntilAndSinceAClockTime) {
    EXPECT_EQ((SaatData{10, 0}).getTariheKadarNekadarSaniyeVar(saat(9, 58, 40), true), 120);
    EXPECT_EQ((SaatData{10, 0}).getTariheKadarNekadarSaniyeVar(saat(9, 58, 40), false), -120);
    EXPECT_EQ((SaatData{8, 0}).getTariheKadarNekadarSaniyeVar(saat(9, 0), false), 3600);
    EXPECT_EQ((SaatData{8, 0}).getTariheKadarNekadarSaniyeVar(saat(9, 0), true), -3600);  // no day boundary crossed
    EXPECT_EQ(SaatData::fromDateTime(saat(17, 30, 45)).b, 30);
}

// 17:30:45 taken through `fromDateTime` matches a 17:30 shutdown, while 17:31 does not.
TEST(OkulAyarDataTest, ShutdownTimeMatchesHourAndMinuteOnly) {
    TahtaGunlukIslemData g;
    g.b = {SaatData{17, 30}};
    EXPECT_TRUE(g.isCihazKapanmaVar(SaatData::fromDateTime(saat(17, 30, 45))));
    EXPECT_FALSE(g.isCihazKapanmaVar(SaatData{17, 31}));
}

// `getGunelGun` reads today's weekday from the test clock. The clock is reset to `nullptr` at the
// end so later tests use the real one.
TEST(OkulAyarDataTest, TodaysPlanFollowsTheClock) {
    const OkulAyarData d = oku(R"({"c":{"a":[{"c":1,"b":[{"a":1}]},{"c":7,"b":[{"a":7}]}]}})");
    Saat::testIcinAyarla([] { return saat(12, 0).toMSecsSinceEpoch(); });
    EXPECT_EQ(d.c.getGunelGun()->b[0].a, 1);
    Saat::testIcinAyarla([] { return saat(12, 0).addDays(6).toMSecsSinceEpoch(); });  // Sunday
    EXPECT_EQ(d.c.getGunelGun()->b[0].a, 7);
    Saat::testIcinAyarla([] { return saat(12, 0).addDays(2).toMSecsSinceEpoch(); });
    EXPECT_FALSE(d.c.getGunelGun().has_value());
    Saat::testIcinAyarla(nullptr);
}

}  // namespace
