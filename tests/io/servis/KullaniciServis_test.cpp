/*
 * Tests the user service against the shared box store and the fixture's fake server: the empty
 * user and its cache, encrypted records replaced by email, a listing that stops at a record it
 * cannot decrypt, sign-out, strict type checks when reading maps, and the QR web login's held long
 * wait. Each test drives the singleton through test::bekle or test::baslat, then checks the box's
 * entries, the settings or the requests the server recorded.
 */
#include <gtest/gtest.h>

#include "io/Sifreleme.h"
#include "io/servis/ServisFixture.h"
#include "io/servis/kullanici/KullaniciData.h"
#include "io/veritabani/GenelKutuServis.h"

using standin::json;

namespace {

class KullaniciServisTest : public ServisFixture {
protected:
    KullaniciServis& ks() { return KullaniciServis::inst(); }
    // Sets only id, email and session code, so the other fields keep their defaults; that is why
    // the stored JSON below has empty strings for c and e and 0 for f.
    static std::shared_ptr<KullaniciData> kullanici(qint64 id, QString eposta, QString token = "tok") {
        auto k = std::make_shared<KullaniciData>();
        k->kullaniciId = id;
        k->eposta = std::move(eposta);
        k->oturumKodu = std::move(token);
        return k;
    }
};

}  // namespace

TEST_F(KullaniciServisTest, EmptyBoxGivesTheEmptyUserAndCachesIt) {
    auto k = test::bekle(ks().getKullaniciData());
    ASSERT_TRUE(k);
    EXPECT_EQ(k->kullaniciId, 0);
    EXPECT_EQ(k->oturumKodu, "");
    // Stored later: the cache still answers.
    test::bekle(GenelKutuServis::kl().add(std::make_shared<Kullanici>()));
    // The very same pointer comes back, so the record added to the box after the first read is not
    // read.
    EXPECT_EQ(test::bekle(ks().getKullaniciData()), k);
}

TEST_F(KullaniciServisTest, StoresEncryptedAndReplacesByEmailInPlace) {
    test::bekle(ks().setKullaniciData(kullanici(41, "ogretmen@okul.example", "t1")));
    test::bekle(ks().setKullaniciData(kullanici(42, "mudur@okul.example", "t2")));
    const auto girisler = GenelKutuServis::kl().girisler();
    ASSERT_EQ(girisler.size(), 2);
    EXPECT_FALSE(girisler[0].second->veri.contains("ogretmen"));  // not in the clear
    const ojson acik = ojson::parse(Sifreleme::sifreCoz(girisler[0].second->veri).toStdString());
    // The exact dump fixes the key order: 41 is stored under a, "t1" under b and the email under
    // d.
    EXPECT_EQ(acik.dump(), R"({"a":41,"b":"t1","c":"","d":"ogretmen@okul.example","e":"","f":0})");

    auto yeni = kullanici(43, "ogretmen@okul.example", "t3");
    test::bekle(ks().setKullaniciData(yeni));
    const auto sonra = GenelKutuServis::kl().girisler();
    ASSERT_EQ(sonra.size(), 2);
    // A second user with an email already stored takes the first entry's key, so the count stays
    // at 2 and the entry keeps its place.
    EXPECT_EQ(sonra[0].first, girisler[0].first);
    // The key of the entry it replaced is written back into the object passed in.
    EXPECT_EQ(yeni->hivKey, qint64(girisler[0].first.sayi()));
    // Leading and trailing blanks and letter case do not matter to the lookup.
    auto bulunan = test::bekle(ks().getKullaniciFromEmail("  OGRETMEN@Okul.Example \t"));
    ASSERT_TRUE(bulunan);
    EXPECT_EQ(bulunan->kullaniciId, 43);
    EXPECT_EQ(bulunan->hivKey, yeni->hivKey);
    EXPECT_FALSE(test::bekle(ks().getKullaniciFromEmail("baska@okul.example")));
    EXPECT_EQ(test::bekle(ks().getKullaniciData())->kullaniciId, 43);  // the one set last is cached
}

TEST_F(KullaniciServisTest, ARecordThatDoesNotDecryptEndsTheListing) {
    test::bekle(ks().setKullaniciData(kullanici(1, "a@x")));
    auto bozuk = std::make_shared<Kullanici>();
    bozuk->veri = "bu-sifreli-degil";
    test::bekle(GenelKutuServis::kl().add(bozuk));
    test::bekle(ks().setKullaniciData(kullanici(3, "c@x")));
    const auto liste = test::bekle(ks().getKullanicilar());
    // User 3 was stored after the broken record, so the listing never reaches it.
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste[0]->kullaniciId, 1);
}

