// The full sync against the stand-in service on 127.0.0.1.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "virelomodel/OkulFixture.h"

namespace {

using standin::json;

// Runs a task on while the test goes on; its result lands in *sonuc.
QCoro::Task<> arkaPlanda(QCoro::Task<bool> t, bool* sonuc, bool* bitti) {
    *sonuc = co_await std::move(t);
    *bitti = true;
}

class TamEsitlemeTest : public OkulServisFixture {
protected:
    void SetUp() override {
        OkulServisFixture::SetUp();
        oturumAc();
    }
    // What the service holds, as {table name: ids}.
    std::map<std::string, std::vector<qint64>> yerel() {
        return {{"a", idler(vt().link())}, {"c", idler(vt().mesaj())}, {"d", idler(vt().mesajTahta())},
                {"e", idler(vt().okul())}, {"f", idler(vt().okulKullanici())}, {"g", idler(vt().tahta())}};
    }
    std::vector<json> esitleIstekleri() {
        std::vector<json> v;
        for (auto& i : sunucu.istekler("esitle")) v.push_back(i.zarf);
        return v;
    }
    // What the six tables store: per table, store key -> the record as JSON.
    using Depo = std::map<std::string, std::map<qint64, std::string>>;
    template <typename Tablo>
    static std::map<qint64, std::string> kutusu(Tablo& t) {
        std::map<qint64, std::string> m;
        for (auto& [anahtar, k] : t.box().girisler()) m[anahtar.sayi()] = k->toJson().dump();
        return m;
    }
    Depo depo() {
        return {{"a", kutusu(vt().link())}, {"c", kutusu(vt().mesaj())}, {"d", kutusu(vt().mesajTahta())},
                {"e", kutusu(vt().okul())}, {"f", kutusu(vt().okulKullanici())}, {"g", kutusu(vt().tahta())}};
    }
    // The same, store keys left out.
    static std::map<std::string, std::multiset<std::string>> kayitlar(const Depo& d) {
        std::map<std::string, std::multiset<std::string>> m;
        for (auto& [tablo, kutu] : d)
            for (auto& [anahtar, json] : kutu) m[tablo].insert(json);
        return m;
    }
    // Closes the six boxes and opens them again from their files.
    void yenidenAc() {
        for (KutuHam* h : {vt().link().box().ham(), vt().mesaj().box().ham(), vt().mesajTahta().box().ham(),
                           vt().okul().box().ham(), vt().okulKullanici().box().ham(), vt().tahta().box().ham()})
            test::bekle(h->kapat());
        vt().testIcinSifirla();
        test::bekle(vt().init(VeritabaniType::restVeKutu));
    }
    // The reply the stand-in would give for everything, changed by the test, sent once.
    void cevapla(const std::function<void(json&)>& degistir) {
        json d = standin::esitlemeCevabi(sunucu.veri(), 0);
        degistir(d);
        hata({{"uc", "esitle"}, {"zarf", {{"m", 1}, {"d", d}}}, {"kez", 1}});
    }
};

TEST_F(TamEsitlemeTest, FirstSyncFetchesEverythingWithoutHooks) {
    const int journal = silinenSayisi();
    ASSERT_TRUE(esitle(1, true));
    test::olaylariIsle(20);
    auto istekler = esitleIstekleri();
    ASSERT_EQ(istekler.size(), 1u);
    EXPECT_EQ(istekler[0].dump(), R"({"o":"tok-70","d":{"a":0,"b":8}})");
    EXPECT_EQ(yerel(), (std::map<std::string, std::vector<qint64>>{
                           {"a", {7000}}, {"c", {7100}}, {"d", {7200}}, {"e", {7}}, {"f", {700, 701}}, {"g", {70, 71}}}));
    // The service's change times stay: no add hook ran.
    EXPECT_EQ(test::bekle(vt().link().getirFromId(7000))->zaman, 1765000000);
    EXPECT_EQ(test::bekle(vt().okul().getirFromId(7))->g, "DEMO7");
    EXPECT_EQ(silinenSayisi(), journal);
    EXPECT_EQ(ayar().esitlemeSonKayitUtc(), 0);  // no last-write stamp
    EXPECT_EQ(ayar8(), simdi);
    EXPECT_EQ(degisimler, std::vector<bool>{true});
    EXPECT_EQ(duyurular, (std::vector<Duyuru>{{Tur::olumlu, "esitlendi"}}));
    EXPECT_FALSE(AppEsitlemeServis::isCalisiyor());
}

TEST_F(TamEsitlemeTest, Mode1SendsTheLastSyncTimeAndAppliesChangesAndDeletions) {
    ASSERT_TRUE(esitle());
    // Local rows of another school, and a local link that the service no longer has.
    auto yabanci = kayit<LinkEntity>(9000, 9);
    test::bekle(vt().link().ekle(yabanci));
    test::olaylariIsle(20);
    const int journal = silinenSayisi();
    ayar().setDeger(8, 1765000500);
    simdi = 1765001000;
    tablo("g")[0]["e"] = "yeni ad";
    tablo("g")[0]["b"] = 1765000600;
    tablo("f").erase(1);  // user 701 gone
    tablo("a").push_back({{"a", 7001}, {"b", 1765000700}, {"c", 7}, {"d", "Yeni"}, {"e", "http://x"}, {"f", 1}});
    ASSERT_TRUE(esitle());
    EXPECT_EQ(esitleIstekleri().back()["d"]["a"], 1765000500);
    EXPECT_EQ(idler(vt().link()), (std::vector<qint64>{7000, 7001}));  // 9000 of school 9 is not in "b"
    EXPECT_EQ(idler(vt().okulKullanici()), (std::vector<qint64>{700}));
    auto tahta = test::bekle(vt().tahta().getirFromId(70));
    EXPECT_EQ(tahta->e, "yeni ad");
    EXPECT_EQ(tahta->hivKey, std::optional<qint64>(0));  // updated in place
    EXPECT_EQ(vt().tahta().box().uzunluk(), 2);
    test::olaylariIsle(20);
    EXPECT_EQ(silinenSayisi(), journal);  // sync deletions leave no journal entry
    EXPECT_EQ(ayar8(), 1765001000);
}

TEST_F(TamEsitlemeTest, Mode2SendsZeroAndMode3WipesFirstThenAdds) {
    ASSERT_TRUE(esitle());
    ayar().setDeger(8, 1765000500);
    ASSERT_TRUE(esitle(2));
    EXPECT_EQ(esitleIstekleri().back()["d"]["a"], 0);

    test::olaylariIsle(20);
    const int journal = silinenSayisi();
    auto eskiTahta = test::bekle(vt().tahta().getirFromId(70));
    ASSERT_TRUE(esitle(3));
    test::olaylariIsle(20);
    EXPECT_EQ(esitleIstekleri().back()["d"]["a"], 0);
    // The wipe journalled all eight rows; the application then added them anew.
    EXPECT_EQ(silinenSayisi() - journal, 8);
    EXPECT_EQ(idler(vt().tahta()), (std::vector<qint64>{70, 71}));
    EXPECT_NE(test::bekle(vt().tahta().getirFromId(70))->hivKey, eskiTahta->hivKey);
    EXPECT_EQ(ayar8(), simdi);
}

// A sync over a full local copy ends as one into empty tables would, and the
// records that stay keep their store keys (updated in place).
TEST_F(TamEsitlemeTest, ASyncIntoFullTablesStoresWhatASyncIntoEmptyTablesStores) {
    standin::buyukOkulYap(sunucu.veri(), 300, 60, 20, 20);
    ASSERT_TRUE(esitle(2, false));
    const Depo once = depo();
    ASSERT_EQ(once.at("c").size(), 300u);

    test::bekle(vt().link().ekle(kayit<LinkEntity>(9000, 9)));  // another school's row
    json& t = sunucu.veri()["tablolar"];
    for (size_t i = 0; i < t["c"].size(); i += 2) t["c"][i]["e"] = "yeni metin " + std::to_string(i);
    t["f"][3]["e"] = "Yeni Ad";
    t["e"][0]["n"] = R"({"a":17,"b":30})";
    t["g"].erase(5);
    t["d"].erase(t["d"].begin(), t["d"].begin() + 10);
    t["a"].push_back({{"a", 299999}, {"b", 1765000000}, {"c", 7}, {"d", "Yeni"}, {"e", "http://x"}, {"f", 1}});
    ASSERT_TRUE(esitle(2, false));
    const Depo dolu = depo();

    // What memory holds is what the files hold.
    yenidenAc();
    EXPECT_EQ(depo(), dolu);

    for (auto& [tablo, kutu] : once)
        for (auto& [anahtar, eski] : kutu) {
            const qint64 id = json::parse(eski)["a"];
            for (auto& [yeniAnahtar, yeni] : dolu.at(tablo))
                if (json::parse(yeni)["a"] == id) EXPECT_EQ(yeniAnahtar, anahtar) << tablo << " " << id;
        }

    test::bekle(vt().tumVerileriSil());
    ASSERT_TRUE(esitle(2, false));
    const Depo bos = depo();
    EXPECT_EQ(kayitlar(dolu), kayitlar(bos));
    EXPECT_EQ(dolu.at("c").size(), 300u);
    EXPECT_EQ(dolu.at("g").size(), 19u);
    EXPECT_EQ(dolu.at("d").size(), 290u);
    EXPECT_EQ(json::parse(dolu.at("e").begin()->second)["n"], R"({"a":17,"b":30})");
}

TEST_F(TamEsitlemeTest, RefusedWithoutNetworkOrSession) {
    ag->ayarla(false);
    EXPECT_FALSE(esitle());
    EXPECT_TRUE(esitleIstekleri().empty());
    ag->ayarla(true);

    TahtaOturumServis::testIcinSifirla();
    QFile::remove(TahtaOturumServis::dosyaYolu());
    duyurular.clear();
    EXPECT_FALSE(esitle(1, true));
    EXPECT_EQ(duyurular, (std::vector<Duyuru>{{Tur::uyari, "oturum-acin"}}));
    EXPECT_FALSE(esitle(1, false));
    EXPECT_EQ(duyurular.size(), 1u);  // silent without notices
    EXPECT_TRUE(esitleIstekleri().empty());
    EXPECT_FALSE(AppEsitlemeServis::isCalisiyor());

    // An empty token passes and is sent as it is.
    test::bekle(TahtaOturumServis::setOturum({}));
    EXPECT_TRUE(esitle());
    EXPECT_EQ(esitleIstekleri().back()["o"], "");
}

TEST_F(TamEsitlemeTest, ASecondAndThirdRunWhileOneRunsAreRefusedAndLeaveItsFlag) {
    hata({{"uc", "esitle"}, {"gecikmeMs", 400}, {"kez", 1}});
    bool bitti = false, sonuc = false;
    auto ilk = arkaPlanda(vt().sunucuIleEsitle(1, true), &sonuc, &bitti);
    ASSERT_TRUE(test::bekleKi([&] { return !sunucu.istekler("esitle").isEmpty(); }));
    EXPECT_TRUE(AppEsitlemeServis::isCalisiyor());
    EXPECT_FALSE(esitle(1, true));
    EXPECT_FALSE(esitle(2, true));
    EXPECT_TRUE(AppEsitlemeServis::isCalisiyor());
    EXPECT_EQ(duyurular, (std::vector<Duyuru>{{Tur::uyari, "devam-ediyor"}, {Tur::uyari, "devam-ediyor"}}));
    ASSERT_TRUE(test::bekleKi([&] { return bitti; }));
    EXPECT_TRUE(sonuc);
    EXPECT_FALSE(AppEsitlemeServis::isCalisiyor());
    EXPECT_EQ(sunucu.istekler("esitle").size(), 1);
}

TEST_F(TamEsitlemeTest, AServiceThatNeverAnswersDoesNotHoldTheFlag) {
    AppEsitlemeServis::testIcinCevapBeklemeSuresi(std::chrono::milliseconds(300));
    hata({{"uc", "esitle"}, {"tur", "askida"}, {"kez", 1}});
    ayar().setDeger(8, 55);
    EXPECT_FALSE(esitle(1, true));
    EXPECT_FALSE(AppEsitlemeServis::isCalisiyor());
    EXPECT_EQ(duyurular, (std::vector<Duyuru>{{Tur::uyari, "esitlenemedi"}}));
    EXPECT_EQ(ayar8(), 55);
    EXPECT_TRUE(idler(vt().okul()).empty());
    // The next run goes through.
    EXPECT_TRUE(esitle());
    EXPECT_EQ(idler(vt().okul()), std::vector<qint64>{7});
}

// Every failing reply: the result, what the local tables hold after it, the notice.
TEST_F(TamEsitlemeTest, FailingRepliesEndAsTheyShould) {
    struct Durum {
        const char* ne;
        std::function<void()> hazirla;
        bool sonuc;
        // nullopt: local tables unchanged
        std::optional<std::map<std::string, std::vector<qint64>>> sonra;
        std::vector<Duyuru> duyuru;
        // What else the local tables hold after it.
        std::function<void()> sonraDa = [] {};
    };
    auto cevap = [this](std::function<void(json&)> f) { return [this, f] { cevapla(f); }; };
    auto zarf = [this](json z) { return [this, z] { hata({{"uc", "esitle"}, {"zarf", z}, {"kez", 1}}); }; };
    const std::vector<Duyuru> uyari{{Tur::uyari, "esitlenemedi"}};
    const std::vector<Duyuru> hataNotu{{Tur::hata, "esitlenemedi"}};
    using Tablolar = std::map<std::string, std::vector<qint64>>;
    const Tablolar tam{{"a", {7000}}, {"c", {7100}}, {"d", {7200}}, {"e", {7}}, {"f", {700, 701}}, {"g", {70, 71}}};

    std::vector<Durum> durumlar = {
        {"missing key g", cevap([](json& d) { d.erase("g"); }), false, std::nullopt, hataNotu},
        {"table set not an object", cevap([](json& d) { d["c"] = json::array(); }), false, std::nullopt, hataNotu},
        {"d not an object", zarf({{"m", 1}, {"d", "{}"}}), false, std::nullopt, hataNotu},
        {"text for an integer", cevap([](json& d) { d["g"]["a"][0]["d"] = "7"; }), false, std::nullopt, hataNotu},
        {"record not an object", cevap([](json& d) { d["f"]["a"] = json::array({5}); }), false, std::nullopt, hataNotu},
        {"id in b not an integer", cevap([](json& d) { d["e"]["b"] = json::array({"7"}); }), false, std::nullopt,
         hataNotu},
        {"m 0", zarf({{"m", 0}}), false, std::nullopt, uyari},
        {"m 2", zarf({{"m", 2}, {"d", "boom"}}), false, std::nullopt,
         {{Tur::hata, "Server Error"}, {Tur::uyari, "esitlenemedi"}}},
        {"m 3", zarf({{"m", 3}}), false, std::nullopt, uyari},
        {"m 4", zarf({{"m", 4}}), false, std::nullopt, uyari},
        {"m 5", zarf({{"m", 5}}), false, std::nullopt, uyari},
        {"m 11", zarf({{"m", 11}}), false, std::nullopt, uyari},
        {"no m", zarf({{"d", json::object()}}), false, std::nullopt, uyari},
        // Every attempt dropped (the HTTP client tries a dropped request once more by itself).
        {"connection dropped", [this] { hata({{"uc", "esitle"}, {"tur", "kopar"}}); }, false,
         std::nullopt, uyari},
        {"body not JSON", [this] { hata({{"uc", "esitle"}, {"govde", "{oops"}, {"kez", 1}}); }, false, std::nullopt,
         uyari},
        // "b" missing, or not a list, empties that table; "a" missing still deletes what "b" leaves out.
        {"b missing", cevap([](json& d) { d["f"] = {{"a", json::array()}}; }), true,
         Tablolar{{"a", {7000}}, {"c", {7100}}, {"d", {7200}}, {"e", {7}}, {"f", {}}, {"g", {70, 71}}},
         {{Tur::olumlu, "esitlendi"}}},
        {"b not a list", cevap([](json& d) { d["g"] = {{"b", 70}}; }), true,
         Tablolar{{"a", {7000}}, {"c", {7100}}, {"d", {7200}}, {"e", {7}}, {"f", {700, 701}}, {"g", {}}},
         {{Tur::olumlu, "esitlendi"}}},
        {"a missing", cevap([](json& d) { d["f"].erase("a"); d["f"]["b"] = json::array({701}); }), true,
         Tablolar{{"a", {7000}}, {"c", {7100}}, {"d", {7200}}, {"e", {7}}, {"f", {701}}, {"g", {70, 71}}},
         {{Tur::olumlu, "esitlendi"}}},
        // Listed as changed but not as existing: updated, then its deletion fails; tables before it stay written.
        {"changed but not in b", cevap([](json& d) {
             d["b"]["a"][0]["d"] = "degisti";
             d["e"]["b"] = json::array();
         }),
         false, tam, uyari,
         [this] { EXPECT_EQ(test::bekle(vt().link().getirFromId(7000))->d, "degisti"); }},
        // Two rows with one id: kept once.
        {"duplicate ids", cevap([](json& d) {
             d["a"] = d["b"];
             d["b"]["a"].push_back(d["b"]["a"][0]);
             d["b"]["a"].push_back({{"a", 7002}, {"c", 7}});
             d["b"]["a"].push_back({{"a", 7002}, {"c", 7}, {"d", "ikinci"}});
             d["b"]["b"] = json::array({7000, 7002, 7002});
         }),
         true, Tablolar{{"a", {7000, 7002}}, {"c", {7100}}, {"d", {7200}}, {"e", {7}}, {"f", {700, 701}}, {"g", {70, 71}}},
         {{Tur::olumlu, "esitlendi"}}},
    };

    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        // A full local copy and a known setting 8 before each case.
        sunucu.sifirla();
        test::bekle(vt().tumVerileriSil());
        ASSERT_TRUE(esitle(2, false));
        ayar().setDeger(8, 4242);
        duyurular.clear();
        degisimler.clear();
        d.hazirla();
        EXPECT_EQ(esitle(1, true), d.sonuc);
        EXPECT_EQ(yerel(), d.sonra.value_or(tam));
        EXPECT_EQ(ayar8(), d.sonuc ? simdi : 4242);
        EXPECT_EQ(duyurular, d.duyuru);
        EXPECT_EQ(degisimler.size(), d.sonuc ? 1u : 0u);
        EXPECT_FALSE(AppEsitlemeServis::isCalisiyor());
        d.sonraDa();
    }
}

TEST_F(TamEsitlemeTest, Mode3WithAnUnreadableReplyKeepsTheRecords) {
    ASSERT_TRUE(esitle());
    ayar().setDeger(8, 4242);
    cevapla([](json& d) { d.erase("b"); });
    EXPECT_FALSE(esitle(3, true));
    EXPECT_EQ(idler(vt().okul()), std::vector<qint64>{7});
    EXPECT_EQ(ayar8(), 4242);
}

}  // namespace
