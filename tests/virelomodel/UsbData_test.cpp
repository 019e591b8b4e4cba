// The USB key record: its JSON form, its key-file text and strict reading.

#include <gtest/gtest.h>

#include "io/Sifreleme.h"
#include "io/sifre/UsbData.h"
#include "support/TestYardim.h"

// The six fields map in order to the JSON keys a through f; 8'000'000'000 is past 32 bits, so e
// must hold a 64-bit value.
TEST(UsbDataTest, KeyFileTextRoundTripsAndReadsStrictly) {
    const UsbData u{7, 41, "gizli", "Flash Disk", 8'000'000'000, "SER-B"};
    EXPECT_EQ(u.toJson().dump(), R"({"a":7,"b":41,"c":"gizli","d":"Flash Disk","e":8000000000,"f":"SER-B"})");
    // The key-file text must decode as base64 and decrypt with AES to exactly the JSON dump, so it
    // is the AES-encrypted JSON.
    const auto metin = test::bekle(u.sifrele());
    ASSERT_TRUE(metin.has_value());
    EXPECT_TRUE(Sifreleme::base64Coz(*metin).has_value());
    EXPECT_EQ(test::bekle(Sifreleme::sifreCozAES(*metin)), QString::fromStdString(u.toJson().dump()));
    EXPECT_EQ(test::bekle(UsbData::sifreCoz(*metin)), u);
    // A trailing newline, as a file's last line may carry, is still read.
    EXPECT_EQ(test::bekle(UsbData::sifreCoz(*metin + "\n")), u);

    struct Satir {
        const char* json;
        std::optional<UsbData> beklenen;
    };
    // Every row is encrypted by the same AES routine, so only the JSON reading is tested: missing
    // keys fall back to defaults, while a wrongly typed key or a value that is not an object
    // throws.
    const Satir satirlar[] = {
        {R"({})", UsbData{}},
        {R"({"a":7,"f":"X"})", UsbData{7, 0, "", "", 0, "X"}},
        {R"({"a":"7"})", std::nullopt},
        {R"({"e":1.5})", std::nullopt},
        {R"({"c":3})", std::nullopt},
        {R"([1])", std::nullopt},
        {R"(not json)", std::nullopt},
    };
    for (const Satir& s : satirlar) {
        const QString sifreli = test::bekle(Sifreleme::sifreleAES(s.json));
        if (s.beklenen) EXPECT_EQ(test::bekle(UsbData::sifreCoz(sifreli)), *s.beklenen) << s.json;
        else EXPECT_ANY_THROW(test::bekle(UsbData::sifreCoz(sifreli))) << s.json;
    }
    // Input that is not base64, and empty input, throw as well.
    EXPECT_ANY_THROW(test::bekle(UsbData::sifreCoz("not base64 at all")));
    EXPECT_ANY_THROW(test::bekle(UsbData::sifreCoz("")));
}
