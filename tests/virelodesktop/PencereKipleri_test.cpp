// The window's modes in the real program under Xvfb and openbox (one case with
// no window manager), read back from the X server: each mode after each other
// mode has its own geometry and state whole, at once and not only after a front-keeping tick; and a notice,
// a countdown and a remote unlock that come within 100 ms of each other, many
// times over, leave a window whose mode fits what it shows; a mode that comes
// while another waits on the X server waits its turn; and the school's first
// decision is not lost to what the board writes back.

#include "XvfbTahta.h"
#include "helper/TahtaDurumDto.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

using Json = nlohmann::ordered_json;

const QString kTahta = QStringLiteral("/7/a/70");

enum class Kip { kilitli, saydam, bildirim, geriSayim, serit, usb };

const char* ad(Kip k) {
    switch (k) {
    case Kip::kilitli: return "locked";
    case Kip::saydam: return "see-through";
    case Kip::bildirim: return "notice";
    case Kip::geriSayim: return "countdown";
    case Kip::serit: return "strip";
    case Kip::usb: return "usb";
    }
    return "?";
}

// A client of the test's own that maps the board's window again the moment it
// is unmapped, and for 150 ms more, as a window manager that still takes the
// window for its own after its owner withdrew it would. Until then it asks for
// the map over and over (a no-op on a mapped window), so that its map lands
// before the board looks again. Whether it did, the X server tells: the lock's
// full-screen size within those 150 ms means the lock went on without waiting.
class GeriHaritalayan {
public:
    enum Sonuc { bekliyor, tuttu, tutmadi };
    std::atomic<bool> haritaladi{false};
    std::atomic<Sonuc> sonuc{bekliyor};

    GeriHaritalayan(const QString& ekran, xcb_window_t w, int genislik) : _x(ekran), _w(w), _genislik(genislik) {
        const uint32_t maske = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(_x.c, _w, XCB_CW_EVENT_MASK, &maske);
        free(xcb_get_input_focus_reply(_x.c, xcb_get_input_focus(_x.c), nullptr));
        _is = std::thread([this] { _calis(); });
    }
    ~GeriHaritalayan() {
        _dur = true;
        _is.join();
    }

private:
    XBaglanti _x;
    xcb_window_t _w;
    int _genislik;
    std::atomic<bool> _dur{false};
    std::thread _is;

    void _calis() {
        using Saat = std::chrono::steady_clock;
        std::optional<Saat::time_point> indi;
        bool tamEkran = false;
        while (!_dur && !(indi && Saat::now() - *indi > std::chrono::milliseconds(150))) {
            for (int i = 0; i < 32; ++i) xcb_map_window(_x.c, _w);
            xcb_flush(_x.c);
            while (xcb_generic_event_t* e = xcb_poll_for_event(_x.c)) {
                switch (e->response_type & ~0x80) {
                case XCB_UNMAP_NOTIFY:
                    if (!indi && reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window == _w) indi = Saat::now();
                    break;
                case XCB_MAP_NOTIFY:
                    if (indi && reinterpret_cast<xcb_map_notify_event_t*>(e)->window == _w) haritaladi = true;
                    break;
                case XCB_CONFIGURE_NOTIFY: {
                    const auto* c = reinterpret_cast<xcb_configure_notify_event_t*>(e);
                    if (indi && c->window == _w && c->width == _genislik) tamEkran = true;
                    break;
                }
                }
                free(e);
            }
            if (xcb_connection_has_error(_x.c)) return;
        }
        if (indi) sonuc = haritaladi && !tamEkran ? tuttu : tutmadi;
    }
};

class PencereKipleriTest : public XvfbTahta {
protected:
    xcb_window_t w = 0;

    void basla() {
        w = kilitliBasla();
        ASSERT_NE(w, 0u);
    }

