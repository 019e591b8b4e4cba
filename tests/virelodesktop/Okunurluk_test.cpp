// What a teacher reads at the board, read off the X server's screen: a long
// notice keeps its header, close icon and time line on the screen and scrolls
// its text; the code screen takes Return and Enter from a keyboard; and every
// kind of notice bar reads (WCAG AA, 4.5:1) over what lies under it, clear of
// the title bar's lower edge. The real program under Xvfb and openbox, and,
// for the bars of every kind in light and dark, a copy of this test program
// under the same Xvfb drawing the board's shell.

#include "XvfbTahta.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include "support/Karsitlik.h"
#include "tools/sifreyapici/SifreYapici.h"
#include "view/MasaustuQml.h"
#include "view/ana/AnaController.h"
#include "view/mesaj/MesajListeController.h"
#include "virelodesktop/TahtaDili.h"
#include "virelodesktop/TahtaEkranFixture.h"
#include "widget/AnaUygulama.h"
#include "widget/BildirimKatmani.h"
#include "widget/KabukPenceresi.h"
#include "widget/bildirim/Bildirim.h"
#include "widget/bildirim/BildirimKanal.h"

namespace {

using Json = nlohmann::ordered_json;

const char* const kIcerdeDegiskeni = "VIRELO_OKUNURLUK_XVFB_ICINDE";
const bool kIcerde = qEnvironmentVariableIsSet(kIcerdeDegiskeni);

const QColor kBirincil(0x25, 0x68, 0x7C);
const QColor kKirmizi(0xE5, 0x39, 0x35);

// The X server's whole screen, straight from it.
QImage xEkrani(const QString& ekran) {
    XBaglanti x(ekran);
    if (xcb_connection_has_error(x.c)) return {};
    auto* g = xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, x.kok), nullptr);
    if (!g) return {};
    const int w = g->width, h = g->height;
    free(g);
    auto* r = xcb_get_image_reply(
        x.c, xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.kok, 0, 0, uint16_t(w), uint16_t(h), ~0u), nullptr);
    if (!r) return {};
    QImage img;
    if (r->depth == 24 && xcb_get_image_data_length(r) == w * h * 4)
        img = QImage(xcb_get_image_data(r), w, h, w * 4, QImage::Format_RGB32).copy();
    free(r);
    return img;
}

// A notice bar that has come to rest: found at one place, drawn the same, for
// 600 ms (it slides in over 300 ms).
std::optional<test::BarOlcumu> duranBar(const QImage& onceki, const std::function<QImage()>& cek, int sureMs) {
    std::optional<test::BarOlcumu> son, sonuc;
    QImage sonResim;
    QElapsedTimer durdu;
    test::bekleKi([&] {
        const QImage simdiki = cek();
        auto o = test::barOlc(onceki, simdiki);
        if (!o || !son || o->alan != son->alan || simdiki.copy(o->alan) != sonResim.copy(o->alan)) {
            son = o;
            sonResim = simdiki;
            durdu.start();
            return false;
        }
        if (durdu.elapsed() < 600) return false;
        sonuc = o;
        return true;
    }, sureMs);
    return sonuc;
}

// What the bar is and how it reads, for a failure's message.
std::string tarif(const test::BarOlcumu& o) {
    return QStringLiteral("bar %1,%2 %3x%4, ground %5 (%6 % of it), text %7, ratio %8")
        .arg(o.alan.x()).arg(o.alan.y()).arg(o.alan.width()).arg(o.alan.height())
        .arg(o.zemin.name()).arg(qRound(o.zeminPayi * 100)).arg(o.yazi.name()).arg(o.oran, 0, 'f', 2)
        .toStdString();
}

class OkunurlukTest : public XvfbTahta {
protected:
    QImage ekranResmi() { return xEkrani(ekran); }
    // Kept for a look, beside the other end-to-end pictures.
    static void kaydet(const QImage& img, const char* ad) {
        const QString klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri/uca-uc");
        QDir().mkpath(klasor);
        img.save(klasor + "/okunurluk-" + QString::fromLatin1(ad) + ".png");
    }
    void tus(const char* ad) { calistir(QStringLiteral("xdotool"), {"key", QString::fromLatin1(ad)}); }

