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
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <xcb/shape.h>

namespace {

using Json = nlohmann::ordered_json;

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

// A field, a slider, a link and a page taller than the screen; each reports on /r.
QByteArray girdiSayfasi() {
    return QByteArray(R"HTML(<!doctype html><html><head><title>girdi</title></head>
<body style="margin:0;height:6000px;background:#2E7D32">
<input id="g" style="position:absolute;left:40px;top:40px;width:600px;height:80px;font:40px sans-serif"
       oninput="fetch('/r?k=yazi&v=' + encodeURIComponent(this.value))">
<input id="s" type="range" min="0" max="100" value="0"
       style="position:absolute;left:40px;top:200px;width:600px;height:60px;margin:0"
       onchange="fetch('/r?k=kaydirici&v=' + this.value)">
<a href="/hedef" style="position:absolute;left:800px;top:40px;width:400px;height:220px;background:#1B5E20;display:block"></a>
<script>
var bekleyen;
window.addEventListener('scroll', function () {
  clearTimeout(bekleyen);
  bekleyen = setTimeout(function () { fetch('/r?k=kaydirma&v=' + Math.round(window.scrollY)); }, 200);
});
fetch('/r?k=girdi&v=yuklendi');
</script></body></html>)HTML");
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
        web.route("/girdi", [this](const QHttpServerRequest& r) { return _yanit(r, "text/html", girdiSayfasi()); });
        web.route("/hedef", [this](const QHttpServerRequest& r) { return _yanit(r, "text/html", duzSayfa()); });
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
        linkeDokun();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(test::bekleKi([&] { return sayfaAlani().width() > 1000; }, 60000))
            << "the page did not show; program " << (program.state() == QProcess::Running ? "runs" : "ended");
    }