    void uzaktan(bool acik) {
        const qint64 t = QDateTime::currentSecsSinceEpoch();
        veritabani->rtdb().yaz(kTahta + "/a", Json{{"a", 41}, {"b", acik ? t + 600 : t - 10}, {"c", 0}, {"d", 0}, {"e", 1}});
    }
    void bildirimGonder() {
        veritabani->rtdb().yaz(kTahta + "/e", Json{{"a", 41}, {"b", "Toplanti"}, {"c", QDateTime::currentSecsSinceEpoch() - 60}});
        veritabani->rtdb().yaz(kTahta + "/d", Json(1));
    }
    void geriSayimGonder() { veritabani->rtdb().yaz(kTahta + "/f", Json(90)); }

    // The X server's view: the window's own area, and its full-screen state.
    struct Gorunen {
        QRect alan;
        bool tamEkran = false;
        bool gorunur = false;
    };
    Gorunen gorunen() {
        XBaglanti x(ekran);
        Gorunen g;
        g.gorunur = x.gorunur(w, &g.alan);
        const auto d = x.ozellik(w, "_NET_WM_STATE");
        // By the window manager's word, or the lock's kind: out of its hands.
        g.tamEkran = std::find(d.begin(), d.end(), x.atom("_NET_WM_STATE_FULLSCREEN")) != d.end() || yoneticiDisi(w);
        return g;
    }
    static QString yaz(const Gorunen& g) {
        return QStringLiteral("%1,%2 %3x%4%5%6")
            .arg(g.alan.x()).arg(g.alan.y()).arg(g.alan.width()).arg(g.alan.height())
            .arg(g.tamEkran ? " full screen" : "").arg(g.gorunur ? "" : " unmapped");
    }

    // An open board's mode is the desktop's: a managed window, and the keyboard
    // and the pointer free for others. A lock's mode that lands after it (not
    // waiting its turn) would leave them held.
    QString acikKipHatasi() {
        if (yoneticiDisi(w)) return QStringLiteral("out of the window manager's hands on an open board");
        const QStringList t = tutulmayanlar();
        if (t.size() != 2) return QStringLiteral("the keyboard or the pointer held on an open board");
        return {};
    }

    // What is wrong with the window for mode k; empty when nothing.
    QString kipHatasi(Kip k) {
        const Gorunen g = gorunen();
        switch (k) {
        case Kip::bildirim:
        case Kip::geriSayim:
            // Over an open board a managed window, full screen by the window manager's word.
            if (!yoneticiDisi(w))
                return g.gorunur && g.tamEkran && g.alan == QRect(0, 0, 1920, 1080) ? QString() : yaz(g);
            [[fallthrough]];
        case Kip::kilitli:
        case Kip::saydam: {
            const QStringList e = kilitEksikleri(w);
            // The lock's kind covers the screen by itself, out of the manager's hands.
            return e.join(", ");
        }
        case Kip::serit:
            if (!(g.gorunur && !g.tamEkran && g.alan == QRect(1826, 445, 94, 190))) return yaz(g);
            return acikKipHatasi();
        case Kip::usb:
            if (!(g.gorunur && !g.tamEkran && g.alan == QRect(192, 108, 1536, 864))) return yaz(g);
            return acikKipHatasi();
        }
        return {};
    }

    // In mode k well before a front-keeping tick could put it right, and still so a moment later.
    void kipte(Kip k, Kip once) {
        SCOPED_TRACE(std::string(ad(once)) + " -> " + ad(k));
        QString hata;
        const bool oldu = test::bekleKi([&] { return (hata = kipHatasi(k)).isEmpty(); }, 2500);
        if (!oldu) ekranAl(QStringLiteral("%1-%2").arg(ad(once)).arg(ad(k)));
        ASSERT_TRUE(oldu) << hata.toStdString();
        test::olaylariIsle(600);
        EXPECT_EQ(kipHatasi(k).toStdString(), "") << "once right, then not";
    }

