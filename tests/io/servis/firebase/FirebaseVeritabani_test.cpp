// The database client against the local protocol server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "RtdbSunucu.h"
#include "core/Gorev.h"
#include "ayar/KurulumAyar.h"
#include "io/servis/firebase/FirebaseTestYardim.h"
#include "io/servis/firebase/FirebaseVeritabani.h"

using Json = nlohmann::ordered_json;
namespace rtdb = test::rtdb;

namespace {

struct Kayit {
    std::vector<Json> degerler;
    std::vector<QString> hatalar;
    Json son() const { return degerler.empty() ? Json("<none>") : degerler.back(); }
};

// Subscribes with callbacks that capture k by reference, so k must outlive the subscription or be
// released first. The returned id is what dinlemeyiBirak takes.
int dinle(FirebaseVeritabani& db, const QString& yol, Kayit& k) {
    return db.dinle(
        yol, [&k](const Json& v) { k.degerler.push_back(v); }, [&k](const QString& h) { k.hatalar.push_back(h); });
}

// Each test gets its own protocol server. SetUp asserts that it started, so a test never runs
// against a dead port.
class FirebaseVeritabaniTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sunucu.baslat()); }

    // Points a client at the given server, or at the fixture's when s is null, and shortens the
    // reconnect wait to 20–100 ms so drop tests finish quickly. It then connects and, unless
    // okulid is empty, signs in with a token whose okulid claim is that school. An empty okulid
    // leaves the client anonymous.
    std::unique_ptr<FirebaseVeritabani> istemci(const QString& okulid = "42", RtdbSunucu* s = nullptr) {
        s = s ? s : &sunucu;
        auto db = std::make_unique<FirebaseVeritabani>(rtdb::ayar(s->veritabaniUrl()));
        db->setYenidenBaglanmaMs(20, 100);
        db->baglan();
        // The sign-in is awaited here, so the caller's first request already runs with the token.
        if (!okulid.isEmpty()) test::bekle(db->yetkilendir(rtdb::idToken("tahta-7", {{"okulid", okulid.toStdString()}})));
        return db;
    }

    RtdbSunucu sunucu;
};

TEST(FirebaseAyarTest, AdresinParcalari) {
    struct Durum {
        const char* url;
        const char* host;
        const char* ns;
        bool guvenli;
    };
    for (const Durum& d : {
             Durum{"https://virelo-demo.firebaseio.com", "virelo-demo.firebaseio.com", "virelo-demo", true},
             Durum{"https://okul-default-rtdb.europe-west1.firebasedatabase.app",
                   "okul-default-rtdb.europe-west1.firebasedatabase.app", "okul-default-rtdb", true},
             Durum{"http://127.0.0.1:9000?ns=okul", "127.0.0.1:9000", "okul", false},
             Durum{"https://127.0.0.1:9443/?ns=a-b", "127.0.0.1:9443", "a-b", true},
         }) {
        FirebaseAyar a;
        a.url = d.url;
        auto adres = a.adres();
        EXPECT_EQ(adres.host, d.host) << d.url;
        EXPECT_EQ(adres.ns, d.ns) << d.url;
        EXPECT_EQ(adres.guvenli, d.guvenli) << d.url;
    }
    // These throw: an empty URL, a bare IP address with no ns parameter, a non-http scheme, and a
    // name with no scheme at all.
    for (const char* kotu : {"", "http://127.0.0.1:9000", "ftp://okul.example.com", "okul"}) {
        FirebaseAyar a;
        a.url = kotu;
        EXPECT_THROW(a.adres(), std::runtime_error) << kotu;
    }
}

// Reads the test installation settings. Both token service URLs must point at the loopback address
// so that no test reaches a real service.
TEST(FirebaseAyarTest, KurulumAyarindanOkunur) {
    const FirebaseAyar a = FirebaseAyar::kurulumdan();
    EXPECT_FALSE(a.url.isEmpty());
    EXPECT_FALSE(a.apiKey.isEmpty());
    EXPECT_TRUE(a.identityUrl.startsWith("http://127.0.0.1"));
    EXPECT_TRUE(a.secureTokenUrl.startsWith("http://127.0.0.1"));
    EXPECT_NO_THROW(a.adres());
}

TEST(FirebaseAyarTest, TheReconnectWaitComesFromTheSettingsOrDefaults) {
    struct Durum {
        const char* enAz;
        const char* enCok;
        int beklenenEnAz, beklenenEnCok;
    };
    // Unset, non-numeric, negative, empty and fractional settings each fall back to the 1000 ms
    // and 30000 ms defaults. Only clean integers such as "50" and "300" are taken.
    for (const Durum& d : std::vector<Durum>{{nullptr, nullptr, 1000, 30000},
                                             {"50", "300", 50, 300},
                                             {"abc", "-5", 1000, 30000},
                                             {"", "2.5", 1000, 30000}}) {
        auto degerler = KurulumAyar::testDegerleri();
        if (d.enAz) degerler["database/reconnect_min_ms"] = d.enAz;
        if (d.enCok) degerler["database/reconnect_max_ms"] = d.enCok;
        KurulumAyar::testIcinAyarla(degerler);
        const FirebaseAyar a = FirebaseAyar::kurulumdan();
        EXPECT_EQ(a.yenidenBaglanmaEnAzMs, d.beklenenEnAz) << (d.enAz ? d.enAz : "unset");
        EXPECT_EQ(a.yenidenBaglanmaEnCokMs, d.beklenenEnCok) << (d.enCok ? d.enCok : "unset");
    }
    // The settings are process-wide, so the plain test values are restored for the tests that
    // follow.
    KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
}

