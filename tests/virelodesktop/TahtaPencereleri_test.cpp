// Board screens in the shell's window, in English and in Arabic: the side menu's
// bottom line and direction, the pairing screen's field and cover, and the
// notice and countdown screens' text scale and background. Pictures go to
// <build>/ekran-goruntuleri/pencereler/ for a look.

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include "TahtaEkranFixture.h"
#include "io/servis/cihaz/CihazData.h"
#include "support/QmlYardim.h"
#include "support/TahtaPenceresi.h"
#include "view/MasaustuQml.h"
#include "view/ana/AnaController.h"
#include "view/bildirim/BildirimController.h"
#include "view/bildirim/GeriSayimController.h"
#include "view/bildirim/OzelEkranOrtam.h"
#include "view/ozel/KurulumController.h"
#include "virelodesktop/TahtaDili.h"
#include "widget/AnaUygulama.h"
#include "widget/Gorunum.h"

namespace {

// Every test here swaps screens into one shell window shared by the whole suite, so each test sets
// its own size, language and screen before it looks.
class TahtaPencereleriTest : public TahtaEkranFixture {
protected:
    // The window is built once, before the first test; `kabuk` is static, and each test's TearDown
    // only empties it.
    static void SetUpTestSuite() { kabuk = test::tahtaPenceresi(std::nullopt); }
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        // For each test, sounds go through `KayitSesOynatici` instances; TearDown puts the factory
        // back to nullptr.
        SesOynatici::setFabrika([] { return std::make_unique<KayitSesOynatici>(); });
        // Pictures land under the build folder; mkpath makes missing parents and does not fail
        // when the folder already exists.
        klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri/pencereler");
        QDir().mkpath(klasor);
    }
    void TearDown() override {
        // The window is emptied before the sound factory and `OzelEkranOrtam` are cleared and
        // before the base fixture resets the board.
        test::tahtaPenceresiniBosalt();
        SesOynatici::setFabrika(nullptr);
        OzelEkranOrtam::setInst(nullptr);
        TahtaEkranFixture::TearDown();
    }
    // The language's texts, direction and digit set, as a board set to it draws them.
    static void dil(const QString& kod, int metinOlcekAyari = 0) {
        // The texts load first and the appearance second. Only "ar" gets right-to-left and the
        // "ar" digit set; every other code gets left-to-right and an empty digit target.
        test::tahtaDili(kod);
        GorunumDurum g;
        g.rtl = kod == "ar";
        g.rakamHedefi = kod == "ar" ? "ar" : "";
        // The setting is passed through as given; the text-scale test sets 4 and expects `olcek()`
        // to be 1.4.
        g.metinOlcekAyari = metinOlcekAyari;
        Gorunum::inst().testIcinAyarla(g);
    }
    // Searches depth-first in child order and returns the first visible item with that name, or
    // nullptr. A hidden match is skipped, but its children are still searched.
    static QQuickItem* bul(const QString& ad) {
        std::function<QQuickItem*(QQuickItem*)> ara = [&](QQuickItem* i) -> QQuickItem* {
            if (i->objectName() == ad && i->isVisible()) return i;
            for (QQuickItem* c : i->childItems())
                if (QQuickItem* b = ara(c)) return b;
            return nullptr;
        };
        return ara(kabuk->contentItem());
    }
    // Uses scene coordinates, so items under different parents can be compared by position and
    // size.
    static QRectF sahnede(QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); }
    // Lets events run for 300 ms so the frame settles before the grab. A failed save is reported,
    // but the test goes on.
    void cek(const QString& ad) {
        test::olaylariIsle(300);
        EXPECT_TRUE(kabuk->grabWindow().save(klasor + "/" + ad + ".png")) << ad.toStdString();
    }

    static inline QQuickWindow* kabuk = nullptr;
    QString klasor;
};

