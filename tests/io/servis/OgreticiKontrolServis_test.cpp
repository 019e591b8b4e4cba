// The tutorial content service against the stand-in: the tutorial check that
// replaces the local set, its refusals and faults, and the picture cache.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "OgreticiIslemleri.h"
#include "data/OgreticiFixture.h"
#include "io/InternetHelper.h"
#include "io/servis/ServisFixture.h"
#include "io/servis/ogretici/OgreticiKontrolServis.h"
#include "widget/dialog/DialogHost.h"

using standin::json;

namespace {

using ogrtest::ojson;
using ogrtest::png;

// Base64 text of the bytes, the form in which tests put pictures into the ogreticiResimleri map
// that sunucu sends back for downloads.
std::string b64(const QByteArray& b) { return b.toBase64().toStdString(); }

// Each test starts from a reset database in restVeKutu mode, the tutorial operations registered on
// sunucu, an online connection watcher, and app number 8, platform 3, locale tr_TR and version
// 1.3.8, the values the check request must carry.
class OgreticiKontrolServisTest : public ServisFixture {
protected:
    void SetUp() override {
        ServisFixture::SetUp();
        // Reset before init, so init never starts from records an earlier test left behind.
        VeritabaniSistem::inst().testIcinSifirla();
        test::bekle(VeritabaniSistem::inst().init(VeritabaniType::restVeKutu));
        standin::ogreticiIslemleriniTanimla(sunucu);
        // Kept in ag so a test can switch the connection off and on during its run.
        ag = std::make_shared<ElleBaglantiIzleyici>(true);
        InternetHelper::setBaglantiIzleyici(ag);
        GenelAyar::inst().uygulamaNo = 8;
        CihazData& c = CihazData::inst();
        c.platform = 3;
        c.locale = "tr_TR";
        c.surum = "1.3.8";
    }
    void TearDown() override {
        // An online watcher is put back so a test that went offline does not leave later suites
        // offline.
        InternetHelper::setBaglantiIzleyici(std::make_shared<ElleBaglantiIzleyici>(true));
        VeritabaniSistem::inst().testIcinSifirla();
        ServisFixture::TearDown();
    }
    VeritabaniSistem& vs() { return VeritabaniSistem::inst(); }
    // Both helpers run the coroutine to its end through test::bekle and return its result.
    bool kontrolEt() { return test::bekle(OgreticiKontrolServis::inst().kontrolEt()); }
    std::optional<QByteArray> resim(qint64 uid) { return test::bekle(OgreticiKontrolServis::inst().getOgreticiResim(uid)); }
    template <typename Tablo>
    std::vector<qint64> uidler(Tablo& t) {
        std::vector<qint64> v;
        for (auto& k : test::bekle(t.listele())) v.push_back(k->uid);
        return v;
    }
    // The store holds the small example set and setting 20 its time.
    void ornekYukle() {
        sunucu.veri()["ogreticiSeti"] = ogrtest::ornekSet();
        ASSERT_TRUE(kontrolEt());
        // Resetting sunucu and registering its operations again gives the test a freshly set-up
        // server; clearing bildirimler drops any notices from the load.
        sunucu.sifirla();
        standin::ogreticiIslemleriniTanimla(sunucu);
        bildirimler.clear();
    }
    // Asserts the store still holds exactly the example set: tutorials 7 and 8, steps 70 to 72,
    // groups 1 and 2, pictures 700 to 702.
    void dokunulmadi() {
        EXPECT_EQ(uidler(vs().ogretici()), (std::vector<qint64>{7, 8}));
        EXPECT_EQ(uidler(vs().ogreticiAdim()), (std::vector<qint64>{70, 71, 72}));
        EXPECT_EQ(uidler(vs().ogreticiGrup()), (std::vector<qint64>{1, 2}));
        EXPECT_EQ(uidler(vs().ogreticiResim()), (std::vector<qint64>{700, 701, 702}));
    }
    // Reads setting 20 as an integer; with nothing stored it reads -5, which the offline test
    // checks.
    qint64 ayar20() { return ayar().getAyarInt(20, -1, -5); }
    // The konum of each log entry in stored order; tests compare the count before and after a call
    // to find exactly one new entry.
    std::vector<QString> loglar() {
        std::vector<QString> v;
        for (auto& l : GenelKutuServis::lg().degerler()) v.push_back(l->konum);
        return v;
    }
    std::shared_ptr<ElleBaglantiIzleyici> ag;
};

}  // namespace

