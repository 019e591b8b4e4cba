// The shell's first locale resolution on a board whose platform locale is C: the
// chosen language is stored as the locale and its digits take effect at once.
// Its own executable, since the look is made once per run.

#include <gtest/gtest.h>

#include "ayar/AyarTestFixture.h"
#include "widget/Gorunum.h"

namespace {

class IlkLocaleTest : public AyarTestFixture {};

TEST_F(IlkLocaleTest, DigitsOfTheChosenLanguageApplyFromTheFirstResolution) {
    ASSERT_FALSE(genel().sistemLocale) << "no platform locale was given";
    diliKaydet("fa");
    ASSERT_TRUE(genel().latinRakam);
    Gorunum::inst();
    test::olaylariIsle(50);
    ASSERT_TRUE(genel().sistemLocale);
    EXPECT_EQ(genel().sistemLocale->dil, "fa");
    EXPECT_FALSE(genel().latinRakam);
    EXPECT_EQ(genel().toStringDil("2024"), QString::fromUtf16(u"۲۰۲۴"));
}

}  // namespace
