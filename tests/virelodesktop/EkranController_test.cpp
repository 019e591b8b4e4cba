// The unlocked strip's and the pairing screen's controllers.

#include <gtest/gtest.h>

#include "SahteTahta.h"
#include "core/sabitler/Sabitler.h"
#include "io/Sifreleme.h"
#include "view/ozel/KilitAcikController.h"
#include "view/ozel/KurulumController.h"
#include "virelomodel/OkulFixture.h"

namespace {

class KilitAcikTest : public OkulFixture {
protected:
    void SetUp() override {
        OkulFixture::SetUp();
        tahtayiSifirla();
        // Saat reads simdi as seconds and returns it times 1000, so a `++simdi` in a test moves
        // the controller's clock by exactly one second.
        Saat::testIcinAyarla([this] { return simdi * 1000; });
        pencere = std::make_shared<SahtePencereYonetici>();
        WindowHelper::setYonetici(pencere);
        dinleyici = std::make_shared<SahteDinleyici>();
        TahtaYonetimHelper::setTahtaDinleyici(dinleyici);
        // Fixed unit words make the expected texts independent of whatever language the board has
        // loaded.
        DilGenel::inst().dakika = "dakika";
        DilGenel::inst().saniye = "saniye";
    }
    void TearDown() override {
        tahtayiSifirla();
        OkulFixture::TearDown();
    }
    std::shared_ptr<SahtePencereYonetici> pencere;
    std::shared_ptr<SahteDinleyici> dinleyici;
};

TEST_F(KilitAcikTest, TimeLeftText) {
    KilitAcikController c;
    EXPECT_EQ(c.kalanSure(), "");
    // b is the end time in the same seconds as simdi, so the remaining time is kalan. 2400 s gives
    // 40 minutes. 119 s still shows as seconds, while 121 s already shows as "2 dakika", so the
    // switch from seconds to minutes lies between them.
    const std::pair<qint64, QString> satirlar[] = {{2400, "40 dakika"}, {119, "119 saniye"}, {121, "2 dakika"}, {1, "1 saniye"}};
    for (const auto& [kalan, metin] : satirlar) {
        TahtaYonetimHelper::tahtaDurumDto().b = simdi + kalan;
        c.sureTick();
        EXPECT_EQ(c.kalanSure(), metin);
    }
    // Ticking while time is left never pushes a screen; the navigation stack stays empty.
    EXPECT_EQ(Navigasyon::inst().derinlik(), 0);
}

TEST_F(KilitAcikTest, WhenTimeRunsOutTheMainScreenShowsAndNothingIsWritten) {
    // b is one second ahead, so the strip starts with its time running and the window sized
    // 94×190.
    TahtaYonetimHelper::tahtaDurumDto() = TahtaDurumDto{9, simdi + 1, 1, 3, 3};
    auto* c = new KilitAcikController;
    c->onReady();
    EXPECT_TRUE(c->sureCalisiyor());
    EXPECT_EQ(pencere->boyut, QSize(94, 190));
    // After one more second nothing is left, and the next tick ends the timer and routes to the
    // main screen.
    ++simdi;
    c->sureTick();
    EXPECT_FALSE(c->sureCalisiyor());
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::anaEkran);
    EXPECT_TRUE(dinleyici->yazilanlar.empty());
    // The timeout sets b to now in the shared state but sends nothing to the listener, unlike the
    // lock button below.
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto(), (TahtaDurumDto{9, simdi, 1, 3, 3}));
    delete c;
}

TEST_F(KilitAcikTest, LockButton) {
    TahtaYonetimHelper::tahtaDurumDto() = TahtaDurumDto{9, simdi + 500, 1, 3, 3};
    KilitAcikController c;
    c.yuklendi();
    c.ekraniGizle();
    c.kilitle();
    EXPECT_FALSE(c.sureCalisiyor());
    EXPECT_FALSE(c.gizleCalisiyor());
    // Locking stops both timers, sets b to now, raises the last field from 3 to 4, and sends
    // exactly one write.
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto(), (TahtaDurumDto{9, simdi, 1, 3, 4}));
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::anaEkran);
    ASSERT_EQ(dinleyici->yazilanlar.size(), 1u);
}

TEST_F(KilitAcikTest, LongPressHidesForFiveSecondsWhileTheTimeGoesOn) {
    TahtaYonetimHelper::tahtaDurumDto().b = simdi + 600;
    KilitAcikController c;
    c.yuklendi();
    c.ekraniGizle();
    EXPECT_FALSE(pencere->gorunur);
    // Four hide ticks keep the window hidden and the fifth shows it again, so each tick stands for
    // one second of the five. The time keeps running meanwhile.
    for (int i = 0; i < 4; ++i) c.gizleTick();
    EXPECT_FALSE(pencere->gorunur);
    EXPECT_TRUE(c.sureCalisiyor());
    c.gizleTick();
    EXPECT_TRUE(pencere->gorunur);
    EXPECT_FALSE(c.gizleCalisiyor());
    // A later b from afar changes the text at the next tick, without a screen change.
    TahtaYonetimHelper::uzakDurumGeldi(TahtaDurumDto{0, simdi + 1200, 1, 0, 1}.toJson());
    c.sureTick();
    EXPECT_EQ(c.kalanSure(), "20 dakika");
    EXPECT_EQ(Navigasyon::inst().derinlik(), 0);
}

