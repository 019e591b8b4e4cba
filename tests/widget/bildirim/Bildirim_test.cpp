/*
 * Checks the three notice kinds. Each kind emits one bildirimGosterildi signal carrying colour,
 * title, icon, message and a 3000 duration, and plays its sound through a recording player
 * installed in SesHelper. Further cases cover sound switched off, a caller that does not wait for
 * a slow sound, and a notice raised before settings exist.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <qcoro/qcorotimer.h>

#include "ayar/AyarTestFixture.h"
#include "ayar/dil/DilGenel.h"
#include "io/SesHelper.h"
#include "widget/bildirim/Bildirim.h"

namespace {
class BildirimTest : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        // The recording player keeps the path of each sound played. TearDown removes it so later
        // tests do not play into it.
        SesHelper::setCalici(kayit);
        // The titles are set here so the expected titles below are fixed strings.
        DilGenel::inst().uyari = "Uyarı";
        DilGenel::inst().hata = "Hata";
        DilGenel::inst().basarili = "Başarılı";
    }
    void TearDown() override {
        SesHelper::setCalici(nullptr);
        AyarTestFixture::TearDown();
    }
    std::shared_ptr<KayitSesCalici> kayit = std::make_shared<KayitSesCalici>();
};
}  // namespace

TEST_F(BildirimTest, EachKindShowsItsBarAndPlaysItsSound) {
    struct Durum {
        void (*fn)(const QString&);
        QRgb renk;
        QString baslik, ikon, ses;
    };
    // The warning and error kinds share one sound file, and all three colours carry the same alpha
    // byte.
    const Durum durumlar[] = {
        {&Bildirim::uyari, 0x9CF09919, "Uyarı", "warning_amber", "_standart/ses/uyari.mp3"},
        {&Bildirim::hata, 0x9CE53535, "Hata", "error_outline", "_standart/ses/uyari.mp3"},
        {&Bildirim::olumlu, 0x9C4CAF50, "Başarılı", "check_circle_outline", "_standart/ses/olumlu.mp3"},
    };
    for (const Durum& d : durumlar) {
        QSignalSpy spy(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
        kayit->calinanlar.clear();
        d.fn("mesaj metni");
        ASSERT_EQ(spy.count(), 1);
        const auto a = spy.takeFirst();
        EXPECT_EQ(a[0].value<QColor>().rgba(), d.renk);
        EXPECT_EQ(a[1].toString(), d.baslik);
        EXPECT_EQ(a[2].toString(), d.ikon);
        EXPECT_EQ(a[3].toString(), "mesaj metni");
        EXPECT_EQ(a[4].toInt(), 3000);
        // The sound is played after the call returns, so the test polls for it instead of checking
        // right away.
        EXPECT_TRUE(test::bekleKi([&] { return kayit->calinanlar == QStringList{d.ses}; })) << d.ikon.toStdString();
    }
}

TEST_F(BildirimTest, SoundOffStillShowsTheBar) {
    // Setting 3 at 1 turns notice sounds off, yet the signal is still emitted.
    ayar().setDeger(3, 1);
    QSignalSpy spy(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
    Bildirim::hata("x");
    EXPECT_EQ(spy.count(), 1);
    test::olaylariIsle(30);
    EXPECT_TRUE(kayit->calinanlar.isEmpty());
}

TEST_F(BildirimTest, ReturnsBeforeTheSoundIsPlayed) {
    // A sound that takes its time does not hold up the caller.
    struct YavasCalici : SesCalici {
        bool bitti = false;
        QCoro::Task<> cal(QString) override {
            co_await QCoro::sleepFor(std::chrono::milliseconds(50));
            bitti = true;
        }
    };
    auto yavas = std::make_shared<YavasCalici>();
    SesHelper::setCalici(yavas);
    Bildirim::olumlu("tamam");
    // olumlu returns before the player's 50 ms sleep ends, so bitti is still false here.
    EXPECT_FALSE(yavas->bitti);
    EXPECT_TRUE(test::bekleKi([&] { return yavas->bitti; }));
}

TEST(BildirimOnceInit, ShowsWithoutSettingsAndWithoutSound) {
    // With settings reset, the notice is still emitted without throwing, and no sound is played.
    GenelAyar::inst().testIcinSifirla();
    auto kayit = std::make_shared<KayitSesCalici>();
    SesHelper::setCalici(kayit);
    QSignalSpy spy(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
    EXPECT_NO_THROW(Bildirim::uyari("erken"));
    EXPECT_EQ(spy.count(), 1);
    test::olaylariIsle(20);
    EXPECT_TRUE(kayit->calinanlar.isEmpty());
    SesHelper::setCalici(nullptr);
}
