// The language screen in a real window: all 70 names drawn with real glyphs,
// a tap on a row and the search bar, light, dark and right-to-left pictures
// in <build>/ekran-goruntuleri/.

#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QTextLayout>

#include "ayar/dil/DilAyarController.h"
#include "widget/ayar/PencereFixture.h"

namespace {

// Glyphs the fonts lack are drawn as index 0, the empty box.
int eksikGlyph(const QString& metin, const QFont& font) {
    // createLine with no width leaves the line unbounded, so the whole string is shaped at once.
    // glyphRuns covers every font the layout picked, including fallbacks.
    QTextLayout l(metin, font);
    l.beginLayout();
    l.createLine();
    l.endLayout();
    int eksik = 0;
    for (const QGlyphRun& r : l.glyphRuns())
        for (quint32 g : r.glyphIndexes())
            if (g == 0) ++eksik;
    return eksik;
}

// The window is 800 by 900, the navigation stack is replaced by a root screen named alt, and the
// language screen is pushed on top. The fixture waits for the stack to settle before it looks up
// dilListesi.
class DilAyarEkraniTest : public PencereFixture {
protected:
    void SetUp() override {
        PencereFixture::SetUp();
        pencere->resize(800, 900);
        pencere->show();
        Navigasyon::inst().tumunuDegistir({"alt", QUrl("qrc:/arayuz/widget/qml/KayitBulunmuyor.qml"), {}, nullptr});
        Navigasyon::inst().push(DilAyarController::ekran());
        controller = qobject_cast<DilAyarController*>(Navigasyon::inst().ustController());
        ASSERT_NE(controller, nullptr);
        yiginDursun();
        liste = bul("dilListesi");
        ASSERT_NE(liste, nullptr);
    }
    // A list view only builds delegates near the visible area, so the row is scrolled to the
    // centre and events run before itemAtIndex is asked. It can return null if the delegate still
    // does not exist.
    QQuickItem* satir(int i) {
        QMetaObject::invokeMethod(liste, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 1 /* Center */));
        test::olaylariIsle(50);
        QQuickItem* s = nullptr;
        QMetaObject::invokeMethod(liste, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, s), Q_ARG(int, i));
        return s;
    }
    int sayi() const { return liste->property("count").toInt(); }
    // Returns the first visible label inside normalCubuk, or an empty string if the bar or the
    // label is absent.
    QString baslik() {
        QQuickItem* c = bul("normalCubuk");
        if (!c) return {};
        for (QQuickItem* i : c->findChildren<QQuickItem*>())
            if (i->inherits("QQuickLabel") && i->isVisible()) return i->property("text").toString();
        return {};
    }

    DilAyarController* controller = nullptr;
    QQuickItem* liste = nullptr;
};

// Every row's label must equal the table name and shape with no index-0 glyph. Every 16th row, 0,
// 16, 32, 48 and 64, saves a picture numbered 1 to 5.
TEST_F(DilAyarEkraniTest, AllSeventyNamesAreDrawnWithRealGlyphs) {
    ASSERT_EQ(sayi(), 70);
    EXPECT_EQ(baslik(), "Language settings");
    const int sayfa = 16;
    for (int i = 0; i < 70; ++i) {
        QQuickItem* s = satir(i);
        ASSERT_NE(s, nullptr) << i;
        QQuickItem* etiket = nullptr;
        for (QQuickItem* c : s->findChildren<QQuickItem*>())
            if (c->inherits("QQuickLabel")) etiket = c;
        ASSERT_NE(etiket, nullptr);
        const QString ad = etiket->property("text").toString();
        EXPECT_EQ(ad, dilDataListe()[size_t(i)]->ad);
        EXPECT_EQ(eksikGlyph(ad, etiket->property("font").value<QFont>()), 0) << ad.toStdString();
        if (i % sayfa == 0) resimKaydet(QStringLiteral("dil-acik-%1").arg(i / sayfa + 1));
    }
    // Row 13 is the English entry, which the fixture's language makes the ticked one.
    QQuickItem* en = satir(13);
    ASSERT_NE(en, nullptr);
    EXPECT_TRUE(en->property("secili").toBool()) << "the language in use is ticked";
    EXPECT_FALSE(satir(12)->property("secili").toBool());
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().toStdString();
}

// Tapping row 64 (Türkçe) retitles the bar, stores tr and moves the tick from row 13, while the
// screen stays open.
TEST_F(DilAyarEkraniTest, ATapChangesTheLanguageAndTheTickMovesWithTheRedraw) {
    dokun(satir(64));  // Türkçe
    ASSERT_TRUE(test::bekleKi([&] { return baslik() == "Dil ayarları"; }));
    EXPECT_EQ(genel().locale(), (DilEtiketi{"tr", {}, {}}));
    EXPECT_TRUE(satir(64)->property("secili").toBool());
    EXPECT_FALSE(satir(13)->property("secili").toBool());
    EXPECT_EQ(Navigasyon::inst().ustTur(), "dilAyarEkrani") << "the screen stays open";
    resimKaydet("dil-acik-tr");

    // Theme 2 with a redraw gives the dark pictures and theme 1 the light ones. satir(0) is called
    // only to scroll back to the top before each picture.
    ayar().setTema(2);
    test::bekle(genel().arayuzuYenidenCiz());
    satir(0);
    resimKaydet("dil-koyu-1");

    dokun(satir(2));  // العربية
    ASSERT_TRUE(test::bekleKi([&] { return Gorunum::inst().rtl(); }));
    satir(0);
    resimKaydet("dil-koyu-rtl-ar");
    ayar().setTema(1);
    test::bekle(genel().arayuzuYenidenCiz());
    satir(0);
    resimKaydet("dil-acik-rtl-ar");
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().toStdString();
}

