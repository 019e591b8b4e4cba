// Custom-token sign-in, claims, refresh and sign-out against the local
// identity endpoints and against the official identity emulator.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "RtdbSunucu.h"
#include "io/servis/firebase/FirebaseKimlik.h"
#include "io/servis/firebase/FirebaseTestYardim.h"
#include "io/servis/firebase/FirebaseVeritabani.h"

using Json = nlohmann::ordered_json;
namespace rtdb = test::rtdb;

namespace {

// Each test gets its own RtdbSunucu, and ayar() points the database, identity and secure-token
// roots all at it.
class FirebaseKimlikTest : public ::testing::Test {
protected:
    // If the server fails to start, the test stops before any FirebaseKimlik is built.
    void SetUp() override { ASSERT_TRUE(sunucu.baslat()); }
    FirebaseAyar ayar() const {
        return rtdb::ayar(sunucu.veritabaniUrl(), sunucu.kimlikUrl(), sunucu.guvenliTokenUrl());
    }
    RtdbSunucu sunucu;
};

TEST_F(FirebaseKimlikTest, OzelTokenIleGirisVeTalepler) {
    FirebaseKimlik kimlik(ayar());
    QSignalSpy degisim(&kimlik, &FirebaseKimlik::tokenDegisti);
    EXPECT_FALSE(kimlik.girisYapildi());
    // With no sign-in, idToken throws rather than handing back an empty token.
    EXPECT_THROW(test::bekle(kimlik.idToken()), std::runtime_error);

    test::bekle(kimlik.ozelTokenIleGiris(rtdb::ozelToken("tahta-7", {{"okulid", "42"}})));
    EXPECT_TRUE(kimlik.girisYapildi());
    EXPECT_EQ(kimlik.uid(), "tahta-7");
    // The sign-in alone emits exactly one tokenDegisti.
    ASSERT_EQ(degisim.size(), 1);
    EXPECT_EQ(test::bekle(kimlik.talepler())["okulid"], "42");

    // A forced refresh brings claims changed on the service side.
    sunucu.setKullaniciTalepleri("tahta-7", {{"okulid", "43"}});
    // The old token is kept so the test can show that the forced refresh replaced it.
    const QString eski = kimlik.idTokenSimdi();
    EXPECT_EQ(test::bekle(kimlik.talepler(true))["okulid"], "43");
    EXPECT_NE(kimlik.idTokenSimdi(), eski);
    EXPECT_EQ(degisim.size(), 2);

    // After sign-out a third signal carries an empty token, and a forced claims read then throws.
    test::bekle(kimlik.cikisYap());
    EXPECT_FALSE(kimlik.girisYapildi());
    ASSERT_EQ(degisim.size(), 3);
    EXPECT_TRUE(degisim.last()[0].toString().isEmpty());
    EXPECT_THROW(test::bekle(kimlik.talepler(true)), std::runtime_error);
}

TEST_F(FirebaseKimlikTest, ReddedilenGirisler) {
    sunucu.setApiAnahtari("demo-api-key");
    FirebaseKimlik kimlik(ayar());
    // Three rejected inputs: a text with no dots, three dot-separated parts, and an unsigned token
    // whose only key is an empty claims object. Each must fail with INVALID_CUSTOM_TOKEN in its
    // message.
    for (const QString& kotu : {QString("bozuk"), QString("a.b.c"), FirebaseJwt::imzasizOlustur({{"claims", {}}})}) {
        try {
            test::bekle(kimlik.ozelTokenIleGiris(kotu));
            ADD_FAILURE() << "accepted " << kotu.toStdString();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("INVALID_CUSTOM_TOKEN"), std::string::npos) << e.what();
        }
    }
    // An empty token fails too, though its message is not checked.
    EXPECT_THROW(test::bekle(kimlik.ozelTokenIleGiris("")), std::runtime_error);
    EXPECT_FALSE(kimlik.girisYapildi());

    FirebaseAyar yanlisAnahtar = ayar();
    // The server expects demo-api-key, so any other key must fail the sign-in.
    yanlisAnahtar.apiKey = "baska";
    FirebaseKimlik k2(yanlisAnahtar);
    EXPECT_THROW(test::bekle(k2.ozelTokenIleGiris(rtdb::ozelToken("t", {{"okulid", "42"}}))), std::runtime_error);

