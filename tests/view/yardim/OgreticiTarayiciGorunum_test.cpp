// The tutorial browser, the group and what's-new screens and the assistant card
// drawn in the window, light and dark, left to right and right to left, into
// <build>/ekran-goruntuleri/ for a look; and what their views do on a tap.

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include "ayar/dil/DilGenel.h"
#include "io/SesHelper.h"
#include "view/yardim/OgreticiTarayiciFixture.h"
#include "view/yardim/OgreticilerController.h"
#include "view/yardim/YeniliklerController.h"
#include "widget/AnaUygulama.h"
#include "widget/KabukPenceresi.h"
#include "widget/ArayuzMetin.h"
#include "widget/Gorunum.h"

namespace {

// Depth-first search that returns the first visible item with this name. The children of an
// invisible item are still searched, unlike in hepsiniBul.
QQuickItem* bul(QQuickItem* kok, const QString& ad) {
    if (!kok) return nullptr;
    if (kok->objectName() == ad && kok->isVisible()) return kok;
    for (QQuickItem* c : kok->childItems())
        if (QQuickItem* b = bul(c, ad)) return b;
    return nullptr;
}

// Skips a whole invisible subtree, so chips inside hidden cards are not counted. It appends to l
// without clearing it, which is why callers clear the list between counts.
void hepsiniBul(QQuickItem* kok, const QString& ad, QList<QQuickItem*>& l) {
    if (!kok || !kok->isVisible()) return;
    if (kok->objectName() == ad) l << kok;
    for (QQuickItem* c : kok->childItems()) hepsiniBul(c, ad, l);
}

class OgreticiTarayiciGorunumTest : public OgreticiTarayiciFixture {
protected:
    // One 1280×800 window and one screenshot folder serve every test in the suite.
    static void SetUpTestSuite() {
        pencere = test::kabukPenceresiAc({1280, 800}, false);
        QDir().mkpath(klasor());
    }
    void SetUp() override {
        OgreticiTarayiciFixture::SetUp();
        SesHelper::setCalici(std::make_shared<KayitSesCalici>());
        dil("en");
        // Replaces the navigation stack with a single test screen, so every pushed screen starts
        // from a known base and a final back returns to it.
        Navigasyon::inst().tumunuDegistir({QStringLiteral("test"),
                                           QUrl::fromLocalFile(VIRELO_SOURCE_DIR "/tests/widget/TestEkrani.qml"),
                                           {{"baslik", "Board"}}, nullptr});
        // Groups are ordered by sira 1 to 3, and the tutorials fall 1, 4 and 1 into them. The
        // expectations below count 3 topics + 4 popular + 6 in all = 13 chips. The popular ones
        // are tutorials 1, 2, 4 and 6, the kinds other than 2.
        auto g1 = grup(1, "Drawing", 1);
        auto g2 = grup(2, "Board basics", 2);
        grup(3, "Sharing the screen", 3);
        ogretici(1, "Draw on a picture", 3, {}, 1, "pen ink");
        ogretici(2, "Erase the board", 1, {}, 2);
        ogretici(3, "Open a web page", 2, "1.2.0", 2);
        ogretici(4, "Share a lesson", 4, "1.3.8", 3);
        ogretici(5, "Change the text size", 2, "1.1", 2);
        ogretici(6, "Lock the board", 1, "1.3.0", 2);
    }
    void TearDown() override {
        Gorunum::inst().testIcinAyarla(std::nullopt);
        test::dialoglariKapat();
        Navigasyon::inst().testIcinSifirla();
        test::olaylariIsle(700);
        SesHelper::setCalici(nullptr);
        OgreticiTarayiciFixture::TearDown();
    }
    // Waits for the language to load before refreshing the interface texts. "ar" is the language
    // used for the right-to-left looks.
    static void dil(const QString& kod) {
        test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{kod, {}, {}}));
        ArayuzMetin::inst().yenile();
    }
    static QString klasor() { return QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri"); }
    // Events are processed first so that bindings settle. The result is nullptr when the item is
    // missing or hidden.
    static QQuickItem* oge(const QString& ad) {
        test::olaylariIsle(30);
        return bul(pencere->contentItem(), ad);
    }
    // An ASSERT here only leaves this helper, so the calling test carries on after a null item.
    static void tikla(QQuickItem* o) {
        ASSERT_NE(o, nullptr);
        QTest::mouseClick(pencere, Qt::LeftButton, {},
                          o->mapToScene(QPointF(o->width() / 2, o->height() / 2)).toPoint());
        test::olaylariIsle(50);
    }
    // Every look of what is on screen now, named after it.
    static void dortGorunum(const QString& ad) {
        for (bool koyu : {false, true})
            for (bool rtl : {false, true}) {
                dil(rtl ? "ar" : "en");
                test::gorunumAyarla(koyu, rtl);
                test::olaylariIsle(700);
                const QImage img = pencere->grabWindow();
                EXPECT_TRUE(img.save(klasor() + "/" + ad + (koyu ? "-koyu" : "-acik") + (rtl ? "-rtl" : "-ltr") + ".png"));
                EXPECT_GT(test::renkSayisi(img), 8) << ad.toStdString();
            }
        Gorunum::inst().testIcinAyarla(std::nullopt);
        dil("en");
    }
    // Shared by every test in the suite and not closed here.
    static inline QQuickWindow* pencere = nullptr;
};

