// The browser's menu entry against the stand-in: the downloaded set replaces the
// local one and is listed at once with a success notice; a failed download lists
// again without one.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "OgreticiIslemleri.h"
#include "data/OgreticiFixture.h"
#include "io/InternetHelper.h"
#include "io/servis/ServisFixture.h"
#include "view/yardim/OgreticilerController.h"
#include "widget/bildirim/Bildirim.h"
#include "widget/bildirim/BildirimKanal.h"

namespace {

class OgreticiTarayiciIndirmeTest : public ServisFixture {
protected:
    // Resets the database, registers the tutorial operations on sunucu and swaps in the
    // controllable network watcher ag. It also fixes the app number, locale and version, and gives
    // the completion text a known value so the success notice can be found by its text.
    void SetUp() override {
        ServisFixture::SetUp();
        VeritabaniSistem::inst().testIcinSifirla();
        test::bekle(VeritabaniSistem::inst().init(VeritabaniType::restVeKutu));
        standin::ogreticiIslemleriniTanimla(sunucu);
        InternetHelper::setBaglantiIzleyici(ag);
        GenelAyar::inst().uygulamaNo = 8;
        CihazData::inst().locale = "en_US";
        CihazData::inst().surum = "1.3.8";
        DilGenel::inst().islemTamamlandi = "islem-tamam";
    }
    void TearDown() override {
        // Restores an always-connected watcher so that later suites are not left offline.
        InternetHelper::setBaglantiIzleyici(std::make_shared<ElleBaglantiIzleyici>(true));
        VeritabaniSistem::inst().testIcinSifirla();
        ServisFixture::TearDown();
    }
    // Keeps the captured notices whose first argument is the positive colour and returns their
    // fourth argument, the text.
    QStringList olumluMesajlar() const {
        QStringList l;
        for (const auto& e : yakalanan)
            if (e.at(0).value<QColor>() == QColor::fromRgba(Bildirim::olumluRengi)) l << e.at(3).toString();
        return l;
    }
    std::shared_ptr<ElleBaglantiIzleyici> ag = std::make_shared<ElleBaglantiIzleyici>(true);
    // Created with the fixture, so it catches every notice from SetUp onward.
    QSignalSpy yakalanan{&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi};
};

TEST_F(OgreticiTarayiciIndirmeTest, TheDownloadedSetIsListedWithASuccessNotice) {
    sunucu.veri()["ogreticiSeti"] = ogrtest::ornekSet();
    OgreticilerController c;
    test::bekle(c.yuklendi());
    // The database is fresh, so nothing is listed before the fetch.
    EXPECT_TRUE(c.ogreticiler.empty());
    QSignalSpy olay(&c, &OgreticilerController::listeDegisti);
    test::bekle(c.tumOgreticileriGetir());
    // One fetch emits listeDegisti exactly once, and the lists follow the downloaded set's order.
    EXPECT_EQ(olay.count(), 1);
    QStringList basliklar;
    for (const auto& o : c.ogreticiler) basliklar << o->baslik;
    EXPECT_EQ(basliklar, (QStringList{"Kalem", "Silgi"}));
    QStringList gruplar;
    for (const auto& g : c.gruplar) gruplar << g->ad;
    EXPECT_EQ(gruplar, (QStringList{"Dersler", "Araclar"}));
    EXPECT_EQ(olumluMesajlar(), QStringList{"islem-tamam"});
}

TEST_F(OgreticiTarayiciIndirmeTest, OfflineTheListIsRedoneWithoutASuccessNotice) {
    sunucu.veri()["ogreticiSeti"] = ogrtest::ornekSet();
    OgreticilerController c;
    test::bekle(c.yuklendi());
    // With the network off, the fetch still lists again once, but the list stays empty and no
    // positive notice appears.
    ag->ayarla(false);
    QSignalSpy olay(&c, &OgreticilerController::listeDegisti);
    test::bekle(c.tumOgreticileriGetir());
    EXPECT_EQ(olay.count(), 1) << "listed again";
    EXPECT_TRUE(c.ogreticiler.empty());
    EXPECT_TRUE(olumluMesajlar().isEmpty());
}

}  // namespace
