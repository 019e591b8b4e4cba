// The two-finger downward swipe on the window: a screenshot of the screens goes
// through the annotation editor to support (the stand-in), and the chat opens.
// Real touch events reach the window; the gesture is off while one is under way.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPointingDevice>
#include <QTest>

#include "DestekIslemleri.h"
#include "ayar/GenelAyar.h"
#include "io/SesHelper.h"
#include "io/ZamanHelper.h"
#include "io/servis/ServisFixture.h"
#include "io/servis/mesaj/MesajServis.h"
#include "view/yardim/IkiParmakListener.h"
#include "view/yardim/ResimCizimController.h"
#include "view/yardim/YardimEkranlari.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"
#include "widget/KabukPenceresi.h"

namespace {

class EkranAlintisiTest : public ServisFixture {
protected:
    // Runs once for the whole suite, so every test shares the same 1000x700 shell window and the
    // same touch device that all the simulated touches go through.
    static void SetUpTestSuite() {
        pencere = test::kabukPenceresiAc({1000, 700});
        dokunmatik = QTest::createTouchDevice();
    }
    void SetUp() override {
        ServisFixture::SetUp();
        // Sets the word the upload's file name starts with. Its length of 10 characters is what
        // the name parsing further down relies on.
        DilGenel::inst().ekranAlintisi = "Screenshot";
        standin::destekIslemleriniTanimla(sunucu);
        CihazData::inst().cihazId = 512;
        MesajServis::inst().testIcinSifirla();
        IkiParmakListener::testIcinSifirla();
        YuzenDugmeServis::inst().testIcinSifirla();
        SesHelper::setCalici(ses);
        // Stands in for the chat screen. It gives a screen of type "sohbet", which the tests wait
        // for on top of the stack, and it fails the test if it is called with a value.
        YardimEkranlari::mesajEkrani = [](std::optional<double> k) {
            EXPECT_FALSE(k.has_value()) << "the chat opens without an argument";
            return EkranTanim{QStringLiteral("sohbet"), {}, {}, nullptr};
        };
        // Replaces the whole navigation stack with one screen of type "test". A top type still
        // equal to "test" later therefore means that nothing was pushed.
        Navigasyon::inst().tumunuDegistir({QStringLiteral("test"),
                                           QUrl::fromLocalFile(VIRELO_SOURCE_DIR "/tests/widget/TestEkrani.qml"),
                                           {{"baslik", "Board"}}, nullptr});
        // Value 0 leaves the screenshot gesture on. The third test uses 1 as its "screenshot off"
        // case.
        ayar().setEkranAlintisi(0);
        // Gives the board screen time to load before any touch arrives.
        test::olaylariIsle(300);
    }
    void TearDown() override {
        // Closes leftover dialogs, then pops every annotation editor still on top. A test that
        // stops early could otherwise leave its editor over the next test's screens.
        test::dialoglariKapat();
        while (auto* e = qobject_cast<ResimCizimController*>(Navigasyon::inst().ustController())) {
            e->kapat();
            // Lets the close reach the navigation stack before the loop checks the top controller
            // again.
            test::olaylariIsle(20);
        }
        YardimEkranlari::mesajEkrani = {};
        SesHelper::setCalici(nullptr);
        MesajServis::inst().testIcinSifirla();
        IkiParmakListener::testIcinSifirla();
        ServisFixture::TearDown();
    }

    // Two fingers on the board, then both moved down by dy in one touch update.
    static void ikiParmakKaydir(int dy) {
        // The fingers are 400 px apart at y 300 and 320. With dy = 15 both end 15 px lower, at 315
        // and 335. Each phase is followed by event processing, so press, move and release arrive
        // as three separate touch updates.
        QTest::touchEvent(pencere, dokunmatik).press(0, {200, 300}).press(1, {600, 320});
        test::olaylariIsle(10);
        QTest::touchEvent(pencere, dokunmatik).move(0, {200, 300 + dy}).move(1, {600, 320 + dy});
        test::olaylariIsle(10);
        QTest::touchEvent(pencere, dokunmatik).release(0, {200, 300 + dy}).release(1, {600, 320 + dy});
        test::olaylariIsle(10);
    }
    static ResimCizimController* editor() {
        return qobject_cast<ResimCizimController*>(Navigasyon::inst().ustController());
    }
    // Counts only the played sounds whose name contains "ekran_alinti", so other sounds recorded
    // by the player do not change the count.
    int sesSayisi() const { return int(ses->calinanlar.filter("ekran_alinti").size()); }

