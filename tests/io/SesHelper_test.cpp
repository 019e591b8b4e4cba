#include <gtest/gtest.h>

#include "ayar/AyarTestFixture.h"
#include "io/SesHelper.h"

namespace {
class SesHelperTest : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        SesHelper::setCalici(kayit);
    }
    void TearDown() override {
        SesHelper::setCalici(nullptr);
        AyarTestFixture::TearDown();
    }
    std::shared_ptr<KayitSesCalici> kayit = std::make_shared<KayitSesCalici>();
};
}  // namespace

TEST(SesHelperYol, EveryAssetsPrefixIsRemoved) {
    EXPECT_EQ(SesHelper::kaynakYolu("assets/_standart/ses/uyari.mp3"), "_standart/ses/uyari.mp3");
    EXPECT_EQ(SesHelper::kaynakYolu("_standart/ses/olumlu.mp3"), "_standart/ses/olumlu.mp3");
    EXPECT_EQ(SesHelper::kaynakYolu("assets/x/assets/y.mp3"), "x/y.mp3");
    EXPECT_EQ(QtSesCalici::kaynakUrl("_standart/ses/uyari.mp3"), "qrc:/assets/_standart/ses/uyari.mp3");
}

TEST_F(SesHelperTest, SettingDecidesUnlessSoundIsGiven) {
    test::bekle(SesHelper::cal("assets/_standart/ses/olumlu.mp3"));
    ayar().setDeger(3, 1);
    test::bekle(SesHelper::cal("assets/_standart/ses/uyari.mp3"));          // off by the setting
    test::bekle(SesHelper::cal("assets/_standart/ses/mesaj_gonder.mp3", true));  // given: plays anyway
    ayar().setDeger(3, 0);
    test::bekle(SesHelper::cal("assets/_standart/ses/yuzen_dugme.mp3", false));
    EXPECT_EQ(kayit->calinanlar, (QStringList{"_standart/ses/olumlu.mp3", "_standart/ses/mesaj_gonder.mp3"}));
}

TEST_F(SesHelperTest, WarningAndScreenshotSounds) {
    test::bekle(SesHelper::uyari());
    test::bekle(SesHelper::ekranAlintisi());
    ayar().setDeger(3, 1);
    test::bekle(SesHelper::uyari());
    test::bekle(SesHelper::ekranAlintisi());
    EXPECT_EQ(kayit->calinanlar, (QStringList{"_standart/ses/uyari.mp3", "_standart/ses/ekran_alinti.mp3"}));
}

TEST_F(SesHelperTest, FailuresNeverReachTheCaller) {
    kayit->hataVer = true;
    EXPECT_NO_THROW(test::bekle(SesHelper::cal("assets/_standart/ses/uyari.mp3")));
    GenelAyar::inst().testIcinSifirla();  // no settings: the sound is skipped, not an error
    EXPECT_NO_THROW(test::bekle(SesHelper::cal("assets/_standart/ses/uyari.mp3")));
    EXPECT_EQ(kayit->calinanlar.size(), 1);
}

TEST(QtSesCalici, MissingResourceFailsInsteadOfHanging) {
    QtSesCalici c;
    EXPECT_THROW(test::bekle(c.cal("_standart/ses/olmayan-ses.mp3"), 20000), std::runtime_error);
    // Through SesHelper the same failure only reaches the debug console.
    SesHelper::setCalici(nullptr);
    EXPECT_NO_THROW(test::bekle(SesHelper::cal("assets/_standart/ses/olmayan-ses.mp3", true), 20000));
}