// The toolkit's own words and formats follow the chosen language: the search
// field's menu speaks it, and it stays left to right when the direction is fixed so.
TEST_F(DilAyarEkraniTest, TheToolkitFollowsTheChosenLanguage) {
    // Each case is a row to tap, the direction setting to apply first, the expected default
    // QLocale language, the search menu's texts and whether the menu is mirrored. Arabic with
    // direction 1 keeps Arabic words but no mirroring.
    struct Durum {
        int satir;
        int metinYonu;  // setting 1
        QLocale::Language dil;
        QStringList menu;
        bool aynali;
    };
    const std::vector<Durum> durumlar{
        {2, 0, QLocale::Arabic, {"قصّ", "ألصق", "حدّد الكلّ"}, true},
        {11, 0, QLocale::German, {"Ausschneiden", "Einfügen", "Alles auswählen"}, false},
        {2, 1, QLocale::Arabic, {"قصّ", "ألصق", "حدّد الكلّ"}, false},
        {13, 0, QLocale::English, {"Cut", "Paste", "Select All"}, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(dilDataListe()[size_t(d.satir)]->ad.toStdString() + " direction " + std::to_string(d.metinYonu));
        ayar().setMetinYonu(d.metinYonu);
        dokun(satir(d.satir));
        // Waits until the language in use is this row's entry, then runs more events before
        // reading the default QLocale.
        ASSERT_TRUE(test::bekleKi([&] { return genel().getKullanimdakiDilData() == dilDataListe()[size_t(d.satir)]; }));
        test::olaylariIsle(300);
        EXPECT_EQ(QLocale().language(), d.dil);

        dokun(bul("araDugme"));
        ASSERT_TRUE(test::bekleKi([&] { return controller->isArama(); }));
        QObject* menu = pencere->findChild<QObject*>("aramaSecimMenusu");
        ASSERT_NE(menu, nullptr);
        // The menu is opened by method call, and its entries are read by index through itemAt up
        // to its count.
        QMetaObject::invokeMethod(menu, "open");
        ASSERT_TRUE(test::bekleKi([&] { return menu->property("opened").toBool(); }));
        QStringList metinler;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QObject* oge = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, reinterpret_cast<QQuickItem*&>(oge)),
                                      Q_ARG(int, i));
            ASSERT_NE(oge, nullptr);
            metinler << oge->property("text").toString();
        }
        EXPECT_EQ(metinler, d.menu);
        EXPECT_EQ(menu->property("mirrored").toBool(), d.aynali);
        // The picture name carries the locale name and the direction setting, so the four cases
        // save distinct files.
        resimKaydet(QStringLiteral("dil-arama-menusu-%1-%2").arg(QLocale().name()).arg(d.metinYonu));
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(test::bekleKi([&] { return !menu->property("visible").toBool(); }));
        // Search is turned off at the end of each case so the next case starts from the plain bar.
        controller->setIsArama(false);
        test::olaylariIsle(200);
    }
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().toStdString();
}

TEST_F(DilAyarEkraniTest, SearchBarFiltersAndItsBackArrowLeavesTheScreen) {
    dokun(bul("araDugme"));
    ASSERT_TRUE(test::bekleKi([&] { return controller->isArama(); }));
    // Each character goes to the window as a press and release with Key_unknown and the character
    // as text only, so the field receives "türk" one letter at a time.
    for (QChar ch : QString::fromUtf8("türk")) {
        QKeyEvent bas(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent birak(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QGuiApplication::sendEvent(pencere, &bas);
        QGuiApplication::sendEvent(pencere, &birak);
    }
    ASSERT_TRUE(test::bekleKi([&] { return sayi() == 1; }));
    EXPECT_EQ(controller->satirlar(), QStringList{"Türkçe"});
    resimKaydet("dil-arama");

    // What happens, in order: the list's refills and the screen leaving.
    QStringList olaylar;
    // Both handlers use the controller as context, so they are disconnected when the controller
    // goes away.
    QObject::connect(controller, &DilAyarController::dilListeDegisti, controller,
                     [&, c = controller] { olaylar << QString("liste %1").arg(c->dilListe().size()); });
    QObject::connect(&Navigasyon::inst(), &Navigasyon::geriAlindi, controller, [&] { olaylar << "geri"; });
    // The back arrow in search must first refill the list with all 70 entries and only then leave
    // the screen, back to the root alt.
    dokun(bul("aramaGeri"));
    EXPECT_EQ(Navigasyon::inst().ustTur(), "alt") << "back from search leaves the screen";
    EXPECT_EQ(olaylar, (QStringList{"liste 70", "geri"})) << "every entry shown again, then the screen left";
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().toStdString();
}

}  // namespace
