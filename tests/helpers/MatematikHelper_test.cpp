/*
 * Checks three number helpers by their outputs: padding a number's text to two characters, joining
 * every ASCII digit found in a text into one 64-bit number, and taking the minimum and maximum of
 * a list of reals. The cases pin down edge rules, such as empty input giving nullopt or 0 and
 * overflow giving nullopt.
 */
#include <gtest/gtest.h>

#include "helpers/MatematikHelper.h"

TEST(MatematikHelper, PadsOnlySingleCharacterTexts) {
    EXPECT_EQ(MatematikHelper::basinaSifirKoyarakBasamagaTamamla(5), "05");
    EXPECT_EQ(MatematikHelper::basinaSifirKoyarakBasamagaTamamla(0), "00");
    EXPECT_EQ(MatematikHelper::basinaSifirKoyarakBasamagaTamamla(12), "12");
    // Padding goes by text length, not by sign, so "-5" already has two characters and stays as it
    // is.
    EXPECT_EQ(MatematikHelper::basinaSifirKoyarakBasamagaTamamla(-5), "-5");
}

TEST(MatematikHelper, NumberInsideTextKeepsEveryDigitInOrder) {
    EXPECT_EQ(MatematikHelper::getMetinIcindekiSayi("1.3.8"), 138);
    // Digits are joined, not read as version parts: "1.10.0" gives 1100, and in "v-0.0.7 beta" the
    // minus is dropped and 007 becomes 7.
    EXPECT_EQ(MatematikHelper::getMetinIcindekiSayi("1.10.0"), 1100);
    EXPECT_EQ(MatematikHelper::getMetinIcindekiSayi("v-0.0.7 beta"), 7);
    EXPECT_EQ(MatematikHelper::getMetinIcindekiSayi("sürüm"), std::nullopt);
    EXPECT_EQ(MatematikHelper::getMetinIcindekiSayi(""), std::nullopt);
    // Non-ASCII digits are not 0-9.
    EXPECT_EQ(MatematikHelper::getMetinIcindekiSayi(QStringLiteral("\u0661\u0662")), std::nullopt);
    // This is the largest qint64; one more, on the next line, overflows and gives nullopt instead
    // of wrapping round.
    EXPECT_EQ(MatematikHelper::getMetinIcindekiSayi("9223372036854775807"), 9223372036854775807LL);
    EXPECT_EQ(MatematikHelper::getMetinIcindekiSayi("9223372036854775808"), std::nullopt);
}

TEST(MatematikHelper, MinAndMaxOfReals) {
    // An empty list gives 0 for both the minimum and the maximum.
    EXPECT_EQ(MatematikHelper::getMinItem({}), 0);
    EXPECT_EQ(MatematikHelper::getMinItem({3.5, -2, 7}), -2);
    EXPECT_EQ(MatematikHelper::getMinItem({3.5, 2}), 2);
    EXPECT_EQ(MatematikHelper::getMaxItem({}), 0);
    EXPECT_EQ(MatematikHelper::getMaxItem({-3, -1}), 0);  // the search starts at 0
    EXPECT_EQ(MatematikHelper::getMaxItem({-3, 4.25, 1}), 4.25);
}