TEST_F(OgreticiTarayiciGorunumTest, BrowserShowsItsCardsAndItsChipsOpenTheViewer) {
    Navigasyon::inst().push(OgreticilerController::ekran());
    test::olaylariIsle(700);
    ASSERT_NE(oge("ogreticilerEkran"), nullptr);
    // Pushing the browser is what sets this flag on the floating-button service.
    EXPECT_TRUE(YuzenDugmeServis::inst().isOgreticilerEkraniAcik);
    QList<QQuickItem*> cipler;
    hepsiniBul(pencere->contentItem(), "ogreticiCip", cipler);
    EXPECT_EQ(cipler.size(), 3 + 4 + 6);
    dortGorunum("ogreticiler");

    // Typing in the search field narrows the chips; the close mark brings them back.
    auto* alan = oge("ogreticiAramaAlani");
    ASSERT_NE(alan, nullptr);
    alan->forceActiveFocus();
    // Each character goes as a key press to the field that has focus. "board" matches two titles
    // and the "Board basics" group, and both matching tutorials are kind 1.
    for (char ch : std::string("board")) QTest::keyClick(pencere, ch);
    test::olaylariIsle(100);
    cipler.clear();
    hepsiniBul(pencere->contentItem(), "ogreticiCip", cipler);
    EXPECT_EQ(cipler.size(), 1 + 2 + 2) << "one topic, two popular, two in all";
    tikla(oge("ogreticiAramaTemizle"));
    cipler.clear();
    hepsiniBul(pencere->contentItem(), "ogreticiCip", cipler);
    EXPECT_EQ(cipler.size(), 13);

    // A chip of all tutorials opens the viewer at page 0.
    auto* tum = oge("tumKarti");
    ASSERT_NE(tum, nullptr);
    QList<QQuickItem*> tumCipler;
    hepsiniBul(tum, "ogreticiCip", tumCipler);
    // The first chip is expected to be "Change the text size", the first title in alphabetical
    // order.
    ASSERT_EQ(tumCipler.size(), 6);
    tikla(tumCipler[0]);
    ASSERT_EQ(acilanlar.size(), 1u);
    EXPECT_EQ(acilanlar[0].first->baslik, "Change the text size");
    // This back closes the viewer screen opened through the recorded factory, and the next one
    // leaves the browser.
    Navigasyon::inst().geri();

    // Back: the browser's mark goes.
    Navigasyon::inst().geri();
    test::olaylariIsle(700);
    EXPECT_FALSE(YuzenDugmeServis::inst().isOgreticilerEkraniAcik);
}