class KurulumTest : public OkulServisFixture {
protected:
    void SetUp() override {
        OkulServisFixture::SetUp();
        tahtayiSifirla();
        pencere = std::make_shared<SahtePencereYonetici>();
        WindowHelper::setYonetici(pencere);
        DilGenel::inst().gerekliAlanlariDoldurunuz = "doldurun";
        CihazData::inst().cihazId = 512;
    }
    void TearDown() override {
        tahtayiSifirla();
        OkulServisFixture::TearDown();
    }
    // Collects, in the order sent, field b of every request with s 4 and i 3: the codes the board
    // offered for pairing.
    QStringList gonderilenKodlar() {
        QStringList l;
        for (const standin::Istek& r : sunucu.istekler())
            if (r.s == 4 && r.i == 3) l << QString::fromStdString(r.d["b"].get<std::string>());
        return l;
    }
    std::shared_ptr<SahtePencereYonetici> pencere;
};

TEST_F(KurulumTest, AnEmptyNameSendsNothing) {
    KurulumController c;
    test::bekle(c.yuklendi());
    const QString ilkQr = c.qrMetni();
    EXPECT_FALSE(ilkQr.isEmpty());
    test::bekle(c.kodAl());
    EXPECT_TRUE(c.adHatali());
    EXPECT_FALSE(c.gosteriliyor());
    EXPECT_EQ(c.qrMetni(), ilkQr);
    EXPECT_TRUE(gonderilenKodlar().isEmpty());
    // An empty name raises a warning carrying the required-fields text, keeps the first QR text
    // and sends no code.
    EXPECT_TRUE(std::count(duyurular.begin(), duyurular.end(), Duyuru{Tur::uyari, "doldurun"}));
}

TEST_F(KurulumTest, EachTapSendsANewCodeAndTheQrCarriesItEncrypted) {
    KurulumController c;
    c.setTahtaAdi("Lab");
    EXPECT_FALSE(c.adHatali());
    QStringList qrlar;
    for (int i = 0; i < 2; ++i) {
        test::bekle(c.kodAl());  // the stand-in answers 10: no teacher took it up
        EXPECT_FALSE(c.gosteriliyor());
        qrlar << c.qrMetni();
    }
    const QStringList kodlar = gonderilenKodlar();
    ASSERT_EQ(kodlar.size(), 2);
    EXPECT_NE(kodlar[0], kodlar[1]);
    // Each QR text differs from its code yet decrypts to it. The code has the 36-character layout
    // of a textual UUID.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(qrlar[i], kodlar[i]);
        EXPECT_EQ(Sifreleme::sifreCoz(qrlar[i]), kodlar[i]);
        EXPECT_EQ(kodlar[i].size(), 36);
        EXPECT_EQ(kodlar[i][14], QChar('1'));  // version 1
    }
    EXPECT_EQ(Navigasyon::inst().derinlik(), 0);
}

TEST_F(KurulumTest, APairedBoardLoadsTheSchoolAndRoutesToTheMainScreen) {
    // One delayed answer (300 ms) to the code request leaves it open long enough to see
    // gosteriliyor true and to plant the pairing first.
    hata({{"kok", "virelo"}, {"uc", "islem"}, {"s", 4}, {"i", 3}, {"gecikmeMs", 300}, {"kez", 1}});
    auto* c = new KurulumController;
    // The controller is handed to navigation, which may delete it once the main screen replaces
    // it; the checks after use it only if it still exists.
    QPointer<KurulumController> izle(c);
    Navigasyon::inst().tumunuDegistir({QString::fromLatin1(sabitler::kurulumEkran), {}, {}, c});
    c->setTahtaAdi("Lab 2");
    auto is = c->kodAl();
    ASSERT_TRUE(test::bekleKi([&] { return gonderilenKodlar().size() == 1; }));
    EXPECT_TRUE(c->gosteriliyor());
    // The pending pairing maps the sent code to board id 70, which then appears as the session's
    // board id.
    sunucu.veri()["bekleyenEslesmeler"] = standin::json{{gonderilenKodlar()[0].toStdString(), 70}};
    test::bekle(std::move(is));
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::anaEkran});
    EXPECT_TRUE(OturumHelper::oturumGecerli);
    EXPECT_EQ(OturumHelper::tahtaEntity().id, 70);
    EXPECT_EQ(OturumHelper::tahtaEntity().e, "Lab 2");
    EXPECT_EQ(OturumHelper::okulEntity().id, 7);
    if (izle) {
        EXPECT_FALSE(izle->mesgul());
        EXPECT_FALSE(izle->gosteriliyor());
    }
}

}  // namespace
