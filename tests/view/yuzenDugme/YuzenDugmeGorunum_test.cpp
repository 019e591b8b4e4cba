// The floating buttons and the assistant handle drawn in the window: where a
// dropped button rests, what a tap and the red mark do, the count badge, the
// handle's edge, and that screenshots never show them. Pictures go to
// <build>/ekran-goruntuleri/ for a look.

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include "ayar/AyarTestFixture.h"
#include "ayar/dil/DilGenel.h"
#include "io/SesHelper.h"
#include "io/servis/mesaj/MesajServis.h"
#include "support/QmlYardim.h"
#include "view/yardim/YardimEkranlari.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/Gorunum.h"
#include "widget/KabukPenceresi.h"
#include "widget/WidgetYardim.h"

namespace {

class YuzenDugmeGorunumTest : public AyarTestFixture {
protected:
    // One 1920 by 1080 window serves the whole suite, and the picture folder is made once.
    static void SetUpTestSuite() {
        pencere = test::kabukPenceresiAc({1920, 1080});
        QDir().mkpath(klasor());
    }
    void SetUp() override {
        AyarTestFixture::SetUp();
        // A recording player takes the button sound, so no real sound plays.
        SesHelper::setCalici(std::make_shared<KayitSesCalici>());
        YuzenDugmeServis::inst().testIcinSifirla();
        // Each test starts with a single test screen titled "Board".
        Navigasyon::inst().tumunuDegistir({QStringLiteral("test"),
                                           QUrl::fromLocalFile(VIRELO_SOURCE_DIR "/tests/widget/TestEkrani.qml"),
                                           {{"baslik", "Board"}}, nullptr});
        Gorunum::inst().yenile();
        // Refreshing the look and running events lets the window settle before a test looks at it.
        test::olaylariIsle(300);
    }
    void TearDown() override {
        test::dialoglariKapat();
        // Clears the chat hook a test may have set.
        YardimEkranlari::mesajEkrani = {};
        YuzenDugmeServis::inst().testIcinSifirla();
        MesajServis::inst().testIcinSifirla();
        Navigasyon::inst().testIcinSifirla();
        SesHelper::setCalici(nullptr);
        AyarTestFixture::TearDown();
        // Refreshed after the settings are put back, so the next test draws with them.
        Gorunum::inst().yenile();
        test::olaylariIsle(50);
    }
    static QString klasor() { return QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri"); }
    static QQuickItem* oge(const QString& ad) {
        // Events run first so that items a test just asked for are in the window; a name that is
        // not found gives null.
        test::olaylariIsle(30);
        return test::ogeBul(pencere->contentItem(), ad);
    }
    static void kaydet(const QString& ad) {
        // The long wait lets animations end before the window is grabbed, and the save must
        // succeed.
        test::olaylariIsle(700);
        EXPECT_TRUE(pencere->grabWindow().save(klasor() + "/" + ad));
    }
    // Grabs the button near its left edge and lets it go moved by (dx, dy).
    static void surukle(QQuickItem* dugme, QPoint fark) {
        // The press lands 10 in and 36 down inside the button. Ten moves of a tenth each then
        // reach bas + fark before the release.
        const QPoint bas = dugme->mapToScene(QPointF(10, 36)).toPoint();
        QTest::mousePress(pencere, Qt::LeftButton, {}, bas);
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(pencere, bas + fark * i / 10, 10);
        }
        QTest::mouseRelease(pencere, Qt::LeftButton, {}, bas + fark, 10);
        test::olaylariIsle(50);
    }
    static inline QQuickWindow* pencere = nullptr;
};

TEST_F(YuzenDugmeGorunumTest, ADroppedButtonRestsInsideTheEdgesAndAShownAgainButtonStartsTopLeft) {
    test::bekle(YuzenDugmeServis::inst().mesajDugmeGoster());
    QQuickItem* d = oge("yuzenDugme");
    ASSERT_NE(d, nullptr);
    // A newly shown button starts at the top left.
    EXPECT_EQ(d->position(), QPointF(0, 0));
    kaydet("yuzen-dugme-mesaj.png");

    // From x 0 the drag ends at x 5, inside the margin, so the button moves to 20; y 400 is inside
    // and stays.
    surukle(d, {5, 400});
    EXPECT_EQ(d->x(), 20) << "dropped at x 5";
    EXPECT_EQ(d->y(), 400);
    // From x 20, a move of 1880 ends at 1900, which comes back to 1840, the right limit in a 1920
    // wide window.
    surukle(d, {1900 - 20, 0});
    EXPECT_EQ(d->x(), 1840) << "dropped at x 1900";
    // From y 400, a move of 634 ends at 1034, which comes back to 1000.
    surukle(d, {0, 634});
    EXPECT_EQ(d->y(), 1080 - 80);
    EXPECT_TRUE(YuzenDugmeServis::inst().isMesajDugmeGorunur) << "a drag is not a tap";

    // Hiding and showing again puts the button back at the top left, not at its last drop.
    test::bekle(YuzenDugmeServis::inst().mesajDugmeKapat());
    EXPECT_EQ(oge("yuzenDugme"), nullptr);
    test::bekle(YuzenDugmeServis::inst().mesajDugmeGoster());
    ASSERT_NE(oge("yuzenDugme"), nullptr);
    EXPECT_EQ(oge("yuzenDugme")->position(), QPointF(0, 0));
}

TEST_F(YuzenDugmeGorunumTest, TapOpensTheChatAndTheRedMarkOnlyHides) {
    int acilan = 0;
    // The hook counts chat openings and gives a screen named "sohbet".
    YardimEkranlari::mesajEkrani = [&](std::optional<double>) {
        ++acilan;
        return EkranTanim{QStringLiteral("sohbet"), {}, {}, nullptr};
    };
    test::bekle(YuzenDugmeServis::inst().mesajDugmeGoster());
    QQuickItem* kapat = oge("yuzenDugmeKapat");
    ASSERT_NE(kapat, nullptr);
    // The red mark is hit 12 in from its corner: the button hides and no chat opens.
    QTest::mouseClick(pencere, Qt::LeftButton, {}, kapat->mapToScene(QPointF(12, 12)).toPoint());
    EXPECT_TRUE(test::bekleKi([] { return !YuzenDugmeServis::inst().isMesajDugmeGorunur; }));
    EXPECT_EQ(acilan, 0);

    test::bekle(YuzenDugmeServis::inst().mesajDugmeGoster());
    QQuickItem* d = oge("yuzenDugme");
    ASSERT_NE(d, nullptr);
    // A tap in the button's body opens the chat once and hides the button.
    QTest::mouseClick(pencere, Qt::LeftButton, {}, d->mapToScene(QPointF(40, 40)).toPoint());
    EXPECT_TRUE(test::bekleKi([] { return !YuzenDugmeServis::inst().isMesajDugmeGorunur; }));
    EXPECT_EQ(acilan, 1);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "sohbet");
}

