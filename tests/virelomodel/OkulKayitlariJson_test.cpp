// The school records on the wire: every key read into the member the store
// writes under its field number, written back in the same order, and every key
// refused when it holds a value of another kind.

#include <gtest/gtest.h>

#include <functional>

#include "io/Saat.h"
#include "model/OkulKayitlari.h"

namespace {

using ojson = nlohmann::ordered_json;
using Alanlar = std::vector<std::pair<int, KutuDeger>>;

struct Durum {
    const char* ad;
    const char* json;    // every key set, in the order toJson writes them
    Alanlar depo;        // the store fields that object gives, in writing order
    std::function<ojson(const ojson&)> gidisDonus;
    std::function<Alanlar(const ojson&)> depoAlanlari;
};

template <typename T>
Durum durum(const char* ad, const char* json, Alanlar depo) {
    return {ad, json, std::move(depo), [](const ojson& j) { return T::fromJson(j)->toJson(); },
            [](const ojson& j) {
                AlanYazici y;
                T::adapter()->yaz(*T::fromJson(j), y);
                return y.alanlar;
            }};
}

KutuDeger m(const char* s) { return QString::fromUtf8(s); }
KutuDeger t(qint64 v) { return v; }

std::vector<Durum> durumlar() {
    return {
        durum<LinkEntity>("link", R"({"a":1,"b":2,"c":3,"d":"Başlık","e":"http://x","f":57947})",
                          {{2, t(3)}, {3, m("Başlık")}, {4, m("http://x")}, {5, t(57947)}, {0, t(1)}, {1, t(2)}}),
        durum<MesajTahtaEntity>("message row", R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":-6})",
                                {{2, t(3)}, {3, t(4)}, {4, t(5)}, {5, t(-6)}, {0, t(1)}, {1, t(2)}}),
        durum<MesajEntity>("message", R"({"a":1,"b":2,"c":3,"d":4,"e":"gövde","f":[{"a":9,"b":8,"c":7,"d":6,"e":5,"f":4}]})",
                           {{2, t(3)}, {3, t(4)}, {4, m("gövde")}, {0, t(1)}, {1, t(2)}}),
        durum<OkulEntity>("school",
                          R"({"a":1,"b":2,"c":3,"d":"D","e":4,"f":5,"g":"G","h":"H","k":"K","l":"L","m":"M","n":"{}"})",
                          {{2, t(3)}, {3, m("D")}, {4, t(4)}, {5, t(5)}, {6, m("G")}, {7, m("H")}, {8, m("K")},
                           {9, m("L")}, {10, m("M")}, {11, m("{}")}, {0, t(1)}, {1, t(2)}}),
        durum<OkulKullaniciEntity>("school user", R"({"a":1,"b":2,"c":3,"d":4,"e":"Ad","f":5,"g":"G"})",
                                   {{2, t(3)}, {3, t(4)}, {4, m("Ad")}, {5, t(5)}, {6, m("G")}, {0, t(1)}, {1, t(2)}}),
        durum<TahtaEntity>("board", R"({"a":1,"b":2,"c":3,"d":4,"e":"5-A","f":5})",
                           {{2, t(3)}, {3, t(4)}, {4, m("5-A")}, {5, t(5)}, {0, t(1)}, {1, t(2)}}),
    };
}

constexpr qint64 kSimdi = 1700000000;

class OkulKayitlariJson : public ::testing::Test {
protected:
    void SetUp() override { Saat::testIcinAyarla([] { return kSimdi * 1000; }); }
    void TearDown() override { Saat::testIcinAyarla(nullptr); }
};

}  // namespace

TEST_F(OkulKayitlariJson, EveryKeyReachesItsStoreFieldAndIsWrittenBackInOrder) {
    for (const Durum& d : durumlar()) {
        const ojson j = ojson::parse(d.json);
        EXPECT_EQ(d.gidisDonus(j).dump(), j.dump()) << d.ad;
        EXPECT_TRUE(d.depoAlanlari(j) == d.depo) << d.ad;
    }
}

TEST_F(OkulKayitlariJson, AKeyHoldingAnotherKindIsRefused) {
    for (const Durum& d : durumlar()) {
        const ojson j = ojson::parse(d.json);
        for (const auto& [anahtar, deger] : j.items()) {
            if (deger.is_array()) continue;  // a list that is not one is skipped, see below
            ojson yanlis = j;
            yanlis[anahtar] = deger.is_string() ? ojson(5) : ojson("5");
            EXPECT_THROW(d.gidisDonus(yanlis), std::runtime_error) << d.ad << " " << anahtar;
            yanlis[anahtar] = ojson::object();
            EXPECT_THROW(d.gidisDonus(yanlis), std::runtime_error) << d.ad << " " << anahtar << " as an object";
        }
    }
    // The message's rows: anything but a list is no rows; a row that is no object fails.
    for (const char* f : {R"("x")", "5", "{}", "null"}) {
        auto mesaj = MesajEntity::fromJson(ojson::parse(std::string(R"({"a":1,"f":)") + f + "}"));
        EXPECT_TRUE(mesaj->f.empty()) << f;
    }
    EXPECT_THROW(MesajEntity::fromJson(ojson::parse(R"({"a":1,"f":[{"a":1},"x"]})")), std::runtime_error);
    EXPECT_THROW(MesajEntity::fromJson(ojson::parse(R"({"a":1,"f":[{"a":"1"}]})")), std::runtime_error);
}

// Absent and null keys keep the new record's values: zaman its time of making,
// the school's schedule the empty text, the texts empty, the numbers 0.
TEST_F(OkulKayitlariJson, AbsentAndNullKeysKeepTheNewRecordsValues) {
    for (const Durum& d : durumlar()) {
        const ojson j = ojson::parse(d.json);
        for (const auto& [anahtar, deger] : j.items()) {
            ojson eksik = j;
            eksik.erase(anahtar);
            ojson bos = j;
            bos[anahtar] = nullptr;
            const ojson a = d.gidisDonus(eksik), b = d.gidisDonus(bos);
            EXPECT_EQ(a.dump(), b.dump()) << d.ad << " " << anahtar;
            ojson beklenen = j;
            beklenen[anahtar] = anahtar == "b"        ? ojson(kSimdi)
                                : deger.is_string() ? ojson("")
                                : deger.is_array()  ? ojson::array()
                                                    : ojson(0);
            EXPECT_EQ(a.dump(), beklenen.dump()) << d.ad << " " << anahtar;
        }
    }
}