    static QRect renkAlani(const QImage& img, const QColor& renk, QRect icinde = {}) {
        if (icinde.isNull()) icinde = img.rect();
        QRect r;
        for (int y = icinde.top(); y <= icinde.bottom(); ++y)
            for (int x = icinde.left(); x <= icinde.right(); ++x)
                if (img.pixelColor(x, y) == renk) r |= QRect(x, y, 1, 1);
        return r;
    }
    static int say(const QImage& img, const QRect& alan, const std::function<bool(QColor)>& uyan) {
        int n = 0;
        for (int y = alan.top(); y <= alan.bottom(); ++y)
            for (int x = alan.left(); x <= alan.right(); ++x) n += uyan(img.pixelColor(x, y));
        return n;
    }
    static bool mavimsi(QColor c) { return c.blue() > 170 && c.red() < 150 && c.green() > 90 && c.green() < 200 && c.blue() - c.red() > 80; }
};

// The notice of 1,400 characters: the header with the close icon and the time
// line lie whole on the screen, and the text between them scrolls by the wheel.
TEST_F(OkunurlukTest, ALongNoticeKeepsItsHeaderCloseIconAndTimeOnScreenAndItsTextScrolls) {
    ASSERT_NE(kilitliBasla(), 0u);
    QString metin;
    for (int i = 1; metin.size() < 1400; ++i)
        metin += QStringLiteral("Sentence %1 of the notice: the science fair moves to the main hall on Friday. ").arg(i);
    metin.truncate(1399);
    metin += u'.';
    ASSERT_EQ(metin.size(), 1400);
    veritabani->rtdb().yaz(QStringLiteral("/7/a/70/e"), Json{{"a", 41}, {"b", metin.toStdString()},
                                                           {"c", QDateTime::currentSecsSinceEpoch() - 120}});
    veritabani->rtdb().yaz(QStringLiteral("/7/a/70/d"), Json(1));

    // The notice screen: black, its white column in the middle, at rest, and
    // no toast of the start's sync laid over its header.
    auto yesilimsi = [](QColor c) { return c.green() > c.red() + 40 && c.green() > c.blue() + 30; };
    auto tostYok = [&](const QImage& i) { return say(i, QRect(0, 0, i.width(), 400), yesilimsi) == 0; };
    QImage img, onceki;
    ASSERT_TRUE(test::bekleKi([&] {
        img = ekranResmi();
        const bool hazir = !img.isNull() && img.pixelColor(10, 10) == QColor(Qt::black) &&
                           say(img, QRect(900, 500, 120, 80), [](QColor c) { return c == Qt::white; }) > 4000 &&
                           tostYok(img) && img == onceki;
        onceki = img;
        return hazir;
    }, 30000)) << "the notice screen never came to rest";
    kaydet(img, "uzun-bildirim");

    const QRect baslik = renkAlani(img, kKirmizi);
    ASSERT_FALSE(baslik.isEmpty()) << "no red header on the screen";
    EXPECT_NEAR(baslik.width(), 500, 2);
    EXPECT_GE(baslik.top(), 8) << "the header runs off the top";
    EXPECT_EQ(img.pixelColor(baslik.center().x(), std::max(0, baslik.top() - 2)), QColor(Qt::black))
        << "the header runs off the top";
    // The close icon, white at the header's far end.
    const QRect kapatAlani(baslik.right() - 69, baslik.top(), 70, baslik.height());
    auto beyazimsi = [](QColor c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; };
    const QRect kapat = renkAlani(img, Qt::white, kapatAlani);
    EXPECT_GT(say(img, kapatAlani, beyazimsi), 100) << "no close icon";
    // The column ends on the screen, above black, with the blue time line at its foot.
    int alt = 1079;
    while (alt > baslik.bottom() && img.pixelColor(baslik.center().x(), alt) == QColor(Qt::black)) --alt;
    EXPECT_LT(alt, 1075) << "the column runs off the bottom";
    const QRect zamanAlani(baslik.left(), alt - 45, baslik.width(), 46);
    EXPECT_GT(say(img, zamanAlani, mavimsi), 20) << "no time line at the column's foot";

    // The text between them: the wheel moves it, and neither the header nor the time line.
    const QRect metinAlani(baslik.left() + 4, baslik.bottom() + 8, baslik.width() - 24, alt - 60 - baslik.bottom() - 8);
    ASSERT_GT(metinAlani.height(), 300);
    const QImage ilkMetin = img.copy(metinAlani);
    calistir(QStringLiteral("xdotool"), {"mousemove", QString::number(metinAlani.center().x()),
                                         QString::number(metinAlani.center().y())});
    auto asagi = [&] { calistir(QStringLiteral("xdotool"), {"click", "--repeat", "3", "--delay", "30", "5"}); };
    asagi();
    EXPECT_TRUE(test::bekleKi([&] { return (img = ekranResmi()).copy(metinAlani) != ilkMetin; }, 10000))
        << "the wheel did not scroll the text";
    // On to its end: the picture stops changing, and the column stays as it was.
    QImage sonMetin;
    for (int i = 0; i < 60; ++i) {
        asagi();
        test::olaylariIsle(300);
        const QImage simdiki = ekranResmi().copy(metinAlani);
        if (simdiki == sonMetin) break;
        sonMetin = simdiki;
    }
    ASSERT_TRUE(test::bekleKi([&] { return tostYok(img = ekranResmi()); }, 15000)) << "a toast stays over the notice";
    kaydet(img, "uzun-bildirim-sonu");
    EXPECT_NE(sonMetin, ilkMetin);
    const QRect sonBaslik = renkAlani(img, kKirmizi);
    EXPECT_NEAR(sonBaslik.top(), baslik.top(), 1) << "the header moved with the text";
    EXPECT_NEAR(sonBaslik.bottom(), baslik.bottom(), 1) << "the header moved with the text";
    EXPECT_GT(say(img, zamanAlani, mavimsi), 20) << "the time line went with the text";

    // The close icon closes it: the locked main screen again.
    ASSERT_FALSE(kapat.isEmpty());
    tikla(kapat.center().x(), kapat.center().y());
    EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 20000)) << "the close icon did not close the notice";
}