    // The strip's two buttons: red icons, the USB one above the lock.
    QList<QPoint> seritDugmeleri() { return seritDugmeleriBul(ekranAl(QStringLiteral("serit"))); }
    // The strip's USB button, again if a loaded machine missed the tap (the
    // strip hides itself for a long press).
    bool usbAc() {
        for (int i = 0; i < 3; ++i) {
            seritDugmesi(0);
            if (HasFatalFailure()) return false;
            if (test::bekleKi([&] { return kipHatasi(Kip::usb).isEmpty(); }, 7000)) return true;
        }
        return false;
    }
    void seritDugmesi(int i) {
        QList<QPoint> d;
        ASSERT_TRUE(test::bekleKi([&] { return (d = seritDugmeleri()).size() >= 2; }, 5000)) << d.size();
        tikla(d[i].x(), d[i].y());
    }
    // The notice's close icon, at the right end of its red header.
    void bildirimiKapat() {
        QRect r;
        ASSERT_TRUE(test::bekleKi([&] {
            const QImage img = ekranAl(QStringLiteral("bildirim"));
            r = QRect();
            for (int y = 0; y < img.height(); y += 2)
                for (int x = 0; x < img.width(); x += 2)
                    if (img.pixelColor(x, y) == QColor(0xE5, 0x39, 0x35)) r |= QRect(x, y, 2, 2);
            return r.width() > 100;
        }, 10000));
        tikla(r.right() - r.height() / 2, r.center().y());
    }
};

TEST_F(PencereKipleriTest, EachModeAfterEachOtherHasItsOwnGeometryAndStateAtOnce) {
    basla();
    if (HasFatalFailure()) return;
    struct Adim {
        Kip kip;
        std::function<void()> yap;
    };
    auto goz = [&] { tikla(1888, 32); };
    // The USB screens greet with a dialog of their own; its OK button out of the way.
    auto usb = [&] {
        if (!usbAc()) return;
        auto diyalog = [&] { return ekranAl(QStringLiteral("usb")).pixelColor(700, 480) == QColor(Qt::white); };
        if (!test::bekleKi(diyalog, 8000)) return;
        for (int i = 0; i < 6 && diyalog(); ++i) {
            tikla(1183, 579);
            test::olaylariIsle(700);
        }
    };
    auto dokun = [&] { tikla(960, 540); };
    const Adim adimlar[] = {
        {Kip::saydam, goz},
        {Kip::bildirim, [&] { bildirimGonder(); }},
        {Kip::kilitli, [&] { bildirimiKapat(); }},
        {Kip::geriSayim, [&] { geriSayimGonder(); }},
        {Kip::serit, [&] { uzaktan(true); }},
        {Kip::usb, usb},
        {Kip::kilitli, [&] { uzaktan(false); }},
        {Kip::serit, [&] { uzaktan(true); }},
        {Kip::bildirim, [&] { bildirimGonder(); }},
        {Kip::serit, [&] { bildirimiKapat(); }},
        {Kip::geriSayim, [&] { geriSayimGonder(); }},
        {Kip::kilitli, [&] { uzaktan(false); }},
        {Kip::saydam, goz},
        {Kip::serit, [&] { uzaktan(true); }},
        // The USB screens, closed by their own button: the strip again; then the lock button.
        {Kip::usb, usb},
        // A notice over the USB screens goes back to their mode, not the strip's.
        {Kip::bildirim, [&] { bildirimGonder(); }},
        {Kip::usb, [&] { bildirimiKapat(); }},
        {Kip::serit, [&] { tikla(219, 136); }},
        {Kip::kilitli, [&] { seritDugmesi(1); }},
        {Kip::saydam, goz},
        {Kip::kilitli, dokun},
        {Kip::geriSayim, [&] { geriSayimGonder(); }},
        {Kip::bildirim, [&] { bildirimGonder(); }},
        {Kip::serit, [&] { uzaktan(true); }},
        {Kip::kilitli, [&] { seritDugmesi(1); }},
    };
    Kip once = Kip::kilitli;
    for (const Adim& a : adimlar) {
        a.yap();
        if (HasFatalFailure()) return;
        kipte(a.kip, once);
        if (HasFatalFailure()) return;
        once = a.kip;
    }
}