TEST_F(OgreticiTarayiciGorunumTest, GroupScreenAndWhatsNew) {
    Navigasyon::inst().push(OgreticilerController::ekran());
    test::olaylariIsle(500);
    auto* konular = oge("konularKarti");
    ASSERT_NE(konular, nullptr);
    QList<QQuickItem*> l;
    hepsiniBul(konular, "ogreticiCip", l);
    ASSERT_EQ(l.size(), 3);
    // The second topic chip is "Board basics", the group with sira 2.
    tikla(l[1]);
    test::olaylariIsle(500);
    ASSERT_NE(oge("grupOgreticileriEkran"), nullptr);
    EXPECT_TRUE(YuzenDugmeServis::inst().isGrupOgreticileriEkraniAcik);
    dortGorunum("grup-ogreticileri");
    Navigasyon::inst().geri();
    test::olaylariIsle(700);
    EXPECT_FALSE(YuzenDugmeServis::inst().isGrupOgreticileriEkraniAcik);

    Navigasyon::inst().push(YeniliklerController::ekran());
    test::olaylariIsle(500);
    QList<QQuickItem*> kartlar;
    hepsiniBul(pencere->contentItem(), "surumKarti", kartlar);
    EXPECT_EQ(kartlar.size(), 5);
    dortGorunum("yenilikler");
}

TEST_F(OgreticiTarayiciGorunumTest, NoPopularTutorialsHidesThatCard) {
    Navigasyon::inst().push(OgreticilerController::ekran());
    test::olaylariIsle(500);
    ASSERT_NE(oge("populerKarti"), nullptr);
    // Only a tutorial of kind 2 matches.
    qobject_cast<OgreticilerController*>(Navigasyon::inst().ustController())->setAramaMetni("web");
    test::olaylariIsle(200);
    EXPECT_EQ(oge("populerKarti"), nullptr);
    ASSERT_NE(oge("tumKarti"), nullptr);
    EXPECT_NE(oge("konularKarti"), nullptr);
}

TEST_F(OgreticiTarayiciGorunumTest, AssistantCardAndItsMenu) {
    ayar().setAsistan(0);
    // Waits until the service has reacted to the setting. If the check fails, the message prints
    // the four flags that decide whether the layer shows.
    test::bekle(YuzenDugmeServis::inst().durumDegisti());
    test::olaylariIsle(200);
    ASSERT_TRUE(YuzenDugmeServis::inst().asistanKatmaniGorunur())
        << YuzenDugmeServis::inst().isAsistanGorunur << YuzenDugmeServis::inst().isOgreticilerEkraniAcik
        << YuzenDugmeServis::inst().isGrupOgreticileriEkraniAcik << YuzenDugmeServis::inst().isOgreticiDetayEkraniAcik;
    ASSERT_NE(oge("asistanTutamac"), nullptr) << AnaUygulama::inst().asistanKaynak().toString().toStdString();
    tikla(oge("asistanTutamac"));
    test::olaylariIsle(500);
    ASSERT_NE(oge("ogreticiAsistanWidget"), nullptr);
    QList<QQuickItem*> l;
    hepsiniBul(pencere->contentItem(), "ogreticiCip", l);
    // The assistant card shows the same 13 chips as the browser.
    EXPECT_EQ(l.size(), 13);
    dortGorunum("asistan");

    // The browser from the menu covers the card; back shows the card again.
    tikla(oge("asistanMenu"));
    tikla(oge("asistanMenuOgreticiler"));
    test::olaylariIsle(500);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "OgreticilerEkran");
    EXPECT_EQ(oge("ogreticiAsistanWidget"), nullptr) << "covered by the browser";
    Navigasyon::inst().geri();
    test::olaylariIsle(500);
    EXPECT_NE(oge("ogreticiAsistanWidget"), nullptr);

    // A tap on the empty area below the cards closes it.
    auto* bos = oge("asistanBosAlan");
    ASSERT_NE(bos, nullptr);
    // While it is open, the assistant card is the one dialog in DialogHost.
    EXPECT_EQ(DialogHost::inst().sayi(), 1);
    // Aims 10 pixels above the empty area's bottom edge and checks that the point is inside the
    // window, since the direction switches in dortGorunum must not have moved the card off screen.
    const QPointF alt = bos->mapToScene(QPointF(bos->width() / 2, bos->height() - 10));
    EXPECT_TRUE(QRectF(0, 0, 1280, 800).contains(alt)) << "the card is in place after every look";
    QTest::mouseClick(pencere, Qt::LeftButton, {}, alt.toPoint());
    EXPECT_TRUE(test::bekleKi([] { return DialogHost::inst().sayi() == 0; }));
    // After the card closes, the assistant becomes visible again.
    EXPECT_TRUE(test::bekleKi([] { return YuzenDugmeServis::inst().isAsistanGorunur; }));
}

}  // namespace
