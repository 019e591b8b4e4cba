// Routing on the stored session against the stand-in: the pairing screen
// unless the session is this device's and its board and school are stored.

#include <gtest/gtest.h>

#include "SahteTahta.h"
#include "core/sabitler/Sabitler.h"
#include "virelomodel/OkulFixture.h"

namespace {

class YonlendirmeTest : public OkulServisFixture {
protected:
    void SetUp() override {
        OkulServisFixture::SetUp();
        tahtayiSifirla();
        WindowHelper::setYonetici(std::make_shared<SahtePencereYonetici>());
        dinleyici = std::make_shared<SahteDinleyici>();
        TahtaYonetimHelper::setTahtaDinleyici(dinleyici);
        CihazData::inst().cihazId = 512;
        OturumHelper::usbIzlemeyiBaslat = [this] { ++usbBaslatma; };
    }
    void TearDown() override {
        tahtayiSifirla();
        OkulServisFixture::TearDown();
    }
    QStringList yollar() {
        QStringList l;
        for (const standin::Istek& r : sunucu.istekler()) l << r.uc;
        return l;
    }
    std::shared_ptr<SahteDinleyici> dinleyici;
    int usbBaslatma = 0;
};

TEST_F(YonlendirmeTest, NoSessionGoesToPairingWithoutLoadingTheSchool) {
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::kurulumEkran});
    EXPECT_FALSE(OturumHelper::oturumGecerli);
    EXPECT_FALSE(yollar().contains("esitle"));
    EXPECT_TRUE(OturumHelper::otomatikIslemTimerVar());
    EXPECT_EQ(dinleyici->initSayisi, 0);
}

TEST_F(YonlendirmeTest, ASessionOfAnotherDeviceGoesToPairing) {
    oturumAc(70, 999, "baska");
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::kurulumEkran);
    EXPECT_FALSE(yollar().contains("esitle"));
}

TEST_F(YonlendirmeTest, AValidSessionDownloadsTheMissingSchoolAndLocks) {
    oturumAc();
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::anaEkran});
    EXPECT_TRUE(OturumHelper::oturumGecerli);
    EXPECT_EQ(OturumHelper::okulEntity().id, 7);
    EXPECT_EQ(OturumHelper::tahtaEntity().id, 70);
    EXPECT_TRUE(OturumHelper::okulAyarData.has_value());
    EXPECT_EQ(dinleyici->initSayisi, 1);
    EXPECT_EQ(usbBaslatma, 1);
    // The board never opens at start.
    EXPECT_FALSE(TahtaYonetimHelper::tahtaDurumDto().isKilitAcik());

    // Routing again: the listener again, the USB watch not.
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_EQ(dinleyici->initSayisi, 2);
    EXPECT_EQ(usbBaslatma, 1);
}

TEST_F(YonlendirmeTest, ABoardMissingEvenAfterTheSyncGoesToPairing) {
    oturumAc(71234);
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::kurulumEkran);
    EXPECT_TRUE(yollar().contains("esitle"));
    EXPECT_FALSE(OturumHelper::oturumGecerli);
}

TEST_F(YonlendirmeTest, AnUnreadableScheduleDoesNotStopTheRouting) {
    for (auto& okul : tablo("e")) okul["n"] = "{not json";
    oturumAc();
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::anaEkran);
    ASSERT_TRUE(OturumHelper::okulAyarData.has_value());
    EXPECT_EQ(OturumHelper::okulAyarData->a, -1);
}

}  // namespace
