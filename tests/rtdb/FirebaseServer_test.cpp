// The database client against an independent server of the protocol
// (firebase-server from npm) with security rules that open only "/<okulid>".
#include <gtest/gtest.h>

#include "io/servis/firebase/FirebaseTestYardim.h"
#include "io/servis/firebase/FirebaseVeritabani.h"

using Json = nlohmann::ordered_json;
namespace rtdb = test::rtdb;

namespace {

class FirebaseServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RTDB_PEERS_GEREKLI();
        port = rtdb::bosPort();
        baslat();
    }
    void baslat() {
        sunucu = rtdb::firebaseServerBaslat(klasor, port);
        ASSERT_TRUE(sunucu->hazirBekle()) << sunucu->cikti().toStdString();
    }
    std::unique_ptr<FirebaseVeritabani> istemci(const QString& okulid) {
        auto db = std::make_unique<FirebaseVeritabani>(
            rtdb::ayar("http://127.0.0.1:" + QString::number(port) + "?ns=demo-virelo"));
        db->setYenidenBaglanmaMs(50, 300);
        db->baglan();
        if (!okulid.isEmpty())
            test::bekle(db->yetkilendir(rtdb::idToken("tahta-" + okulid, {{"okulid", okulid.toStdString()}})));
        return db;
    }

    QTemporaryDir klasor;
    quint16 port = 0;
    std::unique_ptr<rtdb::NodeSureci> sunucu;
};

TEST_F(FirebaseServerTest, DinleYazGuncelle) {
    auto tahta = istemci("42");
    auto panel = istemci("42");
    std::vector<Json> goruler;
    tahta->dinle("/42/a/7/a", [&](const Json& v) { goruler.push_back(v); });
    ASSERT_TRUE(test::bekleKi([&] { return goruler.size() == 1; }));
    EXPECT_TRUE(goruler[0].is_null());

    test::bekle(panel->yaz("/42/a/7/a", {{"a", 1}, {"b", 100}, {"c", 0}}));
    ASSERT_TRUE(test::bekleKi([&] { return goruler.back() == Json({{"a", 1}, {"b", 100}, {"c", 0}}); }));

    test::bekle(tahta->guncelle("/42/a/7/a", {{"c", 1}}));
    ASSERT_TRUE(test::bekleKi([&] { return goruler.back() == Json({{"a", 1}, {"b", 100}, {"c", 1}}); }));

    // A write above the listened path from the other client.
    test::bekle(panel->yaz("/42/a/7", {{"a", {{"a", 2}}}, {"c", 3}}));
    ASSERT_TRUE(test::bekleKi([&] { return goruler.back() == Json({{"a", 2}}); }));

    // The merge deletes a child given as null.
    test::bekle(panel->guncelle("/42/a/7/a", {{"a", nullptr}, {"d", "x"}}));
    ASSERT_TRUE(test::bekleKi([&] { return goruler.back() == Json({{"d", "x"}}); }));
}

TEST_F(FirebaseServerTest, KurallarYalnizKendiOkulunuAcar) {
    auto tahta = istemci("42");
    EXPECT_NO_THROW(test::bekle(tahta->yaz("/42/a/7/c", 0)));
    try {
        test::bekle(tahta->yaz("/43/a/1/c", 1));
        ADD_FAILURE() << "a write under another school went through";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("permission_denied"), std::string::npos) << e.what();
    }
    EXPECT_THROW(test::bekle(tahta->guncelle("/43/a", {{"x", 1}})), std::runtime_error);

    std::vector<QString> hatalar;
    std::vector<Json> degerler;
    tahta->dinle("/43/a", [&](const Json& v) { degerler.push_back(v); }, [&](const QString& h) { hatalar.push_back(h); });
    ASSERT_TRUE(test::bekleKi([&] { return hatalar.size() == 1; }));
    EXPECT_EQ(hatalar[0], "permission_denied");
    EXPECT_TRUE(degerler.empty());

    // (No check without auth here: firebase-server checks a connection without
    // a token as the last writer's auth. Our own server's test covers it.)
    // The other school's own board may write there.
    auto baska = istemci("43");
    EXPECT_NO_THROW(test::bekle(baska->yaz("/43/a/1/c", 1)));
}

TEST_F(FirebaseServerTest, SunucuYenidenBaslayincaYetkiVeDinlemeGeriGelir) {
    auto tahta = istemci("42");
    std::vector<Json> goruler;
    tahta->dinle("/42/a/7/c", [&](const Json& v) { goruler.push_back(v); });
    ASSERT_TRUE(test::bekleKi([&] { return goruler.size() == 1; }));

    sunucu.reset();  // the server goes away; its data with it
    ASSERT_TRUE(test::bekleKi([&] { return !tahta->bagli(); }));
    baslat();
    ASSERT_TRUE(test::bekleKi([&] { return tahta->bagli(); }, 15000));

    // The listen and the auth are back: a write by the school reaches the board,
    // and the board may write under its school again.
    auto panel = istemci("42");
    test::bekle(panel->yaz("/42/a/7/c", 2));
    ASSERT_TRUE(test::bekleKi([&] { return !goruler.empty() && goruler.back() == 2; }));
    EXPECT_NO_THROW(test::bekle(tahta->yaz("/42/a/7/c", 0)));
}

}  // namespace
