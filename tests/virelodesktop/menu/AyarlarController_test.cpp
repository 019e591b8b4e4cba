// The account check of the settings screen against the stand-in: the two
// notices in order, back to the routing on success, the pairing screen alone
// on a refusal, a signed-out board, no network or a service that is down.

#include <gtest/gtest.h>

#include <QPointer>
#include <QTcpServer>

#include "virelodesktop/SahteTahta.h"
#include "core/sabitler/Sabitler.h"
#include "io/LogHelper.h"
#include "view/ozel/AyarlarController.h"
#include "virelomodel/OkulFixture.h"

namespace {

using standin::json;

class AyarlarTest : public OkulServisFixture {
protected:
    void SetUp() override {
        OkulServisFixture::SetUp();
        tahtayiSifirla();
        WindowHelper::setYonetici(std::make_shared<SahtePencereYonetici>());
        TahtaYonetimHelper::setTahtaDinleyici(std::make_shared<SahteDinleyici>());
        OturumHelper::usbIzlemeyiBaslat = [] {};
        CihazData::inst().cihazId = 512;
        DilGenel::inst().lutfenBekleyiniz = "bekleyin";
        DilGenel::inst().islemTamamlandi = "tamamlandi";
        Navigasyon::inst().tumunuDegistir(EkranTanim{sabitler::anaEkran, QUrl(), {}, nullptr});
        ASSERT_TRUE(Navigasyon::inst().push(AyarlarController::ekran()));
        ayarlar = qobject_cast<AyarlarController*>(Navigasyon::inst().ustController());
        ASSERT_TRUE(ayarlar);
        QObject::connect(ayarlar, &AyarlarController::mesgulDegisti, [this] { mesguller.push_back(ayarlar->mesgul()); });
    }
    void TearDown() override {
        tahtayiSifirla();
        OkulServisFixture::TearDown();
    }
    void kontrolEt() { test::bekle(ayarlar->oturumKontrol()); }
    void yanit(json zarf) { hata({{"uc", "islem"}, {"s", 4}, {"i", 5}, {"zarf", zarf}, {"kez", 1}}); }
    // The first and the last notice; the service's own may lie between.
    void bekleVeTamamlandi() {
        ASSERT_GE(duyurular.size(), 2u);
        EXPECT_EQ(duyurular.front(), (Duyuru{Tur::uyari, "bekleyin"}));
        EXPECT_EQ(duyurular.back(), (Duyuru{Tur::uyari, "tamamlandi"}));
    }

    QPointer<AyarlarController> ayarlar;
    std::vector<bool> mesguller;
};

TEST_F(AyarlarTest, AValidSessionSyncsAndRoutesBackToTheMainScreen) {
    oturumAc();
    kontrolEt();
    bekleVeTamamlandi();
    EXPECT_EQ(duyurular.size(), 3u);  // the full sync's own notice between them
    // The check's own sync is the full one; the routing, not awaited, may already
    // have sent its partial one.
    const auto esitlemeler = sunucu.istekler("esitle");
    ASSERT_FALSE(esitlemeler.isEmpty());
    EXPECT_EQ(esitlemeler[0].zarf["d"]["a"], 0);
    EXPECT_EQ(mesguller, (std::vector<bool>{true, false}));
    // The routing is not awaited; it replaces the screens with the main screen.
    EXPECT_TRUE(test::bekleKi([] { return Navigasyon::inst().turler() == QStringList{sabitler::anaEkran}; }, 5000));
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.istekler("esitle").size() == 2; }, 5000));
    EXPECT_NE(sunucu.istekler("esitle")[1].zarf["d"]["a"], 0) << "the routing's sync is the partial one";
    EXPECT_TRUE(OturumHelper::oturumGecerli);
    EXPECT_EQ(OturumHelper::tahtaEntity().id, 70);
}

TEST_F(AyarlarTest, EveryRefusalLeadsToThePairingScreenAlone) {
    struct {
        const char* ne;
        std::function<void()> hazirla;
    } durumlar[] = {
        {"signed out", [] {}},  // no session of this device: code 11
        {"failure reply", [this] { oturumAc(), yanit({{"m", 0}}); }},
        {"reply without a session", [this] { oturumAc(), yanit({{"m", 1}}); }},
        {"no network", [this] { oturumAc(), ag->ayarla(false); }},
        {"service down",
         [this] {
             oturumAc();
             QTcpServer kapali;
             ASSERT_TRUE(kapali.listen(QHostAddress::LocalHost));
             const quint16 port = kapali.serverPort();
             kapali.close();
             auto a = KurulumAyar::testDegerleri();
             a["store/data_folder"] = dir.path();
             a["service/host"] = QStringLiteral("127.0.0.1:%1").arg(port);
             KurulumAyar::testIcinAyarla(a);
             ApiServis::inst().testIcinSifirla();
         }},
    };
    for (auto& d : durumlar) {
        SCOPED_TRACE(d.ne);
        d.hazirla();
        kontrolEt();
        bekleVeTamamlandi();
        EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::kurulumEkran});
        EXPECT_TRUE(sunucu.istekler("esitle").isEmpty());

        // Back on the settings screen for the next case.
        duyurular.clear();
        mesguller.clear();
        ag->ayarla(true);
        Navigasyon::inst().tumunuDegistir(EkranTanim{sabitler::anaEkran, QUrl(), {}, nullptr});
        Navigasyon::inst().push(AyarlarController::ekran());
        ayarlar = qobject_cast<AyarlarController*>(Navigasyon::inst().ustController());
        ASSERT_TRUE(ayarlar);
    }
    // Only the signed-out answer empties the stored session.
    EXPECT_EQ(test::bekle(TahtaOturumServis::getOturum())->a, 70);
}

TEST_F(AyarlarTest, AnErrorIsLoggedAndTheBusyOverlayNeverStaysUp) {
    oturumAc();
    yanit({{"m", 1}, {"d", "[1]"}});
    kontrolEt();
    EXPECT_EQ(duyurular.front(), (Duyuru{Tur::uyari, "bekleyin"}));
    EXPECT_EQ(mesguller, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ayarlar->mesgul());
    EXPECT_EQ(Navigasyon::inst().turler(), (QStringList{sabitler::anaEkran, AyarlarController::tur}));
    test::olaylariIsle(50);
    const QByteArray log = test::bekle(LogHelper::inst().getLoglar()).bytes;
    EXPECT_TRUE(log.contains("AyarlarController->oturumKontrol")) << log.toStdString();
}

TEST_F(AyarlarTest, ClosingTheScreenDuringTheCheckIsHarmless) {
    oturumAc();
    hata({{"uc", "islem"}, {"s", 4}, {"i", 5}, {"gecikmeMs", 1000}, {"zarf", {{"m", 0}}}, {"kez", 1}});
    auto gorev = ayarlar->oturumKontrol();
    ASSERT_TRUE(ayarlar->mesgul());
    Navigasyon::inst().geri();
    EXPECT_TRUE(test::bekleKi([this] { return ayarlar.isNull(); }, 3000));
    test::bekle(std::move(gorev));
    bekleVeTamamlandi();
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::kurulumEkran});
}

}  // namespace
