// The window modes, applied through the window-manager seam.

#include <gtest/gtest.h>

#include "SahteTahta.h"
#include "support/TestYardim.h"

namespace {

class WindowHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        tahtayiSifirla();
        p = std::make_shared<SahtePencereYonetici>();
        WindowHelper::setYonetici(p);
    }
    void TearDown() override { tahtayiSifirla(); }
    std::shared_ptr<SahtePencereYonetici> p;
};

TEST_F(WindowHelperTest, LockedModeNeedsASession) {
    test::bekle(WindowHelper::kilitliBoyutlandir());
    EXPECT_TRUE(p->kayit.isEmpty());

    OturumHelper::oturumGecerli = true;
    p->tamEkran = true;
    p->buyuk = true;
    test::bekle(WindowHelper::kilitliBoyutlandir());
    EXPECT_EQ(p->kayit, (QStringList{"hazir", "tamEkran=0", "buyutmeyiKaldir", "ustte=1", "tamEkran=1",
                                     "gorevGizli=1", "baslikGizli=1,dugmeler=0", "goster", "odakla", "tamEkran=1"}));
    EXPECT_TRUE(p->tamEkran && p->ustte && p->gorunur && p->gorevGizli && p->baslikGizli);
}

TEST_F(WindowHelperTest, UnlockedStripAtTheRightEdge) {
    p->tamEkran = true;
    p->ustte = true;
    test::bekle(WindowHelper::kilitAcikBoyutlandir());
    EXPECT_EQ(p->boyut, QSize(94, 190));
    EXPECT_EQ(p->konum, QPoint(1826, 445));
    EXPECT_FALSE(p->tamEkran);
    EXPECT_FALSE(p->ustte);
    EXPECT_EQ(p->arkaPlan.alpha(), 0);
    EXPECT_TRUE(p->gorevGizli);
    EXPECT_TRUE(p->baslikGizli);
    EXPECT_FALSE(p->dugmeler);
    // Moved only after it is shown.
    EXPECT_EQ(p->kayit.indexOf("goster") + 2, p->kayit.indexOf("konum=1826,445"));
}

TEST_F(WindowHelperTest, UsbScreensAreFourFifthsCentred) {
    test::bekle(WindowHelper::usbEkraniBoyutlandir());
    EXPECT_EQ(p->kayit, (QStringList{"maksimum=1536x864", "boyut=1536x864", "konum=192,108"}));
}

TEST_F(WindowHelperTest, PairingWindowIsShownInTheTaskbar) {
    p->tamEkran = true;
    p->gorevGizli = true;
    test::bekle(WindowHelper::kurulumBoyutlandir());
    EXPECT_EQ(p->boyut, QSize(1100, 500));
    EXPECT_EQ(p->konum, QPoint(410, 290));
    EXPECT_FALSE(p->tamEkran);
    EXPECT_FALSE(p->gorevGizli);
    EXPECT_EQ(p->arkaPlan.alpha(), 0);
    EXPECT_TRUE(p->gorunur);
}

TEST_F(WindowHelperTest, NoticeOverTheStripThenBackToTheStrip) {
    test::bekle(WindowHelper::kilitAcikBoyutlandir());
    test::bekle(WindowHelper::bildirimBoyutlandir(QColor(0, 0, 0, 97)));
    EXPECT_TRUE(p->tamEkran);
    EXPECT_TRUE(p->ustte);
    EXPECT_EQ(p->maksimum, QSize(1920, 1080));
    EXPECT_EQ(p->kayit.last(), "tamEkran=1");
    test::bekle(WindowHelper::kilitAcikBoyutlandir());
    EXPECT_FALSE(p->tamEkran);
    EXPECT_EQ(p->boyut, QSize(94, 190));
    EXPECT_EQ(p->konum, QPoint(1826, 445));
}

TEST_F(WindowHelperTest, SeeThroughKeepsTheWindowOnTop) {
    WindowHelper::saydamYap(true, Qt::white);
    EXPECT_EQ(p->opaklik, 0.0);
    EXPECT_EQ(p->arkaPlan.alpha(), 0);
    WindowHelper::saydamYap(false, QColor(0xF5, 0xF4, 0xFB));
    EXPECT_EQ(p->opaklik, 1.0);
    EXPECT_EQ(p->arkaPlan, QColor(0xF5, 0xF4, 0xFB));
    EXPECT_EQ(p->kayit.filter("ustte").size(), 0);
    EXPECT_EQ(p->kayit.filter("tamEkran").size(), 0);
}

}  // namespace
