// The listener when the database refuses it: listens refused or revoked on a
// good token, the token running out while the identity service fails and the
// link drops, a refused auth. The board says present only while all eight
// listens hold, listens again once signed in, and tries at once when the
// service that failed answers again.

#include "virelodesktop/dinleyici/DinleyiciFixture.h"

#include "core/Gorev.h"
#include "io/servis/RestApiBase.h"

using namespace test::dinleyici;

namespace {

class YenidenDinlemeTest : public DinleyiciFixture {
protected:
    // Every value the presence child took from now on, as the server has it.
    void varligiIzle() {
        QObject::connect(&rtdb(), &RtdbSunucu::veriDegisti, &baglam, [this](const QString& yol) {
            const QString v = tahta("a/c");
            if (yol == v || v.startsWith(yol + "/")) varliklar.push_back(rtdb().deger(v));
        });
    }
    bool hicBirOlmadi() const { return std::none_of(varliklar.begin(), varliklar.end(), [](const Json& j) { return j == Json(1); }); }
    int dinlemeIstekleri(const QString& yol) { return int(rtdb().alinanlar().count("q " + yol)); }
    int yenilemeIstekleri() {
        int n = 0;
        for (const standin::Istek& r : standin.istekler())
            if (r.yol.endsWith(QLatin1String("/v1/token"))) ++n;
        return n;
    }
    bool duyuyor() { return dinleyici->acikAbonelikSayisi() == 8 && abonelikSayisi() == 8 && rtdb().deger(tahta("a/c")) == Json(1); }
    // The listener's client's token ran out while the identity service answers 500.
    void tokenBitsinKimlikCokmus() {
        rtdb().setKimlikArizasi(RtdbSunucu::KimlikArizasi::sunucuHatasi);
        const qint64 bitis = rtdb().sonTokenBitisi();
        ASSERT_TRUE(test::bekleKi([&] { return QDateTime::currentSecsSinceEpoch() > bitis; }, 10000));
    }

    std::vector<Json> varliklar;
};

TEST_F(YenidenDinlemeTest, ListensRefusedOnAGoodTokenLeaveThePresenceAtZeroUntilTheyAreAcceptedAgain) {
    baslat();
    dinleyici->veritabani()->setYenidenBaglanmaMs(20, 100);
    dinleyici->setGirisTekrarMs(300, 600);
    varligiIzle();
    rtdb().setDinlemeReddi(true);
    rtdb().alinanlariTemizle();
    rtdb().baglantilariKopar();
    // Back on the link with its auth, all eight refused; the retry after the
    // sign-in listens again and is refused again.
    ASSERT_TRUE(test::bekleKi([&] { return dinlemeIstekleri(tahta("c")) >= 2 && dinlemeIstekleri(okul("e")) >= 2; }, 10000))
        << rtdb().alinanlar().join(", ").toStdString();
    rtdb().yaz(tahta("c"), 3);
    ASSERT_TRUE(test::bekleKi([&] { return dinlemeIstekleri(tahta("c")) >= 3; }, 10000));
    // A state the board writes meanwhile (opened on the board itself) does not say present either.
    dinleyici->setTahtaDurum(TahtaDurumDto{5, 1900000000, 1, 1, TahtaDurumDto::yontemKod});
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("a/b")) == Json(1900000000); }));
    EXPECT_TRUE(hicBirOlmadi()) << "present while deaf";
    EXPECT_EQ(rtdb().deger(tahta("a/c")), Json(0));
    EXPECT_TRUE(ses->cagrilar.empty());
    EXPECT_LT(dinleyici->acikAbonelikSayisi(), 8);
    // Refused again and again: logged once.
    EXPECT_EQ(loglar().filter("TahtaDinleyici->dinlemeyeBasla->_listenerTahtaKomut: permission_denied").size(), 1);

    // Accepted: present again, and the mute written meanwhile runs.
    rtdb().setDinlemeReddi(false);
    ASSERT_TRUE(test::bekleKi([&] { return duyuyor(); }, 10000));
    EXPECT_TRUE(test::bekleKi([&] { return ses->cagrilar == std::vector<bool>{true}; }));
    EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("c")) == Json(0); }));
    EXPECT_FALSE(dinleyici->girisTekrarBekliyor());
}