// From a keyboard: the digits go to the field at once, Return sends a code
// as the done key does (here a wrong one, whose warning bar is read), and the
// keypad's Enter sends the right one, which opens the board.
TEST_F(OkunurlukTest, TheCodeScreenTakesReturnAndEnterAndItsWarningReads) {
    ASSERT_NE(kilitliBasla(), 0u);
    // The side menu (a tap on its button, again if the first was taken before
    // the screen was), then its code row, the fourth.
    bool menu = false;
    for (int i = 0; i < 5 && !menu; ++i) {
        tikla(32, 32);
        menu = test::bekleKi([&] {
            const QImage r = ekranResmi();
            return r.pixelColor(180, 120) == kBirincil && r.pixelColor(180, 140) == kBirincil;
        }, 5000);
    }
    ASSERT_TRUE(menu) << "the side menu did not open";
    test::olaylariIsle(500);
    tikla(180, 158 + 3 * 52 + 26);
    QImage onceki;
    ASSERT_TRUE(test::bekleKi([&] {
        const QImage i = ekranResmi();
        const bool hazir = say(i, QRect(760, 300, 400, 700), [](QColor c) { return c == QColor(0xB2, 0xDF, 0xDB); }) > 5000 &&
                           i.copy(0, 0, 1920, 80) == onceki.copy(0, 0, 1920, 80);
        onceki = i;
        return hazir;
    }, 15000)) << "the code screen did not open";
    test::olaylariIsle(800);

    yaz(QStringLiteral("12345678901"));
    test::olaylariIsle(300);
    const QImage once = ekranResmi();
    const int baslikAlti = test::baslikCubuguAlti(once, 960, kBirincil);
    ASSERT_GT(baslikAlti, 30) << "no title bar at the top";
    tus("Return");
    const auto bar = duranBar(once, [&] { return ekranResmi(); }, 2500);
    ASSERT_TRUE(bar) << "Return sent no code: no notice bar";
    kaydet(ekranResmi(), "kod-uyarisi");
    EXPECT_GE(bar->oran, 4.5) << tarif(*bar);
    EXPECT_GE(bar->zeminPayi, 0.5) << tarif(*bar);
    EXPECT_GT(bar->alan.top(), baslikAlti + 2) << "the bar lies on the title bar's edge at " << baslikAlti << ": "
                                               << tarif(*bar);

    // The wrong code stays in the field: emptied, the right one, then Enter.
    ASSERT_TRUE(test::bekleKi([&] { return !test::barOlc(once, ekranResmi()); }, 10000));
    tus("ctrl+a");
    tus("BackSpace");
    const qint64 k = KurulumAyar::testDegerleri().value(QStringLiteral("code/day_offset")).toLongLong();
    yaz(sifreyapici::sifreYap(QDateTime::currentDateTime(), 30, 2, 1, 41, k));
    test::olaylariIsle(300);
    tus("KP_Enter");
    EXPECT_TRUE(test::bekleKi([&] {
        auto g = geometri();
        return g && g->w == 94 && g->h == 190 && g->x == 1920 - 94;
    }, 20000)) << "Enter did not open the board with the right code";
}

// ---- the shell's notice bars, in a copy of this program under the Xvfb ----