TEST(FirebaseJwtTest, YukuOkurImzayaBakmaz) {
    // The claims go into the payload. yuk must hand them back with their JSON types, the number 3
    // as a number, and with the subject as user_id.
    const QString t = rtdb::idToken("u1", {{"okulid", "42"}, {"rol", 3}});
    auto y = FirebaseJwt::yuk(t);
    EXPECT_EQ(y["okulid"], "42");
    EXPECT_EQ(y["rol"], 3);
    EXPECT_EQ(y["user_id"], "u1");
    // A signature part, whatever it holds, is not checked.
    EXPECT_EQ(FirebaseJwt::yuk(t + "imza-degil")["okulid"], "42");
    // Rejected: fewer or more than three parts, an empty part, a payload that is not an object
    // (marked []), and a payload whose JSON is cut off.
    for (const char* kotu : {"", "abc", "a.b.c", "a..c", "a.W10.c" /* [] */, "a.eyJh.c" /* cut JSON */, "a.b.c.d"})
        EXPECT_THROW(FirebaseJwt::yuk(kotu), std::runtime_error) << kotu;
}

TEST_F(FirebaseVeritabaniTest, DinleYazGuncelleOku) {
    auto db = istemci();
    Kayit k;
    // A listen must deliver at once even when nothing exists at the path. The first delivery is
    // null, not a missing call.
    const int id = dinle(*db, "/42/a/7/a", k);
    ASSERT_TRUE(test::bekleKi([&] { return k.degerler.size() == 1; }));
    EXPECT_TRUE(k.degerler[0].is_null()) << "no child yet";

    test::bekle(db->yaz("/42/a/7/a", {{"a", 1}, {"b", 2}}));
    ASSERT_TRUE(test::bekleKi([&] { return k.son() == Json({{"a", 1}, {"b", 2}}); }));

    // There is no leading slash here, yet it is the same path. The update merges, so b is
    // overwritten, c is added and a stays: {a:1,b:3,c:1}.
    test::bekle(db->guncelle("42/a/7/a", {{"b", 3}, {"c", 1}}));
    ASSERT_TRUE(test::bekleKi([&] { return k.son() == Json({{"a", 1}, {"b", 3}, {"c", 1}}); }));
    EXPECT_EQ(sunucu.deger("/42/a/7/a/b"), 3);

    EXPECT_EQ(test::bekle(db->oku("/42/a/7/a/c")), 1);
    EXPECT_TRUE(test::bekle(db->oku("/42/yok")).is_null());

    // A second subscription of the same path shares the listen and gets the present value.
    Kayit k2;
    // Without the leading slash and with a trailing one, this still normalizes to the listened
    // path. That is why the server counts one listen, not two.
    const int id2 = dinle(*db, "42/a/7/a/", k2);
    ASSERT_TRUE(test::bekleKi([&] { return k2.degerler.size() == 1; }));
    EXPECT_EQ(k2.degerler[0]["b"], 3);
    EXPECT_EQ(sunucu.dinlemeSayisi("/42/a/7/a"), 1);

    // A write by someone else reaches both; deleting a child is a change too.
    sunucu.yaz("/42/a/7/a/a", nullptr);
    ASSERT_TRUE(test::bekleKi([&] { return k.son() == Json({{"b", 3}, {"c", 1}}) && k2.son() == k.son(); }));

    // The server's listen ends only when the last of the two ids sharing it is released.
    db->dinlemeyiBirak(id);
    db->dinlemeyiBirak(id2);
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.dinlemeSayisi("/42/a/7/a") == 0; }));
    // Once unsubscribed, a server write must not reach the old Kayit. The 100 ms of event
    // processing gives any stray delivery time to show up.
    const size_t once = k.degerler.size();
    sunucu.yaz("/42/a/7/a/b", 9);
    test::olaylariIsle(100);
    EXPECT_EQ(k.degerler.size(), once);
    EXPECT_EQ(db->abonelikSayisi(), 0);
}