TEST_F(YenidenDinlemeTest, APresenceWriteCutOffByADropIsNotSentAgainWhileTheListensAreRefused) {
    baslat();
    dinleyici->veritabani()->setYenidenBaglanmaMs(20, 100);
    dinleyici->setGirisTekrarMs(300, 600);
    // A renewal whose presence write (and the state written with it) the
    // server leaves unanswered; then the link drops, and the listens are refused.
    rtdb().setCevapsizAksiyonlar({"p", "m"});
    const qsizetype yazmalar = rtdb().alinanlar().count("p " + tahta("a/c"));
    bildir(true);
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().alinanlar().count("p " + tahta("a/c")) > yazmalar; }));
    dinleyici->setTahtaDurum(TahtaDurumDto{5, 1900000000, 1, 1, TahtaDurumDto::yontemKod});
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().alinanlar().contains("m " + tahta("a")); }));
    rtdb().setCevapsizAksiyonlar({});
    rtdb().setDinlemeReddi(true);
    varligiIzle();
    rtdb().alinanlariTemizle();
    rtdb().baglantilariKopar();
    ASSERT_TRUE(test::bekleKi([&] { return dinlemeIstekleri(tahta("c")) >= 2; }, 10000));
    EXPECT_TRUE(hicBirOlmadi()) << "present while deaf";
    EXPECT_EQ(rtdb().deger(tahta("a/c")), Json(0));
    // The state itself goes again and arrives.
    EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("a/b")) == Json(1900000000); }));
}

TEST_F(YenidenDinlemeTest, AListenRevokedByTheServerSetsThePresenceBackToZero) {
    baslat();
    dinleyici->setGirisTekrarMs(300, 600);
    rtdb().setDinlemeReddi(true);
    const int once = dinlemeIstekleri(tahta("c"));
    rtdb().hamGonder(QStringLiteral(R"({"t":"d","d":{"a":"c","b":{"p":"/42/a/7/c"}}})"));
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("a/c")) == Json(0); }));
    varligiIzle();
    // The retry listens again; while it is refused the board stays away.
    ASSERT_TRUE(test::bekleKi([&] { return dinlemeIstekleri(tahta("c")) >= once + 2; }, 10000));
    EXPECT_TRUE(hicBirOlmadi());
    rtdb().setDinlemeReddi(false);
    EXPECT_TRUE(test::bekleKi([&] { return duyuyor(); }, 10000));
}

TEST_F(YenidenDinlemeTest, TheTokenRunningOutWhileTheIdentityServiceFailsAndTheLinkDropsIsOutlasted) {
    rtdb().setTokenSuresiSn(4);
    baslat();
    dinleyici->veritabani()->setYenidenBaglanmaMs(20, 100);
    dinleyici->setGirisTekrarMs(300, 600);
    tokenBitsinKimlikCokmus();
    varligiIzle();
    rtdb().alinanlariTemizle();
    rtdb().baglantilariKopar();
    // The refresh before the auth fails, the run-out token is refused, and the
    // listens with it.
    ASSERT_TRUE(test::bekleKi([&] { return dinlemeIstekleri(okul("e")) >= 1 && dinleyici->girisTekrarBekliyor(); }, 10000));
    rtdb().yaz(tahta("c"), 3);
    // Two more tries against the failing service.
    const int yenilemeler = yenilemeIstekleri();
    ASSERT_TRUE(test::bekleKi([&] { return yenilemeIstekleri() >= yenilemeler + 2; }, 10000));
    EXPECT_TRUE(hicBirOlmadi());
    EXPECT_EQ(rtdb().deger(tahta("a/c")), Json(0));
    EXPECT_TRUE(ses->cagrilar.empty());

    // The service is back: signed in again, the board listens, is present, and the mute runs.
    rtdb().setKimlikArizasi(RtdbSunucu::KimlikArizasi::yok);
    ASSERT_TRUE(test::bekleKi([&] { return duyuyor(); }, 10000));
    EXPECT_TRUE(test::bekleKi([&] { return ses->cagrilar == std::vector<bool>{true}; }));
}

