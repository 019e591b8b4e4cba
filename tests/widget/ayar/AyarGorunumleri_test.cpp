// The settings tiles as views in a real window: they load without QML errors,
// show their texts, open their dialogs on a tap and change the window's look.
// Pictures go to <build>/ekran-goruntuleri/ for a look.

#include <gtest/gtest.h>

#include <QPointer>

#include "io/ZamanHelper.h"
#include "widget/ayar/PencereFixture.h"
#include "widget/dialog/Dialoglar.h"
#include "widget/liste/ListeControllerBase.h"

namespace {

// A bare list controller that serves as the test screen's controller; there is nothing to load, so
// yuklendi does nothing.
class AyarlarGibi : public ListeControllerTaban {
protected:
    void yuklendi() override {}
};

// A hidden label counts as empty, so a tile whose subtitle is hidden compares equal to "".
QString metin(QQuickItem* tile, const char* ad) {
    QQuickItem* l = test::ogeBul(tile, QString::fromLatin1(ad));
    return l && l->isVisible() ? l->property("text").toString() : QString();
}

class AyarGorunumleriTest : public PencereFixture {
protected:
    void SetUp() override {
        PencereFixture::SetUp();
        pencere->resize(900, 760);
        pencere->show();
        // The fixture's controller goes onto the stack with the screen loaded from the source
        // tree. From here on the stack, not the test, decides when the controller is deleted.
        Navigasyon::inst().tumunuDegistir(
            {"ayarTest", QUrl::fromLocalFile(VIRELO_SOURCE_DIR "/tests/widget/ayar/AyarTestEkrani.qml"), {}, ekran});
        yiginDursun();
    }
    QQuickItem* tile(const char* ad) { return bul(QString::fromLatin1(ad)); }

    // The stack owns the screen's controller.
    QPointer<AyarlarGibi> ekran = new AyarlarGibi;
};

TEST_F(AyarGorunumleriTest, TilesShowTheirValuesAndChangeTheLook) {
    // Setting 8 holds the sync time. The sync tile's expected subtitle is this same value
    // formatted by ZamanHelper, so both sides use the same formatting.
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
        // 56 is the smallest height at the default text size; the text-size step below relies on
        // the tiles growing past their earlier height.
        EXPECT_GE(t->height(), 56) << b.ad;
    }
    resimKaydet("ayar-acik-ltr");

    // The theme tile, tapped: dark.
    dokun(tile("t_tema"));
    auto* d = test::ustDialog<RadioDialogIstek>();
    ASSERT_NE(d, nullptr);
    resimKaydet("ayar-tema-dialog");
    // Row 2 of the theme dialog is Dark, and it is stored as theme 2.
    d->satirTiklandi(2);
    test::olaylariIsle(200);
    EXPECT_EQ(ayar().tema(), 2);
    EXPECT_TRUE(Gorunum::inst().koyu());
    EXPECT_EQ(metin(tile("t_tema"), "ayarAltBaslik"), "Dark");
    resimKaydet("ayar-koyu-ltr");

    // The direction tile: right to left.
    dokun(tile("t_yon"));
    d = test::ustDialog<RadioDialogIstek>();
    ASSERT_NE(d, nullptr);
    // Row 2 of the direction dialog is right to left.
    d->satirTiklandi(2);
    test::olaylariIsle(200);
    EXPECT_TRUE(Gorunum::inst().rtl());
    resimKaydet("ayar-koyu-rtl");

    // The digit dialog shows each choice's digits.
    dokun(tile("t_sayi"));
    d = test::ustDialog<RadioDialogIstek>();
    ASSERT_NE(d, nullptr);
    resimKaydet("ayar-sayi-dialog-rtl");
    // Row 4 is Tamil, so 7 is drawn as ௭.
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
    resimKaydet("ayar-acik-rtl-buyuk");

    // The per-list tiles report to their placer.
    dokun(tile("t_gorunurluk"));
    d = test::ustDialog<RadioDialogIstek>();
    ASSERT_NE(d, nullptr);
    // Row 0 (Show) is not stored as a setting; the tile passes it to the page, which keeps it in
    // gorunurlukSecimi.
    d->satirTiklandi(0);
    test::olaylariIsle(100);
    QQuickItem* sayfa = bul("ayarTestEkrani");
    ASSERT_NE(sayfa, nullptr);
    EXPECT_EQ(sayfa->property("gorunurlukSecimi").toInt(), 0);
    EXPECT_EQ(metin(tile("t_gorunurluk"), "ayarAltBaslik"), "Show");

    // The language tile opens the language screen.
    dokun(tile("t_dil"));
    EXPECT_EQ(Navigasyon::inst().ustTur(), "dilAyarEkrani");
    test::olaylariIsle(500);
    // The final check collects every QML warning raised during all of the steps above.
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().toStdString();
}

// With no manual sync defined, a tap opens no dialog and only shows a notice. The controller must
// not be left in its loading state.
TEST_F(AyarGorunumleriTest, SyncTileWithoutTheManualSyncTellsSo) {
    BildirimKatmani::inst().hepsiniKapat();
    dokun(tile("t_esitle"));
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
    EXPECT_EQ(BildirimKatmani::inst().mesaj(), "Eşitleme işlemi tanımlı değil");
    EXPECT_FALSE(ekran->isYukleniyor());
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().toStdString();
}

}  // namespace
