/*
 * Pins down the text helpers by example: cutting long texts, keeping the piece after the first
 * dash, capitalising only the first letter of a sentence, and splitting digits into groups of
 * four.
 */
#include <gtest/gtest.h>

#include "extension/StringExtension.h"

using namespace StringExtension;

TEST(StringExtension, OzetCutsAtOneHundred) {
    // 100 characters is the threshold: 99 stay untouched, while 100 or more keep exactly 100 and
    // gain "...".
    EXPECT_EQ(ozet(QString(99, 'a')), QString(99, 'a'));
    EXPECT_EQ(ozet(QString(100, 'a')), QString(100, 'a') + "...");
    EXPECT_EQ(ozet(QString(150, 'b')), QString(100, 'b') + "...");
}

TEST(StringExtension, KisaltKeepsTwentyAndThePartAfterTheFirstDash) {
    const QString abc = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(kisalt(QString(19, 'x')), QString(19, 'x'));
    EXPECT_EQ(kisalt(abc.left(25)), abc.left(20));
    // The first 20 characters are kept, and only the segment up to the next dash is added back:
    // "-12" stays and "-34" is dropped.
    EXPECT_EQ(kisalt(abc + "-12-34"), abc.left(20) + "-12");
    EXPECT_EQ(kisalt(abc + "-12"), abc.left(20) + "-12");
    // A short text stays even with a dash.
    EXPECT_EQ(kisalt("ab-cd"), "ab-cd");
}

TEST(StringExtension, TireSonrasi) {
    EXPECT_EQ(getTireSonrasi("abc"), std::nullopt);
    EXPECT_EQ(getTireSonrasi("a-12-34"), "12");
    EXPECT_EQ(getTireSonrasi("a-12"), "12");
    // An empty segment, between two dashes or after a trailing dash, gives an empty string rather
    // than nullopt; only a text with no dash gives nullopt.
    EXPECT_EQ(getTireSonrasi("a--b"), "");
    EXPECT_EQ(getTireSonrasi("a-"), "");
}

TEST(StringExtension, CumleninIlkHarfiniBuyut) {
    EXPECT_EQ(cumleninIlkHarfiniBuyut(""), "");
    EXPECT_EQ(cumleninIlkHarfiniBuyut("mERHABA dÜNYA"), "Merhaba dünya");
    // Without Turkish locale rules: i -> I, I -> i.
    EXPECT_EQ(cumleninIlkHarfiniBuyut("iSTANBUL"), "Istanbul");
    EXPECT_EQ(cumleninIlkHarfiniBuyut(QStringLiteral("ğÜZEL")), QStringLiteral("Ğüzel"));
}

TEST(StringExtension, GruplandirInFours) {
    // Groups are joined by two spaces, and a short last group stays as it is: 9 digits become 4, 4
    // and 1.
    EXPECT_EQ(gruplandir("123456789"), "1234  5678  9");
    EXPECT_EQ(gruplandir("12345678"), "1234  5678");
    EXPECT_EQ(gruplandir("1234"), "1234");
    EXPECT_EQ(gruplandir("123"), "123");
    EXPECT_EQ(gruplandir(""), "");
}
