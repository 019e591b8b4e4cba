// Partial syncs against the stand-in: one table of one school, through the hooks.

#include <gtest/gtest.h>

#include <functional>

#include "virelomodel/OkulFixture.h"

namespace {

using standin::json;

// Each test starts with an open session, a completed full sync, and setting 8 set to 1765000500;
// the first partial sync of each table sends that value as its start time. Events from setup are
// delivered before the change and notice lists are cleared, so every test sees only its own.
class KismiEsitlemeTest : public OkulServisFixture {
protected:
    void SetUp() override {
        OkulServisFixture::SetUp();
        oturumAc();
        ASSERT_TRUE(esitle(2, false));
        test::olaylariIsle(20);
        ayar().setDeger(8, 1765000500);
        degisimler.clear();
        duyurular.clear();
    }
    KismiEsitlemeServis& ks() { return KismiEsitlemeServis::inst(); }
    std::optional<bool> calistir(QCoro::Task<std::optional<bool>> t) { return test::bekle(std::move(t)); }
    json sonIstek() { return sunucu.istekler("kismiesitle").back().zarf; }
    void yanit(int no, json zarf) {
        hata({{"uc", "kismiesitle"}, {"s", no}, {"i", no}, {"zarf", zarf}, {"kez", 1}});
    }
    int loglar() { return GenelKutuServis::lg().uzunluk(); }
};

// The first link run sends 1765000500, the setting's value. The second sends 1765000900, the clock
// at the first run. The user table (`s` 6) still sends 1765000500, because a run of one table does
// not move another's time.
TEST_F(KismiEsitlemeTest, FirstRunSendsTheLastFullSyncTimeTheNextItsOwnStart) {
    simdi = 1765000900;
    ASSERT_EQ(calistir(ks().link(7)), std::optional<bool>(true));
    json z = sonIstek();
    EXPECT_EQ(z["s"], 2);
    EXPECT_EQ(z["i"], 2);
    EXPECT_EQ(z["o"], "tok-70");
    EXPECT_EQ(z["d"].get<std::string>(), R"({"a":7,"b":1765000500,"c":8})");
    simdi = 1765000950;
    ASSERT_TRUE(calistir(ks().link(7)));
    EXPECT_EQ(sonIstek()["d"].get<std::string>(), R"({"a":7,"b":1765000900,"c":8})");
    EXPECT_EQ(degisimler, (std::vector<bool>{true, true}));
    // Each table keeps its own time.
    ASSERT_TRUE(calistir(ks().kullanici(7)));
    EXPECT_EQ(sonIstek()["d"].get<std::string>(), R"({"a":7,"b":1765000500,"c":8})");
    EXPECT_EQ(sonIstek()["s"], 6);
}

// Locally 9000 is added under school 9, the service adds 7001 and drops its first row, 7000.
// Syncing school 7 keeps 9000, adds 7001 stamped with the local clock, and records exactly one
// journal entry for 7000 in table "a". It also sets the last-record time to the clock value.
TEST_F(KismiEsitlemeTest, LinksMergeThroughTheHooksForOneSchoolOnly) {
    // A link of another school stays; one the service dropped goes, with a journal entry.
    test::bekle(vt().link().ekle(kayit<LinkEntity>(9000, 9)));
    tablo("a").push_back({{"a", 7001}, {"b", 1765000700}, {"c", 7}, {"d", "Yeni"}, {"e", "http://y"}, {"f", 1}});
    tablo("a").erase(0);
    test::olaylariIsle(20);
    const int journal = silinenSayisi();
    simdi = 1765001000;
    ASSERT_TRUE(calistir(ks().link(7)));
    test::olaylariIsle(20);
    EXPECT_EQ(idler(vt().link()), (std::vector<qint64>{9000, 7001}));
    EXPECT_EQ(silinenSayisi() - journal, 1);
    EXPECT_EQ(GenelKutuServis::sl().degerler().back()->id, 7000);
    EXPECT_EQ(GenelKutuServis::sl().degerler().back()->tabloAdi, "a");
    // The add hook gives the added link the local time.
    EXPECT_EQ(test::bekle(vt().link().getirFromId(7001))->zaman, 1765001000);
    EXPECT_EQ(ayar().esitlemeSonKayitUtc(), 1765001000);
}

// The message takes the service's `b`, 1765000800, as its time rather than the local clock.
// `hivKey` 0 shows it stayed at its original slot, and the user box still holds 2 rows, so nothing
// was appended.
TEST_F(KismiEsitlemeTest, MessagesAndUsersUpdateInPlaceKeepingTheServicesTime) {
    tablo("c")[0]["e"] = "degisti";
    tablo("c")[0]["b"] = 1765000800;
    tablo("f")[1]["e"] = "Yeni Ad";
    tablo("f")[1]["b"] = 1765000800;
    ASSERT_TRUE(calistir(ks().mesaj(7)));
    ASSERT_TRUE(calistir(ks().kullanici(7)));
    auto m = test::bekle(vt().mesaj().getirFromId(7100));
    EXPECT_EQ(m->e, "degisti");
    EXPECT_EQ(m->zaman, 1765000800);
    EXPECT_EQ(m->hivKey, std::optional<qint64>(0));
    EXPECT_EQ(test::bekle(vt().okulKullanici().getirFromId(701))->e, "Yeni Ad");
    EXPECT_EQ(vt().okulKullanici().box().uzunluk(), 2);
}

// A stored school is replaced at slot 0 and the box stays at one row, while school 8, which is not
// stored yet, is appended. Board 70 is synced twice and there are still exactly rows 70 and 71.
TEST_F(KismiEsitlemeTest, SchoolAndBoardReplaceInPlaceOrAdd) {
    tablo("e")[0]["d"] = "Yeni Okul";
    ASSERT_TRUE(calistir(ks().okul(7)));
    auto okul = test::bekle(vt().okul().getirFromId(7));
    EXPECT_EQ(okul->d, "Yeni Okul");
    EXPECT_EQ(okul->hivKey, std::optional<qint64>(0));
    EXPECT_EQ(vt().okul().box().uzunluk(), 1);

    // A school not stored yet is added.
    tablo("e").push_back({{"a", 8}, {"b", 1}, {"d", "Sekiz"}});
    ASSERT_TRUE(calistir(ks().okul(8)));
    EXPECT_EQ(idler(vt().okul()), (std::vector<qint64>{7, 8}));

    // The board the session names, replaced in place; never a second row with its id.
    tablo("g")[0]["e"] = "5-A yeni";
    ASSERT_TRUE(calistir(ks().tahta(7)));
    ASSERT_TRUE(calistir(ks().tahta(7)));
    EXPECT_EQ(sonIstek()["s"], 7);
    EXPECT_EQ(idler(vt().tahta()), (std::vector<qint64>{70, 71}));
    EXPECT_EQ(test::bekle(vt().tahta().getirFromId(70))->e, "5-A yeni");
}

// Without a network the call returns nothing, sends no request and posts one "internet-yok"
// warning. Each reply code below also returns nothing, leaves table time 2 at 1765000500 and
// leaves the links as they were. `m` 2 first shows its `d` text as an error, then the same warning
// as the other codes.
TEST_F(KismiEsitlemeTest, RefusalsAndReplyCodes) {
    ag->ayarla(false);
    EXPECT_EQ(calistir(ks().link(7)), std::nullopt);
    EXPECT_TRUE(sunucu.istekler("kismiesitle").isEmpty());
    EXPECT_EQ(duyurular, (std::vector<Duyuru>{{Tur::uyari, "internet-yok"}}));
    ag->ayarla(true);

    struct { const char* ne; json zarf; std::vector<Duyuru> duyuru; } durumlar[] = {
        {"m 0", {{"m", 0}}, {{Tur::uyari, "gerceklestirilemedi"}}},
        {"m 3", {{"m", 3}}, {{Tur::uyari, "yetki-yok"}}},
        {"m 1 without d", {{"m", 1}}, {{Tur::uyari, "gerceklestirilemedi"}}},
        {"m 10", {{"m", 10}, {"d", "{}"}}, {{Tur::uyari, "gerceklestirilemedi"}}},
        {"m 2", {{"m", 2}, {"d", "boom"}}, {{Tur::hata, "boom"}, {Tur::uyari, "gerceklestirilemedi"}}},
    };
    for (auto& d : durumlar) {
        SCOPED_TRACE(d.ne);
        duyurular.clear();
        yanit(2, d.zarf);
        EXPECT_EQ(calistir(ks().link(7)), std::nullopt);
        EXPECT_EQ(duyurular, d.duyuru);
        EXPECT_EQ(ks().sonZaman(2), 1765000500);
        EXPECT_EQ(idler(vt().link()), std::vector<qint64>{7000});
    }
    EXPECT_TRUE(degisimler.empty());
}

// A reply that cannot be read is logged and changes nothing: no crash, no
// write, no data-changed event, the table's time unchanged.
TEST_F(KismiEsitlemeTest, MalformedRepliesAreContained) {
    // `linkler` is a well-formed link reply; the copy breaks just one field's type, turning `c`
    // into the string "7".
    const json linkler = standin::kismiTabloSeti(sunucu.veri(), "a", 7, 0);
    json yanlisTur = linkler;
    yanlisTur["a"][0]["c"] = "7";
    // `no` picks the table and its call as mapped below: 2 links, 4 messages, 5 school, 6 users, 7
    // board.
    struct { const char* ne; int no; json d; } durumlar[] = {
        {"not JSON", 2, "{oops"},
        {"wrong field type", 2, yanlisTur.dump()},
        {"record not an object", 4, R"({"a":[7],"b":[]})"},
        {"id in b not an integer", 6, R"({"a":[],"b":["700"]})"},
        {"school not an object", 5, "[1]"},
        {"school without id", 5, R"({"d":"kimsesiz"})"},
        {"school of another id", 5, R"({"a":8,"d":"baska"})"},
        {"board without id", 7, R"({"e":"adsiz"})"},
        {"board wrong type", 7, R"({"a":70,"e":5})"},
    };
    auto tablolar = [this] {
        return std::vector<std::vector<qint64>>{idler(vt().link()), idler(vt().mesaj()), idler(vt().okul()),
                                                idler(vt().okulKullanici()), idler(vt().tahta())};
    };
    const auto once = tablolar();
    const QString okulAdi = test::bekle(vt().okul().getirFromId(7))->d;
    for (auto& d : durumlar) {
        SCOPED_TRACE(d.ne);
        const int l = loglar();
        yanit(d.no, {{"m", 1}, {"d", d.d}});
        QCoro::Task<std::optional<bool>> t = d.no == 2   ? ks().link(7)
                                             : d.no == 4 ? ks().mesaj(7)
                                             : d.no == 5 ? ks().okul(7)
                                             : d.no == 6 ? ks().kullanici(7)
                                                         : ks().tahta(7);
        EXPECT_EQ(calistir(std::move(t)), std::nullopt);
        test::olaylariIsle(10);
        // Exactly one log entry per bad reply, located under `KismiEsitlemeServis`.
        EXPECT_EQ(loglar(), l + 1);
        EXPECT_TRUE(GenelKutuServis::lg().degerler().back()->konum.startsWith("KismiEsitlemeServis->"));
        EXPECT_EQ(tablolar(), once);
        EXPECT_EQ(ks().sonZaman(d.no), 1765000500);
    }
    EXPECT_EQ(test::bekle(vt().okul().getirFromId(7))->d, okulAdi);
    EXPECT_TRUE(degisimler.empty());
    EXPECT_TRUE(duyurular.empty());
    // No partial sync succeeded in this test, so the last-record time is still 0.
    EXPECT_EQ(ayar().esitlemeSonKayitUtc(), 0);
}

// With no session, the request still goes out with a null `o` and the call succeeds.
TEST_F(KismiEsitlemeTest, WithoutASessionItPostsWithoutAToken) {
    TahtaOturumServis::testIcinSifirla();
    QFile::remove(TahtaOturumServis::dosyaYolu());
    ASSERT_TRUE(calistir(ks().okul(7)));
    EXPECT_TRUE(sonIstek()["o"].is_null());
}

}  // namespace
