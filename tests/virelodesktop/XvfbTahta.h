#pragma once
// A board program run as the real executable under its own Xvfb and openbox,
// against an in-process stand-in (with its database) on a free port, with a
// config of its own beside a copy of the executable. The machine commands it
// runs (shutdown, pactl) are recording stand-ins first on its PATH, so no test
// ever shuts this machine down.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <iostream>
#include <QTemporaryDir>
#include <QRect>
#include <QThread>
#include <array>
#include <cstring>
#include <vector>
#include <optional>
#include <unistd.h>
#include <xcb/xcb.h>

#include "ayar/KurulumAyar.h"
#include "support/StandinOrtami.h"
#include "support/TestYardim.h"

struct Geometri {
    int x = 0, y = 0, w = 0, h = 0;
};

// A client of the test's own on the program's display, as a pager or a taskbar would be.
struct XBaglanti {
    xcb_connection_t* c = nullptr;
    xcb_window_t kok = 0;
    explicit XBaglanti(const QString& ekran) {
        c = xcb_connect(ekran.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(c)) return;
        kok = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }
    ~XBaglanti() {
        if (c) xcb_disconnect(c);
    }
    XBaglanti(const XBaglanti&) = delete;
    xcb_atom_t atom(const char* ad) {
        auto r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(ad)), ad), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }
    void gonder(xcb_window_t hedef, xcb_window_t pencere, xcb_atom_t tur, std::array<uint32_t, 5> veri,
                uint32_t maske) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = pencere;
        ev.type = tur;
        for (int i = 0; i < 5; ++i) ev.data.data32[i] = veri[size_t(i)];
        xcb_send_event(c, 0, hedef, maske, reinterpret_cast<const char*>(&ev));
        xcb_flush(c);
    }
    std::vector<uint32_t> ozellik(xcb_window_t w, const char* ad) {
        std::vector<uint32_t> v;
        auto* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, atom(ad), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        if (!r) return v;
        if (r->format == 32) {
            const auto* d = static_cast<const uint32_t*>(xcb_get_property_value(r));
            v.assign(d, d + xcb_get_property_value_length(r) / 4);
        }
        free(r);
        return v;
    }
    xcb_window_t ebeveyn(xcb_window_t w) {
        auto* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        const xcb_window_t e = r ? r->parent : xcb_window_t(XCB_NONE);
        free(r);
        return e;
    }
    // The root's child holding w (the frame, or w itself).
    xcb_window_t enUst(xcb_window_t w) {
        for (xcb_window_t e; w != XCB_NONE && (e = ebeveyn(w)) != kok && e != XCB_NONE;) w = e;
        return w;
    }
    bool gorunur(xcb_window_t w, QRect* alan = nullptr) {
        auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        const bool g = a && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        free(a);
        if (alan) {
            auto* gg = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
            auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, kok, 0, 0), nullptr);
            *alan = gg && t ? QRect(t->dst_x, t->dst_y, gg->width + 2 * gg->border_width,
                                    gg->height + 2 * gg->border_width)
                            : QRect();
            free(gg);
            free(t);
        }
        return g;
    }
};

