// The stand-in's school operations, spoken to over HTTP as a plain client.

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <qcoro/qcoronetworkreply.h>

#include "OkulVerisi.h"
#include "StandinSunucu.h"
#include "support/TestYardim.h"

namespace {

using standin::json;

// Each test registers the school operations on a server listening on a free port, then posts JSON
// envelopes to /virelo/<endpoint> and reads the reply back as parsed JSON.
class OkulVerisiTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::okulIslemleriniTanimla(sunucu);
        ASSERT_NE(sunucu.dinle(0), 0);
    }
    json gonder(const QString& uc, const json& zarf) {
        QNetworkRequest r(QUrl("http://" + sunucu.host() + "/virelo/" + uc));
        r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* y = nam.post(r, QByteArray::fromStdString(zarf.dump()));
        test::bekleKi([&] { return y->isFinished(); });
        const QByteArray b = y->readAll();
        y->deleteLater();
        return json::parse(b.toStdString());
    }
    // The inner data is sent as a JSON text under d, with o null unless a session is given.
    json islem(int s, int i, const json& d, json o = nullptr) {
        return gonder("islem", {{"s", s}, {"i", i}, {"d", d.dump()}, {"o", o}});
    }
    // The reply's d is itself a JSON text inside a string, so it is parsed a second time.
    static json ic(const json& cevap) { return json::parse(cevap["d"].get<std::string>()); }

    standin::StandinSunucu sunucu;
    QNetworkAccessManager nam;
};

TEST_F(OkulVerisiTest, FullSyncGivesChangedRecordsAndEveryIdPerTable) {
    // Setting g[1]["b"] later than the sync's a of 1765000500 makes that one row count as changed:
    // g.a then holds only the row whose a is 71, while g.b still lists both ids 70 and 71.
    json& g = sunucu.veri()["tablolar"]["g"];
    g[1]["b"] = 1765000900;
    json c = gonder("esitle", {{"o", "x"}, {"d", {{"a", 1765000500}, {"b", 8}}}});
    ASSERT_EQ(c["m"], 1);
    const json& d = c["d"];
    for (const char* k : {"b", "c", "d", "e", "f", "g"}) ASSERT_TRUE(d.contains(k)) << k;
    EXPECT_EQ(d["g"]["b"], json::array({70, 71}));
    ASSERT_EQ(d["g"]["a"].size(), 1u);
    EXPECT_EQ(d["g"]["a"][0]["a"], 71);
    EXPECT_TRUE(d["b"]["a"].empty());
    EXPECT_EQ(d["b"]["b"], json::array({7000}));  // links are table "a" under reply key "b"
    // From 0: everything.
    EXPECT_EQ(gonder("esitle", {{"o", "x"}, {"d", {{"a", 0}, {"b", 8}}}})["d"]["f"]["a"].size(), 2u);
    // A d that is not an object is answered with m 2.
    EXPECT_EQ(gonder("esitle", {{"o", "x"}, {"d", "no"}})["m"], 2);
}

TEST_F(OkulVerisiTest, PartialSyncsCoverOneSchool) {
    json& t = sunucu.veri()["tablolar"];
    // The added row of table a has a 9000, b 1 and c 9, so a query with a 9 lists 9000 in b where
    // a query with a 7 lists 7000.
    t["a"].push_back({{"a", 9000}, {"b", 1}, {"c", 9}});
    json l = ic(gonder("kismiesitle", {{"s", 2}, {"i", 2}, {"d", json{{"a", 7}, {"b", 0}, {"c", 8}}.dump()}, {"o", nullptr}}));
    EXPECT_EQ(l["b"], json::array({7000}));
    l = ic(gonder("kismiesitle", {{"s", 2}, {"i", 2}, {"d", json{{"a", 9}, {"b", 5}, {"c", 8}}.dump()}, {"o", nullptr}}));
    EXPECT_EQ(l["b"], json::array({9000}));
    EXPECT_TRUE(l["a"].empty());  // changed before 5
    // With s 5 the reply carries g "DEMO7" for the same query.
    json o = ic(gonder("kismiesitle", {{"s", 5}, {"i", 5}, {"d", json{{"a", 7}, {"b", 0}, {"c", 8}}.dump()}, {"o", nullptr}}));
    EXPECT_EQ(o["g"], "DEMO7");
    // The board needs a session naming it.
    EXPECT_EQ(gonder("kismiesitle", {{"s", 7}, {"i", 7}, {"d", "{}"}, {"o", "yok"}})["m"], 3);
    sunucu.veri()["tahtaOturumlari"] = json::array({{{"a", 71}, {"b", 512}, {"c", "t71"}}});
    EXPECT_EQ(ic(gonder("kismiesitle", {{"s", 7}, {"i", 7}, {"d", "{}"}, {"o", "t71"}}))["a"], 71);
}

TEST_F(OkulVerisiTest, PairingAndSessionCheck) {
    // Before any pairing the session check for 512 gives m 11, and pairing with a code not waiting
    // gives m 10.
    EXPECT_EQ(islem(4, 5, {{"a", 512}}), json({{"m", 11}}));
    EXPECT_EQ(islem(4, 3, {{"a", 512}, {"b", "KOD"}, {"c", "Ad"}})["m"], 10);
    // Once KOD waits for 70, pairing returns a session with a 70 and b 512 and renames row 0 of
    // table g to the name sent.
    sunucu.veri()["bekleyenEslesmeler"] = {{"KOD", 70}};
    json c = islem(4, 3, {{"a", 512}, {"b", "KOD"}, {"c", "Yeni Ad"}});
    ASSERT_EQ(c["m"], 1);
    const json oturum = ic(c);
    EXPECT_EQ(oturum["a"], 70);
    EXPECT_EQ(oturum["b"], 512);
    EXPECT_EQ(sunucu.veri()["tablolar"]["g"][0]["e"], "Yeni Ad");
    // The code is used up; the session check now finds the device.
    EXPECT_EQ(islem(4, 3, {{"a", 512}, {"b", "KOD"}, {"c", "x"}})["m"], 10);
    // The later session check returns exactly the session the pairing created.
    EXPECT_EQ(ic(islem(4, 5, {{"a", 512}})), oturum);
}

TEST_F(OkulVerisiTest, LargeSchoolHasTheAskedSizes) {
    // The sizes 50, 10, 4 and 3 land in tables c and d, f, g and b; syncing from 0 returns every
    // row, and table e lists the single id 7.
    standin::buyukOkulYap(sunucu.veri(), 50, 10, 4, 3);
    const json d = standin::esitlemeCevabi(sunucu.veri(), 0);
    EXPECT_EQ(d["c"]["a"].size(), 50u);
    EXPECT_EQ(d["d"]["a"].size(), 50u);
    EXPECT_EQ(d["f"]["a"].size(), 10u);
    EXPECT_EQ(d["g"]["a"].size(), 4u);
    EXPECT_EQ(d["b"]["a"].size(), 3u);
    EXPECT_EQ(d["e"]["b"], json::array({7}));
}

}  // namespace
