// Draws every board screen light and dark, left-to-right and right-to-left,
// into <build>/ekran-goruntuleri/ for a look, and checks each picture holds
// more than one colour.

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "Dil.h"
#include "TahtaEkranFixture.h"
#include "core/sabitler/Sabitler.h"
#include "view/MasaustuQml.h"
#include "view/ana/AnaController.h"
#include "view/ozel/KilitAcikController.h"
#include "view/ozel/KurulumController.h"
#include "virelodesktop/TahtaDili.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/Gorunum.h"
#include "widget/KabukPenceresi.h"
#include "support/TahtaPenceresi.h"

namespace {

// Fills the main screen with three messages (plain, a bold JSON document, one a day old) and three
// links with icon codes, so no screen is drawn empty.
class EkranGoruntuleriTest : public TahtaEkranFixture {
protected:
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        mesajEkle(1, simdi - 90, 41, "Tomorrow the 5-A class visits the science museum. Bring your notebooks!");
        mesajEkle(2, simdi - 3 * 3600, 42,
                  R"([{"insert":"Parents' evening","attributes":{"bold":true}},{"insert":"\n"},{"insert":"Thursday"}])");
        mesajEkle(3, simdi - 86400, 99, "The library is open until 17:00. Questions: library@example.invalid");
        linkEkle(1, "site", 0xE80B);
        linkEkle(2, "timetable", 0xE878);
        linkEkle(3, "mail", 0xE0BE);
    }
    void TearDown() override {
        test::tahtaPenceresiniBosalt();
        TahtaEkranFixture::TearDown();
    }
};

TEST_F(EkranGoruntuleriTest, EveryScreenLightDarkLtrRtl) {
    QQuickWindow* w = test::tahtaPenceresi();
    ASSERT_NE(w, nullptr);
    const QString klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri");
    QDir().mkpath(klasor);

    struct Ekran {
        const char* ad;
        QSize boyut;
        std::function<EkranTanim()> yap;
    };
    // Each screen comes with the window size it is drawn at; the unlocked strip uses the same
    // 94×190 as its controller's window.
    const Ekran ekranlar[] = {
        {"karsilama", {1280, 800},
         [] {
             return EkranTanim{QString::fromLatin1(sabitler::karsilamaEkrani),
                               QUrl("qrc:/virelodesktop/view/ana/KarsilamaEkrani.qml"), {}, nullptr};
         }},
        {"ana", {1280, 800}, [] { return AnaController::ekran(); }},
        {"kilit-acik", {94, 190},
         [this] {
             // 2400 s left, so the strip shows a time text.
             TahtaYonetimHelper::tahtaDurumDto().b = simdi + 2400;
             return KilitAcikController::ekran();
         }},
        {"kurulum", {1100, 500}, [] { return KurulumController::ekran(); }},
    };
    // 4 screens × light/dark × ltr/rtl make 16 pictures, named like ana-koyu-rtl.png.
    for (const Ekran& e : ekranlar)
        for (bool koyu : {false, true})
            for (bool rtl : {false, true}) {
                const QString ad = QStringLiteral("%1-%2-%3.png")
                                       .arg(e.ad, koyu ? "koyu" : "acik", rtl ? "rtl" : "ltr");
                SCOPED_TRACE(ad.toStdString());
                // Right-to-left runs use the "ar" board language along with the rtl layout.
                test::tahtaDili(rtl ? "ar" : "en");
                test::gorunumAyarla(koyu, rtl);
                w->resize(e.boyut);
                w->show();
                Navigasyon::inst().tumunuDegistir(e.yap());
                // Gives loading and animations 1600 ms before the window is grabbed.
                test::olaylariIsle(1600);
                const QImage img = w->grabWindow();
                ASSERT_FALSE(img.isNull());
                EXPECT_TRUE(img.save(klasor + "/" + ad));
                // Needs more than two distinct colours, so a blank or two-tone picture fails.
                EXPECT_GT(test::renkSayisi(img), 2);
            }
}

}  // namespace
