// The lock window as a pupil at the board would try it: the real program under
// Xvfb and openbox. The window manager's close requests (Alt+F4, a pager's
// _NET_CLOSE_WINDOW, the protocol's WM_DELETE_WINDOW, the title bar's close
// button) never end the program in any of its window modes; and the eye
// button's see-through never outlives the main screen that set it.

#include "XvfbTahta.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cstring>
#include <xcb/xcb.h>

namespace {

using Json = nlohmann::ordered_json;

const QString kDurum = QStringLiteral("/7/a/70/a");

class KilitPenceresiTest : public XvfbTahta {
protected:
    // The request a pager or taskbar sends: the window manager then asks the window.
    void netKapat(const QString& pencere) {
        XBaglanti x(ekran);
        ASSERT_FALSE(xcb_connection_has_error(x.c));
        x.gonder(x.kok, pencere.toUInt(), x.atom("_NET_CLOSE_WINDOW"), {0, 2, 0, 0, 0},
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }
    // The close request itself, straight to the window.
    void silmeIste(const QString& pencere) {
        XBaglanti x(ekran);
        ASSERT_FALSE(xcb_connection_has_error(x.c));
        x.gonder(pencere.toUInt(), pencere.toUInt(), x.atom("WM_PROTOCOLS"), {x.atom("WM_DELETE_WINDOW"), 0, 0, 0, 0},
                 XCB_EVENT_MASK_NO_EVENT);
    }
    void altF4(const QString& pencere) {
        calistir(QStringLiteral("xdotool"), {"windowactivate", "--sync", pencere});
        calistir(QStringLiteral("xdotool"), {"key", "alt+F4"});
    }

    // Each way of asking, then a while for the program to act on it.
    void kapatmayiDene(const char* kip) {
        SCOPED_TRACE(kip);
        for (const char* yol : {"alt+F4", "_NET_CLOSE_WINDOW", "WM_DELETE_WINDOW"}) {
            SCOPED_TRACE(yol);
            const QString w = pencere();
            ASSERT_FALSE(w.isEmpty());
            if (!strcmp(yol, "alt+F4")) altF4(w);
            else if (!strcmp(yol, "_NET_CLOSE_WINDOW")) netKapat(w);
            else silmeIste(w);
            test::olaylariIsle(2500);
            ASSERT_EQ(program.state(), QProcess::Running) << "exit code " << program.exitCode();
            EXPECT_FALSE(pencere().isEmpty()) << "the window is no longer mapped";
        }
    }

    bool seritte() {
        auto g = geometri();
        return g && g->w == 94 && g->h == 190 && g->x == 1920 - 94;
    }
    // The notice: full screen on black, its red header in the middle.
    bool bildirimde() {
        auto g = geometri();
        if (!g || g->w != 1920 || g->h != 1080 || !tamEkranda()) return false;
        const QImage img = ekranAl(QStringLiteral("bildirim"));
        if (img.isNull() || img.pixelColor(10, 10) != QColor(Qt::black)) return false;
        const QRect r = kirmiziBaslik(img);
        return r.width() > 100 && r.height() > 20;
    }
    // The notice's red header on a screenshot.
    static QRect kirmiziBaslik(const QImage& img) {
        QRect r;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                if (img.pixelColor(x, y) == QColor(0xE5, 0x39, 0x35)) r |= QRect(x, y, 2, 2);
        return r;
    }
    bool dinliyor() { return veritabani->rtdb().dinlemeSayisi(kDurum) == 1; }
    // The remote state: open until b, or locked with a b in the past.
    void uzaktan(bool acik) {
        const qint64 t = QDateTime::currentSecsSinceEpoch();
        veritabani->rtdb().yaz(kDurum, Json{{"a", 41}, {"b", acik ? t + 600 : t - 10}, {"c", 0}, {"d", 0}, {"e", 1}});
    }
    void bildirimGonder() {
        veritabani->rtdb().yaz(QStringLiteral("/7/a/70/e"),
                               Json{{"a", 41}, {"b", "Toplanti"}, {"c", QDateTime::currentSecsSinceEpoch() - 60}});
        veritabani->rtdb().yaz(QStringLiteral("/7/a/70/d"), Json(1));
    }

    // _NET_WM_WINDOW_OPACITY as the window manager reads it: 1.0 when unset.
    double opaklik() {
        const QString w = pencere();
        if (w.isEmpty()) return -1;
        const QString s = calistir(QStringLiteral("xprop"), {"-id", w, "_NET_WM_WINDOW_OPACITY"});
        const auto m = QRegularExpression(QStringLiteral("= (\\d+)")).match(s);
        return m.hasMatch() ? m.captured(1).toDouble() / 4294967295.0 : 1.0;
    }

    void gozeBas() { tikla(1888, 32); }
};

TEST_F(KilitPenceresiTest, CloseRequestsLeaveTheLockedScreenTheSeeThroughTheStripAndTheNoticeInPlace) {
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    ASSERT_TRUE(test::bekleKi([&] { return dinliyor(); }, 30000));
    kapatmayiDene("locked");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 10000));