TEST_F(TahtaPencereleriTest, SideMenuShowsTheBoardNumberInDecimalAndFollowsTheDirection) {
    OturumHelper::tahtaEntity().c = 4711;
    CihazData::inst().surum = "1.0.0";
    kabuk->resize(1280, 800);
    // Both languages run in the same window. Each pass sets the language and replaces the whole
    // screen stack, so the second pass does not see the first one's screen.
    for (const QString kod : {"en", "ar"}) {
        SCOPED_TRACE(kod.toStdString());
        const bool rtl = kod == "ar";
        dil(kod);
        Navigasyon::inst().tumunuDegistir(AnaController::ekran());
        test::olaylariIsle(600);
        QQuickItem* ana = bul("anaEkran");
        ASSERT_NE(ana, nullptr);
        QObject* cekmece = ana->findChild<QObject*>("solMenu");
        ASSERT_NE(cekmece, nullptr);
        QMetaObject::invokeMethod(cekmece, "open");
        // Geometry is read only once the drawer is fully open; at a lower position the items are
        // still moving.
        ASSERT_TRUE(test::bekleKi([&] { return cekmece->property("position").toDouble() == 1.0; }, 3000));
        cek("solmenu-" + kod);

        QQuickItem* no = bul("solMenuTahtaNo");
        QQuickItem* surum = bul("solMenuSurum");
        ASSERT_NE(no, nullptr);
        ASSERT_NE(surum, nullptr);
        // Even under the "ar" digit target, the board number must stay "4711" in ASCII digits.
        EXPECT_EQ(no->property("text").toString(), "4711") << "decimal, not the digit set's";
        // The number on the leading side, the version on the trailing one.
        EXPECT_EQ(sahnede(no).center().x() > sahnede(surum).center().x(), rtl);
        // A row's icon leads its text.
        QQuickItem* satir = bul("solMenuSatir0");
        ASSERT_NE(satir, nullptr);
        QQuickItem* metin = nullptr;
        QQuickItem* ikon = nullptr;
        // findChildren searches all descendants, so if the row holds several labels or icons, the
        // last one found is the one compared.
        for (QQuickItem* c : satir->findChildren<QQuickItem*>()) {
            if (c->inherits("QQuickLabel")) metin = c;
            if (c->inherits("QQuickIconImage")) ikon = c;
        }
        ASSERT_TRUE(metin && ikon);
        // Right-to-left means the icon sits to the right of its text, so both comparisons equal
        // `rtl`.
        EXPECT_EQ(sahnede(ikon).center().x() > sahnede(metin).center().x(), rtl);
        EXPECT_EQ(metin->property("effectiveHorizontalAlignment").toInt(), int(rtl ? Qt::AlignRight : Qt::AlignLeft));
        QMetaObject::invokeMethod(cekmece, "close");
        // The test waits for the drawer to close, so the next language starts with it shut.
        ASSERT_TRUE(test::bekleKi([&] { return !cekmece->property("visible").toBool(); }, 3000));
    }
    // The version is cleared so it does not carry into later tests through the `CihazData`
    // singleton.
    CihazData::inst().surum.clear();
}

// The name field keeps its label once a name is typed; the cover is the QR code's
// 300 x 300 in the pairing window's 1100 x 500.
TEST_F(TahtaPencereleriTest, PairingNameKeepsItsLabelAndTheCoverIs300) {
    kabuk->resize(1100, 500);
    for (const QString kod : {"en", "ar"}) {
        SCOPED_TRACE(kod.toStdString());
        dil(kod);
        Navigasyon::inst().tumunuDegistir(KurulumController::ekran());
        test::olaylariIsle(800);
        QQuickItem* ortu = bul("qrOrtusu");
        ASSERT_NE(ortu, nullptr);
        // The cover must measure exactly 300 x 300 in scene units and end inside the 500-high
        // window.
        EXPECT_EQ(sahnede(ortu).size(), QSizeF(300, 300));
        EXPECT_LE(sahnede(ortu).bottom(), 500);
        cek("kurulum-" + kod);

        QQuickItem* alan = bul("tahtaAdiAlani");
        ASSERT_NE(alan, nullptr);
        // Clicking the field's centre gives it focus; the keys are then sent one character at a
        // time.
        QTest::mouseClick(kabuk, Qt::LeftButton, {}, sahnede(alan).center().toPoint());
        ASSERT_TRUE(test::bekleKi([&] { return alan->hasActiveFocus(); }, 2000));
        for (char c : std::string("Lab 1")) QTest::keyClick(kabuk, c);
        ASSERT_TRUE(test::bekleKi([&] { return alan->property("text").toString() == "Lab 1"; }, 2000));
        test::olaylariIsle(300);
        QQuickItem* etiket = bul("tahtaAdiEtiketi");
        ASSERT_NE(etiket, nullptr) << "a label, shown with the name typed";
        EXPECT_EQ(etiket->property("text").toString(), Dil::inst().akilliTahtaAdi);
        EXPECT_GT(etiket->opacity(), 0.5);
        EXPECT_TRUE(sahnede(alan).contains(sahnede(etiket))) << "on the field";
        // Above the typed name, not over it.
        EXPECT_LE(sahnede(etiket).bottom(), sahnede(alan).top() + alan->property("topPadding").toDouble());
        EXPECT_EQ(sahnede(ortu).size(), QSizeF(300, 300)) << "with the name typed";
        cek("kurulum-ad-" + kod);
    }
}