TEST_F(YenidenDinlemeTest, ARefusedAuthStartsTheSignInRetry) {
    baslat();
    dinleyici->setGirisTekrarMs(300, 600);
    const qsizetype yetkiler = rtdb().alinanlar().count("auth /");
    // A token the database cannot read, given on the open socket.
    gorev::baslat(dinleyici->veritabani()->yetkilendir(QStringLiteral("bozuk")), QStringLiteral("test"));
    ASSERT_TRUE(test::bekleKi([&] { return dinleyici->girisTekrarBekliyor(); }));
    // The retry signs in with a fresh token and renews: the link dropping
    // later finds a good auth to send.
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().alinanlar().count("auth /") >= yetkiler + 2; }));
    ASSERT_TRUE(test::bekleKi([&] { return duyuyor() && !dinleyici->girisTekrarBekliyor(); }));
    dinleyici->veritabani()->setYenidenBaglanmaMs(20, 100);
    rtdb().baglantilariKopar();
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("a/c")) == Json(0); }));
    EXPECT_TRUE(test::bekleKi([&] { return duyuyor(); }));
}

TEST_F(YenidenDinlemeTest, TheServiceThatFailedAnsweringAgainBringsTheSignInAtOnce) {
    for (const QString hizmet : {"REST", "identity"}) {
        SCOPED_TRACE(hizmet.toStdString());
        // Far beyond the test: only the reply can bring the sign-in.
        const int uzun = 10 * 60 * 1000;
        if (hizmet == "REST") {
            standin::Hata kapali;
            kapali.tur = QStringLiteral("kopar");
            standin.hataEkle(kapali);
            dinleyici = std::make_unique<TahtaDinleyici>(ortam);
            dinleyici->setGirisTekrarMs(uzun, uzun);
            test::bekle(dinleyici->init());
            ASSERT_TRUE(test::bekleKi([&] { return dinleyici->girisTekrarBekliyor() && dinleyici->veritabani()->bagli(); }));
            standin.hatalariTemizle();
            test::olaylariIsle(200);
            ASSERT_TRUE(dinleyici->girisTekrarBekliyor());
            // Any request of the board's that the service answers: here one it does not know.
            test::bekle(ApiServis::inst().postJson(QStringLiteral("{}"), 99, 99, QStringLiteral("islem"), false));
        } else {
            rtdb().setTokenSuresiSn(4);
            baslat();
            dinleyici->veritabani()->setYenidenBaglanmaMs(20, 100);
            dinleyici->setGirisTekrarMs(uzun, uzun);
            tokenBitsinKimlikCokmus();
            rtdb().alinanlariTemizle();
            const int yenilemeler = yenilemeIstekleri();
            rtdb().baglantilariKopar();
            // Refused with the run-out token, after the refresh before the auth
            // and the one after its refusal have both been answered 500.
            ASSERT_TRUE(test::bekleKi([&] {
                return dinlemeIstekleri(okul("e")) >= 1 && yenilemeIstekleri() >= yenilemeler + 2 && dinleyici->girisTekrarBekliyor();
            }, 10000));
            test::olaylariIsle(200);
            rtdb().setKimlikArizasi(RtdbSunucu::KimlikArizasi::yok);
            test::olaylariIsle(200);
            ASSERT_TRUE(dinleyici->girisTekrarBekliyor());
            // The identity service answers the next request the board makes of it.
            gorev::baslat(dinleyici->kimlik()->idToken(true), QStringLiteral("test"));
        }
        EXPECT_TRUE(test::bekleKi([&] { return duyuyor(); }, 10000));
        dinleyici.reset();
        test::olaylariIsle(50);
        rtdb().setTokenSuresiSn(3600);
        rtdb().yaz(tahta("a/c"), Json());
    }
}

}  // namespace