    gozeBas();
    ASSERT_TRUE(test::bekleKi([&] { return opaklik() == 0.0; }, 5000));
    kapatmayiDene("see-through");
    if (HasFatalFailure()) return;
    tikla(960, 540);
    EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 10000));

    uzaktan(true);
    ASSERT_TRUE(test::bekleKi([&] { return seritte(); }, 20000));
    kapatmayiDene("strip");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(seritte());

    uzaktan(false);
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 20000));
    bildirimGonder();
    ASSERT_TRUE(test::bekleKi([&] { return bildirimde(); }, 20000));
    kapatmayiDene("notice");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(bildirimde());
}

TEST_F(KilitPenceresiTest, ThePairingWindowsTitleBarCloseButtonDoesNotEndTheProgram) {
    // The service holds the pairing request, so the pairing window stays.
    sunucu->hataEkle(standin::Hata::jsondan(
        {{"kok", "virelo"}, {"uc", "islem"}, {"s", 4}, {"i", 3}, {"gecikmeMs", 60000}, {"kez", 1}}));
    programiBaslat();
    std::optional<Geometri> g;
    ASSERT_TRUE(test::bekleKi([&] {
        g = geometri();
        return g && g->w == 1100 && g->h == 500;
    }, 60000));
    test::olaylariIsle(1500);
    kapatmayiDene("pairing");
    if (HasFatalFailure()) return;

    // The frame's close button: the right end of openbox's title bar.
    const QString kenar = calistir(QStringLiteral("xprop"), {"-id", pencere(), "_NET_FRAME_EXTENTS"});
    const auto m = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(kenar);
    ASSERT_TRUE(m.hasMatch()) << kenar.toStdString();
    const int sag = m.captured(2).toInt(), ust = m.captured(3).toInt();
    ASSERT_GT(ust, 10) << "the pairing window has a title bar";
    g = geometri();
    ekranAl(QStringLiteral("kurulum-baslik"));
    tikla(g->x + g->w + sag - ust / 2 - 1, g->y - ust / 2);
    test::olaylariIsle(2500);
    ASSERT_EQ(program.state(), QProcess::Running) << "exit code " << program.exitCode();
    EXPECT_FALSE(pencere().isEmpty());
    g = geometri();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->w, 1100);
}

}  // namespace

namespace {

TEST_F(KilitPenceresiTest, TheEyeButtonsSeeThroughEndsWithTheMainScreenThatSetIt) {
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    ASSERT_TRUE(test::bekleKi([&] { return dinliyor(); }, 30000));
    EXPECT_EQ(opaklik(), 1.0);

    // See-through, then a notice arrives.
    gozeBas();
    ASSERT_TRUE(test::bekleKi([&] { return opaklik() == 0.0; }, 5000)) << opaklik();
    // The front-keeping step leaves the see-through alone.
    test::olaylariIsle(6000);
    EXPECT_EQ(opaklik(), 0.0);
    bildirimGonder();
    ASSERT_TRUE(test::bekleKi([&] { return bildirimde(); }, 20000));
    EXPECT_EQ(opaklik(), 1.0) << "notice";

    // Its close icon: back to the locked main screen, opaque and drawn.
    const QRect baslik = kirmiziBaslik(ekranAl(QStringLiteral("bildirim-kapat")));
    ASSERT_FALSE(baslik.isEmpty());
    tikla(baslik.right() - baslik.height() / 2, baslik.center().y());
    EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 10000));
    EXPECT_EQ(opaklik(), 1.0) << "locked after the notice";

    // See-through, then the board opens: the strip.
    gozeBas();
    ASSERT_TRUE(test::bekleKi([&] { return opaklik() == 0.0; }, 5000)) << opaklik();
    uzaktan(true);
    ASSERT_TRUE(test::bekleKi([&] { return seritte(); }, 20000));
    test::olaylariIsle(1000);
    EXPECT_EQ(opaklik(), 1.0) << "strip";

    // Locked again: a new main screen, opaque; its eye still works, and a tap ends it.
    uzaktan(false);
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 20000));
    EXPECT_EQ(opaklik(), 1.0) << "locked";
    gozeBas();
    EXPECT_TRUE(test::bekleKi([&] { return opaklik() == 0.0; }, 5000)) << opaklik();
    tikla(960, 540);
    EXPECT_TRUE(test::bekleKi([&] { return opaklik() == 1.0 && anaEkranTamEkran(); }, 5000)) << opaklik();
}

}  // namespace
