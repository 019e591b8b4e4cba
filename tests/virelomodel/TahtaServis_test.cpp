// The session check, pairing and the database token against the stand-in.

#include <gtest/gtest.h>

#include "io/Sifreleme.h"
#include "servis/OkulServis.h"
#include "servis/TahtaServis.h"
#include "virelomodel/OkulFixture.h"

namespace {

using standin::json;

class TahtaServisTest : public OkulServisFixture {
protected:
    void SetUp() override {
        OkulServisFixture::SetUp();
        // The device id 512 shows up as "a" in the requests and as "b" in the stored sessions.
        CihazData::inst().cihazId = 512;
    }
    TahtaServis& ts() { return TahtaServis::inst(); }
    std::optional<TahtaOturumCevapDto> oturum() { return test::bekle(TahtaOturumServis::getOturum()); }
    // Emptying the memory slot first means the result shows what the file holds, not what memory
    // holds.
    std::optional<TahtaOturumCevapDto> dosyadaki() {
        TahtaOturumServis::testIcinSifirla();
        return oturum();
    }
    // Queues one reply from the "islem" endpoint for service s and operation i, with the given
    // envelope; "kez" 1 makes it apply to a single request.
    void yanit(int s, int i, json zarf) { hata({{"uc", "islem"}, {"s", s}, {"i", i}, {"zarf", zarf}, {"kez", 1}}); }
};

TEST_F(TahtaServisTest, SessionCheckStoresTheSessionAndSyncsOnlyWhenAsked) {
    sunucu.veri()["tahtaOturumlari"] = json::array({{{"a", 70}, {"b", 512}, {"c", "tok-70"}}});
    EXPECT_TRUE(test::bekle(ts().tahtaOturumKontrol(false)));
    auto istek = sunucu.istekler("islem").back();
    // "d" is the device id as a JSON string. "o" is null because no session was stored before this
    // call.
    EXPECT_EQ(istek.zarf.dump(), R"({"s":4,"i":5,"d":"{\"a\":512}","o":null})");
    EXPECT_EQ(dosyadaki(), (TahtaOturumCevapDto{70, 512, "tok-70"}));
    // With false passed, a successful check does not start a sync.
    EXPECT_TRUE(sunucu.istekler("esitle").isEmpty());

    // With the default a full sync of mode 2 with notices follows, awaited.
    ayar().setDeger(8, 99);
    EXPECT_TRUE(test::bekle(ts().tahtaOturumKontrol()));
    ASSERT_EQ(sunucu.istekler("esitle").size(), 1);
    // Mode 2 asks from zero even though setting 8 holds 99.
    EXPECT_EQ(sunucu.istekler("esitle")[0].zarf["d"]["a"], 0);
    EXPECT_EQ(idler(vt().tahta()), (std::vector<qint64>{70, 71}));
    EXPECT_EQ(duyurular, (std::vector<Duyuru>{{Tur::olumlu, "esitlendi"}}));
    // True whatever the sync gives.
    hata({{"uc", "esitle"}, {"m", 0}, {"kez", 1}});
    EXPECT_TRUE(test::bekle(ts().tahtaOturumKontrol()));
}

TEST_F(TahtaServisTest, SessionCheckCodes) {
    test::bekle(TahtaOturumServis::setOturum({70, 512, "eski"}));
    // 11: signed out; the empty session replaces the old one.
    EXPECT_FALSE(test::bekle(ts().tahtaOturumKontrol(false)));
    EXPECT_EQ(duyurular, (std::vector<Duyuru>{{Tur::uyari, "oturum-acin"}}));
    EXPECT_EQ(Sifreleme::sifreCoz(QString::fromUtf8(oku("Oturum.data"))), R"({"a":0,"b":0,"c":""})");
    EXPECT_EQ(dosyadaki(), TahtaOturumCevapDto{});

    // Codes 0 and 10, and code 1 without "d", all map to the same notice. Code 3 has its own
    // notice. None of them touches the stored session.
    struct { const char* ne; json zarf; std::vector<Duyuru> duyuru; } durumlar[] = {
        {"m 0", {{"m", 0}}, {{Tur::uyari, "gerceklestirilemedi"}}},
        {"m 3", {{"m", 3}}, {{Tur::uyari, "yetki-yok"}}},
        {"m 1 without d", {{"m", 1}}, {{Tur::uyari, "gerceklestirilemedi"}}},
        {"m 10", {{"m", 10}, {"d", "{}"}}, {{Tur::uyari, "gerceklestirilemedi"}}},
    };
    // The signed-out case emptied the session, so it is restored before the loop checks that
    // failures keep it.
    test::bekle(TahtaOturumServis::setOturum({70, 512, "eski"}));
    for (auto& d : durumlar) {
        SCOPED_TRACE(d.ne);
        duyurular.clear();
        yanit(4, 5, d.zarf);
        EXPECT_FALSE(test::bekle(ts().tahtaOturumKontrol(false)));
        EXPECT_EQ(duyurular, d.duyuru);
        EXPECT_EQ(dosyadaki(), (TahtaOturumCevapDto{70, 512, "eski"}));
    }
    // A code-1 "d" that is not an object reaches the caller.
    yanit(4, 5, {{"m", 1}, {"d", "[1]"}});
    EXPECT_THROW(test::bekle(ts().tahtaOturumKontrol(false)), std::exception);

    ag->ayarla(false);
    const int n = sunucu.istekler().size();
    EXPECT_FALSE(test::bekle(ts().tahtaOturumKontrol(false)));
    // Without a network, the check returns false before any request is sent.
    EXPECT_EQ(sunucu.istekler().size(), n);
}

TEST_F(TahtaServisTest, PairingStoresTheNewSession) {
    // A pending pairing maps the code "QR-123" to board 71.
    sunucu.veri()["bekleyenEslesmeler"] = {{"QR-123", 71}};
    EXPECT_TRUE(test::bekle(ts().tahtaKurulumIcinQrKodAl("QR-123", "Fen Sınıfı")));
    // "d" carries the device id, the pairing code and the board name, with the UTF-8 text sent
    // unescaped.
    EXPECT_EQ(sunucu.istekler("islem").back().zarf.dump(),
              R"({"s":4,"i":3,"d":"{\"a\":512,\"b\":\"QR-123\",\"c\":\"Fen Sınıfı\"}","o":null})");
    auto o = dosyadaki();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->a, 71);
    EXPECT_EQ(o->b, 512);
    EXPECT_FALSE(o->c.isEmpty());
    // The stand-in now knows the board by this session.
    EXPECT_TRUE(test::bekle(ts().tahtaOturumKontrol(false)));
    EXPECT_EQ(oturum(), o);

