// The lock window's checks one by one, against a real X server: a window of
// this test's own is made into a lock; another client breaks one property of
// it; the check names that property alone, and its fix shows on the server.
// Then the same faults with nobody calling the check: the X server's events
// alone put the lock back.

#include "XvfbTahta.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QRegion>
#include <xcb/shape.h>

#include "helper/PencereYonetici.h"

namespace {

const char* const kIcerdeDegiskeni = "VIRELO_DENETIM_XVFB_ICINDE";
const bool kIcerde = qEnvironmentVariableIsSet(kIcerdeDegiskeni);

// Whoever runs the inner cases: this binary again, on an Xvfb with a window manager.
class PencereDenetimleriXvfb : public XvfbTahta, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (kIcerde) GTEST_SKIP() << "the copy under Xvfb";
        yoneticiAdi = QString::fromLatin1(GetParam());
        XvfbTahta::SetUp();
    }
};

TEST_P(PencereDenetimleriXvfb, EachCheckAndTheEventsHoldTheLock) {
    kopyadaCalistir(kIcerdeDegiskeni, "PencereDenetimleri.*:PencereDenetimleriYonetilen.*");
}

INSTANTIATE_TEST_SUITE_P(Yoneticiler, PencereDenetimleriXvfb, ::testing::Values("openbox", "icewm", "fluxbox"));

// ---- in the copy, on the display ----

// The other client: a pager, a menu, a hostile program.
struct Baska {
    XBaglanti x;
    explicit Baska() : x(qEnvironmentVariable("DISPLAY")) {}
    // An override-redirect window over the whole screen, mapped on top.
    xcb_window_t ortu() {
        const xcb_window_t w = xcb_generate_id(x.c);
        const uint32_t d[] = {0x00ff00, 1};
        xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data;
        xcb_create_window(x.c, XCB_COPY_FROM_PARENT, w, x.kok, 0, 0, 1920, 1080, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, d);
        xcb_map_window(x.c, w);
        xcb_flush(x.c);
        return w;
    }
    uint8_t klavyeTut(xcb_window_t w) {
        auto* r = xcb_grab_keyboard_reply(
            x.c, xcb_grab_keyboard(x.c, 1, w, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        const uint8_t s = r ? r->status : 255;
        free(r);
        return s;
    }
    uint8_t isaretciTut(xcb_window_t w) {
        auto* r = xcb_grab_pointer_reply(x.c,
                                         xcb_grab_pointer(x.c, 1, w, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                                                          XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                         nullptr);
        const uint8_t s = r ? r->status : 255;
        free(r);
        return s;
    }
    void birak() {
        xcb_ungrab_keyboard(x.c, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(x.c, XCB_CURRENT_TIME);
        xcb_flush(x.c);
    }
};

// What a third client sees of the lock w, from the X server: empty when whole.
QStringList eksikler(xcb_window_t w) {
    QStringList e;
    Baska b;
    XBaglanti& x = b.x;
    auto* a = xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, w), nullptr);
    if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) e << "not viewable";
    if (a && !a->override_redirect) e << "managed";
    free(a);
    if (x.ebeveyn(w) != x.kok) e << "not on the root";
    QRect alan;
    x.gorunur(w, &alan);
    if (alan != QRect(0, 0, 1920, 1080)) e << "geometry";
    auto* s = xcb_shape_get_rectangles_reply(x.c, xcb_shape_get_rectangles(x.c, w, XCB_SHAPE_SK_BOUNDING), nullptr);
    if (s) {
        QRegion r;
        const xcb_rectangle_t* d = xcb_shape_get_rectangles_rectangles(s);
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(s); ++i)
            r += QRect(d[i].x, d[i].y, d[i].width, d[i].height);
        if (!QRegion(0, 0, 1920, 1080).subtracted(r).isEmpty()) e << "shaped";
    }
    free(s);
    if (auto* r = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.kok), nullptr)) {
        const xcb_window_t* c = xcb_query_tree_children(r);
        bool gecti = false;
        for (int i = 0; i < xcb_query_tree_children_length(r); ++i) {
            if (c[i] == w) gecti = true;
            else if (gecti && x.gorunur(c[i])) e << QStringLiteral("0x%1 above").arg(c[i], 0, 16);
        }
        free(r);
    }
    // Held by the lock: nobody else gets them.
    const uint8_t k = b.klavyeTut(x.kok), p = b.isaretciTut(x.kok);
    b.birak();
    if (k != XCB_GRAB_STATUS_ALREADY_GRABBED) e << QStringLiteral("keyboard free (%1)").arg(k);
    if (p != XCB_GRAB_STATUS_ALREADY_GRABBED) e << QStringLiteral("pointer free (%1)").arg(p);
    return e;
}