TEST_F(YuzenDugmeGorunumTest, BadgeShowsTheNewMessageCountFromOne) {
    test::bekle(YuzenDugmeServis::inst().mesajDugmeGoster());
    QQuickItem* rozet = oge("yeniBildirimRozet");
    ASSERT_NE(rozet, nullptr);
    // At zero new messages the badge is hidden.
    EXPECT_FALSE(rozet->isVisible());
    MesajServis::inst().setYeniMesajSayisi(3);
    // The wait gives the badge time to appear.
    test::olaylariIsle(600);
    EXPECT_TRUE(rozet->isVisible());
    QQuickItem* sayi = oge("yeniBildirimSayi");
    ASSERT_NE(sayi, nullptr);
    EXPECT_EQ(sayi->property("text").toString(), "3");
    kaydet("yuzen-dugme-rozet.png");
    // The count follows the text scale, and the badge grows around it.
    GorunumDurum olcekli;
    olcekli.metinOlcekAyari = 4;  // 1.4
    Gorunum::inst().testIcinAyarla(olcekli);
    test::olaylariIsle(100);
    // At scale 1.4 the count's pixel size is 15.
    EXPECT_EQ(sayi->property("font").value<QFont>().pixelSize(), 15);
    EXPECT_GE(rozet->height(), sayi->implicitHeight());
    // The look goes back to the settings before the count is cleared.
    Gorunum::inst().testIcinAyarla(std::nullopt);
    MesajServis::inst().setYeniMesajSayisi(0);
    test::olaylariIsle(30);
    EXPECT_FALSE(rozet->isVisible());

    // The tutorial button carries no badge.
    MesajServis::inst().setYeniMesajSayisi(5);
    // The tutorial button has the same badge item, but keeps it hidden even with five new
    // messages.
    test::bekle(YuzenDugmeServis::inst().mesajDugmeKapat());
    test::bekle(YuzenDugmeServis::inst().ogreticiDugmeGoster());
    ASSERT_NE(oge("yeniBildirimRozet"), nullptr);
    EXPECT_FALSE(oge("yeniBildirimRozet")->isVisible());
}