TEST_F(FirebaseVeritabaniTest, DinlenenYolunAltinaVeUstuneYazma) {
    auto db = istemci();
    Kayit alt, ust;
    dinle(*db, "/42/a/7/c", alt);
    // Listens on a child and on its parent, so that writes above, at and beside each can be told
    // apart.
    dinle(*db, "/42/a/7", ust);
    ASSERT_TRUE(test::bekleKi([&] { return alt.degerler.size() == 1 && ust.degerler.size() == 1; }));
    // A write above a listen and a write below one.
    sunucu.yaz("/42/a", {{"7", {{"c", 2}, {"d", 0}}}});
    ASSERT_TRUE(test::bekleKi([&] { return alt.son() == 2 && ust.son() == Json({{"c", 2}, {"d", 0}}); }));
    // An update with null deletes d. Both listens see the result: the child 3 and the parent
    // {c:3}.
    sunucu.guncelle("/42/a/7", {{"c", 3}, {"d", nullptr}});
    ASSERT_TRUE(test::bekleKi([&] { return alt.son() == 3 && ust.son() == Json({{"c", 3}}); }));
    // An unrelated change tells nobody.
    const size_t a = alt.degerler.size(), u = ust.degerler.size();
    sunucu.yaz("/42/b", 5);
    sunucu.yaz("/42/a/7/d", 0);  // below the parent, beside the child
    // Only the sibling write d=0 touches the parent, so ust grows by exactly one. Waiting for that
    // also makes sure both writes were handled before alt is checked.
    ASSERT_TRUE(test::bekleKi([&] { return ust.degerler.size() == u + 1; }));
    EXPECT_EQ(alt.degerler.size(), a);
}

TEST_F(FirebaseVeritabaniTest, HerTurDegerOlduguGibiGelir) {
    auto db = istemci();
    Kayit k;
    dinle(*db, "/42/a/7/c", k);
    ASSERT_TRUE(test::bekleKi([&] { return k.degerler.size() == 1; }));
    // 9007199254740993 is 2^53+1, which a double cannot hold, so this checks that large integers
    // stay exact. The empty string, null, false-like 0 and nested values each come through as
    // well.
    const std::vector<Json> degerler = {
        "2", 2.5, Json({{"x", 1}}), 9007199254740993LL, -1, true, "", Json::array({1, 2}), nullptr, 0};
    for (const Json& v : degerler) {
        const size_t once = k.degerler.size();
        sunucu.yaz("/42/a/7/c", v);
        ASSERT_TRUE(test::bekleKi([&] { return k.degerler.size() == once + 1; })) << v.dump();
        // The database stores arrays as objects keyed by index, so [1,2] comes back as
        // {"0":1,"1":2}.
        if (v.is_array())
            EXPECT_EQ(k.son(), Json({{"0", 1}, {"1", 2}}));
        else if (v == "")
            EXPECT_EQ(k.son(), "");
        else
            EXPECT_EQ(k.son(), v) << v.dump();
    }
}

TEST_F(FirebaseVeritabaniTest, BuyukMesajlarParcaliGiderGelir) {
    auto db = istemci();
    // Non-ASCII text, so that a chunk edge may fall inside a character.
    QString metin;
    while (metin.size() < 40000) metin += QString::fromUtf8("ğüşİ😀-abc ");
    const Json buyuk = {{"metin", metin.toStdString()}};
    // Cleared so that the frames checked below come only from this one write.
    sunucu.alinanlariTemizle();
    test::bekle(db->yaz("/42/a/7/e", buyuk));
    EXPECT_EQ(sunucu.deger("/42/a/7/e"), buyuk);
    const QStringList cerceveler = sunucu.hamCerceveler();
    // The count frame is a short all-digit frame. At least 40000 characters split at 16384 need
    // ceil(40000/16384)=3 chunks, hence the lower bound of 3.
    const bool sayiCercevesi = std::any_of(cerceveler.begin(), cerceveler.end(), [](const QString& c) {
        bool ok = false;
        return c.size() <= 6 && c.toInt(&ok) >= 3 && ok;
    });
    EXPECT_TRUE(sayiCercevesi) << "a message over 16384 characters goes as a count and chunks";
    for (const QString& c : cerceveler) EXPECT_LE(c.size(), 16384);

    // From the server: a listen's data and a get's answer in chunks.
    Kayit k;
    dinle(*db, "/42/a/7/f", k);
    ASSERT_TRUE(test::bekleKi([&] { return k.degerler.size() == 1; }));
    Json cokBuyuk = Json::object();
    // 3000 keys of 20 characters each make the server's listen data far larger than one frame. The
    // read that follows is also answered in chunks.
    for (int i = 0; i < 3000; ++i) cokBuyuk["k" + std::to_string(i)] = metin.left(20).toStdString();
    sunucu.yaz("/42/a/7/f", cokBuyuk);
    ASSERT_TRUE(test::bekleKi([&] { return k.son() == cokBuyuk; }));
    EXPECT_EQ(test::bekle(db->oku("/42/a/7/e")), buyuk);
}

