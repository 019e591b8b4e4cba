// The settings tiles as views in a real window: they load without QML errors,
// show their texts, open their dialogs on a tap and change the window's look.
// Pictures go to <build>/ekran-goruntuleri/ for a look.

#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include "ayar/AyarTestFixture.h"
#include "ayar/dil/DilGenel.h"
#include "io/ZamanHelper.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/BildirimKatmani.h"
#include "widget/Gorunum.h"
#include "widget/WidgetYardim.h"
#include "widget/dialog/Dialoglar.h"
#include "widget/liste/ListeControllerBase.h"

namespace {

QStringList& uyarilar() {
    static QStringList l;
    return l;
}

void mesajYakala(QtMsgType tur, const QMessageLogContext&, const QString& m) {
    if (tur != QtDebugMsg && tur != QtInfoMsg && (m.contains("qml") || m.contains("QML") || m.contains("qrc:")))
        uyarilar() << m;
}

class AyarlarGibi : public ListeControllerTaban {
protected:
    void yuklendi() override {}
};

QQuickItem* bul(QQuickItem* kok, const QString& ad) {
    if (!kok) return nullptr;
    if (kok->objectName() == ad) return kok;
    for (QQuickItem* c : kok->childItems())
        if (QQuickItem* b = bul(c, ad)) return b;
    return nullptr;
}

QString metin(QQuickItem* tile, const char* ad) {
    QQuickItem* l = bul(tile, QString::fromLatin1(ad));
    return l && l->isVisible() ? l->property("text").toString() : QString();
}

class AyarGorunumleriTest : public AyarTestFixture {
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
        pencere->resize(900, 760);
        pencere->show();
        Navigasyon::inst().tumunuDegistir(
            {"ayarTest", QUrl::fromLocalFile(VIRELO_SOURCE_DIR "/tests/widget/ayar/AyarTestEkrani.qml"), {}, ekran});
        test::olaylariIsle(600);
    }
    void TearDown() override {
        test::dialoglariKapat();
        Navigasyon::inst().testIcinSifirla();
        test::olaylariIsle(700);
        qInstallMessageHandler(nullptr);
        AyarTestFixture::TearDown();
        Gorunum::inst().yenile();
    }
    QQuickItem* tile(const char* ad) { return bul(pencere->contentItem(), QString::fromLatin1(ad)); }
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
        EXPECT_TRUE(img.save(klasor + "/ayar-" + ad + ".png"));
    }

    static inline QQmlEngine* motor = nullptr;
    static inline QQuickWindow* pencere = nullptr;
    // The stack owns the screen's controller.
    QPointer<AyarlarGibi> ekran = new AyarlarGibi;
};

TEST_F(AyarGorunumleriTest, TilesShowTheirValuesAndChangeTheLook) {
    ayar().setDeger(8, 1765000000);
    test::bekle(genel().arayuzuYenidenCiz());
    test::olaylariIsle(200);
    struct Beklenen {
        const char* ad;
        QString baslik;
        QString alt;
    };
    const std::vector<Beklenen> tablo{
        {"t_dil", "Language", "English"},
        {"t_olcek", "Text size", "System"},
        {"t_yon", "Text direction", "By language"},
        {"t_sayi", "Number system", "0-1-2-3-4-5-6-7-8-9"},
        {"t_tema", "Theme", "System"},
        {"t_esitle", "Sync now", ZamanHelper::getTarihUzunFromTimeSpan(1765000000)},
        {"t_gorunurluk", "Show record count", "Do not show"},
        {"t_yonTipi", "Sort order", "Ascending"},
    };
    for (const Beklenen& b : tablo) {
        QQuickItem* t = tile(b.ad);
        ASSERT_NE(t, nullptr) << b.ad;
        EXPECT_EQ(metin(t, "ayarBaslik"), b.baslik) << b.ad;
        EXPECT_EQ(metin(t, "ayarAltBaslik"), b.alt) << b.ad;
        EXPECT_GE(t->height(), 56) << b.ad;
    }
    resimKaydet("acik-ltr");

    // The theme tile, tapped: dark.
    dokun(tile("t_tema"));
    auto* d = test::ustDialog<RadioDialogIstek>();
    ASSERT_NE(d, nullptr);
    resimKaydet("tema-dialog");
    d->satirTiklandi(2);
    test::olaylariIsle(200);
    EXPECT_EQ(ayar().tema(), 2);
    EXPECT_TRUE(Gorunum::inst().koyu());
    EXPECT_EQ(metin(tile("t_tema"), "ayarAltBaslik"), "Dark");
    resimKaydet("koyu-ltr");

    // The direction tile: right to left.
    dokun(tile("t_yon"));
    d = test::ustDialog<RadioDialogIstek>();
    ASSERT_NE(d, nullptr);
    d->satirTiklandi(2);
    test::olaylariIsle(200);
    EXPECT_TRUE(Gorunum::inst().rtl());
    resimKaydet("koyu-rtl");

    // The digit dialog shows each choice's digits.
    dokun(tile("t_sayi"));
    d = test::ustDialog<RadioDialogIstek>();
    ASSERT_NE(d, nullptr);
    resimKaydet("sayi-dialog-rtl");
    d->satirTiklandi(4);
    test::olaylariIsle(200);
    EXPECT_EQ(Gorunum::inst().toStringDil("7"), QString::fromUtf16(u"௭"));

    // Text size: the tiles grow.
    const qreal once = tile("t_olcek")->height();
    dokun(tile("t_olcek"));
    d = test::ustDialog<RadioDialogIstek>();
    ASSERT_NE(d, nullptr);
    d->satirTiklandi(4);
    test::olaylariIsle(300);
    EXPECT_GT(tile("t_olcek")->height(), once);
    EXPECT_EQ(metin(tile("t_olcek"), "ayarAltBaslik"), "Very large");

    // Back to light and left to right.
    ayar().setTema(1);
    test::bekle(genel().arayuzuYenidenCiz());
    resimKaydet("acik-rtl-buyuk");

    // The per-list tiles report to their placer.
    dokun(tile("t_gorunurluk"));
    d = test::ustDialog<RadioDialogIstek>();
    ASSERT_NE(d, nullptr);
    d->satirTiklandi(0);
    test::olaylariIsle(100);
    QQuickItem* sayfa = bul(pencere->contentItem(), "ayarTestEkrani");
    ASSERT_NE(sayfa, nullptr);
    EXPECT_EQ(sayfa->property("gorunurlukSecimi").toInt(), 0);
    EXPECT_EQ(metin(tile("t_gorunurluk"), "ayarAltBaslik"), "Show");

    // The language tile opens the language screen.
    dokun(tile("t_dil"));
    EXPECT_EQ(Navigasyon::inst().ustTur(), "dilAyarEkrani");
    test::olaylariIsle(500);
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().join("\n").toStdString();
}

TEST_F(AyarGorunumleriTest, SyncTileWithoutTheManualSyncTellsSo) {
    BildirimKatmani::inst().hepsiniKapat();
    dokun(tile("t_esitle"));
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
    EXPECT_EQ(BildirimKatmani::inst().mesaj(), "Eşitleme işlemi tanımlı değil");
    EXPECT_FALSE(ekran->isYukleniyor());
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().join("\n").toStdString();
}

}  // namespace
