// The two-finger downward swipe test, pair by pair.

#include <gtest/gtest.h>

#include "view/yardim/IkiParmakListener.h"

namespace {

// Feeds IkiParmakListener's static _test hook pairs of pointer moves and checks when the second
// move of a pair reports a two-finger downward swipe. The state is reset before each pair, so the
// first move alone never triggers. In these cases, moves of 9 to 20 down pass, while 8, 21,
// upward, more than 200 apart or different milliseconds fail, and isHazir false blocks detection.
struct Cift {
    const char* ad;
    IsaretciHareketi sol, sag;
    bool sonuc;
};

TEST(IkiParmak, PairsOfPointerMoves) {
    // Microseconds; t lies 500 ms into a second, so t + 999 stays in the same millisecond and t +
    // 1000 does not.
    const qint64 t = 1700000000LL * 1000000 + 500000;  // mid-second, microseconds
    const Cift ciftler[] = {
        {"down by 20, same ms, 200 apart", {0, t, {100, 100}, {0, 20}}, {1, t + 999, {300, 300}, {0, 20}}, true},
        {"down by 9", {2, t, {100, 100}, {0, 9}}, {3, t + 10, {300, 150}, {0, 9}}, true},
        {"exactly 8", {0, t, {100, 100}, {0, 8}}, {1, t, {300, 100}, {0, 20}}, false},
        {"more than 20", {0, t, {100, 100}, {0, 21}}, {1, t, {300, 100}, {0, 20}}, false},
        {"200.5 apart", {0, t, {100, 100}, {0, 20}}, {1, t, {300, 300.5}, {0, 20}}, false},
        {"one ms apart", {0, t, {100, 100}, {0, 20}}, {1, t + 1000, {300, 100}, {0, 20}}, false},
        {"upward", {0, t, {100, 100}, {0, -15}}, {1, t, {300, 100}, {0, -15}}, false},
    };
    for (const Cift& c : ciftler) {
        SCOPED_TRACE(c.ad);
        IkiParmakListener::testIcinSifirla();
        EXPECT_FALSE(IkiParmakListener::_test(c.sol));
        EXPECT_EQ(IkiParmakListener::_test(c.sag), c.sonuc);
    }
}

TEST(IkiParmak, OneFingerNeverAndNotWhileBusy) {
    const qint64 t = 1700000000LL * 1000000;
    IkiParmakListener::testIcinSifirla();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(IkiParmakListener::_test({2 * i, t, {100, 100}, {0, 15}}));
    IkiParmakListener::testIcinSifirla();
    IkiParmakListener::isHazir = false;
    EXPECT_FALSE(IkiParmakListener::_test({0, t, {100, 100}, {0, 15}}));
    EXPECT_FALSE(IkiParmakListener::_test({1, t, {100, 100}, {0, 15}}));
    IkiParmakListener::isHazir = true;
    // Events of an earlier second are dropped before the pair is looked at.
    EXPECT_FALSE(IkiParmakListener::_test({0, t - 1000000, {100, 100}, {0, 15}}));
    EXPECT_FALSE(IkiParmakListener::_test({1, t, {100, 100}, {0, 15}}));
    IkiParmakListener::testIcinSifirla();
}

}  // namespace