TEST_F(FirebaseVeritabaniTest, YanitlarSirasizGelseDeEslesir) {
    auto db = istemci();
    for (int i = 0; i < 6; ++i) sunucu.yaz(QString("/42/s/%1").arg(i), i * 10);
    // The server answers in the reverse of the order it received. Each result must still reach the
    // request that asked for it.
    sunucu.setYanitlariTersSirala(true);
    std::vector<Json> sonuclar(6);
    int biten = 0;
    // The coroutines capture locals by reference and are held in gorevler, so they stay alive
    // until bekleKi sees all of them done.
    auto oku = [&](int i) -> QCoro::Task<> {
        sonuclar[i] = co_await db->oku(QString("/42/s/%1").arg(i));
        ++biten;
    };
    std::vector<QCoro::Task<>> gorevler;
    for (int i = 0; i < 6; ++i) gorevler.push_back(oku(i));
    // Writes answered in reverse order are each acknowledged once.
    int yazilan = 0;
    auto yaz = [&](int i) -> QCoro::Task<> {
        co_await db->yaz(QString("/42/w/%1").arg(i), i);
        ++yazilan;
    };
    for (int i = 0; i < 4; ++i) gorevler.push_back(yaz(i));
    ASSERT_TRUE(test::bekleKi([&] { return biten == 6 && yazilan == 4; }));
    // Read i must get i*10, the value of its own path, whatever order the answers came in.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sonuclar[i], i * 10) << i;
    EXPECT_EQ(sunucu.deger("/42/w"), Json({{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}}));
}

TEST_F(FirebaseVeritabaniTest, KopuncaYazmalarBaglantiDusunceCalisir) {
    auto tahta = istemci();
    auto panel = istemci();
    test::bekle(tahta->yaz("/42/a/7/a", {{"a", 1}, {"c", 1}}));
    // The on-disconnect actions are registered on the server now but take effect only when this
    // client's connection drops.
    test::bekle(tahta->kopuncaYaz("/42/a/7/a/c", 0));
    test::bekle(tahta->kopuncaGuncelle("/42/a/7/a", {{"e", 5}}));
    test::bekle(tahta->kopuncaYaz("/42/a/7/f", 9));
    test::bekle(tahta->kopuncaYaz("/42/a/7/g/h", 9));
    // Cancelling g also drops the write registered for g/h below it, so neither f nor g is ever
    // written.
    test::bekle(tahta->kopuncaIptal("/42/a/7/g"));  // cancels what lies below too
    test::bekle(tahta->kopuncaIptal("/42/a/7/f"));

    Kayit k;
    dinle(*panel, "/42/a/7", k);
    ASSERT_TRUE(test::bekleKi([&] { return k.son() == Json({{"a", {{"a", 1}, {"c", 1}}}}); }));
    // Only tahta drops its connection. The panel client stays connected and sees the merged
    // result: c set to 0 and e added by the on-disconnect update.
    tahta->baglantiyiKes();
    ASSERT_TRUE(test::bekleKi([&] { return k.son() == Json({{"a", {{"a", 1}, {"c", 0}, {"e", 5}}}}); }));
    // Gives any late on-disconnect action time to land before checking that the cancelled ones did
    // not.
    test::olaylariIsle(100);
    EXPECT_TRUE(sunucu.deger("/42/a/7/f").is_null());
    EXPECT_TRUE(sunucu.deger("/42/a/7/g").is_null());
}

TEST_F(FirebaseVeritabaniTest, YenidenBaglanmaSirasiylaGeriYukler) {
    auto db = istemci();
    Kayit a, b;
    dinle(*db, "/42/a", a);
    dinle(*db, "/42/b", b);
    ASSERT_TRUE(test::bekleKi([&] { return a.degerler.size() == 1 && b.degerler.size() == 1; }));
    // Arms an on-disconnect that resets varlik to 0, then sets it to 1. After the drop, 0 proves
    // that it fired.
    test::bekle(db->kopuncaYaz("/42/varlik", 0));
    test::bekle(db->yaz("/42/varlik", 1));

    // A write the server leaves unanswered, then the connection drops.
    sunucu.setCevapsizAksiyonlar({"p"});
    bool yazildi = false;
    auto yazFn = [&]() -> QCoro::Task<> {
        co_await db->yaz("/42/a/x", 1);
        yazildi = true;
    };
    auto yaz = yazFn();
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.alinanlar().contains("p /42/a/x"); }));
    sunucu.setCevapsizAksiyonlar({});
    QSignalSpy baglanti(db.get(), &FirebaseVeritabani::baglantiDegisti);
    sunucu.alinanlariTemizle();
    sunucu.baglantilariKopar();
    // The pending write completes only because it is sent again on the new connection.
    ASSERT_TRUE(test::bekleKi([&] { return yazildi; }));
    EXPECT_EQ(sunucu.deger("/42/varlik"), 0) << "the on-disconnect fired";

    QStringList geriYukleme = sunucu.alinanlar();
    // Entries "s /" are dropped, so only the order of the rest is checked.
    geriYukleme.removeAll("s /");
    // Restore order on the new connection: auth first, then the listens in the order they were
    // made, then the pending write, then the on-disconnect.
    EXPECT_EQ(geriYukleme, (QStringList{"auth /", "q /42/a", "q /42/b", "p /42/a/x", "o /42/varlik"}));
    // The signal fires at least twice, first false for the drop and last true for the new
    // connection.
    ASSERT_GE(baglanti.size(), 2);
    EXPECT_FALSE(baglanti[0][0].toBool());
    EXPECT_TRUE(baglanti.last()[0].toBool());
    ASSERT_TRUE(test::bekleKi([&] { return a.son() == Json({{"x", 1}}); }));

    // The listens and the restored auth work on the new connection...
    sunucu.yaz("/42/b", "yeni");
    ASSERT_TRUE(test::bekleKi([&] { return b.son() == "yeni"; }));
    // ...and the on-disconnect is armed again.
    test::bekle(db->yaz("/42/varlik", 1));
    sunucu.baglantilariKopar();
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.deger("/42/varlik") == 0; }));
    ASSERT_TRUE(test::bekleKi([&] { return db->bagli(); }));
}