    // Nobody listening: an error, not a hang and not a sign-in.
    FirebaseAyar kapali = rtdb::ayar(sunucu.veritabaniUrl(), "http://127.0.0.1:" + QString::number(rtdb::bosPort()),
                                     "http://127.0.0.1:1");
    FirebaseKimlik k3(kapali);
    EXPECT_THROW(test::bekle(k3.ozelTokenIleGiris(rtdb::ozelToken("t", {{"okulid", "42"}}))), std::runtime_error);
    EXPECT_FALSE(k3.girisYapildi());
}

TEST_F(FirebaseKimlikTest, SureDolmadanYenilerVeAcikSoketteYenidenYetkilendirir) {
    sunucu.setTokenSuresiSn(2);
    FirebaseKimlik kimlik(ayar());
    // With two-second tokens and a one-second margin, a refresh is due about one second after each
    // token is issued.
    kimlik.setYenilemePayiSn(1);
    FirebaseVeritabani db(ayar());
    // Reconnect delays in milliseconds, kept short so reconnects happen within the test's waits.
    db.setYenidenBaglanmaMs(20, 100);
    // Linking the database to the identity makes every new token go out as an auth on the open
    // socket, which is what the auth counts below measure.
    db.kimlikBagla(&kimlik);
    db.baglan();
    test::bekle(kimlik.ozelTokenIleGiris(rtdb::ozelToken("tahta-7", {{"okulid", "42"}})));
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.alinanlar().count("auth /") == 1; }));
    const QString ilk = kimlik.idTokenSimdi();

    // Refreshed at half of a two-second life, and sent again on the same socket.
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.alinanlar().count("auth /") >= 3; }, 8000));
    EXPECT_NE(kimlik.idTokenSimdi(), ilk);
    // One client means the refresh reused the socket instead of reconnecting.
    EXPECT_EQ(sunucu.istemciSayisi(), 1);
    // Past the first token's end the socket still writes.
    test::olaylariIsle(300);
    test::bekle(db.yaz("/42/a", 1));
    EXPECT_EQ(sunucu.deger("/42/a"), 1);

    // Sign-out sends unauth: the school is closed again.
    test::bekle(kimlik.cikisYap());
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.alinanlar().contains("unauth /"); }));
    EXPECT_THROW(test::bekle(db.yaz("/42/a", 2)), std::runtime_error);
    // The auth count is noted, then 1.5 s of events run; the count must not change, which shows no
    // refresh timer is left after sign-out.
    const int yetkiSayisi = sunucu.alinanlar().count("auth /");
    test::olaylariIsle(1500);
    EXPECT_EQ(sunucu.alinanlar().count("auth /"), yetkiSayisi) << "no refresh after sign-out";
}