TEST_F(OkunurlukTest, NoticeBarsOfEveryKindReadOverTheListLightAndDark) {
    if (kIcerde) GTEST_SKIP() << "the copy under Xvfb";
    kopyadaCalistir(kIcerdeDegiskeni, "OkunurlukIcerde.*", 180000);
}

class OkunurlukIcerde : public TahtaEkranFixture {
protected:
    void SetUp() override {
        if (!kIcerde) GTEST_SKIP() << "runs in the copy under Xvfb";
        TahtaEkranFixture::SetUp();
        // Rows of text under the bar.
        for (int i = 0; i < 12; ++i)
            mesajEkle(100 + i, simdi - i * 3600, 41 + i % 2,
                      QStringLiteral("Message %1: the library is open until 17:00 this week for every class.").arg(i));
    }
    void TearDown() override {
        if (!kIcerde) return;
        BildirimKatmani::inst().hepsiniKapat();
        Navigasyon::inst().testIcinSifirla();
        test::olaylariIsle(700);
        Gorunum::inst().testIcinAyarla(std::nullopt);
        TahtaEkranFixture::TearDown();
    }
};

TEST_F(OkunurlukIcerde, Bars) {
    test::tahtaDili("en");
    QQmlEngine engine;
    AnaUygulama::qmlTurleriniKaydet();
    MasaustuQml::kaydet(engine);
    QQuickWindow* w = AnaUygulama::inst().baslat(engine);
    ASSERT_NE(w, nullptr);
    w->resize(1280, 800);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QString ekran = qEnvironmentVariable("DISPLAY");
    auto cek = [&] {
        const QPoint p = w->mapToGlobal(QPoint(0, 0));
        return xEkrani(ekran).copy(QRect(p, w->size()));
    };
    const QString klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri/uca-uc");
    QDir().mkpath(klasor);

    struct Tur {
        const char* ad;
        QRgb renk;
        QString baslik, ikon;
    };
    const Tur turler[] = {{"warning", Bildirim::uyariRengi, DilGenel::inst().uyari, "warning_amber"},
                          {"error", Bildirim::hataRengi, DilGenel::inst().hata, "error_outline"},
                          {"success", Bildirim::olumluRengi, DilGenel::inst().basarili, "check_circle_outline"}};
    for (bool koyu : {false, true}) {
        test::gorunumAyarla(koyu, koyu);
        Navigasyon::inst().tumunuDegistir(AnaController::ekran());
        ASSERT_TRUE(Navigasyon::inst().push(MesajListeController::ekran()));
        // At rest: the list drawn under its title bar, and nothing changed for
        // two seconds (the new look is drawn a while after it is set).
        QImage once;
        int baslikAlti = -1;
        QElapsedTimer degismedi;
        degismedi.start();
        const bool hazir = test::bekleKi([&] {
            const QImage simdiki = cek();
            if (simdiki != once) {
                once = simdiki;
                degismedi.restart();
            }
            baslikAlti = test::baslikCubuguAlti(once, w->width() / 2, kBirincil);
            return baslikAlti > 30 && degismedi.elapsed() > 2000;
        }, 30000);
        once.save(QStringLiteral("%1/okunurluk-liste-%2.png").arg(klasor, koyu ? "koyu" : "acik"));
        ASSERT_TRUE(hazir) << "the list with its title bar never came to rest";
        for (const Tur& t : turler) {
            SCOPED_TRACE(std::string(t.ad) + (koyu ? ", dark, right to left" : ", light"));
            // As Bildirim sends it, held for longer than its three seconds.
            emit BildirimKanal::inst().bildirimGosterildi(
                QColor::fromRgba(t.renk), t.baslik, t.ikon,
                QStringLiteral("The school's records could not be brought up to date; the board keeps the ones it has."),
                60000);
            const auto bar = duranBar(once, cek, 10000);
            ASSERT_TRUE(bar) << "no notice bar came to rest";
            cek().save(QStringLiteral("%1/okunurluk-%2-%3.png").arg(klasor, t.ad, koyu ? "koyu" : "acik"));
            EXPECT_GE(bar->oran, 4.5) << tarif(*bar);
            EXPECT_GE(bar->zeminPayi, 0.5) << tarif(*bar);
            EXPECT_GT(bar->alan.top(), baslikAlti + 2)
                << "the bar lies on the title bar's edge at " << baslikAlti << ": " << tarif(*bar);
            BildirimKatmani::inst().hepsiniKapat();
            ASSERT_TRUE(test::bekleKi([&] { return !test::barOlc(once, cek()); }, 5000));
        }
    }
}

}  // namespace
