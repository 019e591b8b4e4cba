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
    EXPECT_EQ(p->kayit, (QStringList{"hazir", "tamEkran=0", "buyutmeyiKaldir", "opaklik=1", "ustte=1", "tamEkran=1",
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
    EXPECT_EQ(p->kayit, (QStringList{"opaklik=1", "maksimum=1536x864", "boyut=1536x864", "konum=192,108"}));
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

// Whatever the last screen left, each mode starts opaque; a see-through that a
// mode ends gives back the page colour and tells the screen that set it.
TEST_F(WindowHelperTest, EveryModeStartsOpaqueAndEndsTheSeeThrough) {
    OturumHelper::oturumGecerli = true;
    const QColor sayfa(0xF5, 0xF4, 0xFB);
    const std::pair<const char*, std::function<QCoro::Task<>()>> kipler[] = {
        {"locked", [] { return WindowHelper::kilitliBoyutlandir(); }},
        {"strip", [] { return WindowHelper::kilitAcikBoyutlandir(); }},
        {"usb", [] { return WindowHelper::usbEkraniBoyutlandir(); }},
        {"pairing", [] { return WindowHelper::kurulumBoyutlandir(); }},
        {"notice", [] { return WindowHelper::bildirimBoyutlandir(QColor(0, 0, 0, 97)); }},
    };
    for (const auto& [ad, kip] : kipler) {
        SCOPED_TRACE(ad);
        p->opaklik = 0.0;
        test::bekle(kip());
        EXPECT_EQ(p->opaklik, 1.0);

        QObject ekran;
        int bitti = 0;
        WindowHelper::saydamYap(true, sayfa, &ekran, [&] { ++bitti; });
        ASSERT_TRUE(WindowHelper::isSaydam());
        p->kayit.clear();
        test::bekle(kip());
        EXPECT_EQ(p->opaklik, 1.0);
        EXPECT_EQ(bitti, 1);
        EXPECT_FALSE(WindowHelper::isSaydam());
        // The page colour comes back before the mode sets its own.
        EXPECT_TRUE(p->kayit.contains(QStringLiteral("arkaPlan=%1").arg(sayfa.name(QColor::HexArgb))))
            << p->kayit.join(' ').toStdString();
    }
}

TEST_F(WindowHelperTest, TheSeeThroughEndsWithItsScreenAndOutlastsTheFrontKeeping) {
    OturumHelper::oturumGecerli = true;
    auto ekran = std::make_unique<QObject>();
    int bitti = 0;
    WindowHelper::saydamYap(true, Qt::white, ekran.get(), [&] { ++bitti; });
    // The 5-second step keeps the window in front, and see-through.
    test::bekle(WindowHelper::kilitliGizliIseGorunurYap());
    EXPECT_EQ(p->opaklik, 0.0);
    EXPECT_TRUE(WindowHelper::isSaydam());
    ekran.reset();
    EXPECT_EQ(p->opaklik, 1.0);
    EXPECT_EQ(p->arkaPlan, QColor(Qt::white));
    EXPECT_FALSE(WindowHelper::isSaydam());
    EXPECT_EQ(bitti, 0);
}

}  // namespace
