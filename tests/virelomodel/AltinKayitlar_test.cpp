// The exact bytes the USB key, the board state, a notice and the stored session
// write, and what each reader makes of a fixed set of inputs: boards in the
// field hold key files and sessions written by earlier builds, and the
// database holds states and notices written by other programs.

#include <gtest/gtest.h>

#include <variant>

#include "helper/TahtaDurumDto.h"
#include "io/bildirim/BildirimDto.h"
#include "io/sifre/UsbData.h"
#include "model/TahtaOturumDto.h"

namespace {

using ojson = nlohmann::ordered_json;

// What a reader gave: the record, none, or the error it threw.
template <typename T>
using Sonuc = std::variant<T, std::monostate, std::string>;

// Runs a reader on the parsed text and folds its three possible outcomes into one variant: the
// record, `std::monostate` when a reader returning `std::optional` gives nothing, or the `what()`
// text of any `std::exception`, including a parse error. One table format therefore covers both
// the readers that throw (`UsbData`, `TahtaOturumCevapDto`) and the ones that return an optional
// (`TahtaDurumDto`, `BildirimDto`).
template <typename T, typename F>
Sonuc<T> oku(F okuyucu, const char* json) {
    try {
        // The return type of calling the reader on an empty `ojson` picks the branch at compile
        // time; `decltype` does not evaluate the call, so nothing runs here.
        if constexpr (std::is_same_v<decltype(okuyucu(ojson())), std::optional<T>>) {
            auto r = okuyucu(ojson::parse(json));
            if (!r) return std::monostate{};
            return *r;
        } else {
            return okuyucu(ojson::parse(json));
        }
    } catch (const std::exception& e) {
        // The tables compare this message word for word, so rewording any reader's error text
        // breaks them.
        return std::string(e.what());
    }
}

const QString kTurkce = QString::fromUtf8("Gizli ş ğ \"tırnak\" \\ /\n\t\x01 😀");

// The keys come out in the fixed order a to f, with no spaces. The `qint64` extremes are written
// as plain integers, for example 9223372036854775807, never in exponent form.
TEST(AltinKayitlar, UsbKeyWritesTheseBytes) {
    const std::pair<UsbData, const char*> satirlar[] = {
        {UsbData{}, R"({"a":0,"b":0,"c":"","d":"","e":0,"f":""})"},
        {UsbData{7, 41, "gizli", "Flash Disk", 8'000'000'000, "SER-B"},
         R"({"a":7,"b":41,"c":"gizli","d":"Flash Disk","e":8000000000,"f":"SER-B"})"},
        {UsbData{-1, std::numeric_limits<qint64>::max(), kTurkce, "", std::numeric_limits<qint64>::min(), "ş"},
         "{\"a\":-1,\"b\":9223372036854775807,\"c\":\"Gizli \xC5\x9F \xC4\x9F \\\"t\xC4\xB1rnak\\\" \\\\ /\\n\\t\\u0001 "
         "\xF0\x9F\x98\x80\",\"d\":\"\",\"e\":-9223372036854775808,\"f\":\"\xC5\x9F\"}"},
    };
    for (const auto& [u, bayt] : satirlar) EXPECT_EQ(u.toJson().dump(), bayt);
}

// Key order does not matter, unknown keys are ignored, and absent or null keys give the field's
// default. A value of the wrong type throws with the key's name; 1.5, `true` and `"7"` are all
// refused as integers. With two bad keys, `a` is reported before `c`. A top-level value that is
// not an object throws its own message.
TEST(AltinKayitlar, UsbKeyReadsTheseInputsSo) {
    using S = Sonuc<UsbData>;
    const std::pair<const char*, S> satirlar[] = {
        {R"({"a":7,"b":41,"c":"gizli","d":"Flash Disk","e":8000000000,"f":"SER-B"})",
         UsbData{7, 41, "gizli", "Flash Disk", 8'000'000'000, "SER-B"}},
        {R"({"f":"X","a":7,"z":[1]})", UsbData{7, 0, "", "", 0, "X"}},
        {R"({})", UsbData{}},
        {R"({"a":null,"c":null,"e":-5})", UsbData{0, 0, "", "", -5, ""}},
        {R"({"c":"\u015f\ud83d\ude00"})", UsbData{0, 0, QString::fromUtf8("ş😀"), "", 0, ""}},
        {R"({"a":"7"})", std::string(R"("a" is not an integer)")},
        {R"({"e":1.5})", std::string(R"("e" is not an integer)")},
        {R"({"b":true})", std::string(R"("b" is not an integer)")},
        {R"({"c":3})", std::string(R"("c" is not a text)")},
        {R"({"f":["x"]})", std::string(R"("f" is not a text)")},
        {R"({"a":"x","c":3})", std::string(R"("a" is not an integer)")},
        {R"([1])", std::string("a USB key is a JSON object")},
        {R"(null)", std::string("a USB key is a JSON object")},
    };
    // Streaming the input after the check prints which row failed.
    for (const auto& [json, beklenen] : satirlar) EXPECT_EQ(oku<UsbData>(&UsbData::fromJson, json), beklenen) << json;
}

TEST(AltinKayitlar, BoardStateWritesTheseBytes) {
    const std::pair<TahtaDurumDto, const char*> satirlar[] = {
        {TahtaDurumDto{}, R"({"a":0,"b":0,"c":0,"d":0,"e":0})"},
        {TahtaDurumDto{7, 1234, 1, 4, 3}, R"({"a":7,"b":1234,"c":1,"d":4,"e":3})"},
        {TahtaDurumDto{-2, std::numeric_limits<qint64>::max(), -1, std::numeric_limits<qint64>::min(), 5},
         R"({"a":-2,"b":9223372036854775807,"c":-1,"d":-9223372036854775808,"e":5})"},
    };
    for (const auto& [d, bayt] : satirlar) EXPECT_EQ(d.toJson().dump(), bayt);
}

// This reader never throws; any bad field makes the whole record absent. Unlike the USB key, a
// null counts as bad, and so does 1.0 even though it is whole.
TEST(AltinKayitlar, BoardStateReadsTheseInputsSo) {
    using S = Sonuc<TahtaDurumDto>;
    const std::monostate yok;
    const std::pair<const char*, S> satirlar[] = {
        {R"({"a":7,"b":1234,"c":1,"d":4,"e":3})", TahtaDurumDto{7, 1234, 1, 4, 3}},
        {R"({"e":5,"a":-2,"z":"x"})", TahtaDurumDto{-2, 0, 0, 0, 5}},
        {R"({})", TahtaDurumDto{}},
        {R"({"b":-1})", TahtaDurumDto{0, -1, 0, 0, 0}},
        // Past the signed range, as the library reads it.
        {R"({"b":18446744073709551615})", TahtaDurumDto{0, -1, 0, 0, 0}},
        {R"({"b":"99"})", yok},
        {R"({"b":99.5})", yok},
        {R"({"b":1.0})", yok},
        {R"({"e":null})", yok},
        {R"({"a":true})", yok},
        {R"({"a":1,"b":{}})", yok},
        {R"([1,2,3])", yok},
        {R"("a")", yok},
        {R"(null)", yok},
    };
    // Any mismatch is reported together with the input text.
    for (const auto& [json, beklenen] : satirlar)
        EXPECT_EQ(oku<TahtaDurumDto>(&TahtaDurumDto::fromJson, json), beklenen) << json;
}

TEST(AltinKayitlar, NoticeWritesTheseBytes) {
    const std::pair<BildirimDto, const char*> satirlar[] = {
        {BildirimDto{}, R"({"a":0,"b":"","c":0})"},
        {BildirimDto{41, "Merhaba", 1'765'000'000}, R"({"a":41,"b":"Merhaba","c":1765000000})"},
        {BildirimDto{-3, kTurkce, std::numeric_limits<qint64>::max()},
         "{\"a\":-3,\"b\":\"Gizli \xC5\x9F \xC4\x9F \\\"t\xC4\xB1rnak\\\" \\\\ /\\n\\t\\u0001 \xF0\x9F\x98\x80\","
         "\"c\":9223372036854775807}"},
    };
    for (const auto& [n, bayt] : satirlar) EXPECT_EQ(n.toJson().dump(), bayt);
}

// `c` accepts 9223372036854775807 (the `qint64` maximum) but refuses 9223372036854775808, one past
// it. The board state instead reads 18446744073709551615 as -1. A null in any key, or a string
// where a number belongs, makes the notice absent.
TEST(AltinKayitlar, NoticeReadsTheseInputsSo) {
    using S = Sonuc<BildirimDto>;
    const std::monostate yok;
    const std::pair<const char*, S> satirlar[] = {
        {R"({"a":41,"b":"Merhaba","c":1765000000})", BildirimDto{41, "Merhaba", 1'765'000'000}},
        {R"({"c":5,"b":"x","q":null})", BildirimDto{0, "x", 5}},
        {R"({})", BildirimDto{}},
        {R"({"a":-7})", BildirimDto{-7, "", 0}},
        {R"({"c":9223372036854775807})", BildirimDto{0, "", std::numeric_limits<qint64>::max()}},
        {R"({"c":9223372036854775808})", yok},
        {R"({"b":"\u015f"})", BildirimDto{0, QString::fromUtf8("ş"), 0}},
        {R"({"b":null})", yok},
        {R"({"a":null})", yok},
        {R"({"b":5})", yok},
        {R"({"a":"41"})", yok},
        {R"({"c":1.5})", yok},
        {R"({"a":false})", yok},
        {R"([{"a":1}])", yok},
        {R"("x")", yok},
        {R"(null)", yok},
    };
    for (const auto& [json, beklenen] : satirlar)
        EXPECT_EQ(oku<BildirimDto>(&BildirimDto::fromJson, json), beklenen) << json;
}

TEST(AltinKayitlar, StoredSessionWritesTheseBytes) {
    const std::pair<TahtaOturumCevapDto, const char*> satirlar[] = {
        {TahtaOturumCevapDto{}, R"({"a":0,"b":0,"c":""})"},
        {TahtaOturumCevapDto{70, 12, "uca-uc-oturum"}, R"({"a":70,"b":12,"c":"uca-uc-oturum"})"},
        {TahtaOturumCevapDto{std::numeric_limits<qint64>::min(), -1, kTurkce},
         "{\"a\":-9223372036854775808,\"b\":-1,\"c\":\"Gizli \xC5\x9F \xC4\x9F \\\"t\xC4\xB1rnak\\\" \\\\ /\\n\\t\\u0001 "
         "\xF0\x9F\x98\x80\"}"},
    };
    for (const auto& [o, bayt] : satirlar) EXPECT_EQ(o.toJson().dump(), bayt);
}

// Like the USB key, nulls read as defaults and a wrong type throws. The messages have their own
// wording, "the value of … is not …", and a non-object input has its own record message.
TEST(AltinKayitlar, StoredSessionReadsTheseInputsSo) {
    using S = Sonuc<TahtaOturumCevapDto>;
    const std::pair<const char*, S> satirlar[] = {
        {R"({"a":70,"b":12,"c":"uca-uc-oturum"})", TahtaOturumCevapDto{70, 12, "uca-uc-oturum"}},
        {R"({"c":"t","a":1,"x":[]})", TahtaOturumCevapDto{1, 0, "t"}},
        {R"({})", TahtaOturumCevapDto{}},
        {R"({"a":null,"b":null,"c":null})", TahtaOturumCevapDto{}},
        {R"({"a":"70"})", std::string(R"(the value of "a" is not an integer)")},
        {R"({"b":1.5})", std::string(R"(the value of "b" is not an integer)")},
        {R"({"c":7})", std::string(R"(the value of "c" is not a text)")},
        {R"({"a":1,"c":false})", std::string(R"(the value of "c" is not a text)")},
        {R"([1])", std::string("a record must be a JSON object")},
        {R"("x")", std::string("a record must be a JSON object")},
    };
    for (const auto& [json, beklenen] : satirlar)
        EXPECT_EQ(oku<TahtaOturumCevapDto>(&TahtaOturumCevapDto::fromJson, json), beklenen) << json;
}

}  // namespace