    static inline QQuickWindow* pencere = nullptr;
    static inline QPointingDevice* dokunmatik = nullptr;
    // A fresh recording player for each test, because this is a non-static member and each test
    // gets a new fixture.
    std::shared_ptr<KayitSesCalici> ses = std::make_shared<KayitSesCalici>();
};

TEST_F(EkranAlintisiTest, TheSwipeSendsTheAnnotatedScreenshotThenOpensTheChat) {
    // Taken before the swipe, so it is a lower bound for the time embedded in the uploaded file
    // name.
    const qint64 once = ZamanHelper::getTimeStamp();
    ikiParmakKaydir(15);
    ASSERT_TRUE(test::bekleKi([] { return editor() != nullptr; })) << "the editor opens with the screenshot";
    ResimCizimController* e = editor();
    // While the editor is open the listener is not ready, which is what blocks a second gesture.
    EXPECT_FALSE(IkiParmakListener::isHazir);
    EXPECT_EQ(sesSayisi(), 1);
    const QImage alinti = QImage::fromData(e->resim(), "PNG");
    ASSERT_FALSE(alinti.isNull());
    EXPECT_EQ(alinti.size(), pencere->size()) << "the framed screens, in logical pixels";

    // A second swipe while this one is under way starts nothing.
    ikiParmakKaydir(15);
    test::olaylariIsle(100);
    // The same pointer on top shows that no second editor was pushed over the first.
    EXPECT_EQ(editor(), e);
    EXPECT_EQ(sesSayisi(), 1);

    // The editor's drawing object exists only after loading, so the test waits for that before
    // using it.
    test::bekle(e->yuklendi());
    ASSERT_NE(e->editor(), nullptr);
    // Paints once through the editor into an off-screen canvas before confirming, so confirmation
    // follows a real paint pass.
    QImage tuval(500, 350, QImage::Format_ARGB32);
    QPainter p(&tuval);
    e->editor()->paint(p, tuval.size());
    p.end();
    e->tamam();
    // Confirming uploads the picture and then opens the chat. The test waits for the chat to be on
    // top.
    ASSERT_TRUE(test::bekleKi([&] { return Navigasyon::inst().ustTur() == "sohbet"; }));
    EXPECT_TRUE(IkiParmakListener::isHazir);

    const auto y = sunucu.istekler("DosyaYukle");
    ASSERT_EQ(y.size(), 1);
    // The file name is read from field "b" of the request's JSON body.
    const QString ad = QString::fromStdString(y[0].d["b"].get<std::string>());
    ASSERT_TRUE(ad.startsWith("Screenshot") && ad.endsWith(".png")) << ad.toStdString();
    // Strips the 10-character prefix and the 4-character ".png" suffix. For example,
    // "Screenshot123.png" has length 17, so mid(10, 3) gives "123".
    const qint64 zaman = ad.mid(10, ad.size() - 14).toLongLong();
    EXPECT_GE(zaman, once);
    EXPECT_LE(zaman, ZamanHelper::getTimeStamp());
    bool dosyaVar = false;
    // Looks through the multipart pieces. Only a piece named "file" sets the flag, and if there
    // were several the last one decides.
    for (const auto& parca : y[0].parcalar)
        if (parca.ad == "file") dosyaVar = !QImage::fromData(parca.veri, "PNG").isNull();
    EXPECT_TRUE(dosyaVar) << "the annotated picture goes up as PNG";
}

TEST_F(EkranAlintisiTest, LeavingTheEditorSendsNothingButStillOpensTheChat) {
    ikiParmakKaydir(15);
    ASSERT_TRUE(test::bekleKi([] { return editor() != nullptr; }));
    // Leaving the editor without confirming must skip the upload but still end in the chat and
    // re-arm the gesture.
    editor()->kapat();
    ASSERT_TRUE(test::bekleKi([&] { return Navigasyon::inst().ustTur() == "sohbet"; }));
    EXPECT_TRUE(sunucu.istekler("DosyaYukle").empty());
    EXPECT_TRUE(IkiParmakListener::isHazir);
}

TEST_F(EkranAlintisiTest, NothingHappensWithTheScreenshotOffOrMovesOutsideTheGesture) {
    struct Durum {
        const char* ad;
        qint64 ayar5;
        int dy;
    };
    // A swipe of 15 px down works in the other tests. These cases show it fails with the setting
    // at 1, at 8 px, at 21 px and when moving upward.
    for (const Durum& d : {Durum{"screenshot off", 1, 15}, Durum{"too short", 0, 8}, Durum{"too long", 0, 21},
                           Durum{"upward", 0, -15}}) {
        SCOPED_TRACE(d.ad);
        ayar().setEkranAlintisi(d.ayar5);
        // Resets the listener between cases so that one case's state cannot block or trigger the
        // next.
        IkiParmakListener::testIcinSifirla();
        ikiParmakKaydir(d.dy);
        // Waits long enough for any delayed reaction to show before checking that nothing opened.
        test::olaylariIsle(200);
        EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
        EXPECT_EQ(sesSayisi(), 0);
        EXPECT_TRUE(IkiParmakListener::isHazir);
    }
    EXPECT_TRUE(sunucu.istekler("DosyaYukle").empty());
}

}  // namespace
