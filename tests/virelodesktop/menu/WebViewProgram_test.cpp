// The web view in the real program, run as root under Xvfb and openbox with no
// flag of the test's own: a tap on the main screen's link opens a page served
// on 127.0.0.1 and the program lives on. A hostile page tries every way out of
// the view (file choosers, other schemes in the page and in its frames, new
// windows, downloads, full screen, every permission, the context menu): nothing
// leaves the view, and no program is handed anything. Launchers that the
// desktop would start are recording stand-ins first on the program's PATH.

#include "virelodesktop/XvfbTahta.h"
#include "virelodesktop/menu/WebViewSureci.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QUrlQuery>

namespace {

const QColor kSayfa(0x2E, 0x7D, 0x32);

// The controls are laid out on a fixed grid of the page.
struct Dugme {
    const char* ad;
    int sutun, satir;
    bool sag = false;
};
constexpr int kGenislik = 360, kYukseklik = 150, kAralik = 20;
QPoint sayfadaOrta(int sutun, int satir) {
    return {kAralik + sutun * (kGenislik + kAralik) + kGenislik / 2,
            kAralik + satir * (kYukseklik + kAralik) + kYukseklik / 2};
}
QString kutu(int sutun, int satir) {
    return QStringLiteral("left:%1px;top:%2px")
        .arg(kAralik + sutun * (kGenislik + kAralik))
        .arg(kAralik + satir * (kYukseklik + kAralik));
}

QByteArray duzSayfa() {
    return QByteArray(R"HTML(<!doctype html><html><head><title>duz</title></head>
<body style="margin:0;height:100vh;background:#2E7D32"><script>fetch('/r?k=duz&v=yuklendi')</script></body></html>)HTML");
}

// Each control reports what became of it on /r?k=<control>&v=<outcome>.
QByteArray kotuSayfa() {
    QString s = QString::fromUtf8(R"HTML(<!doctype html><html><head><title>kotu</title><style>
html,body{margin:0;height:100%;background:#2E7D32;overflow:hidden}
.k{position:absolute;width:360px;height:150px;background:#1B5E20;color:#fff;font:28px sans-serif;
   display:flex;align-items:center;justify-content:center;text-decoration:none;outline:none;border:0;
   margin:0;padding:0;cursor:default;user-select:none}
</style></head><body>
<script>
function r(k, v) { fetch('/r?k=' + k + '&v=' + encodeURIComponent(v)); }
function ac(p, k) { p.then(function () { r(k, 'acik'); }).catch(function (e) { r(k, e.name); }); }
</script>
<input type="file" id="dosya" style="display:none" onchange="r('dosya', 'secildi')">
<div class="k" style="%1" onclick="document.getElementById('dosya').click()">file</div>
<a class="k" style="%2" href="mailto:ali@okul.example">mailto</a>
<a class="k" style="%3" href="tel:+905551112233">tel</a>
<a class="k" style="%4" href="virelo-test://ac">scheme</a>
<a class="k" style="%5" href="file:///etc/hostname">file link</a>
<a class="k" style="%6" href="/yeni?blank" target="_blank">blank</a>
<div class="k" style="%7" onclick="window.open('/yeni?open'); r('pencere', 'istendi')">open</div>
<a class="k" style="%8" href="/indir">download</a>
<div class="k" style="%9" onclick="ac(document.documentElement.requestFullscreen(), 'tamEkran')">fullscreen</div>
<div class="k" style="%10" onclick="ac(navigator.mediaDevices.getUserMedia({video: true, audio: true}), 'kamera')">camera</div>
<div class="k" style="%11" onclick="ac(navigator.mediaDevices.getDisplayMedia({video: true}), 'ekran')">screen</div>
<div class="k" style="%12" onclick="navigator.geolocation.getCurrentPosition(function () { r('konum', 'acik'); }, function (e) { r('konum', 'hata' + e.code); })">location</div>
<div class="k" style="%13" onclick="Notification.requestPermission().then(function (p) { r('bildirim', p); })">notify</div>
<div class="k" style="%14" onclick="ac(window.showOpenFilePicker(), 'dosyaSecici')">picker</div>
<div class="k" style="%15" onclick="document.getElementById('cerceve').src = 'mailto:veli@okul.example'">frame mailto</div>
<div class="k" style="%16" onclick="document.getElementById('cerceve').src = 'virelo-test://cerceve'">frame scheme</div>
<iframe class="k" id="alt" style="%17" src="/alt"></iframe>
<iframe id="cerceve" style="position:absolute;left:0;top:0;width:1px;height:1px;border:0" src="tel:+905550000000"></iframe>
<iframe style="position:absolute;left:1px;top:0;width:1px;height:1px;border:0" src="virelo-test://yukleme"></iframe>
<script>r('kotu', 'yuklendi');</script>
</body></html>)HTML");
    s = s.arg(kutu(0, 0), kutu(1, 0), kutu(2, 0), kutu(3, 0), kutu(4, 0), kutu(0, 1), kutu(1, 1), kutu(2, 1),
              kutu(3, 1))
            .arg(kutu(4, 1), kutu(0, 2), kutu(1, 2), kutu(2, 2), kutu(3, 2), kutu(4, 2), kutu(0, 3), kutu(1, 3));
    return s.toUtf8();
}

// A frame of the page's own site whose whole surface is a link to another scheme.
QByteArray altSayfa() {
    return QByteArray(R"HTML(<!doctype html><html><body style="margin:0">
<a href="tel:+905559999999" style="display:block;width:100vw;height:100vh;background:#1B5E20;outline:none"></a>
<script>fetch('/r?k=alt&v=yuklendi')</script></body></html>)HTML");
}

// A field and a drop-down list; each reports what it holds on /r.
QByteArray formSayfasi() {
    return QByteArray(R"HTML(<!doctype html><html><head><title>form</title></head>
<body style="margin:0;height:100vh;background:#2E7D32">
<input id="g" style="position:absolute;left:40px;top:40px;width:600px;height:80px;font:40px sans-serif"
       oninput="fetch('/r?k=yazi&v=' + encodeURIComponent(this.value))">
<select id="s" style="position:absolute;left:40px;top:200px;width:600px;height:80px;font:40px sans-serif"
        onchange="fetch('/r?k=secim&v=' + this.value)">
<option value="a">First</option><option value="b">Second</option><option value="c">Third</option></select>
<script>fetch('/r?k=form&v=yuklendi')</script></body></html>)HTML");
}

class WebViewProgramTest : public XvfbTahta {
protected:
    void SetUp() override {
        XvfbTahta::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        web.route("/", [this](const QHttpServerRequest& r) { return _yanit(r, "text/html", duzSayfa()); });
        web.route("/kotu", [this](const QHttpServerRequest& r) { return _yanit(r, "text/html", kotuSayfa()); });
        web.route("/form", [this](const QHttpServerRequest& r) { return _yanit(r, "text/html", formSayfasi()); });
        web.route("/alt", [this](const QHttpServerRequest& r) { return _yanit(r, "text/html", altSayfa()); });
        web.route("/yeni", [this](const QHttpServerRequest& r) { return _yanit(r, "text/html", duzSayfa()); });
        web.route("/indir", [this](const QHttpServerRequest& r) {
            QHttpServerResponse y = _yanit(r, "application/octet-stream", QByteArray(4096, 'x'));
            y.setHeader("Content-Disposition", "attachment; filename=\"virelo-indirme-deneme.bin\"");
            return y;
        });
        web.route("/r", [this](const QHttpServerRequest& r) {
            const QUrlQuery q(r.url());
            raporlar.insert(q.queryItemValue(QStringLiteral("k")),
                            q.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded));
            return _yanit(r, "text/plain", "ok");
        });
        port = web.listen(QHostAddress::LocalHost);
        ASSERT_NE(port, 0);
        _baslaticilariYaz();
    }

    QHttpServerResponse _yanit(const QHttpServerRequest& r, const char* tur, const QByteArray& govde) {
        istekler << r.url().path() + (r.url().hasQuery() ? "?" + r.url().query() : QString());
        return QHttpServerResponse(tur, govde);
    }

    // Whatever the desktop would start for an address; each writes its name and arguments.
    void _baslaticilariYaz() {
        QDir().mkpath(dir.filePath(QStringLiteral("bin")));
        for (const char* ad : {"xdg-open", "xdg-email", "x-www-browser", "www-browser", "sensible-browser", "gio",
                               "gvfs-open", "gnome-open", "kde-open", "kde-open5", "kfmclient", "exo-open", "firefox",
                               "chromium", "google-chrome", "mozilla", "opera", "konqueror", "zenity", "kdialog"}) {
            const QString yol = dir.filePath(QStringLiteral("bin/") + QString::fromLatin1(ad));
            QFile f(yol);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n")
                        .arg(QString::fromLatin1(ad), dir.filePath(QStringLiteral("baslatilanlar.txt")))
                        .toUtf8());
            f.close();
            QFile::setPermissions(yol, QFile::permissions(yol) | QFileDevice::ExeUser);
        }
    }
    std::string baslatilanlar() const {
        QFile f(dir.filePath(QStringLiteral("baslatilanlar.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    // The school's one link goes to this page.
    void linkiAyarla(const QString& yol) {
        sunucu->veri()["tablolar"]["a"][0]["e"] = QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(yol).toStdString();
    }

    // Paired and locked, then a tap on the link row's only icon.
    void sayfayiAc() {
        eslesmisYap();
        programiBaslat();
        ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
        test::olaylariIsle(1500);
        tikla(960, 992);
        ASSERT_TRUE(test::bekleKi([&] { return sayfaAlani().width() > 1000; }, 60000))
            << "the page did not show; program " << (program.state() == QProcess::Running ? "runs" : "ended");
    }

    // Where the page's own colour covers the screen.
    QRect sayfaAlani() {
        const QImage img = ekranAl(QStringLiteral("sayfa"));
        QRect r;
        if (img.isNull()) return r;
        for (int y = 0; y < img.height(); y += 4)
            for (int x = 0; x < img.width(); x += 4)
                if (img.pixelColor(x, y) == kSayfa) r |= QRect(x, y, 1, 1);
        return r;
    }

    static int fark(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return a.width() * a.height();
        int n = 0;
        for (int y = 0; y < a.height(); y += 2)
            for (int x = 0; x < a.width(); x += 2)
                if (a.pixel(x, y) != b.pixel(x, y)) ++n;
        return n * 4;
    }

    // The program's and its page process's.
    int gorunurPencereSayisi() {
        int n = 0;
        for (qint64 pid : {program.processId(), qint64(test::webSayfaSurecNo(pid_t(program.processId())))})
            if (pid > 0)
                n += calistir(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(pid)})
                         .split('\n', Qt::SkipEmptyParts)
                         .size();
        return n;
    }

    QHttpServer web;
    quint16 port = 0;
    QStringList istekler;
    QMap<QString, QString> raporlar;
};

TEST_F(WebViewProgramTest, AsRootTheLinkOpensItsPageAndTheProgramLives) {
    linkiAyarla(QStringLiteral("/"));
    sayfayiAc();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(test::bekleKi([&] { return raporlar.value("duz") == "yuklendi"; }, 10000));
    test::olaylariIsle(3000);
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_GT(sayfaAlani().width(), 1000);
}

// Each visit's page has a process of its own, with its renderer, and the back
// arrow ends both: what the engine held for the page goes with them.
TEST_F(WebViewProgramTest, TheBackArrowEndsThePagesProcess) {
    linkiAyarla(QStringLiteral("/"));
    sayfayiAc();
    if (HasFatalFailure()) return;
    const pid_t pid = pid_t(program.processId());
    for (int ziyaret = 1; ziyaret <= 2; ++ziyaret) {
        SCOPED_TRACE(ziyaret);
        if (ziyaret > 1) {
            raporlar.remove("duz");
            tikla(960, 992);
        }
        ASSERT_TRUE(test::bekleKi([&] { return raporlar.value("duz") == "yuklendi"; }, 30000));
        ASSERT_TRUE(test::bekleKi([&] {
            const auto n = test::webSurecleri(pid);
            return n.sayfa == 1 && n.renderer > 0;
        }, 10000));
        // The title bar's back arrow.
        tikla(28, 28);
        EXPECT_TRUE(test::bekleKi([&] {
            const auto n = test::webSurecleri(pid);
            return n.sayfa == 0 && n.renderer == 0;
        }, 30000)) << test::webSurecleri(pid).sayfa << " page processes and " << test::webSurecleri(pid).renderer
                   << " renderers left";
        ASSERT_TRUE(test::bekleKi([&] { return sayfaAlani().isEmpty() && anaEkranTamEkran(); }, 10000));
        ASSERT_EQ(program.state(), QProcess::Running);
    }
}

// A pupil who taps the link and the back arrow 50 ms apart, again and again:
// every page process ends, and none of their windows is left over the main screen.
TEST_F(WebViewProgramTest, TheBackArrowRightAfterTheLinkLeavesNoPageBehind) {
    linkiAyarla(QStringLiteral("/"));
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    test::olaylariIsle(1500);
    const pid_t pid = pid_t(program.processId());
    // The back arrow before the page process starts, while it starts, and once its window shows.
    for (const char* ara : {"0.05", "0.3", "0.6", "1", "1.5", "0.05", "0.6"}) {
        calistir(QStringLiteral("xdotool"),
                 {"mousemove", "960", "992", "click", "1", "sleep", ara, "mousemove", "28", "28", "click", "1"});
        test::olaylariIsle(1200);
    }
    EXPECT_TRUE(test::bekleKi([&] {
        const auto n = test::webSurecleri(pid);
        return n.sayfa == 0 && n.renderer == 0;
    }, 30000)) << test::webSurecleri(pid).sayfa << " page processes left";
    EXPECT_TRUE(test::bekleKi([&] { return sayfaAlani().isEmpty() && anaEkranTamEkran(); }, 10000))
        << "see " << goruntuNo << "-sayfa.png";
    EXPECT_EQ(program.state(), QProcess::Running);
}

// The board's window holds the keyboard while locked; the page still takes the
// keys typed into it, and its drop-down list opens over the lock and stays,
// under each window manager (some let the lock restack over the list).
class WebViewFormTest : public WebViewProgramTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        yoneticiAdi = QString::fromLatin1(GetParam());
        WebViewProgramTest::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Yoneticiler, WebViewFormTest, ::testing::Values("openbox", "icewm", "fluxbox"),
                         [](const auto& p) { return std::string(p.param); });

TEST_P(WebViewFormTest, ThePageTakesTheKeysAndItsDropDownStaysInFront) {
    linkiAyarla(QStringLiteral("/form"));
    sayfayiAc();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::bekleKi([&] { return raporlar.value("form") == "yuklendi"; }, 20000));
    const QPoint kok = sayfaAlani().topLeft();
    tikla(kok.x() + 300, kok.y() + 80);
    test::olaylariIsle(500);
    yaz(QStringLiteral("Ders 7b"));
    calistir(QStringLiteral("xdotool"), {"key", "BackSpace"});
    EXPECT_TRUE(test::bekleKi([&] { return raporlar.value("yazi") == "Ders 7"; }, 10000))
        << raporlar.value("yazi").toStdString();

    // The list opens below its box, in a window of the page process's own; the
    // lock's ticks (one a second) must leave it in front.
    const QImage once = ekranAl(QStringLiteral("form-once"));
    tikla(kok.x() + 300, kok.y() + 240);
    test::olaylariIsle(3500);
    const QImage acik = ekranAl(QStringLiteral("form-liste"));
    int degisen = 0;
    for (int y = kok.y() + 290; y < kok.y() + 400; y += 2)
        for (int x = kok.x() + 60; x < kok.x() + 600; x += 2)
            if (acik.pixel(x, y) != once.pixel(x, y)) ++degisen;
    EXPECT_GT(degisen, 2000) << "no list below the box: see " << goruntuNo << "-form-liste.png";
    // Down twice from the first and Enter picks the third.
    calistir(QStringLiteral("xdotool"), {"key", "Down"});
    calistir(QStringLiteral("xdotool"), {"key", "Down"});
    calistir(QStringLiteral("xdotool"), {"key", "Return"});
    EXPECT_TRUE(test::bekleKi([&] { return raporlar.value("secim") == "c"; }, 10000))
        << raporlar.value("secim").toStdString();
    EXPECT_TRUE(anaEkranTamEkran());
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(WebViewProgramTest, AHostilePageCannotLeaveTheView) {
    linkiAyarla(QStringLiteral("/kotu"));
    sayfayiAc();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::bekleKi([&] { return raporlar.value("kotu") == "yuklendi" && raporlar.contains("alt"); }, 20000))
        << istekler.join(' ').toStdString();
    test::olaylariIsle(2000);
    const QRect alan = sayfaAlani();
    const QPoint kok = alan.topLeft();
    const QImage once = ekranAl(QStringLiteral("kotu-once"));
    const int pencereler = gorunurPencereSayisi();
    size_t baslatilan = 0;

    const Dugme dugmeler[] = {
        {"right click", 2, 4, true}, {"file", 0, 0},        {"mailto", 1, 0},      {"tel", 2, 0},
        {"scheme", 3, 0},            {"file link", 4, 0},   {"blank", 0, 1},       {"open", 1, 1},
        {"download", 2, 1},          {"fullscreen", 3, 1},  {"camera", 4, 1},      {"screen", 0, 2},
        {"location", 1, 2},          {"notify", 2, 2},      {"picker", 3, 2},      {"frame mailto", 4, 2},
        {"frame scheme", 0, 3},      {"frame link", 1, 3},  {"right click frame", 1, 3, true},
    };
    for (const Dugme& d : dugmeler) {
        SCOPED_TRACE(d.ad);
        const QPoint p = kok + sayfadaOrta(d.sutun, d.satir);
        calistir(QStringLiteral("xdotool"),
                 {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", d.sag ? "3" : "1"});
        test::olaylariIsle(1500);
        ASSERT_EQ(program.state(), QProcess::Running);
        // Nothing drawn over the page, no other window, the window as it was.
        const QImage sonra = ekranAl(QStringLiteral("kotu"));
        EXPECT_LT(fark(once, sonra), 2000) << "see " << goruntuNo << "-kotu.png";
        EXPECT_EQ(gorunurPencereSayisi(), pencereler);
        auto g = geometri();
        ASSERT_TRUE(g);
        EXPECT_EQ(g->w, 1920);
        EXPECT_EQ(g->h, 1080);
        EXPECT_EQ(baslatilanlar().substr(baslatilan), "");
        baslatilan = baslatilanlar().size();
        // Away from the controls, as a pupil would close whatever opened.
        calistir(QStringLiteral("xdotool"), {"key", "Escape"});
        calistir(QStringLiteral("xdotool"), {"mousemove", QString::number(kok.x() + 1900), QString::number(kok.y() + 900)});
        test::olaylariIsle(300);
    }

    // Each request was answered, as refused.
    test::olaylariIsle(2000);
    EXPECT_FALSE(raporlar.contains("dosya"));
    for (const char* k : {"tamEkran", "kamera", "ekran", "dosyaSecici"}) {
        EXPECT_TRUE(raporlar.contains(k)) << k;
        EXPECT_NE(raporlar.value(k), "acik") << k;
    }
    EXPECT_EQ(raporlar.value("konum"), "hata1");
    EXPECT_EQ(raporlar.value("bildirim"), "denied");
    EXPECT_EQ(raporlar.value("pencere"), "istendi");
    for (const QString& i : istekler) EXPECT_FALSE(i.startsWith("/yeni")) << i.toStdString();
    EXPECT_TRUE(QDir(QDir::homePath() + "/Downloads").entryList({"virelo-indirme-deneme*"}).isEmpty());
    EXPECT_TRUE(QDir::home().entryList({"virelo-indirme-deneme*"}).isEmpty());
    EXPECT_EQ(baslatilanlar(), "");
    EXPECT_EQ(program.state(), QProcess::Running);
}

// An e-mail address in a message is text, not a link to a blank page: tapped on
// the carousel it opens the message like any other tap, and there it stays text.
TEST_F(WebViewProgramTest, AnEmailAddressInAMessageOpensNoBlankPage) {
    sunucu->veri()["tablolar"]["c"][0]["e"] = "ali@okul.example";
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    test::olaylariIsle(1500);
    // Dark text of the body on the page, under the title bar.
    auto metinVar = [&](const char* ad) {
        const QImage img = ekranAl(QString::fromLatin1(ad));
        int koyu = 0;
        for (int y = 120; y < 700; y += 2)
            for (int x = 0; x < 1920; x += 2)
                if (qGray(img.pixel(x, y)) < 80) ++koyu;
        return koyu > 500;
    };
    ASSERT_TRUE(metinVar("eposta-karusel"));
    tikla(200, 205);
    test::olaylariIsle(3000);
    EXPECT_TRUE(metinVar("eposta-karusel-dokunus")) << "a blank page after the tap";

    // The message itself, from the side menu's message list; there the address is text too.
    tikla(32, 32);
    test::olaylariIsle(1500);
    tikla(120, 183);
    test::olaylariIsle(1500);
    tikla(1000, 100);
    test::olaylariIsle(2000);
    const QImage detay = ekranAl(QStringLiteral("eposta-detay"));
    QRect metin;
    for (int y = 120; y < 700; y += 2)
        for (int x = 0; x < 1920; x += 2)
            if (qGray(detay.pixel(x, y)) < 80) metin |= QRect(x, y, 1, 1);
    ASSERT_GT(metin.width(), 200);
    tikla(metin.center().x(), metin.center().y());
    test::olaylariIsle(3000);
    EXPECT_TRUE(metinVar("eposta-detay-dokunus")) << "a blank page after the tap";
    EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