// The fault seen on boards: an unlock just after a notice left the window full
// screen with the strip's content in it. Whichever screen ends on top, the
// window's mode is that screen's: the strip at its size, or a full-screen
// notice or countdown drawn as such.
TEST_F(PencereKipleriTest, ANoticeACountdownAndAnUnlockWithin100MsLeaveTheWindowInTheModeOfWhatItShows) {
    basla();
    if (HasFatalFailure()) return;
    auto* r = QRandomGenerator::global();
    for (int tur = 0; tur < 16; ++tur) {
        SCOPED_TRACE(tur);
        const int s = int(r->bounded(3));
        const std::function<void()> olaylar[] = {[&] { bildirimGonder(); }, [&] { geriSayimGonder(); },
                                                 [&] { uzaktan(true); }};
        // The unlock last but one time in three, so it also lands between the other two.
        const int sira[3][3] = {{0, 1, 2}, {1, 0, 2}, {0, 2, 1}};
        for (int i = 0; i < 3; ++i) {
            olaylar[sira[s][i]]();
            test::olaylariIsle(int(r->bounded(101)));
        }
        // Settled: the same for a second.
        Gorunen g, son;
        ASSERT_TRUE(test::bekleKi([&] {
            son = g;
            g = gorunen();
            return g.gorunur && g.alan == son.alan && g.tamEkran == son.tamEkran && [&] {
                test::olaylariIsle(1000);
                const Gorunen h = gorunen();
                return h.alan == g.alan && h.tamEkran == g.tamEkran;
            }();
        }, 8000)) << yaz(g).toStdString();
        if (g.alan == QRect(0, 0, 1920, 1080)) {
            EXPECT_TRUE(g.tamEkran);
            // A notice or a countdown: their dark backdrop once drawn, not the strip's white.
            QColor renk;
            EXPECT_TRUE(test::bekleKi([&] {
                renk = ekranAl(QStringLiteral("ust-uste")).pixelColor(10, 10);
                return renk.lightness() < 60;
            }, 8000)) << "full screen with " << renk.name().toStdString() << (renk == Qt::white ? ", the strip's content" : "");
        } else {
            EXPECT_EQ(kipHatasi(Kip::serit), QString());
        }
        uzaktan(false);
        ASSERT_TRUE(test::bekleKi([&] { return kipHatasi(Kip::kilitli).isEmpty(); }, 8000)) << kipHatasi(Kip::kilitli).toStdString() << " w=" << w << " now " << pencere().toStdString() << " " << calistir("xwininfo", {"-root", "-tree"}).toStdString();
    }
}

// The school's lock and unlock 0 to 100 ms apart, again and again: the window
// ends in the mode of the last decision, whole, and stays there: the board's
// write-back of one decision, landing after the next, does not swing it back,
// and no mode change lands across another (never the strip with the lock's
// grabs held, nor a lock still managed).
TEST_F(PencereKipleriTest, ALockAndAnUnlockWithin100MsEndInTheModeOfTheLast) {
    basla();
    if (HasFatalFailure()) return;
    auto* r = QRandomGenerator::global();
    bool acik = false;
    for (int tur = 0; tur < 12; ++tur) {
        SCOPED_TRACE(tur);
        const Kip once = acik ? Kip::serit : Kip::kilitli;
        // Two or three turns of the decision, the last one the round's own.
        const int kez = 2 + int(r->bounded(2));
        for (int i = 0; i < kez; ++i) {
            acik = !acik;
            uzaktan(acik);
            if (i + 1 < kez) test::olaylariIsle(int(r->bounded(101)));
        }
        kipte(acik ? Kip::serit : Kip::kilitli, once);
        if (HasFatalFailure()) return;
    }
}