    // An unknown code: 10, try again; the stored session stays.
    EXPECT_FALSE(test::bekle(ts().tahtaKurulumIcinQrKodAl("QR-999", "x")));
    EXPECT_EQ(duyurular.back(), (Duyuru{Tur::uyari, "tekrar-dene"}));
    EXPECT_EQ(dosyadaki(), o);
}

TEST_F(TahtaServisTest, PairingFailures) {
    // Without a device id nothing is sent.
    CihazData::inst().cihazId = 0;
    EXPECT_FALSE(test::bekle(ts().tahtaKurulumIcinQrKodAl("QR", "x")));
    EXPECT_EQ(duyurular, (std::vector<Duyuru>{{Tur::uyari, "yeniden-baslatin"}}));
    EXPECT_TRUE(sunucu.istekler().isEmpty());
    CihazData::inst().cihazId = 512;

    // Unlike the session check, code 3 here gives the generic notice. A dropped connection also
    // ends in false with no exception.
    struct { const char* ne; json fault; Duyuru duyuru; } durumlar[] = {
        {"no reply", {{"uc", "islem"}, {"tur", "kopar"}}, {Tur::uyari, "gerceklestirilemedi"}},
        {"m 1 without d", {{"uc", "islem"}, {"m", 1}}, {Tur::uyari, "gerceklestirilemedi"}},
        {"m 3", {{"uc", "islem"}, {"m", 3}}, {Tur::uyari, "gerceklestirilemedi"}},
    };
    for (auto& d : durumlar) {
        SCOPED_TRACE(d.ne);
        sunucu.sifirla();
        duyurular.clear();
        hata(d.fault);
        EXPECT_FALSE(test::bekle(ts().tahtaKurulumIcinQrKodAl("QR", "x")));
        EXPECT_EQ(duyurular.back(), d.duyuru);
        // No session was ever stored in this test, so a failed pairing must leave no file behind.
        EXPECT_FALSE(dosyadaki().has_value());
    }
}

TEST_F(TahtaServisTest, DatabaseTokenCarriesTheSchoolAndTheSessionToken) {
    OkulEntity okul;
    okul.id = 7;
    // Without a session: posted with "o" null.
    yanit(3, 4, {{"m", 1}, {"d", "jeton"}});
    EXPECT_EQ(test::bekle(OkulServis::inst().firebaseTokenOlustur(okul)), std::optional<QString>("jeton"));
    auto z = sunucu.istekler("islem").back().zarf;
    // School id 7 goes in "d" as "b".
    EXPECT_EQ(z.dump(), R"({"s":3,"i":4,"d":"{\"a\":8,\"b\":7}","o":null})");

    test::bekle(TahtaOturumServis::setOturum({70, 512, "tok-70"}));
    yanit(3, 4, {{"m", 1}});
    // Code 1 without "d" gives nullopt rather than an exception. The stored session's token now
    // travels in "o".
    EXPECT_EQ(test::bekle(OkulServis::inst().firebaseTokenOlustur(okul)), std::nullopt);
    EXPECT_EQ(sunucu.istekler("islem").back().zarf["o"], "tok-70");
    yanit(3, 4, {{"m", 10}, {"d", "jeton"}});
    EXPECT_EQ(test::bekle(OkulServis::inst().firebaseTokenOlustur(okul)), std::nullopt);
    // Code 3 also raises the no-permission notice.
    yanit(3, 4, {{"m", 3}, {"d", "jeton"}});
    EXPECT_EQ(test::bekle(OkulServis::inst().firebaseTokenOlustur(okul)), std::nullopt);
    EXPECT_EQ(duyurular.back(), (Duyuru{Tur::uyari, "yetki-yok"}));
}

}  // namespace
