// The local database server hosted inside another server (as the school
// service stand-in hosts it): identity routes and websockets of a QHttpServer.
#include <gtest/gtest.h>

#include <QHttpServer>

#include "RtdbSunucu.h"
#include "io/servis/firebase/FirebaseKimlik.h"
#include "io/servis/firebase/FirebaseTestYardim.h"
#include "io/servis/firebase/FirebaseVeritabani.h"

using Json = nlohmann::ordered_json;
namespace rtdb = test::rtdb;

namespace {

// The database and identity routes are attached to a QHttpServer that already serves another
// route, so one port answers the database URL and both identity URLs.
TEST(RtdbSunucuTest, HttpSunucusundaBarinir) {
    QHttpServer http;
    http.route("/baska", [] { return QString("baska yol"); });
    RtdbSunucu rtdbSunucu;
    rtdbSunucu.httpSunucusunaBagla(http);
    // Port 0 asks the system for a free port; listen returns 0 on failure, which the assertion
    // catches.
    const quint16 port = http.listen(QHostAddress::LocalHost, 0);
    ASSERT_NE(port, 0);
    const QString kok = "http://127.0.0.1:" + QString::number(port);
    // The identity and token URLs carry the service host names as path prefixes, so the hosted
    // server has to route on those paths.
    const FirebaseAyar ayar = rtdb::ayar(kok + "?ns=demo-virelo", kok + "/identitytoolkit.googleapis.com",
                                         kok + "/securetoken.googleapis.com");

    FirebaseKimlik kimlik(ayar);
    test::bekle(kimlik.ozelTokenIleGiris(rtdb::ozelToken("tahta-7", {{"okulid", "42"}})));
    EXPECT_EQ(test::bekle(kimlik.talepler(true))["okulid"], "42");

    FirebaseVeritabani db(ayar);
    db.setYenidenBaglanmaMs(20, 100);
    db.kimlikBagla(&kimlik);
    db.baglan();
    std::vector<Json> goruler;
    db.dinle("/42/a/7/c", [&](const Json& v) { goruler.push_back(v); });
    ASSERT_TRUE(test::bekleKi([&] { return goruler.size() == 1; }));
    // Registering 0 as the on-disconnect value before writing 1 lets the later drop show up as the
    // value going back to 0.
    test::bekle(db.kopuncaYaz("/42/a/7/c", 0));
    test::bekle(db.yaz("/42/a/7/c", 1));
    ASSERT_TRUE(test::bekleKi([&] { return goruler.back() == 1; }));
    EXPECT_EQ(rtdbSunucu.deger("/42/a/7/c"), 1);
    // A token for school 42 may not write under /43, and the refusal surfaces as a thrown
    // runtime_error.
    EXPECT_THROW(test::bekle(db.yaz("/43/a", 1)), std::runtime_error);

    // The on-disconnect fires when the hosted connection drops, and the client comes back.
    rtdbSunucu.baglantilariKopar();
    // The on-disconnect write and the reconnection both happen on the event loop, so each is
    // awaited by spinning it.
    ASSERT_TRUE(test::bekleKi([&] { return rtdbSunucu.deger("/42/a/7/c") == 0; }));
    ASSERT_TRUE(test::bekleKi([&] { return db.bagli(); }));
    test::bekle(db.yaz("/42/a/7/c", 1));
    EXPECT_EQ(rtdbSunucu.deger("/42/a/7/c"), 1);
}

TEST(RtdbSunucuTest, KimlikIstekleriniDogrudanYanitlar) {
    RtdbSunucu s;
    // A path outside the identity routes gives an empty optional rather than an error reply.
    EXPECT_FALSE(s.kimlikIstegi("/v1/baska", {}, {}).has_value());
    // A malformed custom token is answered with 400.
    auto y = s.kimlikIstegi("/identitytoolkit.googleapis.com/v1/accounts:signInWithCustomToken", {},
                            R"({"token":"bozuk"})");
    ASSERT_TRUE(y.has_value());
    EXPECT_EQ(y->kod, 400);
    // The same route without the host-name prefix is also accepted.
    y = s.kimlikIstegi("/v1/accounts:signInWithCustomToken", {},
                       QByteArray::fromStdString(Json({{"token", rtdb::ozelToken("u1", {{"okulid", "5"}}).toStdString()}}).dump()));
    ASSERT_TRUE(y.has_value());
    ASSERT_EQ(y->kod, 200);
    auto j = Json::parse(y->govde.toStdString());
    EXPECT_EQ(FirebaseJwt::yuk(QString::fromStdString(j["idToken"].get<std::string>()))["okulid"], "5");
    // A refresh token works once; the new one replaces it.
    const QByteArray form = "grant_type=refresh_token&refresh_token=" + QByteArray::fromStdString(j["refreshToken"].get<std::string>());
    y = s.kimlikIstegi("/securetoken.googleapis.com/v1/token", {}, form);
    ASSERT_EQ(y->kod, 200);
    // Reusing the already spent refresh token is refused with 400.
    EXPECT_EQ(s.kimlikIstegi("/v1/token", {}, form)->kod, 400);
    // Any grant_type other than refresh_token is refused with 400.
    EXPECT_EQ(s.kimlikIstegi("/v1/token", {}, "grant_type=password")->kod, 400);
}

}  // namespace
