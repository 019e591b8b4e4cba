// The language screen in a real window: all 70 names drawn with real glyphs,
// a tap on a row and the search bar, light, dark and right-to-left pictures
// in <build>/ekran-goruntuleri/.

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QTextLayout>

#include "ayar/AyarTestFixture.h"
#include "ayar/dil/DilAyarController.h"
#include "ayar/dil/DilData.h"
#include "ayar/dil/DilGenel.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/BildirimKatmani.h"
#include "widget/Gorunum.h"
#include "widget/WidgetYardim.h"

namespace {

QStringList& uyarilar() {
    static QStringList l;
    return l;
}

void mesajYakala(QtMsgType tur, const QMessageLogContext&, const QString& m) {
    if (tur != QtDebugMsg && tur != QtInfoMsg && (m.contains("qml") || m.contains("QML") || m.contains("qrc:")))
        uyarilar() << m;
}

QQuickItem* bul(QQuickItem* kok, const QString& ad) {
    if (!kok) return nullptr;
    if (kok->objectName() == ad) return kok;
    for (QQuickItem* c : kok->childItems())
        if (QQuickItem* b = bul(c, ad)) return b;
    return nullptr;
}

// Glyphs the fonts lack are drawn as index 0, the empty box.
int eksikGlyph(const QString& metin, const QFont& font) {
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

class DilAyarEkraniTest : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        qInstallMessageHandler(mesajYakala);
        ayar().setDeger(3, 1);
        test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"en", {}, {}}));
        genel().sistemLocale = DilEtiketi{"en", {}, {}};
        Gorunum::inst().testIcinAyarla(std::nullopt);
        ArayuzMetin::inst().yenile();
        // One window for the whole binary: the shell is made once per run.
        if (!pencere) {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            motor = new QQmlEngine;
            pencere = AnaUygulama::inst().baslat(*motor);
        }
        ASSERT_NE(pencere, nullptr);
        BildirimKatmani::inst().hepsiniKapat();
        pencere->resize(800, 900);
        pencere->show();
        Navigasyon::inst().tumunuDegistir({"alt", QUrl("qrc:/arayuz/widget/qml/KayitBulunmuyor.qml"), {}, nullptr});
        Navigasyon::inst().push(DilAyarController::ekran());
        controller = qobject_cast<DilAyarController*>(Navigasyon::inst().ustController());
        ASSERT_NE(controller, nullptr);
        test::olaylariIsle(700);
        liste = bul(pencere->contentItem(), "dilListesi");
        ASSERT_NE(liste, nullptr);
    }
    void TearDown() override {
        Navigasyon::inst().testIcinSifirla();
        test::olaylariIsle(700);
        qInstallMessageHandler(nullptr);
        getDilData(DilEtiketi{"en", {}, {}})->isSistem = false;
        AyarTestFixture::TearDown();
        Gorunum::inst().yenile();
    }
    QQuickItem* satir(int i) {
        QMetaObject::invokeMethod(liste, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 1 /* Center */));
        test::olaylariIsle(50);
        QQuickItem* s = nullptr;
        QMetaObject::invokeMethod(liste, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, s), Q_ARG(int, i));
        return s;
    }
    void dokun(QQuickItem* i) {
        ASSERT_NE(i, nullptr);
        const QPointF p = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
        QTest::mouseClick(pencere, Qt::LeftButton, {}, p.toPoint());
        test::olaylariIsle(300);
    }
    void resimKaydet(const QString& ad) {
        test::olaylariIsle(400);
        const QImage img = pencere->grabWindow();
        ASSERT_FALSE(img.isNull());
        const QString klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri");
        QDir().mkpath(klasor);
        EXPECT_TRUE(img.save(klasor + "/dil-" + ad + ".png"));
    }
    int sayi() const { return liste->property("count").toInt(); }
    QString baslik() {
        QQuickItem* c = bul(pencere->contentItem(), "normalCubuk");
        if (!c) return {};
        for (QQuickItem* i : c->findChildren<QQuickItem*>())
            if (i->inherits("QQuickLabel") && i->isVisible()) return i->property("text").toString();
        return {};
    }

    static inline QQmlEngine* motor = nullptr;
    static inline QQuickWindow* pencere = nullptr;
    DilAyarController* controller = nullptr;
    QQuickItem* liste = nullptr;
};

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
        if (i % sayfa == 0) resimKaydet(QStringLiteral("acik-%1").arg(i / sayfa + 1));
    }
    QQuickItem* en = satir(13);
    ASSERT_NE(en, nullptr);
    EXPECT_TRUE(en->property("secili").toBool()) << "the language in use is ticked";
    EXPECT_FALSE(satir(12)->property("secili").toBool());
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().join("\n").toStdString();
}

TEST_F(DilAyarEkraniTest, ATapChangesTheLanguageAndTheTickMovesWithTheRedraw) {
    dokun(satir(64));  // Türkçe
    ASSERT_TRUE(test::bekleKi([&] { return baslik() == "Dil ayarları"; }));
    EXPECT_EQ(genel().locale(), (DilEtiketi{"tr", {}, {}}));
    EXPECT_TRUE(satir(64)->property("secili").toBool());
    EXPECT_FALSE(satir(13)->property("secili").toBool());
    EXPECT_EQ(Navigasyon::inst().ustTur(), "dilAyarEkrani") << "the screen stays open";
    resimKaydet("acik-tr");

    ayar().setTema(2);
    test::bekle(genel().arayuzuYenidenCiz());
    satir(0);
    resimKaydet("koyu-1");

    dokun(satir(2));  // العربية
    ASSERT_TRUE(test::bekleKi([&] { return Gorunum::inst().rtl(); }));
    satir(0);
    resimKaydet("koyu-rtl-ar");
    ayar().setTema(1);
    test::bekle(genel().arayuzuYenidenCiz());
    satir(0);
    resimKaydet("acik-rtl-ar");
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().join("\n").toStdString();
}

TEST_F(DilAyarEkraniTest, SearchBarFiltersAndItsBackArrowLeavesTheScreen) {
    dokun(bul(pencere->contentItem(), "araDugme"));
    ASSERT_TRUE(controller->isArama());
    for (QChar ch : QString::fromUtf8("türk")) {
        QKeyEvent bas(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent birak(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QGuiApplication::sendEvent(pencere, &bas);
        QGuiApplication::sendEvent(pencere, &birak);
    }
    ASSERT_TRUE(test::bekleKi([&] { return sayi() == 1; }));
    EXPECT_EQ(controller->satirlar(), QStringList{"Türkçe"});
    resimKaydet("arama");

    QPointer<DilAyarController> izle(controller);
    dokun(bul(pencere->contentItem(), "aramaGeri"));
    EXPECT_EQ(Navigasyon::inst().ustTur(), "alt") << "back from search leaves the screen";
    if (izle) EXPECT_EQ(izle->dilListe().size(), 70u) << "after showing every entry again";
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().join("\n").toStdString();
}

}  // namespace