class PencereDenetimleri : public ::testing::Test {
protected:
    QQuickWindow pencere;
    std::unique_ptr<QtPencereYonetici> y;
    PencereHedefi h;
    xcb_window_t w = 0;

    void SetUp() override {
        if (!kIcerde) GTEST_SKIP() << "runs in the copy under Xvfb";
        pencere.setColor(Qt::darkCyan);
        y = std::make_unique<QtPencereYonetici>(&pencere);
        test::bekle(y->setYoneticiDisi(true));
        pencere.setGeometry(0, 0, 1920, 1080);
        pencere.show();
        w = xcb_window_t(pencere.winId());
        h.boyut = QSize(1920, 1080);
        h.konum = QPoint(0, 0);
        h.tamEkran = true;
        h.onde = true;
        h.yoneticiDisi = true;
        ASSERT_TRUE(test::bekleKi([&] { return y->hedeftenFarklar(h, true).isEmpty() && eksikler(w).isEmpty(); }, 10000))
            << eksikler(w).join(", ").toStdString();
    }
    void TearDown() override {
        if (y) y->nobetiBitir();
    }

public:
    // The Qt connection drops its own grabs: as when the lock's window was unmapped a moment.
    void tutmalariBirak() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_ungrab_keyboard(x11->connection(), XCB_CURRENT_TIME);
        xcb_ungrab_pointer(x11->connection(), XCB_CURRENT_TIME);
        xcb_flush(x11->connection());
    }
};

struct Bozma {
    const char* ad;
    // The fault names the check must give; every one, and no other.
    QStringList beklenen;
    std::function<void(Baska&, xcb_window_t, PencereDenetimleri&)> boz;
};

const QList<Bozma>& bozmalar() {
    static const QList<Bozma> l = {
        {"unmapped", {"haritasiz"}, [](Baska& b, xcb_window_t w, auto&) { xcb_unmap_window(b.x.c, w); }},
        {"moved and shrunk", {"alan"},
         [](Baska& b, xcb_window_t w, auto&) {
             const uint32_t d[] = {100, 50, 800, 600};
             xcb_configure_window(b.x.c, w,
                                  XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                      XCB_CONFIG_WINDOW_HEIGHT,
                                  d);
         }},
        {"a hole cut in it", {"sekil"},
         [](Baska& b, xcb_window_t w, auto&) {
             const xcb_rectangle_t r[] = {{0, 0, 1920, 1000}};
             xcb_shape_rectangles(b.x.c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, w, 0, 0,
                                  1, r);
         }},
        {"a window above it", {"ustteBaskasi"}, [](Baska& b, xcb_window_t, auto&) { b.ortu(); }},
        // Reparented, it was unmapped a moment, and its focus went with it.
        {"taken into a frame", {"yoneticide", "klavye"},
         [](Baska& b, xcb_window_t w, auto&) {
             const uint32_t hayir = 0;
             xcb_change_window_attributes(b.x.c, w, XCB_CW_OVERRIDE_REDIRECT, &hayir);
             // Back on the root, not gone, when this client's frame goes.
             xcb_change_save_set(b.x.c, XCB_SET_MODE_INSERT, w);
             const xcb_window_t cerceve = b.ortu();
             xcb_reparent_window(b.x.c, w, cerceve, 0, 0);
         }},
        {"grabs taken by another client", {"klavyeTutulamadi", "isaretciTutulamadi"},
         [](Baska& b, xcb_window_t, PencereDenetimleri& t) {
             t.tutmalariBirak();
             const xcb_window_t menu = b.ortu();
             const uint32_t alta[] = {XCB_STACK_MODE_BELOW};
             xcb_configure_window(b.x.c, menu, XCB_CONFIG_WINDOW_STACK_MODE, alta);
             xcb_flush(b.x.c);
             ASSERT_TRUE(test::bekleKi([&] { return b.klavyeTut(menu) == 0 && b.isaretciTut(menu) == 0; }, 5000));
         }},
    };
    return l;
}