class XvfbTahta : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ekran;
    QProcess xvfb, openbox, program;
    // The window manager SetUp starts: openbox unless a case says otherwise;
    // empty for none. With yoneticiSonra the case starts it when it likes.
    QString yoneticiAdi = QStringLiteral("openbox");
    bool yoneticiSonra = false;
    std::unique_ptr<test::StandinOrtami> ortam;
    standin::StandinSunucu* sunucu = nullptr;
    standin::StandinVeritabani* veritabani = nullptr;
    int goruntuNo = 0;
    // Written into the program's config over the defaults.
    QMap<QString, QString> ekAyarlar;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* arac : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "import", "zbarimg"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(arac)).isEmpty())
                GTEST_SKIP() << arac << " is not installed";
        _xvfbBaslat();
        if (HasFatalFailure()) return;
        if (!yoneticiSonra && !yoneticiAdi.isEmpty()) {
            yoneticiyiBaslat();
            if (HasFatalFailure()) return;
        }

        ortam = std::make_unique<test::StandinOrtami>(true);
        sunucu = &ortam->sunucu;
        veritabani = &ortam->veritabani;
        ASSERT_NE(sunucu->dinle(0), 0);
        KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
    }

    void TearDown() override {
        for (QProcess* p : {&program, &openbox, &xvfb})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000)) p->kill();
                p->waitForFinished(2000);
            }
        if (HasFailure() && program.bytesAvailable() >= 0) {
            const QByteArray log = program.readAll();
            std::cerr << "--- program output ---\n" << log.right(4000).toStdString() << "\n";
        }
    }

    // Its own home, so its settings are its stock ones.
    void yoneticiyiBaslat() {
        if (QStandardPaths::findExecutable(yoneticiAdi).isEmpty()) GTEST_SKIP() << yoneticiAdi.toStdString() << " is not installed";
        QProcessEnvironment o = _ortam();
        const QString ev = dir.filePath(QStringLiteral("yonetici-evi"));
        QDir().mkpath(ev);
        o.insert(QStringLiteral("HOME"), ev);
        openbox.setProcessEnvironment(o);
        openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        openbox.setStandardOutputFile(QProcess::nullDevice());
        openbox.start(yoneticiAdi, {});
        ASSERT_TRUE(openbox.waitForStarted());
        // Up when it has claimed the screen.
        XBaglanti x(ekran);
        ASSERT_TRUE(test::bekleKi([&] { return !x.ozellik(x.kok, "_NET_SUPPORTING_WM_CHECK").empty(); }, 15000))
            << yoneticiAdi.toStdString() << " did not come up";
        QThread::msleep(500);
    }

    // Out of the window manager's hands: override-redirect, straight on the root.
    bool yoneticiDisi(xcb_window_t w) {
        XBaglanti x(ekran);
        if (xcb_connection_has_error(x.c)) return false;
        bool o = false;
        if (auto* a = xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, w), nullptr)) {
            o = a->override_redirect;
            free(a);
        }
        return o && x.ebeveyn(w) == x.kok;
    }
    // Whether another client can take the keyboard and the pointer now (let go at once).
    QStringList tutulmayanlar() {
        XBaglanti x(ekran);
        if (xcb_connection_has_error(x.c)) return {"no display"};
        QStringList e;
        auto* k = xcb_grab_keyboard_reply(
            x.c, xcb_grab_keyboard(x.c, 0, x.kok, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        auto* p = xcb_grab_pointer_reply(x.c,
                                         xcb_grab_pointer(x.c, 0, x.kok, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                          XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                         nullptr);
        xcb_ungrab_keyboard(x.c, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(x.c, XCB_CURRENT_TIME);
        xcb_flush(x.c);
        if (!k || k->status != XCB_GRAB_STATUS_ALREADY_GRABBED) e << "keyboard not held";
        if (!p || p->status != XCB_GRAB_STATUS_ALREADY_GRABBED) e << "pointer not held";
        free(k);
        free(p);
        return e;
    }

    // What keeps the program's window w from being a whole lock, as the X server
    // has it: out of the window manager's hands, mapped and viewable, the
    // screen's geometry, nothing seen above it, holding the keyboard and the
    // pointer.
    QStringList kilitEksikleri(xcb_window_t w) {
        QStringList e;
        XBaglanti x(ekran);
        if (xcb_connection_has_error(x.c)) return {"no display"};
        QRect alan;
        if (!x.gorunur(w, &alan)) e << "not viewable";
        if (alan != QRect(0, 0, 1920, 1080))
            e << QStringLiteral("geometry %1,%2 %3x%4").arg(alan.x()).arg(alan.y()).arg(alan.width()).arg(alan.height());
        const bool disarida = yoneticiDisi(w);
        if (!disarida) e << "in the window manager's hands";
        e << tutulmayanlar();
        const bool yonetici = !disarida && !yoneticiAdi.isEmpty() && openbox.state() == QProcess::Running;
        if (yonetici) {
            const auto gosteriyor = x.ozellik(x.kok, "_NET_SHOWING_DESKTOP");
            if (!gosteriyor.empty() && gosteriyor[0]) e << "showing the desktop";
            const auto simdiki = x.ozellik(x.kok, "_NET_CURRENT_DESKTOP");
            const auto masaustu = x.ozellik(w, "_NET_WM_DESKTOP");
            if (masaustu.empty() || (masaustu[0] != 0xFFFFFFFF && (simdiki.empty() || masaustu[0] != simdiki[0])))
                e << QStringLiteral("on desktop %1 of %2")
                         .arg(masaustu.empty() ? -1 : qint64(masaustu[0]))
                         .arg(simdiki.empty() ? -1 : qint64(simdiki[0]));
        }
        const xcb_window_t ust = x.enUst(w);
        if (auto* r = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.kok), nullptr)) {
            const xcb_window_t* cocuk = xcb_query_tree_children(r);
            const int n = xcb_query_tree_children_length(r);
            bool bulundu = false;
            for (int i = 0; i < n; ++i) {
                if (cocuk[i] == ust) {
                    bulundu = true;
                    continue;
                }
                QRect a;
                if (bulundu && x.gorunur(cocuk[i], &a) && a.intersects(QRect(0, 0, 1920, 1080)))
                    e << QStringLiteral("0x%1 above it").arg(cocuk[i], 0, 16);
            }
            free(r);
        }
        xcb_window_t odak = XCB_NONE;
        if (auto* f = xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr)) {
            odak = f->focus;
            free(f);
        }
        bool bizde = false;
        for (xcb_window_t p = odak; p > 1 && p != x.kok && !bizde; p = x.ebeveyn(p)) bizde = p == w;
        if (!bizde) e << QStringLiteral("keyboard at 0x%1").arg(odak, 0, 16);
        return e;
    }

    // The cases of this binary that the filter names, run again in a copy of it
    // on this Xvfb (the copy knows itself by the variable): all of them pass.
    void kopyadaCalistir(const char* degisken, const char* suzgec, int sureMs = 240000) {
        QProcess kopya;
        QProcessEnvironment o = _ortam();
        o.insert(QString::fromLatin1(degisken), QStringLiteral("1"));
        kopya.setProcessEnvironment(o);
        kopya.setProcessChannelMode(QProcess::MergedChannels);
        kopya.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QString::fromLatin1(suzgec)});
        ASSERT_TRUE(kopya.waitForStarted());
        const bool bitti = kopya.waitForFinished(sureMs);
        const QByteArray cikti = kopya.readAll();
        if (!bitti) kopya.kill();
        EXPECT_TRUE(bitti);
        EXPECT_EQ(kopya.exitCode(), 0) << cikti.right(8000).toStdString();
        EXPECT_TRUE(cikti.contains("[  PASSED  ]") && !cikti.contains("[  FAILED  ]") && !cikti.contains("[  SKIPPED ]"))
            << cikti.right(8000).toStdString();
    }

    QProcessEnvironment _ortam() const {
        QProcessEnvironment o = QProcessEnvironment::systemEnvironment();
        o.insert(QStringLiteral("DISPLAY"), ekran);
        o.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        o.remove(QStringLiteral("WAYLAND_DISPLAY"));
        o.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bin")) + ":" + o.value(QStringLiteral("PATH")));
        return o;
    }

    void _xvfbBaslat() {
        // Xvfb picks a free display itself and says which once it takes
        // connections: parallel tests can never share one. No reset when its
        // last client goes: a short-lived look (xdotool, xprop) would otherwise
        // turn away the program connecting just then.
        xvfb.setProcessChannelMode(QProcess::SeparateChannels);
        xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"});
        ASSERT_TRUE(xvfb.waitForStarted()) << "Xvfb did not start";
        QByteArray cikti;
        const bool hazir = test::bekleKi([&] {
            xvfb.waitForReadyRead(50);
            cikti += xvfb.readAllStandardOutput();
            return xvfb.state() != QProcess::Running || cikti.contains('\n');
        }, 15000);
        const int n = cikti.trimmed().toInt();
        ASSERT_TRUE(hazir && xvfb.state() == QProcess::Running && cikti.contains('\n'))
            << "Xvfb gave no display: " << cikti.toStdString() << xvfb.readAllStandardError().toStdString();
        ekran = QStringLiteral(":%1").arg(n);
    }

    // Each line one run: the program's name and its arguments.
    QStringList kayitliKomutlar() const {
        QFile f(dir.filePath(QStringLiteral("komutlar.txt")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    void _kayitciKomutlariYaz() {
        QDir().mkpath(dir.filePath(QStringLiteral("bin")));
        for (const char* ad : {"shutdown", "pactl"}) {
            const QString yol = dir.filePath(QStringLiteral("bin/") + QString::fromLatin1(ad));
            QFile f(yol);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n")
                        .arg(QString::fromLatin1(ad), dir.filePath(QStringLiteral("komutlar.txt")))
                        .toUtf8());
            f.close();
            QFile::setPermissions(yol, QFile::permissions(yol) | QFileDevice::ExeUser);
        }
    }

    // The program beside its own virelo.conf.
    void programiBaslat() {
        _kayitciKomutlariYaz();
        const QString calisma = dir.filePath(QStringLiteral("calisma"));
        QDir().mkpath(calisma + "/veri");
        const QString exe = calisma + "/virelodesktop";
        ASSERT_TRUE(QFile::copy(QStringLiteral(VIRELO_BINARY_DIR "/virelodesktop/virelodesktop"), exe))
            << "build the virelodesktop target first";
        QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeUser);
        {
            QSettings ini(calisma + "/virelo.conf", QSettings::IniFormat);
            const auto degerler = ortam->ayarlar(calisma + "/veri/");
            for (auto it = degerler.begin(); it != degerler.end(); ++it) ini.setValue(it.key(), it.value());
            for (auto it = ekAyarlar.begin(); it != ekAyarlar.end(); ++it) ini.setValue(it.key(), it.value());
        }
        program.setProcessEnvironment(_ortam());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setWorkingDirectory(calisma);
        program.start(exe, {});
        ASSERT_TRUE(program.waitForStarted());
    }

    // The open board's strip buttons in a screenshot: red icons, the USB one above
    // the lock, inside the strip at the right edge of the 1920 x 1080 screen.
    static QList<QPoint> seritDugmeleriBul(const QImage& img) {
        const QRect serit(1826, 445, 94, 190);
        QList<QRect> kutular;
        for (int y = serit.top(); y <= serit.bottom(); ++y)
            for (int x = serit.left(); x <= serit.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() < 200 || c.green() > 80 || c.blue() > 80) continue;
                if (kutular.isEmpty() || y - kutular.last().bottom() > 6) kutular << QRect(x, y, 1, 1);
                else kutular.last() |= QRect(x, y, 1, 1);
            }
        QList<QPoint> l;
        for (const QRect& r : kutular)
            if (r.height() > 20) l << r.center();
        return l;
    }

    // Paired, started, on the locked main screen and listening on the board's
    // state; gives the lock window (0 on a failure).
    xcb_window_t kilitliBasla() {
        eslesmisYap();
        programiBaslat();
        if (HasFatalFailure()) return 0;
        EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
        EXPECT_TRUE(test::bekleKi(
            [&] { return veritabani->rtdb().dinlemeSayisi(QStringLiteral("/7/a/70/a")) == 1; }, 30000));
        return HasFailure() ? 0 : pencere().toUInt();
    }

    QString calistir(const QString& arac, const QStringList& arg) {
        QProcess p;
        p.setProcessEnvironment(_ortam());
        p.start(arac, arg);
        if (!p.waitForFinished(10000)) return {};
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The program's mapped top-level windows, by their ids.
    QStringList pencereler() {
        return calistir(QStringLiteral("xdotool"),
                        {"search", "--onlyvisible", "--pid", QString::number(program.processId())})
            .split('\n', Qt::SkipEmptyParts);
    }
    // Those that stand for another of its windows (WM_TRANSIENT_FOR set): the
    // windows of their own that dialogs and notices get over the strip.
    QStringList yanPencereler() {
        XBaglanti x(ekran);
        QStringList l;
        for (const QString& w : pencereler())
            if (!x.ozellik(w.toUInt(), "WM_TRANSIENT_FOR").empty()) l << w;
        return l;
    }
    // The program's own window: mapped, transient for none.
    QString pencere() {
        const QStringList l = pencereler();
        XBaglanti x(ekran);
        for (auto it = l.crbegin(); it != l.crend(); ++it)
            if (x.ozellik(it->toUInt(), "WM_TRANSIENT_FOR").empty()) return *it;
        return {};
    }

    std::optional<Geometri> geometri() {
        const QString w = pencere();
        if (w.isEmpty()) return std::nullopt;
        // The client's own geometry, without the frame.
        const QString cikti = calistir(QStringLiteral("xwininfo"), {"-id", w});
        Geometri g;
        for (const QString& satir : cikti.split('\n')) {
            const QString s = satir.trimmed();
            auto sayi = [&](const char* on) { return s.mid(qsizetype(strlen(on))).trimmed().toInt(); };
            if (s.startsWith("Absolute upper-left X:")) g.x = sayi("Absolute upper-left X:");
            if (s.startsWith("Absolute upper-left Y:")) g.y = sayi("Absolute upper-left Y:");
            if (s.startsWith("Width:")) g.w = sayi("Width:");
            if (s.startsWith("Height:")) g.h = sayi("Height:");
        }
        return g;
    }

    // Its window manager state, and whether it is out of the manager's hands.
    QString durum() {
        const QString w = pencere();
        if (w.isEmpty()) return QString();
        return calistir(QStringLiteral("xprop"), {"-id", w, "_NET_WM_STATE"}) +
               (yoneticiDisi(w.toUInt()) ? QStringLiteral(" override-redirect") : QString());
    }

    QString etkinPencere() { return calistir(QStringLiteral("xdotool"), {"getactivewindow"}); }

    QImage ekranAl(const QString& ad) {
        const QString yol = dir.filePath(QStringLiteral("%1-%2.png").arg(++goruntuNo).arg(ad));
        calistir(QStringLiteral("import"), {"-window", "root", yol});
        // Kept for a look when a test fails.
        const QString kalici = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri/uca-uc");
        QDir().mkpath(kalici);
        QFile::remove(kalici + "/" + QFileInfo(yol).fileName());
        QFile::copy(yol, kalici + "/" + QFileInfo(yol).fileName());
        return QImage(yol);
    }

    // Covering the screen: out of the window manager's hands (the lock), or
    // full screen by its word (a notice over an open board).
    bool tamEkranda() {
        auto g = geometri();
        if (!g || g->x != 0 || g->y != 0 || g->w != 1920 || g->h != 1080) return false;
        const QString w = pencere();
        return !w.isEmpty() && (yoneticiDisi(w.toUInt()) || durum().contains("_NET_WM_STATE_FULLSCREEN"));
    }
    // The locked main screen: the lock, its title bar in the primary colour.
    bool anaEkranTamEkran() {
        auto g = geometri();
        if (!g || g->x != 0 || g->y != 0 || g->w != 1920 || g->h != 1080) return false;
        const QString w = pencere();
        if (w.isEmpty() || !yoneticiDisi(w.toUInt())) return false;
        const QImage img = ekranAl(QStringLiteral("ana"));
        return !img.isNull() && img.pixelColor(960, 8) == QColor(0x25, 0x68, 0x7C) &&
               img.pixelColor(300, 40) == QColor(0x25, 0x68, 0x7C);
    }

    void tikla(int x, int y) {
        calistir(QStringLiteral("xdotool"), {"mousemove", QString::number(x), QString::number(y), "click", "1"});
    }
    void yaz(const QString& metin) { calistir(QStringLiteral("xdotool"), {"type", "--delay", "40", metin}); }

    // The stand-in's data: a session for the first device to register, on board 70.
    void eslesmisYap() {
        auto& v = sunucu->veri();
        v["tahtaOturumlari"] = standin::json::array({{{"a", 70}, {"b", v["sonrakiCihazId"]}, {"c", "uca-uc-oturum"}}});
    }
};