TEST_F(FirebaseVeritabaniTest, AnAnswerToAListenSinceMadeAgainIsNotTheNewOnes) {
    // Not signed in yet: the first listen goes out and will be refused. Before
    // its answer comes the client signs in and listens to the path anew.
    auto db = istemci("");
    ASSERT_TRUE(test::bekleKi([&] { return db->bagli(); }));
    QSignalSpy onay(db.get(), &FirebaseVeritabani::dinlemeOnaylandi);
    Kayit eski, yeni;
    const int ilk = dinle(*db, "/42/a/7/c", eski);
    // The sign-in is started but not awaited, so it overlaps the listen that is already on its
    // way.
    gorev::baslat(db->yetkilendir(rtdb::idToken("tahta-7", {{"okulid", "42"}})), "test");
    db->dinlemeyiBirak(ilk);
    const int ikinci = dinle(*db, "/42/a/7/c", yeni);
    // Two listens of the same path went out, one before the sign-in and one after.
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.alinanlar().count("q /42/a/7/c") == 2; }));

    // The refusal of the first one leaves the second, which is accepted.
    ASSERT_TRUE(test::bekleKi([&] { return yeni.degerler.size() == 1; })) << yeni.hatalar.size();
    EXPECT_TRUE(yeni.hatalar.empty());
    // The first subscription was released before its refusal arrived. The refusal reaches nobody,
    // neither as an error nor as a value.
    EXPECT_TRUE(eski.hatalar.empty() && eski.degerler.empty()) << "ended before its answer";
    EXPECT_EQ(db->abonelikSayisi(), 1);
    sunucu.yaz("/42/a/7/c", 3);
    ASSERT_TRUE(test::bekleKi([&] { return yeni.son() == 3; }));
    // Exactly one acceptance so far, carrying the id of the second subscription.
    ASSERT_EQ(onay.size(), 1);
    EXPECT_EQ(onay[0][0].toInt(), ikinci);

    // Accepted again after each reconnect, and said so.
    sunucu.baglantilariKopar();
    ASSERT_TRUE(test::bekleKi([&] { return onay.size() == 2; }));
    EXPECT_EQ(onay[1][0].toInt(), ikinci);
}

TEST_F(FirebaseVeritabaniTest, AWriteForTheConnectionIsNotSentAgainAfterADrop) {
    auto db = istemci();
    ASSERT_TRUE(test::bekleKi([&] { return db->bagli(); }));
    // A connected write succeeds like a normal write while the connection holds.
    test::bekle(db->baglantidaYaz("/42/varlik", 1));
    EXPECT_EQ(sunucu.deger("/42/varlik"), 1);

    // Both writes left unanswered, then the connection drops: the ordinary one
    // goes again on the next connection, the one for the connection fails.
    sunucu.setCevapsizAksiyonlar({"p"});
    QString sonuc;
    auto baglantidaFn = [&]() -> QCoro::Task<> {
        try {
            co_await db->baglantidaYaz("/42/varlik", 2);
            sonuc = "ok";
        } catch (const std::exception& e) {
            sonuc = QString::fromUtf8(e.what());
        }
    };
    auto baglantida = baglantidaFn();
    gorev::baslat(db->yaz("/42/kalici", 3), "test");
    // Waits until the ordinary write has reached the server unanswered, so that both writes are
    // pending when the drop comes.
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.alinanlar().count("p /42/kalici") == 1; }));
    sunucu.setCevapsizAksiyonlar({});
    sunucu.alinanlariTemizle();
    sunucu.baglantilariKopar();
    // The ordinary write arrives after the reconnect. The connection-bound one fails with an error
    // ending in ": disconnected", is never resent (no "p /42/varlik" after clearing), and so
    // varlik keeps 1.
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.deger("/42/kalici") == 3; }));
    EXPECT_TRUE(sonuc.endsWith(": disconnected")) << sonuc.toStdString();
    EXPECT_FALSE(sunucu.alinanlar().contains("p /42/varlik")) << sunucu.alinanlar().join(", ").toStdString();
    EXPECT_EQ(sunucu.deger("/42/varlik"), 1);

    // Offline it fails at once.
    db->baglantiyiKes();
    ASSERT_TRUE(test::bekleKi([&] { return !db->bagli(); }));
    // While offline, a connection-bound write throws at once instead of being queued.
    EXPECT_THROW(test::bekle(db->baglantidaYaz("/42/varlik", 4)), std::runtime_error);
}

