// The service's wire records of the signed-in user and the support messages:
// every key read into its member, the user written back in key order, and a
// value of another kind refused, also in keys that are only checked.

#include <gtest/gtest.h>

#include <functional>

#include "io/servis/kullanici/KullaniciData.h"
#include "io/servis/mesaj/MesajDto.h"

namespace {

// Each key of `j` in turn given a value of another kind must fail `oku`.
void herAnahtarYanlisTurde(const char* ad, const ojson& j, const std::function<void(const ojson&)>& oku) {
    for (const auto& [anahtar, deger] : j.items()) {
        ojson yanlis = j;
        yanlis[anahtar] = deger.is_string() ? ojson(5) : ojson("5");
        EXPECT_THROW(oku(yanlis), std::runtime_error) << ad << " " << anahtar;
        yanlis[anahtar] = 1.5;
        EXPECT_THROW(oku(yanlis), std::runtime_error) << ad << " " << anahtar << " as a fraction";
    }
    EXPECT_THROW(oku(ojson::array()), std::runtime_error) << ad << " as a list";
}

}  // namespace

TEST(ServisKayitlari, TheUserTravelsKeyForKey) {
    const ojson j = ojson::parse(R"({"a":41,"b":"tok","c":"c1","d":"x@okul.example","e":"e2","f":-3})");
    auto k = KullaniciData::getFromMap(j);
    EXPECT_EQ(k->kullaniciId, 41);
    EXPECT_EQ(k->oturumKodu, "tok");
    EXPECT_EQ(k->ekMetin1, "c1");
    EXPECT_EQ(k->eposta, "x@okul.example");
    EXPECT_EQ(k->ekMetin2, "e2");
    EXPECT_EQ(k->ekSayi, -3);
    EXPECT_EQ(k->uid, 0);  // the base is not on the wire
    k->uid = 5;
    k->zaman = 6;
    EXPECT_EQ(k->getJson(), QString::fromStdString(j.dump()));
    const auto bos = KullaniciData::getFromMap(ojson::parse(R"({"a":null})"));
    EXPECT_EQ(bos->getJson(), R"({"a":0,"b":"","c":"","d":"","e":"","f":0})");
    herAnahtarYanlisTurde("user", j, [](const ojson& x) { KullaniciData::getFromMap(x); });

    const ojson giris = ojson::parse(R"({"a":7,"b":"t","c":"C","d":"D","e":"E","f":1})");
    const auto g = KullaniciGirisCevapDto::getFromMap(giris);
    EXPECT_EQ(g.a, 7);
    EXPECT_EQ(g.b, "t");
    EXPECT_EQ(g.c, "C");
    EXPECT_EQ(g.d, "D");
    EXPECT_EQ(g.e, "E");
    herAnahtarYanlisTurde("login reply", giris, [](const ojson& x) { KullaniciGirisCevapDto::getFromMap(x); });
}

TEST(ServisKayitlari, TheSupportMessagesTravelKeyForKey) {
    const ojson j = ojson::parse(R"({"a":3,"b":4,"c":5,"d":1,"e":"metin","f":"text","g":"a.png","h":9})");
    const MesajDto d = MesajDto::getFromJson(j);
    EXPECT_EQ(d.a, 3);
    EXPECT_EQ(d.b, 4);
    EXPECT_EQ(d.c, 5);
    EXPECT_EQ(d.d, 1);
    EXPECT_EQ(d.e, "metin");
    EXPECT_EQ(d.f, "text");
    EXPECT_EQ(d.g, "a.png");
    herAnahtarYanlisTurde("message", j, [](const ojson& x) { MesajDto::getFromJson(x); });

    const ojson ek = ojson::parse(R"({"a":11,"b":12,"c":"yuklenen.png"})");
    const auto e = MesajEkleCevapDto::getFromJson(ek);
    EXPECT_EQ(e.a, 11);
    EXPECT_EQ(e.b, 12);
    EXPECT_EQ(e.c, "yuklenen.png");
    herAnahtarYanlisTurde("send reply", ek, [](const ojson& x) { MesajEkleCevapDto::getFromJson(x); });

    // The fetch reply: none is an empty list; anything else but a list, or a bad entry, fails it.
    EXPECT_TRUE(MesajEslemeCevapDto::getFromJson(ojson::object()).a.empty());
    EXPECT_TRUE(MesajEslemeCevapDto::getFromJson(ojson::parse(R"({"a":null})")).a.empty());
    const auto liste = MesajEslemeCevapDto::getFromJson(ojson{{"a", ojson::array({j, ojson::object()})}});
    ASSERT_EQ(liste.a.size(), 2u);
    EXPECT_EQ(liste.a[0].g, "a.png");
    EXPECT_EQ(liste.a[1].a, 0);
    for (const char* a : {R"({"a":{}})", R"({"a":"x"})", R"({"a":[{"e":1}]})", R"({"a":[5]})", "[]"})
        EXPECT_THROW(MesajEslemeCevapDto::getFromJson(ojson::parse(a)), std::runtime_error) << a;
}
