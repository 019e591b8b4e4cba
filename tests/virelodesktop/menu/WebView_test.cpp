// The web view: the one-time preparation runs nothing as root and never fails
// the screen; only web addresses open; and, in a copy of this test
// program under its own Xvfb, a page served on 127.0.0.1 shows with JavaScript
// on and media held until a user action. The same run draws the side menu and
// the settings screen into <build>/ekran-goruntuleri/menu/.

#include <gtest/gtest.h>

#include <cmath>
#include <QDir>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>
#include <unistd.h>

#include "virelodesktop/TahtaDili.h"
#include "virelodesktop/TahtaEkranFixture.h"
#include "virelodesktop/XvfbTahta.h"
#include "virelodesktop/menu/WebViewSureci.h"
#include "core/sabitler/Sabitler.h"
#include "view/EkranAcici.h"
#include "view/MasaustuQml.h"
#include "view/ana/AnaController.h"
#include "view/ozel/AyarlarController.h"
#include "view/ozel/WebSayfasiSureci.h"
#include "view/ozel/WebViewController.h"
#include "view/ozel/WebViewMotoru.h"
#include "Dil.h"
#include "widget/AnaUygulama.h"
#include "widget/BildirimKatmani.h"
#include "widget/ArayuzMetin.h"
#include "widget/Gorunum.h"
#include "widget/KabukPenceresi.h"
#include "widget/bildirim/Bildirim.h"
#include "widget/dialog/DialogHost.h"
#include "widget/dialog/Dialoglar.h"
#include "widget/WidgetYardim.h"

namespace {

const char* const kIcerdeDegiskeni = "VIRELO_WEBVIEW_XVFB_ICINDE";
const bool kIcerde = qEnvironmentVariableIsSet(kIcerdeDegiskeni);

class WebViewTest : public TahtaEkranFixture {
protected:
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        WebViewController::testIcinSifirla();
        kabuk = std::make_shared<SahteKabuk>();
        WebViewController::setKabuk(kabuk);
    }
    void TearDown() override {
        WebViewController::testIcinSifirla();
        TahtaEkranFixture::TearDown();
    }
    std::shared_ptr<SahteKabuk> kabuk;
};

TEST_F(WebViewTest, ThePreparationRunsOnceBeforeTheFirstViewAndAFailureChangesNothing) {
    kabuk->hataVer = true;
    EXPECT_FALSE(WebViewController::hazirlandi());
    WebViewController::ac("http://127.0.0.1:9/a", "A");
    EXPECT_TRUE(WebViewController::hazirlandi());
    // As root the engine runs without its sandbox: the machine-wide setting
    // serves nothing, and nothing runs.
    ASSERT_EQ(::geteuid(), 0u) << "the board runs as root";
    EXPECT_EQ(kabuk->komutlar, QStringList{});
    EXPECT_EQ(Navigasyon::inst().ustTur(), WebViewController::tur);
    auto* c = qobject_cast<WebViewController*>(Navigasyon::inst().ustController());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->adres(), QUrl("http://127.0.0.1:9/a"));
    EXPECT_EQ(c->baslik(), "A");

    // Later views in the same run, on top of other screens or after going back.
    Navigasyon::inst().geri();
    WebViewController::ac("http://127.0.0.1:9/b", "B");
    Navigasyon::inst().push(AyarlarController::ekran());
    WebViewController::ac("http://127.0.0.1:9/c", "C");
    EXPECT_EQ(kabuk->komutlar, QStringList{});
    EXPECT_EQ(Navigasyon::inst().turler().count(WebViewController::tur), 2);
}