TEST_F(FirebaseVeritabaniTest, CevrimdisiIsteklerBaglaninceGider) {
    auto db = std::make_unique<FirebaseVeritabani>(rtdb::ayar(sunucu.veritabaniUrl()));
    db->setYenidenBaglanmaMs(20, 100);
    bool yazildi = false;
    const QString token = rtdb::idToken("tahta-7", {{"okulid", "42"}});
    // The sign-in, the write and the listen are all issued before baglan. They wait in the client
    // and must not open a connection by themselves: the server has 0 clients.
    auto yFn = [&]() -> QCoro::Task<> {
        co_await db->yetkilendir(token);
        co_await db->yaz("/42/c", 7);
        yazildi = true;
    };
    auto y = yFn();
    Kayit k;
    dinle(*db, "/42/c", k);
    test::olaylariIsle(50);
    EXPECT_EQ(sunucu.istemciSayisi(), 0);
    db->baglan();
    // After baglan, the queued sign-in, write and listen all go out on the new connection.
    ASSERT_TRUE(test::bekleKi([&] { return yazildi && k.son() == 7; }));
}

TEST_F(FirebaseVeritabaniTest, YonlendirmeVeElSikismadakiHost) {
    RtdbSunucu hedef;
    ASSERT_TRUE(hedef.baslat());
    // The first server redirects the client to hedef. Everything must land there and nothing on
    // the first server.
    sunucu.setYonlendirme(hedef.adres());
    auto db = istemci("42");
    EXPECT_EQ(db->host(), hedef.adres());
    test::bekle(db->yaz("/42/x", 1));
    EXPECT_EQ(hedef.deger("/42/x"), 1);
    EXPECT_TRUE(sunucu.deger("/42/x").is_null());

    // The handshake names the host later connections go to.
    RtdbSunucu ilk, sonraki;
    ASSERT_TRUE(ilk.baslat());
    ASSERT_TRUE(sonraki.baslat());
    // ilk names sonraki as the host in its handshake. host() reports it at once, and the next
    // connection, after ilk drops, goes to sonraki.
    ilk.setElSikismaHost(sonraki.adres());
    auto db2 = istemci("42", &ilk);
    EXPECT_EQ(db2->host(), sonraki.adres());
    ilk.baglantilariKopar();
    ASSERT_TRUE(test::bekleKi([&] { return sonraki.istemciSayisi() == 1 && db2->bagli(); }));
    test::bekle(db2->yaz("/42/y", 2));
    EXPECT_EQ(sonraki.deger("/42/y"), 2);
}

TEST_F(FirebaseVeritabaniTest, KapatmaMesajindanSonraBaglanmaz) {
    auto db = istemci();
    QSignalSpy kapatma(db.get(), &FirebaseVeritabani::sunucuKapatti);
    Kayit k;
    dinle(*db, "/42/a", k);
    ASSERT_TRUE(test::bekleKi([&] { return k.degerler.size() == 1; }));
    // The write stays unanswered, so it is still pending when the shutdown message comes.
    sunucu.setCevapsizAksiyonlar({"p"});
    std::string hata;
    auto yFn = [&]() -> QCoro::Task<> {
        try {
            co_await db->yaz("/42/a", 1);
        } catch (const std::exception& e) {
            hata = e.what();
        }
    };
    auto y = yFn();
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.alinanlar().contains("p /42/a"); }));
    // The server's shutdown message carries a reason. That reason comes out in sunucuKapatti, and
    // kapatildi turns true.
    sunucu.kapatmaGonder("bakim");
    ASSERT_TRUE(test::bekleKi([&] { return kapatma.size() == 1; }));
    EXPECT_EQ(kapatma[0][0].toString(), "bakim");
    EXPECT_TRUE(db->kapatildi());
    ASSERT_TRUE(test::bekleKi([&] { return !hata.empty(); })) << "a pending write does not hang";
    // 400 ms is far beyond the 100 ms maximum reconnect wait, so 0 clients means the client did
    // not try again.
    test::olaylariIsle(400);
    EXPECT_EQ(sunucu.istemciSayisi(), 0);
    // After a shutdown, even an explicit baglan leaves the client disconnected.
    db->baglan();  // stays shut
    test::olaylariIsle(200);
    EXPECT_EQ(sunucu.istemciSayisi(), 0);
}

TEST_F(FirebaseVeritabaniTest, BostaCanliTutmaGonderir) {
    auto db = istemci();
    // With an 80 ms idle interval, at least two keepalives should reach the server within the 3000
    // ms wait.
    db->setCanliTutmaMs(80);
    test::bekle(db->yaz("/42/a", 1));
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.canliTutmaSayisi() >= 2; }, 3000));
    EXPECT_TRUE(db->bagli());
    // The connection stays usable after the keepalives.
    EXPECT_EQ(test::bekle(db->oku("/42/a")), 1);
}