// Setting 18 reaches the notice and countdown texts; their icons keep their size.
TEST_F(TahtaPencereleriTest, NoticeAndCountdownFollowTheTextScale) {
    kabuk->resize(1280, 800);
    struct Oge {
        const char* ad;
        double boyut;
    };
    for (const QString kod : {"en", "ar"}) {
        SCOPED_TRACE(kod.toStdString());
        dil(kod, 4);  // 1.4
        Navigasyon::inst().tumunuDegistir(AnaController::ekran());
        test::olaylariIsle(300);
        ASSERT_DOUBLE_EQ(Gorunum::inst().olcek(), 1.4);
        // The notice is dated two minutes ago. Its time text fills in later, so the test waits for
        // it before reading font sizes.
        ASSERT_TRUE(BildirimController::goster(BildirimDto{41, "The bus leaves at 15:30.", simdi - 120}));
        ASSERT_TRUE(test::bekleKi([] { return bul("bildirimZaman") && !bul("bildirimZaman")->property("text").toString().isEmpty(); }, 3000));
        // Text sizes are rounded: 22 x 1.4 = 30.8 gives 31, 36 x 1.4 = 50.4 gives 50, and 16 x 1.4
        // = 22.4 gives 22. The close button stays at 44 with no scale.
        for (const Oge& o : {Oge{"bildirimGonderen", 22 * 1.4}, Oge{"bildirimMetin", 36 * 1.4},
                             Oge{"bildirimZaman", 16 * 1.4}, Oge{"bildirimKapat", 44}}) {
            QQuickItem* i = bul(o.ad);
            ASSERT_NE(i, nullptr) << o.ad;
            EXPECT_DOUBLE_EQ(i->property("font").value<QFont>().pixelSize(), qRound(o.boyut)) << o.ad;
        }
        cek("bildirim-olcek-" + kod);
        // The test goes back to the main screen before opening the countdown, so only one of the
        // two screens is on the stack.
        Navigasyon::inst().geri();
        test::olaylariIsle(300);

        // 75 seconds is drawn as "01:15".
        ASSERT_TRUE(GeriSayimController::goster(75));
        ASSERT_TRUE(test::bekleKi([] { return bul("geriSayimRakam") != nullptr; }, 3000));
        // 180 x 1.4 = 252, and 28 x 1.4 = 39.2 gives 39; the close button keeps 48.
        for (const Oge& o : {Oge{"geriSayimRakam", 180 * 1.4}, Oge{"geriSayimAyarla", 28 * 1.4},
                             Oge{"geriSayimDurdur", 28 * 1.4}, Oge{"geriSayimKapat", 48}}) {
            QQuickItem* i = bul(o.ad);
            ASSERT_NE(i, nullptr) << o.ad;
            EXPECT_DOUBLE_EQ(i->property("font").value<QFont>().pixelSize(), qRound(o.boyut)) << o.ad;
        }
        // The boxes grow with their digits.
        EXPECT_DOUBLE_EQ(bul("geriSayimRakam")->parentItem()->height(), 220 * 1.4);
        // A clock reads from left to right in every language.
        cek("geri-sayim-olcek-" + kod);
        QList<QQuickItem*> kutular;
        // Children of zero width are skipped. That leaves one box per character of "01:15", and
        // each must lie strictly right of the one before it, in Arabic too.
        for (QQuickItem* c : bul("geriSayimSaat")->childItems())
            if (c->width() > 0) kutular << c;
        ASSERT_EQ(kutular.size(), 5) << "01:15";
        for (int i = 1; i < kutular.size(); ++i) EXPECT_GT(kutular[i]->x(), kutular[i - 1]->x()) << i;
        Navigasyon::inst().geri();
        test::olaylariIsle(300);
    }
}

// The window behind the two screens takes the disabled colour of the theme in use.
TEST_F(TahtaPencereleriTest, NoticeAndCountdownBackgroundFollowsTheTheme) {
    // The instance is cleared so that `inst()` gives the board's own window modes rather than one
    // a test set.
    OzelEkranOrtam::setInst(nullptr);  // the board's own window modes
    struct Durum {
        int tema;
        QColor renk;
    };
    // Theme 1 expects black at alpha 0x61 and theme 2 white at alpha 0x61. The background is reset
    // to opaque white before each pass, so even the white case shows a change.
    for (const Durum& d : {Durum{1, QColor(0, 0, 0, 0x61)}, Durum{2, QColor(255, 255, 255, 0x61)}}) {
        ayar().setTema(d.tema);
        pencere->arkaPlan = Qt::white;
        test::bekle(OzelEkranOrtam::inst()->tamEkran());
        EXPECT_EQ(pencere->arkaPlan, d.renk) << "theme setting " << d.tema;
    }
}

}  // namespace
