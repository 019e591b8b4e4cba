/*
 * Checks that the platform flags describe a Linux desktop, and how Gorunum turns a text-size
 * setting into a scale factor.
 */
#include <gtest/gtest.h>

#include "widget/Applikasyon.h"
#include "widget/Gorunum.h"

TEST(ApplikasyonTest, FlagsAreTheLinuxDesktop) {
    EXPECT_TRUE(Applikasyon::isLinux());
    EXPECT_TRUE(Applikasyon::isMasaustu());
    EXPECT_FALSE(Applikasyon::isWindows());
    EXPECT_FALSE(Applikasyon::isMacos());
    EXPECT_FALSE(Applikasyon::isIos());
    EXPECT_FALSE(Applikasyon::isAndroid());
    EXPECT_FALSE(Applikasyon::isMobil());
    EXPECT_FALSE(Applikasyon::isWeb());
}

TEST(GorunumTest, TextScaleBySetting) {
    // Settings 1 to 4 give 0.8, 1.0, 1.2 and 1.4; 0 and values outside that range, such as 9 and
    // -1, fall back to 1.0.
    const std::vector<std::pair<int, double>> durumlar{{0, 1.0}, {1, 0.8}, {2, 1.0}, {3, 1.2},
                                                       {4, 1.4}, {9, 1.0}, {-1, 1.0}};
    for (auto [ayar, olcek] : durumlar) EXPECT_DOUBLE_EQ(Gorunum::getMetinOlcek(ayar), olcek) << ayar;
    // 9 counts as chosen although its scale is the default 1.0, so this check does not follow the
    // scale's range.
    EXPECT_FALSE(Gorunum::isOlcekSecildi(0));
    EXPECT_TRUE(Gorunum::isOlcekSecildi(9));
}

TEST(GorunumTest, TheFactorTheViewsUse) {
    // olcek takes its setting from the forced GorunumDurum: 0 gives 1.0 and 3 gives 1.2, matching
    // getMetinOlcek.
    Gorunum::inst().testIcinAyarla(GorunumDurum{false, false, true, 0, {}});
    EXPECT_DOUBLE_EQ(Gorunum::inst().olcek(), 1.0);
    Gorunum::inst().testIcinAyarla(GorunumDurum{false, false, true, 3, {}});
    EXPECT_DOUBLE_EQ(Gorunum::inst().olcek(), 1.2);
    Gorunum::inst().testIcinAyarla(std::nullopt);
}