TEST_F(FirebaseVeritabaniTest, KurallarYalnizKendiOkulunuAcar) {
    auto db = istemci("42");
    try {
        test::bekle(db->yaz("/43/a/1/c", 1));
        ADD_FAILURE() << "write under another school succeeded";
    } catch (const std::runtime_error& e) {
        // The error text names permission_denied, so a caller can tell a refusal from a transport
        // failure.
        EXPECT_NE(std::string(e.what()).find("permission_denied"), std::string::npos) << e.what();
    }
    EXPECT_THROW(test::bekle(db->oku("/43")), std::runtime_error);
    // An update at the root touches more than the client's own school and is refused as a whole.
    EXPECT_THROW(test::bekle(db->guncelle("/", {{"42", 1}})), std::runtime_error);
    Kayit k;
    dinle(*db, "/43/a", k);
    // A refused listen reports its error once, delivers no value and removes its subscription.
    ASSERT_TRUE(test::bekleKi([&] { return k.hatalar.size() == 1; }));
    EXPECT_EQ(k.hatalar[0], "permission_denied");
    EXPECT_TRUE(k.degerler.empty());
    EXPECT_EQ(db->abonelikSayisi(), 0);
    EXPECT_TRUE(sunucu.deger("/43").is_null());

    // Signed out, even the own school is closed.
    test::bekle(db->yetkiyiKaldir());
    EXPECT_THROW(test::bekle(db->yaz("/42/a", 1)), std::runtime_error);
    auto anonim = istemci("");
    EXPECT_THROW(test::bekle(anonim->yaz("/42/a", 1)), std::runtime_error);

    // A token that is no JWT is refused and reported.
    QSignalSpy yetki(anonim.get(), &FirebaseVeritabani::yetkiHatasi);
    // A token that is not a JWT makes yetkilendir throw. It also fires yetkiHatasi once with
    // "invalid_token".
    EXPECT_THROW(test::bekle(anonim->yetkilendir("bozuk")), std::runtime_error);
    ASSERT_EQ(yetki.size(), 1);
    EXPECT_EQ(yetki[0][0].toString(), "invalid_token");
    EXPECT_THROW(test::bekle(anonim->yetkilendir(rtdb::idToken("u", {{"okulid", "42"}}, -10))), std::runtime_error);
}

TEST_F(FirebaseVeritabaniTest, BozukCercevelerYokSayilir) {
    auto db = istemci();
    Kayit k;
    dinle(*db, "/42/a", k);
    test::bekle(db->yaz("/42/a", 1));
    ASSERT_TRUE(test::bekleKi([&] { return k.son() == 1; }));
    const size_t once = k.degerler.size();
    // Frames sent raw: text that is not JSON, JSON that is not an object, messages with missing or
    // wrongly typed fields, an answer to unknown request 99999, unknown actions, and a stray
    // number. None of them may crash the client or produce a value.
    for (const char* kotu : {"{bozuk", "[1,2]", "\"metin\"", "{}", R"({"t":"d"})", R"({"t":"d","d":5})",
                             R"({"t":"d","d":{"r":"x","b":{}}})", R"({"t":"d","d":{"r":99999,"b":{"s":"ok"}}})",
                             R"({"t":"d","d":{"a":"d","b":5}})", R"({"t":"d","d":{"a":"m","b":{"p":"/42/a","d":7}}})",
                             R"({"t":"d","d":{"a":"zz","b":{}}})", R"({"t":"c","d":{"t":"zz"}})",
                             R"({"t":"c","d":{"t":"r","d":5}})", "-12345", "1.5e300x",
                             R"({"t":"c","d":{"t":"h","d":{"h":"127.0.0.1:1","s":"x"}}})"})
        sunucu.hamGonder(kotu);
    test::olaylariIsle(100);
    EXPECT_EQ(k.degerler.size(), once) << "no value came from garbage";
    // The garbage must not cost the connection. Writes, listens and reads still work on it.
    EXPECT_TRUE(db->bagli());
    EXPECT_EQ(db->host(), sunucu.adres()) << "a second hello changes nothing";
    test::bekle(db->yaz("/42/a", 2));
    ASSERT_TRUE(test::bekleKi([&] { return k.son() == 2; }));
    EXPECT_EQ(test::bekle(db->oku("/42/a")), 2);
}

TEST_F(FirebaseVeritabaniTest, MesajOrtasindaKopanBaglanti) {
    auto db = istemci();
    Kayit k;
    dinle(*db, "/42/a", k);
    ASSERT_TRUE(test::bekleKi([&] { return k.degerler.size() == 1; }));
    // Three chunks announced, one sent, then the connection drops.
    sunucu.hamGonder("3");
    sunucu.hamGonder(R"({"t":"d","d":{"a":"d","b":{"p":"/42/a","d":)");
    test::olaylariIsle(30);
    sunucu.baglantilariKopar();
    // Waits for the reconnect, so the half-received message is known to have been thrown away with
    // the old connection.
    ASSERT_TRUE(test::bekleKi([&] { return db->bagli() && sunucu.istemciSayisi() == 1; }));
    sunucu.yaz("/42/a", "sonra");
    ASSERT_TRUE(test::bekleKi([&] { return k.son() == "sonra"; }));
    // No value ever came from the cut-off chunk: every delivery is either the empty start or
    // "sonra".
    for (const Json& v : k.degerler) EXPECT_TRUE(v.is_null() || v == "sonra") << v.dump();
}