// With no set scripted, the check gets the demo set: four tutorials, two groups, seven steps and
// seven pictures are stored, and setting 20 takes the clock's time.
TEST_F(OgreticiKontrolServisTest, TheCheckPostsItsRequestAndStoresTheDemoSet) {
    EXPECT_TRUE(kontrolEt());
    const auto istekler = sunucu.istekler("islem");
    ASSERT_EQ(istekler.size(), 1);
    EXPECT_EQ(istekler[0].kok, "servis");
    EXPECT_EQ(istekler[0].s, 13);
    EXPECT_EQ(istekler[0].i, 1);
    EXPECT_TRUE(istekler[0].o.is_null());
    // Compared as text, so keys a to e must appear in this order with the app number, platform,
    // locale and version from SetUp.
    EXPECT_EQ(istekler[0].d.dump(), R"({"a":0,"b":8,"c":3,"d":"tr_TR","e":"1.3.8"})");

    EXPECT_EQ(uidler(vs().ogretici()), (std::vector<qint64>{101, 102, 103, 104}));
    EXPECT_EQ(uidler(vs().ogreticiGrup()), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(vs().ogreticiAdim().box().uzunluk(), 7);
    EXPECT_EQ(vs().ogreticiResim().box().uzunluk(), 7);
    EXPECT_EQ(test::bekle(vs().ogretici().getirFromUid(101))->baslik, "Kilidi USB anahtarıyla açmak");
    EXPECT_EQ(ayar20(), simdi);
    EXPECT_TRUE(bildirimler.empty());
}

// Offline, the check fails before sending anything, shows no notice or dialog and leaves setting
// 20 unset at -5.
TEST_F(OgreticiKontrolServisTest, OfflineTheCheckGivesFalseAndShowsNothing) {
    ag->ayarla(false);
    EXPECT_FALSE(kontrolEt());
    EXPECT_TRUE(sunucu.istekler().isEmpty());
    EXPECT_TRUE(bildirimler.empty());
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
    EXPECT_EQ(ayar20(), -5);
}

TEST_F(OgreticiKontrolServisTest, ARefusedCheckShowsTheServiceTextOrTheGenericOneAndStoresNothing) {
    ornekYukle();
    const qint64 onceki = ayar20();
    // The clock moves on so a refused check that wrote setting 20 would show a new value.
    simdi += 50;
    struct D {
        const char* ne;
        json hata;
        QString metin;
    };
    // Only a code 0 reply with a d text shows that text; every other refusal shows the generic
    // islem-gerceklestirilemedi key.
    const std::vector<D> durumlar = {
        {"code 0 with a text", json{{"s", 13}, {"i", 1}, {"m", 0}, {"d", "Bakımdayız"}}, "Bakımdayız"},
        {"code 2 without a text", json{{"s", 13}, {"i", 1}, {"m", 2}}, "islem-gerceklestirilemedi"},
        {"status 503", json{{"s", 13}, {"i", 1}, {"durum", 503}}, "islem-gerceklestirilemedi"},
        {"dropped connection", json{{"s", 13}, {"i", 1}, {"tur", "kopar"}}, "islem-gerceklestirilemedi"},
        {"a body that is not JSON", json{{"s", 13}, {"i", 1}, {"govde", "<html>oops"}}, "islem-gerceklestirilemedi"},
    };
    for (const D& d : durumlar) {
        sunucu.sifirla();
        standin::ogreticiIslemleriniTanimla(sunucu);
        json h = d.hata;
        // kez 1 limits the scripted fault to one request, after sunucu was reset for this case.
        h["kez"] = 1;
        hata(h);
        bildirimler.clear();
        EXPECT_FALSE(kontrolEt()) << d.ne;
        ASSERT_EQ(bildirimler.size(), 1u) << d.ne;
        EXPECT_EQ(bildirimler[0].first, Tur::hata) << d.ne;
        EXPECT_EQ(bildirimler[0].second, d.metin) << d.ne;
        // Events run before the dialog count is read, so a message queued after the call would
        // already be open.
        test::olaylariIsle(20);
        // Error display off: no service-unavailable message.
        EXPECT_EQ(DialogHost::inst().sayi(), 0) << d.ne;
        dokunulmadi();
        EXPECT_EQ(ayar20(), onceki) << d.ne;
    }
}

TEST_F(OgreticiKontrolServisTest, ACheckWithoutASetDeletesEveryStoredTutorialRecord) {
    ornekYukle();
    // Code 1 with no d means the service has no set: the check succeeds by clearing all four
    // tables.
    hata(json{{"s", 13}, {"i", 1}, {"m", 1}});  // code 1, no "d"
    EXPECT_TRUE(kontrolEt());
    EXPECT_TRUE(uidler(vs().ogretici()).empty());
    EXPECT_TRUE(uidler(vs().ogreticiAdim()).empty());
    EXPECT_TRUE(uidler(vs().ogreticiGrup()).empty());
    EXPECT_TRUE(uidler(vs().ogreticiResim()).empty());
}

TEST_F(OgreticiKontrolServisTest, ASetThatDoesNotReadIsLoggedAndLeavesTheStoreAsItWas) {
    ornekYukle();
    const qint64 onceki = ayar20();
    simdi += 50;
    // Five bodies that do not read: a set without its e key, a d list holding an unlike record, a
    // new tutorial 9 beside a b list of bare numbers, cut-off JSON and a list instead of an
    // object.
    ojson eksik = ogrtest::set();
    eksik.erase("e");
    ojson yanlis = ogrtest::set();
    yanlis["d"] = ojson::array({ojson{{"a", 1}, {"c", "metin"}}});
    ojson yarim = ogrtest::set(ojson::array({ogrtest::ogretici(9, 1, "Yeni")}));
    yarim["b"] = ojson::array({1, 2});
    for (const std::string& d : {eksik.dump(), yanlis.dump(), yarim.dump(), std::string("{\"a\": ["), std::string("[]")}) {
        sunucu.sifirla();
        standin::ogreticiIslemleriniTanimla(sunucu);
        hata(json{{"s", 13}, {"i", 1}, {"m", 1}, {"d", d}});
        const size_t log = loglar().size();
        bildirimler.clear();
        EXPECT_FALSE(kontrolEt()) << d;
        test::olaylariIsle(20);
        // Even the set with tutorial 9 must leave nothing stored, so a read that fails partway
        // writes no table.
        dokunulmadi();
        EXPECT_EQ(ayar20(), onceki) << d;
        EXPECT_TRUE(bildirimler.empty()) << d;
        const auto l = loglar();
        ASSERT_EQ(l.size(), log + 1) << d;
        // Each failure adds one log entry naming the check and shows no notice.
        EXPECT_EQ(l.back(), "OgreticiKontrolServis->kontrolEt") << d;
    }
}

TEST_F(OgreticiKontrolServisTest, AHangingServiceLeavesTheStoreUntouchedUntilItsConnectionDrops) {
    ornekYukle();
    hata(json{{"s", 13}, {"i", 1}, {"tur", "askida"}});
    bool bitti = false, sonuc = true;
    // Kept as a named object: the coroutine reads its captures from it.
    auto calistir = [&]() -> QCoro::Task<> {
        sonuc = co_await OgreticiKontrolServis::inst().kontrolEt();
        bitti = true;
    };
    auto gorev = calistir();
    // Wait until sunucu holds the request, then run events for a while to show the check keeps
    // waiting rather than giving up on its own.
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.istekler("islem").size() == 1; }));
    test::olaylariIsle(200);
    EXPECT_FALSE(bitti);
    dokunulmadi();
    // Dropping the held connection ends the check with false, still without touching the store.
    sunucu.askidakileriKopar();
    ASSERT_TRUE(test::bekleKi([&] { return bitti; }));
    EXPECT_FALSE(sonuc);
    dokunulmadi();
}