TEST_F(YuzenDugmeGorunumTest, HandleSitsAtMidHeightOnTheTrailingEdge) {
    // Value 0 with durumDegisti shows the handle.
    ayar().setAsistan(0);
    test::bekle(YuzenDugmeServis::inst().durumDegisti());
    QQuickItem* t = oge("asistanTutamac");
    ASSERT_NE(t, nullptr);
    // Its right edge lies at 1920 and its top at 540, half of 1080.
    EXPECT_EQ(t->x() + t->width(), 1920);
    EXPECT_EQ(t->y(), 540);
    kaydet("asistan-tutamac-ltr.png");

    // Arabic with the direction left to the language: the left edge.
    diliKaydet("ar");
    // Direction 0 leaves the choice to the language, so Arabic puts the handle on the left edge.
    ayar().setMetinYonu(0);
    Gorunum::inst().yenile();
    t = oge("asistanTutamac");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x(), 0);
    kaydet("asistan-tutamac-rtl.png");

    // Hidden while the tutorial browser is open.
    YuzenDugmeServis::inst().isOgreticilerEkraniAcik = true;
    // The flag takes effect only through durumDegisti.
    test::bekle(YuzenDugmeServis::inst().durumDegisti());
    EXPECT_EQ(oge("asistanTutamac"), nullptr);
    YuzenDugmeServis::inst().isOgreticilerEkraniAcik = false;
    test::bekle(YuzenDugmeServis::inst().durumDegisti());
    t = oge("asistanTutamac");
    ASSERT_NE(t, nullptr);

    // A tap opens the card and hides the handle.
    QTest::mouseClick(pencere, Qt::LeftButton, {}, t->mapToScene(QPointF(19, 19)).toPoint());
    // The tap opens one dialog, the assistant card.
    EXPECT_TRUE(test::bekleKi([] { return DialogHost::inst().sayi() == 1; }));
    EXPECT_EQ(oge("asistanTutamac"), nullptr);
    ASSERT_NE(oge("asistanDialog"), nullptr);
    kaydet("asistan-kart-bos.png");
}

TEST_F(YuzenDugmeGorunumTest, AScreenshotShowsTheDialogButNotTheButtons) {
    // A screenshot taken before any button shows.
    const auto once = test::bekle(AnaUygulama::inst().ekranAlintisiAl());
    ASSERT_TRUE(once.has_value());
    test::bekle(YuzenDugmeServis::inst().mesajDugmeGoster());
    test::bekle(YuzenDugmeServis::inst().ogreticiDugmeGoster());
    test::olaylariIsle(300);
    const auto sonra = test::bekle(AnaUygulama::inst().ekranAlintisiAl());
    ASSERT_TRUE(sonra.has_value());
    // Equal pictures mean the buttons are left out of the screenshot.
    EXPECT_EQ(QImage::fromData(*once), QImage::fromData(*sonra));
    // The window's own grab differs from the screenshot, so the buttons are drawn in the window.
    EXPECT_NE(pencere->grabWindow(), QImage::fromData(*sonra).convertToFormat(pencere->grabWindow().format()));
}

}  // namespace