// The names of the faults; a focus a window manager moved meanwhile is no
// fault of the case's.
QString adlar(const QStringList& farklar, const QStringList& beklenen) {
    QStringList a;
    for (const QString& f : farklar)
        if (const QString ad = f.section(QLatin1Char('='), 0, 0); ad != "klavye" || beklenen.contains(ad)) a << ad;
    a.removeDuplicates();
    return a.join(QLatin1Char(' '));
}

// Each check on its own: the fault named, nothing else, and its fix on the server.
TEST_F(PencereDenetimleri, EachFaultIsNamedByItsOwnCheckAndPutRight) {
    for (const Bozma& bz : bozmalar()) {
        SCOPED_TRACE(bz.ad);
        Baska b;
        bz.boz(b, w, *this);
        xcb_flush(b.x.c);
        // Seen by the check once the server has it.
        QStringList farklar;
        ASSERT_TRUE(test::bekleKi(
            [&] {
                farklar = y->hedeftenFarklar(h, false);
                return adlar(farklar, bz.beklenen) == bz.beklenen.join(QLatin1Char(' '));
            },
            5000))
            << farklar.join(", ").toStdString();
        if (bz.beklenen.first().contains("Tutulamadi")) {
            // Not while the other holds them; the moment it lets go.
            EXPECT_EQ(adlar(y->hedeftenFarklar(h, true), bz.beklenen), bz.beklenen.join(QLatin1Char(' ')));
            b.birak();
        }
        EXPECT_TRUE(test::bekleKi([&] { return y->hedeftenFarklar(h, true).isEmpty() && eksikler(w).isEmpty(); }, 5000))
            << eksikler(w).join(", ").toStdString();
    }
}

// Nobody calls a check: the events alone bring the lock back, the grabs too,
// from a menu of another client's that holds them and never lets go.
TEST_F(PencereDenetimleri, TheServersEventsAlonePutEachFaultRight) {
    QStringList duyulan;
    y->nobetiBaslat(h, [&](const QStringList& f) { duyulan << f; });
    test::olaylariIsle(200);
    for (const Bozma& bz : bozmalar()) {
        SCOPED_TRACE(bz.ad);
        Baska b;
        duyulan.clear();
        if (bz.beklenen.first().contains("Tutulamadi")) {
            // Between two of the lock's looks: a menu holding both grabs, as one
            // open when the board locks. It never lets go by itself.
            xcb_unmap_window(b.x.c, w);
            const xcb_window_t menu = b.ortu();
            ASSERT_EQ(b.klavyeTut(menu), XCB_GRAB_STATUS_SUCCESS);
            ASSERT_EQ(b.isaretciTut(menu), XCB_GRAB_STATUS_SUCCESS);
        } else {
            bz.boz(b, w, *this);
        }
        xcb_flush(b.x.c);
        QElapsedTimer sure;
        sure.start();
        EXPECT_TRUE(test::bekleKi([&] { return eksikler(w).isEmpty(); }, 3000)) << eksikler(w).join(", ").toStdString();
        std::cout << bz.ad << ": whole again after " << sure.elapsed() << " ms\n";
        EXPECT_FALSE(duyulan.isEmpty());
    }
}

}  // namespace

namespace {

// A managed window in its place has no fault, whatever hints its window manager
// leaves unset (openbox has no sticky state, some none for "above"): only what
// can be seen counts, so a mode is confirmed at once and nothing is put right.
TEST(PencereDenetimleriYonetilen, AManagedWindowInItsPlaceHasNoFault) {
    if (!kIcerde) GTEST_SKIP() << "runs in the copy under Xvfb";
    QQuickWindow pencere;
    pencere.setColor(Qt::darkRed);
    QtPencereYonetici y(&pencere);
    PencereHedefi h;
    h.boyut = QSize(94, 190);
    h.konum = QPoint(1920 - 94, (1080 - 190) / 2);
    h.gizlenebilir = true;
    pencere.setFlags(pencere.flags() | Qt::FramelessWindowHint);
    pencere.setGeometry(QRect(*h.konum, h.boyut));
    pencere.show();
    y.setUstteKal(false);
    QStringList farklar;
    ASSERT_TRUE(test::bekleKi([&] { return (farklar = y.hedeftenFarklar(h, true)).isEmpty(); }, 10000))
        << farklar.join(", ").toStdString();
    // And it stays so, looked at without putting anything right.
    for (int i = 0; i < 10; ++i) {
        test::olaylariIsle(100);
        EXPECT_EQ(y.hedeftenFarklar(h, false), QStringList());
    }
}

}  // namespace