TEST_F(OgreticiKontrolServisTest, APictureIsDownloadedOncePerLocaleAndThenServedFromTheCache) {
    const QByteArray demo = standin::demoOgreticiResmi(5001);
    ASSERT_FALSE(demo.isEmpty());
    auto r = resim(5001);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, demo);
    auto indirmeler = sunucu.istekler("DosyaIndir");
    ASSERT_EQ(indirmeler.size(), 1);
    EXPECT_EQ(indirmeler[0].s, 13);
    EXPECT_EQ(indirmeler[0].i, 2);
    // The download names the uid and the locale, and the cache key joins them with no separator,
    // 5001 then tr_TR.
    EXPECT_EQ(indirmeler[0].d.dump(), R"({"a":5001,"b":"tr_TR"})");
    ASSERT_TRUE(test::bekle(GenelKutuServis::ogr().get(KutuAnahtar(QStringLiteral("5001tr_TR")))));

    // Cached: no request, also offline.
    ag->ayarla(false);
    EXPECT_EQ(resim(5001), demo);
    EXPECT_EQ(sunucu.istekler("DosyaIndir").size(), 1);
    ag->ayarla(true);

    // Another locale: its own download and its own key.
    const QByteArray ingilizce = png(Qt::red);
    // Only the en_US key is scripted, so the answer must come from a request made with the new
    // locale.
    sunucu.veri()["ogreticiResimleri"] = json{{"5001en_US", b64(ingilizce)}};
    CihazData::inst().locale = "en_US";
    EXPECT_EQ(resim(5001), ingilizce);
    EXPECT_EQ(sunucu.istekler("DosyaIndir").size(), 2);
    EXPECT_TRUE(test::bekle(GenelKutuServis::ogr().get(KutuAnahtar(QStringLiteral("5001en_US")))));
    CihazData::inst().locale = "tr_TR";
    EXPECT_EQ(resim(5001), demo);

    // The cache is never renewed: a changed picture at the service keeps the cached bytes.
    sunucu.veri()["ogreticiResimleri"] = json{{"5001", b64(png(Qt::blue))}};
    EXPECT_EQ(resim(5001), demo);
}