TEST_F(WebViewTest, ThePreparationServesOnlyAnOrdinaryUserWhoseKernelHasTheSettingOff) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    auto ayar = [&](const QByteArray& deger) {
        QFile f(d.filePath("ayar"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(deger);
        return d.filePath("ayar");
    };
    const struct {
        uid_t kullanici;
        QByteArray deger;  // empty: the kernel has no such setting
        bool gerekli;
    } durumlar[] = {{0, "0\n", false}, {0, "1\n", false}, {1000, "0\n", true}, {1000, "1\n", false}, {1000, "", false}};
    for (const auto& c : durumlar) {
        const QString yol = c.deger.isEmpty() ? d.filePath("yok") : ayar(c.deger);
        EXPECT_EQ(WebViewController::hazirlikGerekli(c.kullanici, yol), c.gerekli) << c.kullanici << " " << c.deger.constData();
    }
}

TEST_F(WebViewTest, OnlyWebAddressesOpen) {
    const struct {
        const char* verilen;
        const char* acilan;
    } durumlar[] = {
        {"https://okul.example/duyuru?x=1#y", "https://okul.example/duyuru?x=1#y"},
        {"HTTP://okul.example", "http://okul.example"},
        {"  okul.example/ders ", "http://okul.example/ders"},
        {"file:///etc/passwd", "about:blank"},
        {"/etc/passwd", "about:blank"},
        {"javascript:alert(1)", "about:blank"},
        {"data:text/html,<b>x</b>", "about:blank"},
        {"ftp://okul.example/a", "about:blank"},
        {"http://", "about:blank"},
        {"", "about:blank"},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(WebViewController::gosterilecekAdres(QString::fromUtf8(d.verilen)), QUrl(QString::fromUtf8(d.acilan)))
            << d.verilen;
}

// Where any frame of a page may go: the web only, nothing for another program.
TEST_F(WebViewTest, FramesMayGoToWebPagesOnly) {
    for (const char* evet : {"http://okul.example/a", "HTTPS://okul.example:8443/b?c#d"})
        EXPECT_TRUE(WebViewController::gezinmeIzinli(QUrl(QString::fromLatin1(evet)))) << evet;
    for (const char* hayir : {"mailto:ali@okul.example", "tel:+905551112233", "virelo-test://ac", "file:///etc/passwd",
                              "about:blank", "data:text/html,x", "blob:http://okul.example/1", "javascript:alert(1)",
                              "ftp://okul.example/", "http://", "view-source:http://okul.example/"})
        EXPECT_FALSE(WebViewController::gezinmeIzinli(QUrl(QString::fromLatin1(hayir)))) << hayir;
}

// Only root runs the engine without its sandbox; a developer's desktop keeps it.
TEST(WebViewMotoruTest, OnlyRootGoesWithoutTheSandbox) {
    EXPECT_TRUE(WebViewMotoru::isKumSandigiKapali(0));
    EXPECT_FALSE(WebViewMotoru::isKumSandigiKapali(1000));
}

// What the screen and the page's process say to each other: any title arrives
// whole, a line break or a percent sign in it too, a long one cut to the line
// limit, and a bad area is refused.
TEST(WebSayfasiSurecTest, LinesCarryAnyTextAndRefuseBadAreas) {
    for (const QString& metin : {QStringLiteral("Okul"), QStringLiteral("a b\nc%20d\r"), QStringLiteral("Ödev · 日本"),
                                 QString()}) {
        const QByteArray satir = WebSayfasiSureci::satirYaz(QStringLiteral("baslik"), metin);
        EXPECT_EQ(satir.count('\n'), 1) << satir.toStdString();
        const auto s = WebSayfasiSureci::satirOku(satir);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->tur, "baslik");
        EXPECT_EQ(s->deger, metin);
    }
    EXPECT_FALSE(WebSayfasiSureci::satirOku("bos\n"));
    // A title of any length goes as one line within the limit the board reads,
    // cut short, never through the middle of a character.
    for (const QString& uzun : {QString(200000, QLatin1Char('a')), QString(200000, QLatin1Char('%')),
                                QString::fromUtf8("\xF0\x9F\x98\x80").repeated(60000)}) {
        const QByteArray satir = WebSayfasiSureci::satirYaz(QStringLiteral("baslik"), uzun);
        EXPECT_LE(satir.size(), WebSayfasiSureci::kSatirSiniri);
        EXPECT_EQ(satir.count('\n'), 1);
        const auto s = WebSayfasiSureci::satirOku(satir);
        ASSERT_TRUE(s);
        EXPECT_GT(s->deger.size(), 1000);
        EXPECT_TRUE(uzun.startsWith(s->deger));
        EXPECT_FALSE(s->deger.back().isHighSurrogate());
    }
    EXPECT_EQ(WebSayfasiSureci::alanOku(WebSayfasiSureci::alanYaz(QRect(0, 56, 1920, 1024))), QRect(0, 56, 1920, 1024));
    for (const char* kotu : {"", "1 2 3", "1 2 3 4 5", "a 2 3 4", "0 0 0 10", "0 0 10 -1"})
        EXPECT_FALSE(WebSayfasiSureci::alanOku(QString::fromLatin1(kotu))) << kotu;
}

// ---- under Xvfb ----

class WebViewXvfb : public XvfbTahta {};

TEST_F(WebViewXvfb, APageOnLoopbackShowsInTheWebViewAndTheMenuOpensTheSettings) {
    if (kIcerde) GTEST_SKIP() << "the copy under Xvfb";
    kopyadaCalistir(kIcerdeDegiskeni, "WebViewIcerde.*", 180000);
}

// The page: green, its title written by its script: whether the sound started, and
// how many openings its storage has seen.
QByteArray sayfa() {
    return QByteArray(R"HTML(<!doctype html><html><head><title>yukleniyor</title></head>
<body style="margin:0;background:#2E7D32;color:white;font:32px sans-serif;height:100vh" onclick="cal('tik')">
<h1 style="margin:40px">Virelo test page</h1>
<script>
// Counts the openings that share this page's storage.
var n = (+localStorage.getItem('n') || 0) + 1;
localStorage.setItem('n', n);
function cal(on) {
  new Audio('/ses.wav').play().then(function () { document.title = on + ':played:' + n; })
    .catch(function (e) { document.title = on + ':' + e.name + ':' + n; });
}
cal('oto');
</script></body></html>)HTML");
}

QByteArray wav() {
    const int ornek = 8000;
    QByteArray b;
    auto u32 = [&](quint32 v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { b.append(reinterpret_cast<const char*>(&v), 2); };
    b.append("RIFF");
    u32(36 + ornek * 2);
    b.append("WAVEfmt ");
    u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    b.append("data");
    u32(ornek * 2);
    for (int i = 0; i < ornek; ++i) u16(quint16(qint16((i % 16 < 8 ? 1 : -1) * 3000)));
    return b;
}

class WebViewIcerde : public TahtaEkranFixture {
protected:
    void SetUp() override {
        if (!kIcerde) GTEST_SKIP() << "runs in the copy under Xvfb";
        TahtaEkranFixture::SetUp();
        WebViewController::testIcinSifirla();
        kabuk = std::make_shared<SahteKabuk>();
        WebViewController::setKabuk(kabuk);
        WebViewController::setSayfaProgrami(QStringLiteral(VIRELO_BINARY_DIR "/virelodesktop/virelodesktop"));
        // Never the machine's own shutdown.
        makine = std::make_shared<SahteKabuk>();
        TahtaYonetimHelper::setKabuk(makine);
        sunucu.route("/", [] { return QHttpServerResponse("text/html", sayfa()); });
        sunucu.route("/ses.wav", [] { return QHttpServerResponse("audio/wav", wav()); });
        port = sunucu.listen(QHostAddress::LocalHost);
        ASSERT_NE(port, 0);
        klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri/menu");
        QDir().mkpath(klasor);
    }
    void TearDown() override {
        if (!kIcerde) return;
        Navigasyon::inst().testIcinSifirla();
        test::olaylariIsle(700);
        Gorunum::inst().testIcinAyarla(std::nullopt);
        WebViewController::testIcinSifirla();
        WebViewController::setSayfaProgrami({});
        TahtaEkranFixture::TearDown();
    }
    QImage cek(QQuickWindow* w, const QString& ad) {
        const QImage img = w->grabWindow();
        EXPECT_FALSE(img.isNull()) << ad.toStdString();
        EXPECT_TRUE(img.save(klasor + "/" + ad + ".png")) << ad.toStdString();
        return img;
    }
    // Through the item tree: list rows and drawer content have no object parent to search by.
    static QQuickItem* bulAlt(QQuickItem* i, const QString& ad) {
        if (i->objectName() == ad && i->isVisible()) return i;
        for (QQuickItem* c : i->childItems())
            if (QQuickItem* b = bulAlt(c, ad)) return b;
        return nullptr;
    }
    QQuickItem* bul(QQuickWindow* w, const char* ad) { return bulAlt(w->contentItem(), QString::fromLatin1(ad)); }
    QObject* cekmeceBul(QQuickWindow* w) {
        QQuickItem* ana = bul(w, "anaEkran");
        return ana ? ana->findChild<QObject*>("solMenu") : nullptr;
    }
    QPoint orta(QQuickItem* i) { return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint(); }

    std::shared_ptr<SahteKabuk> kabuk, makine;
    QHttpServer sunucu;
    quint16 port = 0;
    QString klasor;
};

TEST_F(WebViewIcerde, Tour) {
    test::tahtaDili("en");
    OturumHelper::tahtaEntity().c = 4711;
    CihazData::inst().surum = "1.0.0";
    QQmlEngine engine;
    AnaUygulama::qmlTurleriniKaydet();
    MasaustuQml::kaydet(engine);
    QQuickWindow* w = AnaUygulama::inst().baslat(engine);
    ASSERT_NE(w, nullptr);
    w->resize(1280, 800);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));

    // The drawer in both directions and looks.
    for (bool koyu : {false, true}) {
        test::gorunumAyarla(koyu, koyu);
        Navigasyon::inst().tumunuDegistir(AnaController::ekran());
        test::olaylariIsle(800);
        QObject* cekmece = cekmeceBul(w);
        ASSERT_NE(cekmece, nullptr);
        QMetaObject::invokeMethod(cekmece, "open");
        ASSERT_TRUE(test::bekleKi([&] { return bul(w, "solMenuSatir6") != nullptr; }, 3000));
        test::olaylariIsle(800);
        cek(w, koyu ? "menu-koyu-rtl" : "menu-acik-ltr");
        QQuickItem* no = bul(w, "solMenuTahtaNo");
        ASSERT_NE(no, nullptr);
        EXPECT_EQ(no->property("text").toString(), "4711");
    }
    Gorunum::inst().testIcinAyarla(GorunumDurum{});
    Navigasyon::inst().tumunuDegistir(AnaController::ekran());
    test::olaylariIsle(800);
    QObject* cekmece = cekmeceBul(w);
    ASSERT_NE(cekmece, nullptr);
    QMetaObject::invokeMethod(cekmece, "open");
    ASSERT_TRUE(test::bekleKi([&] { return bul(w, "solMenuSatir2") != nullptr; }, 3000));
    test::olaylariIsle(800);

    // Closed and opened again on the same main screen, the menu reads the board anew.
    QMetaObject::invokeMethod(cekmece, "close");
    ASSERT_TRUE(test::bekleKi([&] { return !cekmece->property("visible").toBool(); }, 3000));
    OturumHelper::tahtaEntity().c = 99;
    QMetaObject::invokeMethod(cekmece, "open");
    ASSERT_TRUE(test::bekleKi([&] {
        QQuickItem* no = bul(w, "solMenuTahtaNo");
        return no && no->property("text").toString() == "99";
    }, 3000));
    test::olaylariIsle(800);

    // The restart row's confirmation shows over the open drawer and takes the taps.
    QTest::mouseClick(w, Qt::LeftButton, {}, orta(bul(w, "solMenuSatir5")));
    QQuickItem* iptal = nullptr;
    ASSERT_TRUE(test::bekleKi([&] { return (iptal = bul(w, "olumsuzButon")) != nullptr; }, 3000));
    test::olaylariIsle(600);
    cek(w, "menu-onay");
    QTest::mouseClick(w, Qt::LeftButton, {}, orta(iptal));
    EXPECT_TRUE(test::bekleKi([] { return DialogHost::inst().sayi() == 0; }, 3000));
    test::olaylariIsle(600);
    EXPECT_TRUE(cekmece->property("visible").toBool());
    EXPECT_TRUE(makine->komutlar.isEmpty());
    QTest::mouseClick(w, Qt::LeftButton, {}, orta(bul(w, "solMenuSatir5")));
    QQuickItem* devam = nullptr;
    ASSERT_TRUE(test::bekleKi([&] { return (devam = bul(w, "olumluButon")) != nullptr; }, 3000));
    test::olaylariIsle(600);
    QTest::mouseClick(w, Qt::LeftButton, {}, orta(devam));
    EXPECT_TRUE(test::bekleKi([&] { return !makine->komutlar.isEmpty(); }, 3000));
    EXPECT_EQ(makine->komutlar, QStringList{"shutdown -r now"});

    // A tap on the settings row closes the drawer and opens the settings.
    QTest::mouseClick(w, Qt::LeftButton, {}, orta(bul(w, "solMenuSatir2")));
    EXPECT_TRUE(test::bekleKi([&] { return Navigasyon::inst().ustTur() == AyarlarController::tur; }, 3000));
    EXPECT_TRUE(test::bekleKi([&] { return !cekmece->property("visible").toBool(); }, 3000));
    test::olaylariIsle(800);
    cek(w, "ayarlar");
    Navigasyon::inst().geri();
    test::olaylariIsle(600);

    // A link opens the web view over the main screen; the page runs in a process of its own.
    const QString adres = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    ASSERT_TRUE(EkranAcici::webView);
    EkranAcici::webView(adres, "Test page");
    EXPECT_EQ(Navigasyon::inst().turler(), (QStringList{sabitler::anaEkran, WebViewController::tur}));
    EXPECT_TRUE(kabuk->komutlar.isEmpty());  // as root
    auto* web = qobject_cast<WebViewController*>(Navigasyon::inst().ustController());
    ASSERT_NE(web, nullptr);
    QQuickItem* yer = nullptr;
    ASSERT_TRUE(test::bekleKi([&] { return (yer = bul(w, "webSayfaYeri")) != nullptr; }, 5000));
    const bool yuklendi = test::bekleKi([&] { return web->sayfaBasligi().startsWith("oto:"); }, 60000);
    ASSERT_TRUE(yuklendi) << "title: " << web->sayfaBasligi().toStdString();
    EXPECT_EQ(web->sayfaAdresi(), QUrl(adres));
    EXPECT_EQ(test::webSurecleri(getpid()).sayfa, 1);
    // The script ran, but the sound did not start without a user action.
    EXPECT_EQ(web->sayfaBasligi(), "oto:NotAllowedError:1");
    test::olaylariIsle(1000);
    // The page's window lies in ours: the screen as the X server shows it.
    const QPoint p = w->mapToGlobal(yer->mapToScene(QPointF(yer->width() - 20, yer->height() - 20)).toPoint());
    const QImage ekran = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_TRUE(ekran.save(klasor + "/webview.png"));
    EXPECT_EQ(ekran.pixelColor(p * ekran.devicePixelRatio()), QColor(0x2E, 0x7D, 0x32));

    // A notice bar is drawn by the board's window, over the page's: the page's
    // window leaves it a hole while it shows, and only then.
    auto ekrandaki = [](QPoint q) {
        const QImage img = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return img.pixelColor(q * img.devicePixelRatio());
    };
    Bildirim::hata(QStringLiteral("Test notice"));
    QQuickItem* bar = nullptr;
    ASSERT_TRUE(test::bekleKi([&] { return (bar = bul(w, "bildirimCubugu"))
                                             && std::abs(bar->y() - BildirimKatmani::pencereUstPayi()) < 0.5; }, 3000));
    const QRect barAlani = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).toRect();
    const QPoint barAlti = w->mapToGlobal(QPoint(barAlani.center().x(), barAlani.bottom() - 6));
    ASSERT_GT(barAlani.bottom() - 6, yer->mapToScene(QPointF(0, 0)).y()) << "the bar does not reach the page";
    test::olaylariIsle(600);
    EXPECT_NE(ekrandaki(barAlti), QColor(0x2E, 0x7D, 0x32)) << "the page covers the notice bar";
    QGuiApplication::primaryScreen()->grabWindow(0).save(klasor + "/webview-bildirim.png");
    EXPECT_TRUE(test::bekleKi([&] { return ekrandaki(barAlti) == QColor(0x2E, 0x7D, 0x32); }, 8000))
        << "the hole stays after the bar";

    // A dialog is drawn over the whole window: the page's window goes while it is open.
    auto onay = test::baslat(Dialoglar::goster(OnayParam{}));
    ASSERT_TRUE(test::bekleKi([] { return DialogHost::inst().sayi() == 1; }, 3000));
    EXPECT_TRUE(test::bekleKi([&] { return ekrandaki(p) != QColor(0x2E, 0x7D, 0x32); }, 3000))
        << "the page covers the dialog";
    DialogHost::inst().enUstunuKapat();
    EXPECT_TRUE(test::bekleKi([&] { return ekrandaki(p) == QColor(0x2E, 0x7D, 0x32); }, 5000))
        << "the page did not come back after the dialog";

    // A tap on the page is a user action: now the sound may start.
    QProcess::execute(QStringLiteral("xdotool"),
                      {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
    EXPECT_TRUE(test::bekleKi([&] { return web->sayfaBasligi().startsWith("tik:"); }, 10000));
    EXPECT_FALSE(web->sayfaBasligi().startsWith("tik:NotAllowedError"));
    std::cout << "after the tap: " << web->sayfaBasligi().toStdString() << "\n";

    // The back arrow shows the main screen again, and the page's process ends
    // with all it held, its renderer too.
    QPointer<QObject> controller(web);
    QTest::mouseClick(w, Qt::LeftButton, {}, orta(bul(w, "webViewGeri")));
    EXPECT_TRUE(test::bekleKi([] { return Navigasyon::inst().ustTur() == sabitler::anaEkran; }, 3000));
    EXPECT_TRUE(test::bekleKi([&] { return !controller; }, 20000));
    EXPECT_TRUE(test::bekleKi([] {
        const auto n = test::webSurecleri(getpid());
        return n.sayfa == 0 && n.renderer == 0;
    }, 30000)) << test::webSurecleri(getpid()).sayfa << " page processes, " << test::webSurecleri(getpid()).renderer
               << " renderers left";

    // A second opening: no new preparation, and nothing the first page stored.
    test::olaylariIsle(800);
    EkranAcici::webView(adres, "Test page");
    web = qobject_cast<WebViewController*>(Navigasyon::inst().ustController());
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(test::bekleKi([&] { return web->sayfaBasligi().startsWith("oto:"); }, 60000));
    EXPECT_EQ(web->sayfaBasligi(), "oto:NotAllowedError:1");
    EXPECT_TRUE(kabuk->komutlar.isEmpty());  // as root
    delete w;
}

}  // namespace