TEST_F(FirebaseVeritabaniTest, CevapVermeyenSunucu) {
    auto db = istemci();
    // Reads ("g") and writes ("p") both go unanswered, so each call ends only by its own timeout.
    sunucu.setCevapsizAksiyonlar({"g", "p"});
    // The extra argument is the timeout in ms. After 200 ms without an answer, the call throws.
    EXPECT_THROW(test::bekle(db->oku("/42/a", 200)), std::runtime_error);
    EXPECT_THROW(test::bekle(db->yaz("/42/a", 5, 200)), std::runtime_error);
    // The write that timed out is still queued and goes out after a reconnect; the read is not.
    sunucu.setCevapsizAksiyonlar({});
    sunucu.alinanlariTemizle();
    sunucu.baglantilariKopar();
    // The write that timed out is still sent again after the drop, and value 5 reaches the server.
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.deger("/42/a") == 5; }));
    // A read that timed out is dropped and is not sent again.
    EXPECT_FALSE(sunucu.alinanlar().contains("g /42/a"));

    // A server that accepts the socket and never says hello.
    QTcpServer sessiz;
    ASSERT_TRUE(sessiz.listen(QHostAddress::LocalHost, 0));
    FirebaseVeritabani bekleyen(rtdb::ayar("http://127.0.0.1:" + QString::number(sessiz.serverPort()) + "?ns=x"));
    bekleyen.baglan();
    EXPECT_THROW(test::bekle(bekleyen.oku("/42/a", 300)), std::runtime_error);
    // Without a handshake the client does not count as connected, though the socket is open.
    EXPECT_FALSE(bekleyen.bagli());
}

TEST_F(FirebaseVeritabaniTest, SunucuYokkenGeriCekilerekDener) {
    // Nothing listens on this port yet, so each connection attempt fails and the client keeps
    // retrying with backoff.
    const quint16 port = rtdb::bosPort();
    FirebaseVeritabani db(rtdb::ayar("http://127.0.0.1:" + QString::number(port) + "?ns=demo"));
    db.setYenidenBaglanmaMs(50, 200);
    db.baglan();
    bool yazildi = false;
    const QString token = rtdb::idToken("t", {{"okulid", "42"}});
    auto yFn = [&]() -> QCoro::Task<> {
        co_await db.yetkilendir(token);
        co_await db.yaz("/42/a", 1);
        yazildi = true;
    };
    auto y = yFn();
    // 300 ms covers several retries at 50–200 ms, and the client must still be disconnected.
    test::olaylariIsle(300);
    EXPECT_FALSE(db.bagli());
    RtdbSunucu gec;
    // The server only starts now, on the port the client keeps trying. The queued sign-in and
    // write must go through within 5000 ms.
    ASSERT_TRUE(gec.baslat(port));
    ASSERT_TRUE(test::bekleKi([&] { return yazildi; }, 5000));
    EXPECT_EQ(gec.deger("/42/a"), 1);
}

TEST_F(FirebaseVeritabaniTest, AboneGeriCagrisindaKendiniBirakabilir) {
    auto db = istemci();
    int cagri = 0;
    int id = 0;
    // The callback reads id by reference, so it sees the value stored once dinle returns. It then
    // releases its own subscription from inside the delivery.
    id = db->dinle("/42/a", [&](const Json&) {
        ++cagri;
        db->dinlemeyiBirak(id);
    });
    ASSERT_TRUE(test::bekleKi([&] { return cagri == 1; }));
    sunucu.yaz("/42/a", 3);
    test::olaylariIsle(100);
    // After unsubscribing during its first call, the callback gets no later change, and the
    // server's listen ends.
    EXPECT_EQ(cagri, 1);
    EXPECT_EQ(sunucu.dinlemeSayisi("/42/a"), 0);
}

TEST_F(FirebaseVeritabaniTest, YokEdilenIstemcininBekleyenleriBiter) {
    auto db = istemci();
    sunucu.setCevapsizAksiyonlar({"p"});
    std::string hata;
    // Takes a raw pointer. The client is destroyed while this coroutine still waits on it.
    auto yFn = [&](FirebaseVeritabani* d) -> QCoro::Task<> {
        try {
            co_await d->yaz("/42/a", 1);
        } catch (const std::exception& e) {
            hata = e.what();
        }
    };
    auto y = yFn(db.get());
    test::olaylariIsle(50);
    // Destroying the client must resume the waiting write with an exception instead of leaving it
    // hanging forever.
    db.reset();
    ASSERT_TRUE(test::bekleKi([&] { return !hata.empty(); }));
}

}  // namespace