    // The links row's only icon, once the school's links are drawn.
    bool linkGorunuyor() {
        const QImage img = ekranAl(QStringLiteral("linkler"));
        int n = 0;
        for (int y = 972; y < 1012 && !img.isNull(); ++y)
            for (int x = 940; x < 980; ++x) n += img.pixelColor(x, y) == QColor(0x25, 0x68, 0x7C);
        return n > 40;
    }
    // A tap on it; again while the main screen stays: a sync that ends just
    // then redraws the row, or the whole screen, under the finger, and the tap
    // goes with what was there.
    void linkeDokun() {
        ASSERT_TRUE(test::bekleKi([&] { return linkGorunuyor(); }, 30000))
            << "no link icon: see " << goruntuNo << "-linkler.png";
        for (int i = 0; i < 3; ++i) {
            tikla(960, 992);
            if (test::bekleKi([&] { return !linkGorunuyor(); }, 8000)) {
                test::olaylariIsle(2000);
                if (!linkGorunuyor()) return;
            }
        }
        FAIL() << "three taps on the link opened nothing: see " << goruntuNo << "-linkler.png";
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
// arrow ends both: what the engine held for the page goes with them. Once the
// first has gone, one process waits for the next page, without a renderer, and
// the next visit takes it.
TEST_F(WebViewProgramTest, TheBackArrowEndsThePagesProcess) {
    linkiAyarla(QStringLiteral("/"));
    sayfayiAc();
    if (HasFatalFailure()) return;
    const pid_t pid = pid_t(program.processId());
    pid_t bekleyen = 0;
    for (int ziyaret = 1; ziyaret <= 3; ++ziyaret) {
        SCOPED_TRACE(ziyaret);
        if (ziyaret > 1) {
            raporlar.remove("duz");
            tikla(960, 992);
        }
        ASSERT_TRUE(test::bekleKi([&] { return raporlar.value("duz") == "yuklendi"; }, 30000));
        QList<pid_t> sayfa;
        ASSERT_TRUE(test::bekleKi([&] {
            sayfa = test::sayfaSurecleri(pid, true);
            return sayfa.size() == 1 && test::webSurecleri(pid).renderer > 0;
        }, 10000));
        if (ziyaret > 1) EXPECT_EQ(sayfa.first(), bekleyen) << "the waiting process was not taken";
        // The title bar's back arrow.
        tikla(28, 28);
        EXPECT_TRUE(test::bekleKi([&] {
            const auto n = test::webSurecleri(pid);
            return n.sayfa == 0 && n.renderer == 0 && !QFile::exists(QStringLiteral("/proc/%1").arg(sayfa.first()));
        }, 30000)) << test::webSurecleri(pid).sayfa << " page processes and " << test::webSurecleri(pid).renderer
                   << " renderers left";
        ASSERT_TRUE(test::bekleKi([&] { return sayfaAlani().isEmpty() && anaEkranTamEkran(); }, 10000));
        QList<pid_t> bekleyenler;
        ASSERT_TRUE(test::bekleKi([&] { return (bekleyenler = test::sayfaSurecleri(pid, false)).size() == 1; }, 20000))
            << bekleyenler.size() << " page processes wait";
        bekleyen = bekleyenler.first();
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
    ASSERT_TRUE(test::bekleKi([&] { return linkGorunuyor(); }, 30000));
    test::olaylariIsle(500);
    const pid_t pid = pid_t(program.processId());
    // The back arrow before the page process starts, while it starts, and once its window shows.
    for (const char* ara : {"0.05", "0.3", "0.6", "1", "1.5", "0.05", "0.6"}) {
        calistir(QStringLiteral("xdotool"),
                 {"mousemove", "960", "992", "click", "1", "sleep", ara, "mousemove", "28", "28", "click", "1"});
        test::olaylariIsle(1200);
    }
    EXPECT_TRUE(test::bekleKi([&] {
        const auto n = test::webSurecleri(pid);
        return n.sayfa == 0 && n.bekleyen <= 1 && n.renderer == 0;
    }, 30000)) << test::webSurecleri(pid).sayfa << " page processes left, " << test::webSurecleri(pid).bekleyen
               << " waiting";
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

// The locked board holds the keyboard and the pointer on its own window: what a
// pupil does over the page still reaches it, typing, a drag, the wheel and a tap
// on a link, and the lock holds meanwhile.
TEST_F(WebViewProgramTest, WhileLockedThePageTakesTypingADragTheWheelAndATapOnALink) {
    linkiAyarla(QStringLiteral("/girdi"));
    sayfayiAc();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::bekleKi([&] { return raporlar.value("girdi") == "yuklendi"; }, 20000));
    const xcb_window_t kilit = pencere().toUInt();
    const QPoint kok = sayfaAlani().topLeft();
    tikla(kok.x() + 300, kok.y() + 80);
    test::olaylariIsle(500);
    // No space: one would scroll a page that has no field in focus.
    yaz(QStringLiteral("Ders7b"));
    calistir(QStringLiteral("xdotool"), {"key", "BackSpace"});
    EXPECT_TRUE(test::bekleKi([&] { return raporlar.value("yazi") == "Ders7"; }, 10000))
        << raporlar.value("yazi").toStdString();

    // The slider's knob dragged from its start to most of the way along.
    const int y = kok.y() + 230;
    QStringList surukle{"mousemove", QString::number(kok.x() + 48), QString::number(y), "mousedown", "1"};
    for (int x = 80; x <= 560; x += 40) surukle << "mousemove" << QString::number(kok.x() + x) << QString::number(y);
    surukle << "mouseup" << "1";
    calistir(QStringLiteral("xdotool"), surukle);
    EXPECT_TRUE(test::bekleKi([&] { return raporlar.value("kaydirici").toInt() > 60; }, 10000))
        << "the slider: " << raporlar.value("kaydirici").toStdString();

    // Five notches of the wheel down scroll the page.
    calistir(QStringLiteral("xdotool"), {"mousemove", QString::number(kok.x() + 960), QString::number(kok.y() + 700),
                                         "click", "--repeat", "5", "--delay", "60", "5"});
    EXPECT_TRUE(test::bekleKi([&] { return raporlar.value("kaydirma").toInt() > 100; }, 10000))
        << "scrolled to " << raporlar.value("kaydirma").toStdString();
    // Back up, and a tap on the link takes the page there.
    calistir(QStringLiteral("xdotool"), {"click", "--repeat", "10", "--delay", "40", "4"});
    EXPECT_TRUE(test::bekleKi([&] { return raporlar.value("kaydirma") == "0"; }, 10000))
        << "scrolled to " << raporlar.value("kaydirma").toStdString();
    raporlar.remove("duz");
    tikla(kok.x() + 1000, kok.y() + 150);
    EXPECT_TRUE(test::bekleKi([&] { return raporlar.value("duz") == "yuklendi"; }, 10000))
        << istekler.join(' ').toStdString();
    EXPECT_TRUE(istekler.contains("/hedef"));

    EXPECT_EQ(kilitEksikleri(kilit), QStringList{});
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

// The page's process is held to its word. The program runs its page processes
// from its own path, so once it is up the test puts a stand-in page program
// there, one that waits for its page, notes its process id, and then misbehaves.
struct SozBozan {
    const char* ad;
    // What the stand-in does as it starts, and once it has its page ($alan is
    // the window it was given).
    const char* once;
    const char* sonra;
    // The way back: the title bar's arrow, or the button on the screen that says the page ended.
    bool bitisDugmesi;
};

void PrintTo(const SozBozan& s, std::ostream* o) { *o << s.ad; }

class WebViewSozTest : public WebViewProgramTest, public ::testing::WithParamInterface<SozBozan> {
protected:
    QString sayfalarYolu() const { return dir.filePath(QStringLiteral("sayfalar.txt")); }
    void sayfaProgramiYaz(const char* once, const char* sonra) {
        const QString exe = dir.filePath(QStringLiteral("calisma/virelodesktop"));
        ASSERT_TRUE(QFile::remove(exe));
        QFile f(exe);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\n"
                               "%3\n"
                               "while read -r tur deger; do\n"
                               "  case \"$tur\" in\n"
                               "    ebeveyn) alan=$deger ;;\n"
                               "    adres) echo $$ >> '%1'; break ;;\n"
                               "  esac\n"
                               "done\n"
                               "%2\n")
                    .arg(sayfalarYolu(), QString::fromUtf8(sonra), QString::fromUtf8(once).replace("$SAYFALAR", sayfalarYolu()))
                    .toUtf8());
        f.close();
        QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeUser);
    }
    // The stand-ins that were given a page.
    QList<pid_t> sayfalar() const {
        QFile f(sayfalarYolu());
        QList<pid_t> l;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& s : f.readAll().split('\n'))
                if (!s.trimmed().isEmpty()) l << pid_t(s.trimmed().toInt());
        return l;
    }
    static bool yasiyor(pid_t p) { return QFile::exists(QStringLiteral("/proc/%1/stat").arg(p)); }
    // Processes below the program that were started as page processes and never given a page.
    int bekleyenler() const {
        const auto s = test::surecler();
        const pid_t kok = pid_t(program.processId());
        int n = 0;
        for (auto i = s.cbegin(); i != s.cend(); ++i) {
            if (i->ebeveyn != kok || sayfalar().contains(i.key())) continue;
            QFile k(QStringLiteral("/proc/%1/cmdline").arg(i.key()));
            if (k.open(QIODevice::ReadOnly) && k.readAll().split('\0').contains("--web-sayfasi")) ++n;
        }
        return n;
    }
    qint64 rssKiB() const {
        QFile f(QStringLiteral("/proc/%1/status").arg(program.processId()));
        if (!f.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& s : f.readAll().split('\n'))
            if (s.startsWith("VmRSS:")) return s.mid(6).trimmed().split(' ').first().toLongLong();
        return -1;
    }
    // The program's CPU time so far, in seconds.
    double cpu() const {
        QFile f(QStringLiteral("/proc/%1/stat").arg(program.processId()));
        if (!f.open(QIODevice::ReadOnly)) return -1;
        const QByteArray s = f.readAll();
        const QList<QByteArray> a = s.mid(s.lastIndexOf(')') + 2).split(' ');
        return (a.value(11).toDouble() + a.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    // Whether the X server has a shape set on the window.
    bool sekilli(xcb_window_t w) {
        XBaglanti x(ekran);
        auto* r = xcb_shape_query_extents_reply(x.c, xcb_shape_query_extents(x.c, w), nullptr);
        const bool s = !r || r->bounding_shaped || r->clip_shaped;
        free(r);
        return s;
    }
    // The button of the screen that says the page has ended, found by its colour
    // below the text; an empty rectangle while it is not there.
    QRect bitisDugmesi() {
        const QImage img = ekranAl(QStringLiteral("bitti"));
        if (img.isNull()) return {};
        QRect dugme;
        for (int y = 300; y < 900; y += 2)
            for (int x = 600; x < 1320; x += 2)
                if (img.pixelColor(x, y) == QColor(0xD6, 0xD7, 0xD7)) dugme |= QRect(x, y, 1, 1);
        if (dugme.width() < 40 || dugme.height() < 20) return {};
        int metin = 0;
        for (int y = dugme.top() - 60; y < dugme.top() - 4; ++y)
            for (int x = 600; x < 1320; x += 2) metin += qGray(img.pixel(x, y)) < 90;
        return metin > 50 ? dugme : QRect();
    }
};

INSTANTIATE_TEST_SUITE_P(
    SozBozanlar, WebViewSozTest,
    ::testing::Values(
        // The board's own windows: its lock window, and the area it gave.
        SozBozan{"NamesTheLockWindow", "",
                 "ust=$(xwininfo -tree -id \"$alan\" | sed -n 's/.*Parent window id: \\(0x[0-9a-f]*\\).*/\\1/p')\n"
                 "echo \"pencere $(printf %d \"$ust\")\"\nexec cat > /dev/null",
                 false},
        SozBozan{"NamesItsArea", "", "echo \"pencere $alan\"\nexec cat > /dev/null", true},
        SozBozan{"WritesAnEndlessLine", "", "exec tr '\\0' x < /dev/zero", false},
        SozBozan{"DiesAfterItsFirstLine", "", "echo 'baslik son'\nexit 3", true},
        // From its start, so also while it waits for a page as the next web view's.
        SozBozan{"WritesAnEndlessLineFromItsStart", "echo $$ >> '$SAYFALAR'\nexec tr '\\0' x < /dev/zero", "", false}),
    [](const auto& p) { return std::string(p.param.ad); });

TEST_P(WebViewSozTest, TheLockStaysWholeAndTheWayBackWorks) {
    linkiAyarla(QStringLiteral("/"));
    const xcb_window_t kilit = kilitliBasla();
    ASSERT_NE(kilit, 0u);
    sayfaProgramiYaz(GetParam().once, GetParam().sonra);
    if (HasFatalFailure()) return;
    linkeDokun();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::bekleKi([&] { return !sayfalar().isEmpty(); }, 30000)) << "the stand-in got no page";
    const qint64 bellek = rssKiB();
    auto hepsiBitti = [&] {
        for (pid_t p : sayfalar())
            if (yasiyor(p)) return false;
        return true;
    };
    // Ended by the board, or by itself: either way the screen says so.
    EXPECT_TRUE(test::bekleKi(hepsiBitti, 20000)) << "the board let it go on";
    EXPECT_TRUE(test::bekleKi([&] { return !bitisDugmesi().isEmpty(); }, 10000))
        << "no word of the ended page: see " << goruntuNo << "-bitti.png";

    // Keys typed now reach nothing, and cost the board next to nothing.
    const double once = cpu();
    calistir(QStringLiteral("xdotool"), {"key", "--delay", "50", "a", "b", "c", "Return", "BackSpace"});
    test::olaylariIsle(3000);
    EXPECT_LT(cpu() - once, 1.0) << "the board's CPU over 3 s";

    // The lock as the X server has it: unshaped, in front, holding the keyboard.
    EXPECT_FALSE(sekilli(kilit));
    EXPECT_EQ(kilitEksikleri(kilit), QStringList{});

    // A notice over the web view and gone again: nothing starts a page process
    // behind the pupil's back.
    if (GetParam().bitisDugmesi) {
        veritabani->rtdb().yaz(QStringLiteral("/7/a/70/e"),
                               Json{{"a", 41}, {"b", "Toplanti"}, {"c", QDateTime::currentSecsSinceEpoch() - 60}});
        veritabani->rtdb().yaz(QStringLiteral("/7/a/70/d"), Json(1));
        auto baslikCubugu = [&] { return ekranAl(QStringLiteral("baslik")).pixelColor(960, 8) == QColor(0x25, 0x68, 0x7C); };
        ASSERT_TRUE(test::bekleKi([&] { return !baslikCubugu(); }, 20000)) << "no notice";
        test::olaylariIsle(1500);
        calistir(QStringLiteral("xdotool"), {"mousemove", "960", "700", "click", "--repeat", "2", "--delay", "80", "1"});
        ASSERT_TRUE(test::bekleKi(baslikCubugu, 20000)) << "the notice stays";
        test::olaylariIsle(3000);
        EXPECT_EQ(sayfalar().size(), 1) << "a page process started again";
        QRect d;
        ASSERT_TRUE(test::bekleKi([&] { return !(d = bitisDugmesi()).isEmpty(); }, 10000))
            << "no word of the ended page after the notice";
        tikla(d.center().x(), d.center().y());
    } else {
        tikla(28, 28);
    }
    EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 10000));
    EXPECT_FALSE(sekilli(kilit));
    EXPECT_EQ(kilitEksikleri(kilit), QStringList{});
    EXPECT_TRUE(test::bekleKi(hepsiBitti, 10000));
    EXPECT_LE(bekleyenler(), 1) << "page processes waiting for a page";
    EXPECT_LT(rssKiB() - bellek, 64 * 1024) << "the board's memory grew";
    EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