TEST_F(KullaniciServisTest, SignOutEmptiesTheStoreAndTheSyncTime) {
    test::bekle(ks().setKullaniciData(kullanici(41, "ogretmen@okul.example")));
    // A nonzero sync time, so that sign-out setting it to 0 can be seen.
    ayar().setEsitlemeSonKontrolUtc(1700000000);
    EXPECT_TRUE(test::bekle(ks().cikisYap()));
    EXPECT_EQ(GenelKutuServis::kl().uzunluk(), 0);
    EXPECT_EQ(ayar().esitlemeSonKontrolUtc(), 0);
    auto k = test::bekle(ks().getKullaniciData());
    EXPECT_EQ(k->kullaniciId, 0);
    EXPECT_EQ(k->eposta, "");
}

TEST_F(KullaniciServisTest, ValuesOfTheWrongKindAreErrors) {
    EXPECT_THROW(KullaniciData::getFromMap(ojson::parse(R"({"a":"41"})")), std::runtime_error);
    EXPECT_THROW(KullaniciData::getFromMap(ojson::parse(R"({"b":5})")), std::runtime_error);
    // A missing key keeps its default; only a key that is present with the wrong kind of value
    // throws.
    EXPECT_EQ(KullaniciData::getFromMap(ojson::parse(R"({"d":"x@y"})"))->kullaniciId, 0);
    EXPECT_THROW(KullaniciGirisCevapDto::getFromMap(ojson::parse(R"({"a":1,"f":"x"})")), std::runtime_error);
    EXPECT_EQ(KullaniciGirisCevapDto::getFromMap(ojson::parse(R"({"a":1,"f":2,"b":"t"})")).b, "t");
}

TEST_F(KullaniciServisTest, WebLoginWaitsForTheWebInterface) {
    GenelAyar::inst().uygulamaNo = 8;
    CihazData& c = CihazData::inst();
    c.platform = 7;
    c.aciklama = "machineId:m prettyName:p";
    c.uid = "8SER";
    test::bekle(ks().setKullaniciData(kullanici(9, "x@y", "eski-token")));

    auto s = test::baslat(ks().webArayuzuQrKodAl("QR-77"));
    // Waits until the fake server has recorded the wait request before checking it.
    ASSERT_TRUE(test::bekleKi([&] { return !sunucu.istekler("Long").isEmpty(); }));
    test::olaylariIsle(100);
    // After 100 ms of events the task has not finished, because the server holds the request until
    // a login comes.
    EXPECT_FALSE(s->bitti);  // held by the service
    const auto r = sunucu.istekler("Long").at(0);
    EXPECT_EQ(r.s, 4);
    EXPECT_EQ(r.i, 7);
    EXPECT_EQ(r.o, "eski-token");
    // Application number, platform, description, uid and QR code, in that order under a to e.
    EXPECT_EQ(r.d.dump(), R"({"a":8,"b":7,"c":"machineId:m prettyName:p","d":"8SER","e":"QR-77"})");

    // The login on the web side answers the held request; its data reads as the login answer
    // checked below.
    EXPECT_TRUE(sunucu.webGirisYap("QR-77", "ogretmen@okul.example"));
    ASSERT_TRUE(test::bitir(s));
    ASSERT_TRUE(s->sonuc->has_value());
    const Cevap cevap = **s->sonuc;
    EXPECT_EQ(cevap.m, 1);
    const auto giris = KullaniciGirisCevapDto::getFromMap(ojson::parse(cevap.data->toStdString()));
    EXPECT_EQ(giris.a, 41);
    EXPECT_EQ(giris.b, "demo-oturum-41");
    EXPECT_EQ(giris.d, "ogretmen@okul.example");
}

TEST_F(KullaniciServisTest, WebLoginEndsWithOtherCodesAndDroppedConnections) {
    auto s = test::baslat(ks().webArayuzuQrKodAl("QR-1"));
    ASSERT_TRUE(test::bekleKi([&] { return !sunucu.istekler("Long").isEmpty(); }));
    sunucu.webGirisYap("QR-1", "", 6);
    ASSERT_TRUE(test::bitir(s));
    EXPECT_EQ((*s->sonuc)->m, 6);
    // A reply with code 6 ends the wait with that code and leaves the stored session code
    // unchanged.
    EXPECT_EQ(test::bekle(ks().getKullaniciData())->oturumKodu, "");  // nothing stored or changed

    // The next Long request hangs once, so the second wait stays open until the server drops it.
    hata({{"uc", "Long"}, {"tur", "askida"}, {"kez", 1}});
    auto s2 = test::baslat(ks().webArayuzuQrKodAl("QR-2"));
    test::olaylariIsle(200);
    EXPECT_FALSE(s2->bitti);
    sunucu.askidakileriKopar();
    ASSERT_TRUE(test::bitir(s2));
    // A dropped connection ends the wait with no answer.
    EXPECT_FALSE(s2->sonuc->has_value());
    // The dropped request was not sent again.
    EXPECT_EQ(sunucu.istekler("Long").size(), 2);  // the first wait and this one, each sent once
}