// The states a window manager leaves on a window it lets go of are the next
// one's to take: a full screen left on the lock window (by a manager, or by
// any client, as here) must not make the strip a full-screen window of its
// size in the screen's corner.
TEST_F(PencereKipleriTest, AFullScreenStateLeftOnTheLockWindowDoesNotReachTheStrip) {
    basla();
    if (HasFatalFailure()) return;
    for (int tur = 0; tur < 2; ++tur) {
        SCOPED_TRACE(tur);
        {
            XBaglanti x(ekran);
            const xcb_atom_t tam = x.atom("_NET_WM_STATE_FULLSCREEN");
            xcb_change_property(x.c, XCB_PROP_MODE_APPEND, w, x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &tam);
            free(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));
        }
        uzaktan(true);
        kipte(Kip::serit, Kip::kilitli);
        if (HasFatalFailure()) return;
        uzaktan(false);
        kipte(Kip::kilitli, Kip::serit);
        if (HasFatalFailure()) return;
    }
}

// The lock's change of kind waits for the X server to show the window
// withdrawn; a client that maps it again in that moment keeps it waiting. The
// school's unlock that comes meanwhile waits its turn and wins: the strip, not
// out of the managers' hands, nothing held, not the lock's watch started after
// it. With no window manager, so that none is left to make sense of maps it
// did not ask for.
class PencereKipleriYoneticisizTest : public PencereKipleriTest {
protected:
    PencereKipleriYoneticisizTest() { yoneticiAdi.clear(); }
};

TEST_F(PencereKipleriYoneticisizTest, AnUnlockWhileTheLocksChangeWaitsOnAWindowMappedBackEndsOnTheStrip) {
    basla();
    if (HasFatalFailure()) return;
    // Whether the map lands before the board's next look is the X server's
    // order of two clients: tried until it has, three times.
    int tuttu = 0, tur = 0;
    for (; tur < 20 && tuttu < 3; ++tur) {
        SCOPED_TRACE(tur);
        uzaktan(true);
        kipte(Kip::serit, Kip::kilitli);
        if (HasFatalFailure()) return;
        {
            GeriHaritalayan h(ekran, w, 1920);
            uzaktan(false);
            ASSERT_TRUE(test::bekleKi([&] { return h.haritaladi.load(); }, 10000)) << "the lock never unmapped the window";
            uzaktan(true);
            ASSERT_TRUE(test::bekleKi([&] { return h.sonuc != GeriHaritalayan::bekliyor; }, 10000));
            if (h.sonuc == GeriHaritalayan::tuttu) ++tuttu;
        }
        SCOPED_TRACE("after the map back");
        kipte(Kip::serit, Kip::kilitli);
        if (HasFatalFailure()) return;
        uzaktan(false);
        kipte(Kip::kilitli, Kip::serit);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(tuttu, 3) << "the window was mapped back before the board looked in " << tuttu << " of " << tur << " tries";
}

// A new board's record is made by its own presence: {"c":1}. The school's
// first unlock, written the moment that record is, reaches the board right
// after it; whatever the board answers the first with lands after the unlock,
// and must leave it standing: the board opens and stays open.
TEST_F(PencereKipleriTest, TheSchoolsFirstUnlockWrittenAsThePresenceMakesTheRecordOpensTheBoard) {
    bool yazildi = false;
    QObject::connect(&veritabani->rtdb(), &RtdbSunucu::veriDegisti, &veritabani->rtdb(), [&](const QString& yol) {
        if (yazildi || yol != kTahta + "/a/c" || veritabani->rtdb().deger(kTahta + "/a") != Json{{"c", 1}}) return;
        yazildi = true;
        // Once the presence's own change has gone out to the board.
        QTimer::singleShot(0, &veritabani->rtdb(), [this] { uzaktan(true); });
    });
    eslesmisYap();
    programiBaslat();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::bekleKi([&] { return yazildi; }, 60000)) << "the presence never made the record";
    ASSERT_TRUE(test::bekleKi([&] { return (w = pencere().toUInt()) != 0; }, 10000));
    kipte(Kip::serit, Kip::kilitli);
    const auto kayit = TahtaDurumDto::fromJson(veritabani->rtdb().deger(kTahta + "/a"));
    ASSERT_TRUE(kayit);
    EXPECT_TRUE(kayit->isKilitAcikAt(QDateTime::currentSecsSinceEpoch()))
        << "the database lost the unlock: " << veritabani->rtdb().deger(kTahta + "/a").dump();
}

}  // namespace