TEST_F(FirebaseKimlikTest, ATokenThatRanOutWhileTheLinkWasDownIsRefreshedBeforeItsAuth) {
    // Two-second tokens; the identity service fails from the first refresh on.
    sunucu.setTokenSuresiSn(2);
    FirebaseKimlik kimlik(ayar());
    FirebaseVeritabani db(ayar());
    db.setYenidenBaglanmaMs(20, 100);
    db.kimlikBagla(&kimlik);
    db.baglan();
    test::bekle(kimlik.ozelTokenIleGiris(rtdb::ozelToken("tahta-7", {{"okulid", "42"}})));
    std::vector<QString> hatalar;
    std::vector<Json> degerler;
    db.dinle("/42/a/7/c", [&](const Json& v) { degerler.push_back(v); }, [&](const QString& h) { hatalar.push_back(h); });
    ASSERT_TRUE(test::bekleKi([&] { return degerler.size() == 1; }));
    // Counts only successful identity replies from this point on.
    QSignalSpy yanitlar(&kimlik, &FirebaseKimlik::basariliYanit);
    sunucu.setKimlikArizasi(RtdbSunucu::KimlikArizasi::sunucuHatasi);
    // The last token's expiry in epoch seconds; the wait below goes until the clock passes it.
    const qint64 bitis = sunucu.sonTokenBitisi();
    ASSERT_TRUE(test::bekleKi([&] { return QDateTime::currentSecsSinceEpoch() > bitis; }, 5000));
    EXPECT_TRUE(kimlik.yenilenmeli());
    EXPECT_EQ(yanitlar.size(), 0) << "a 500 is no answer";

    // The service is back, the link drops and comes back before the identity's
    // own retry: the reconnect refreshes first and sends auth with the new token.
    sunucu.setKimlikArizasi(RtdbSunucu::KimlikArizasi::yok);
    // Cleared so that the first messages after the reconnect can be checked in order.
    sunucu.alinanlariTemizle();
    sunucu.baglantilariKopar();
    ASSERT_TRUE(test::bekleKi([&] { return !db.bagli(); }, 5000));
    ASSERT_TRUE(test::bekleKi([&] { return db.bagli(); }, 5000));
    EXPECT_EQ(yanitlar.size(), 1);
    EXPECT_FALSE(kimlik.yenilenmeli());
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.alinanlar().contains("q /42/a/7/c"); }));
    // The auth with the fresh token must come before the listen is sent again.
    EXPECT_EQ(sunucu.alinanlar().mid(0, 2), (QStringList{"auth /", "q /42/a/7/c"})) << sunucu.alinanlar().join(", ").toStdString();
    sunucu.yaz("/42/a/7/c", 3);
    ASSERT_TRUE(test::bekleKi([&] { return !degerler.empty() && degerler.back() == 3; }));
    EXPECT_TRUE(hatalar.empty()) << hatalar.front().toStdString();

    // Malformed JSON under status 200 is no answer either.
    sunucu.setKimlikArizasi(RtdbSunucu::KimlikArizasi::bozukJson);
    // A forced refresh against bad JSON throws, and the success count stays at 1.
    EXPECT_THROW(test::bekle(kimlik.idToken(true)), std::runtime_error);
    EXPECT_EQ(yanitlar.size(), 1);
}

TEST_F(FirebaseKimlikTest, GecersizYenilemeTokenindaOturumKapanir) {
    FirebaseKimlik kimlik(ayar());
    test::bekle(kimlik.ozelTokenIleGiris(rtdb::ozelToken("tahta-7", {{"okulid", "42"}})));
    // Once the server forgets refresh tokens, a forced refresh both throws and signs out, emitting
    // one change with an empty token.
    sunucu.yenilemeTokenlariniUnut();
    QSignalSpy degisim(&kimlik, &FirebaseKimlik::tokenDegisti);
    EXPECT_THROW(test::bekle(kimlik.idToken(true)), std::runtime_error);
    EXPECT_FALSE(kimlik.girisYapildi());
    ASSERT_EQ(degisim.size(), 1);
    EXPECT_TRUE(degisim[0][0].toString().isEmpty());
}

TEST(FirebaseKimlikEmulatorTest, ResmiKimlikEmulatorundeOzelTokenIleGiris) {
    // Skipped unless the npm peers and node are installed; the emulator is given 90 s to print its
    // ready text.
    RTDB_PEERS_GEREKLI();
    QTemporaryDir klasor;
    const quint16 port = rtdb::bosPort();
    auto emulator = rtdb::kimlikEmulatoruBaslat(klasor, port);
    ASSERT_TRUE(emulator->hazirBekle(90000, "All emulators ready")) << emulator->cikti().toStdString();
    const QString kok = "http://127.0.0.1:" + QString::number(port);
    // Only the identity and token roots are used here, and both sit under the emulator's root.
    FirebaseKimlik kimlik(rtdb::ayar("http://127.0.0.1:1?ns=x", kok + "/identitytoolkit.googleapis.com",
                                     kok + "/securetoken.googleapis.com"));
    test::bekle(kimlik.ozelTokenIleGiris(rtdb::ozelToken("tahta-7", {{"okulid", "42"}})));
    EXPECT_EQ(kimlik.uid(), "tahta-7");
    auto talepler = test::bekle(kimlik.talepler());
    EXPECT_EQ(talepler["okulid"], "42");
    // The forced refresh goes through the emulator's token endpoint and keeps the claim.
    talepler = test::bekle(kimlik.talepler(true));
    EXPECT_EQ(talepler["okulid"], "42");
    // The refreshed token from the emulator carries user_id equal to the signed-in uid.
    EXPECT_EQ(talepler["user_id"], "tahta-7");
    EXPECT_FALSE(kimlik.idTokenSimdi().isEmpty());
    EXPECT_THROW(test::bekle(kimlik.ozelTokenIleGiris("bozuk")), std::runtime_error);
}

}  // namespace