TEST_F(OgreticiKontrolServisTest, NoBytesOrBytesThatAreNoPictureGiveNoneAndAreNotCached) {
    EXPECT_FALSE(resim(999));  // unknown: an empty body
    EXPECT_EQ(GenelKutuServis::ogr().uzunluk(), 0);

    // An envelope-shaped reply is bytes but no picture, so nothing is returned or cached.
    sunucu.veri()["ogreticiResimleri"] = json{{"5002", b64(QByteArray("{\"m\":2,\"d\":\"no such file\"}"))}};
    EXPECT_FALSE(resim(5002));
    EXPECT_EQ(GenelKutuServis::ogr().uzunluk(), 0);
    // A cut-off picture is no picture either.
    sunucu.veri()["ogreticiResimleri"] = json{{"5002", b64(standin::demoOgreticiResmi(5002).left(200))}};
    EXPECT_FALSE(resim(5002));
    EXPECT_EQ(GenelKutuServis::ogr().uzunluk(), 0);

    // One 500 reply; removing the scripted map makes the next download give the demo picture.
    hata(json{{"uc", "DosyaIndir"}, {"durum", 500}, {"kez", 1}});
    sunucu.veri().erase("ogreticiResimleri");
    EXPECT_FALSE(resim(5002));
    EXPECT_EQ(GenelKutuServis::ogr().uzunluk(), 0);
    // The service mended: the next request gets and keeps the picture.
    EXPECT_EQ(resim(5002), standin::demoOgreticiResmi(5002));
    EXPECT_EQ(GenelKutuServis::ogr().uzunluk(), 1);

    // Nothing answers at all: none.
    hostAyarla(QStringLiteral("127.0.0.1:%1").arg(kapaliPort()));
    // Resetting the service makes the next call work out its root against the closed port instead
    // of reusing the one found earlier.
    KorvistaServis::inst().testIcinSifirla();
    EXPECT_FALSE(resim(5003));
    // The failed request caches nothing; only 5002 remains.
    EXPECT_EQ(GenelKutuServis::ogr().uzunluk(), 1);
}
