// The lock against the desktop, in the real program as root under Xvfb and
// three stock window managers: the managers' own pointer bindings, a menu open
// when the board locks, programs left on the open board that keep raising a
// window of their own, the window manager replaced or killed while locked.
//
// A client of the test's own looks at the X server every 20 ms while each
// case runs: one of the program's windows mapped over the whole screen,
// nothing viewable above it, and the keyboard and the pointer held (it tries
// to grab both and must be told they are already grabbed; when it gets one it
// lets go at once). Whatever a case does, the lock is whole again well inside
// a second; under the managers' bindings it is never unmapped, moved, sent
// away or covered at all. After each case the board is opened: then the
// grabs must be free, or the ones seen while locked were not the lock's.
// Each case prints its times (tools/bench/kilit-toparlanma.sh gathers them).

#include "XvfbTahta.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <xcb/res.h>

namespace {

using Json = nlohmann::ordered_json;

const QString kDurum = QStringLiteral("/7/a/70/a");

// What "not lost for long" means here: well inside the old five-second tick,
// and far above what a loaded machine adds to a reaction of a few milliseconds.
constexpr int kSinirMs = 1000;
constexpr int kOrnekAraligiMs = 20;

QString ad(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QStringLiteral("?");
}

// The X server's view of the lock, read by a client of the test's own. The
// program's windows are told by the process behind their client (the X
// server's resource extension), whatever window the program locks with.
class KilitGozu {
public:
    struct Bakis {
        // A viewable window of the program over exactly the whole screen.
        bool kilitVar = false;
        // And nothing viewable above it on the screen.
        bool yerinde = false;
        // Some window of the program is viewable, wherever it is.
        bool programGorunur = false;
        // This client got the grab: nobody held it.
        bool klavyeBos = false, fareBos = false;
        QStringList eksikler;
        bool butun() const { return eksikler.isEmpty(); }
    };

    KilitGozu(const QString& ekran, qint64 pid) : x(ekran), programPid(pid) {
        if (xcb_connection_has_error(x.c)) return;
        const xcb_setup_t* s = xcb_get_setup(x.c);
        maske = s->resource_id_mask;
        const xcb_screen_t* kok = xcb_setup_roots_iterator(s).data;
        ekranAlani = QRect(0, 0, kok->width_in_pixels, kok->height_in_pixels);
        free(xcb_res_query_version_reply(x.c, xcb_res_query_version(x.c, 1, 2), nullptr));
    }
    bool bagli() { return !xcb_connection_has_error(x.c) && !istemciler().isEmpty(); }

    // Windows whose being viewable means that their client holds the keyboard
    // and the pointer (a menu grabs on its own window, and a grab ends when
    // its window goes).
    QList<xcb_window_t> tutanlar;

    // The process behind each client, by its resource base.
    QHash<uint32_t, qint64> istemciler() {
        QHash<uint32_t, qint64> h;
        const xcb_res_client_id_spec_t hepsi{XCB_NONE, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        auto* r = xcb_res_query_client_ids_reply(x.c, xcb_res_query_client_ids(x.c, 1, &hepsi), nullptr);
        if (!r) return h;
        for (auto it = xcb_res_query_client_ids_ids_iterator(r); it.rem; xcb_res_client_id_value_next(&it))
            if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && it.data->length >= 4)
                h.insert(it.data->spec.client & ~maske, qint64(xcb_res_client_id_value_value(it.data)[0]));
        free(r);
        return h;
    }
    qint64 sahibi(xcb_window_t w) { return istemciler().value(w & ~maske, -1); }

    // The root's viewable children that a process owns, bottom to top.
    QList<xcb_window_t> pencereleri(qint64 pid) {
        QList<xcb_window_t> l;
        const auto pidler = istemciler();
        for (const Pencere& p : _kokunCocuklari())
            if (p.gorunur && pidler.value(p.id & ~maske, -1) == pid) l << p.id;
        return l;
    }

    Bakis bak() {
        Bakis b;
        const auto pidler = istemciler();
        const QSet<qint64> bizim = _programinSurecleri();
        auto bizimMi = [&](xcb_window_t w) { return bizim.contains(pidler.value(w & ~maske, -1)); };
        auto kimin = [&](xcb_window_t w) {
            auto sahip = [&](xcb_window_t p) {
                const qint64 pid = pidler.value(p & ~maske, -1);
                return bizim.contains(pid) ? QStringLiteral("the program") : ad(pid);
            };
            // A frame says whose window it holds.
            const xcb_window_t ic = _istemci(w);
            const QString kendi = QStringLiteral("%1's 0x%2").arg(sahip(w)).arg(w, 0, 16);
            return ic == w || ic == XCB_NONE
                       ? kendi
                       : QStringLiteral("%1's 0x%2 in %3's frame 0x%4").arg(sahip(ic)).arg(ic, 0, 16).arg(sahip(w)).arg(w, 0, 16);
        };
        const std::vector<Pencere> kok = _kokunCocuklari();
        const size_t n = kok.size();
        if (!n) {
            b.eksikler << QStringLiteral("no reply from the X server");
            return b;
        }

        // The program's window each viewable root child holds: itself, or its
        // client inside a window manager's frame.
        std::vector<xcb_window_t> icindeki(n, XCB_NONE);
        std::vector<std::pair<size_t, xcb_window_t>> aranacak;
        for (size_t i = 0; i < n; ++i)
            if (kok[i].gorunur) {
                if (bizimMi(kok[i].id)) icindeki[i] = kok[i].id;
                else aranacak.emplace_back(i, kok[i].id);
            }
        for (int derinlik = 0; derinlik < 3 && !aranacak.empty(); ++derinlik) {
            std::vector<xcb_query_tree_cookie_t> cerez;
            for (const auto& a : aranacak) cerez.push_back(xcb_query_tree(x.c, a.second));
            std::vector<std::pair<size_t, xcb_window_t>> sonraki;
            for (size_t k = 0; k < aranacak.size(); ++k) {
                auto* r = xcb_query_tree_reply(x.c, cerez[k], nullptr);
                if (!r) continue;
                const xcb_window_t* c = xcb_query_tree_children(r);
                for (int j = 0; j < xcb_query_tree_children_length(r); ++j) {
                    const size_t i = aranacak[k].first;
                    if (bizimMi(c[j])) {
                        if (icindeki[i] == XCB_NONE) icindeki[i] = c[j];
                    } else {
                        sonraki.emplace_back(i, c[j]);
                    }
                }
                free(r);
            }
            aranacak = std::move(sonraki);
        }

        // The lock: the topmost of them that is viewable over the whole screen.
        int kilit = -1;
        QStringList programinkiler;
        for (int i = int(n) - 1; i >= 0; --i) {
            if (icindeki[size_t(i)] == XCB_NONE) continue;
            QRect alan;
            const bool gorunur = x.gorunur(icindeki[size_t(i)], &alan);
            b.programGorunur |= gorunur;
            if (gorunur && alan == ekranAlani && kilit < 0) kilit = i;
            if (kilit >= 0) continue;
            programinkiler << QStringLiteral("0x%1 %2 at %3,%4 %5x%6")
                                  .arg(icindeki[size_t(i)], 0, 16)
                                  .arg(gorunur ? "viewable" : "not viewable")
                                  .arg(alan.x()).arg(alan.y()).arg(alan.width()).arg(alan.height());
        }
        b.kilitVar = kilit >= 0;
        if (!b.kilitVar)
            b.eksikler << QStringLiteral("no window of the program is viewable over the whole screen (%1)")
                              .arg(programinkiler.isEmpty() ? QStringLiteral("none viewable") : programinkiler.join("; "));
        else {
            bool ustteBaska = false;
            for (size_t j = size_t(kilit) + 1; j < n; ++j) {
                const Pencere& p = kok[j];
                if (!p.gorunur || !p.ciziliyor || !p.alan.intersects(ekranAlani)) continue;
                ustteBaska = true;
                b.eksikler << QStringLiteral("%1%2 at %3,%4 %5x%6 is above it")
                                  .arg(kimin(p.id))
                                  .arg(p.yonetimDisi ? " (override-redirect)" : "")
                                  .arg(p.alan.x()).arg(p.alan.y()).arg(p.alan.width()).arg(p.alan.height());
            }
            b.yerinde = !ustteBaska;
        }

        for (xcb_window_t w : tutanlar)
            if (x.gorunur(w))
                b.eksikler << QStringLiteral("the test's menu 0x%1 is still mapped, so its client still holds the "
                                             "keyboard and the pointer").arg(w, 0, 16);

        // Held by someone; if not, taken by this client and let go at once.
        const auto kc = xcb_grab_keyboard(x.c, 0, x.kok, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        const auto fc = xcb_grab_pointer(x.c, 0, x.kok, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                                         XCB_NONE, XCB_CURRENT_TIME);
        auto* k = xcb_grab_keyboard_reply(x.c, kc, nullptr);
        auto* f = xcb_grab_pointer_reply(x.c, fc, nullptr);
        b.klavyeBos = k && k->status == XCB_GRAB_STATUS_SUCCESS;
        b.fareBos = f && f->status == XCB_GRAB_STATUS_SUCCESS;
        if (b.klavyeBos) xcb_ungrab_keyboard(x.c, XCB_CURRENT_TIME);
        if (b.fareBos) xcb_ungrab_pointer(x.c, XCB_CURRENT_TIME);
        xcb_flush(x.c);
        auto tutulu = [](uint8_t s) { return s == XCB_GRAB_STATUS_ALREADY_GRABBED || s == XCB_GRAB_STATUS_FROZEN; };
        if (b.klavyeBos) b.eksikler << QStringLiteral("nobody holds the keyboard");
        else if (!k || !tutulu(k->status)) b.eksikler << QStringLiteral("keyboard grab status %1").arg(k ? k->status : -1);
        if (b.fareBos) b.eksikler << QStringLiteral("nobody holds the pointer");
        else if (!f || !tutulu(f->status)) b.eksikler << QStringLiteral("pointer grab status %1").arg(f ? f->status : -1);
        free(k);
        free(f);
        return b;
    }

    XBaglanti x;

private:
    struct Pencere {
        xcb_window_t id = 0;
        bool gorunur = false, ciziliyor = false, yonetimDisi = false;
        QRect alan;
    };

    std::vector<Pencere> _kokunCocuklari() {
        std::vector<Pencere> l;
        auto* r = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.kok), nullptr);
        if (!r) return l;
        const xcb_window_t* c = xcb_query_tree_children(r);
        const int n = xcb_query_tree_children_length(r);
        std::vector<xcb_get_window_attributes_cookie_t> oz;
        std::vector<xcb_get_geometry_cookie_t> geo;
        for (int i = 0; i < n; ++i) {
            oz.push_back(xcb_get_window_attributes(x.c, c[i]));
            geo.push_back(xcb_get_geometry(x.c, c[i]));
        }
        for (int i = 0; i < n; ++i) {
            Pencere p;
            p.id = c[i];
            auto* a = xcb_get_window_attributes_reply(x.c, oz[size_t(i)], nullptr);
            auto* g = xcb_get_geometry_reply(x.c, geo[size_t(i)], nullptr);
            if (a) {
                p.gorunur = a->map_state == XCB_MAP_STATE_VIEWABLE;
                p.ciziliyor = a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
                p.yonetimDisi = a->override_redirect;
            }
            if (g) p.alan = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
            free(a);
            free(g);
            l.push_back(p);
        }
        free(r);
        return l;
    }

    // The window with a class in w or below it: a client in its frame.
    xcb_window_t _istemci(xcb_window_t w, int derinlik = 0) {
        if (_sinifVar(w)) return w;
        if (derinlik == 3) return XCB_NONE;
        auto* r = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, w), nullptr);
        if (!r) return XCB_NONE;
        xcb_window_t bulunan = XCB_NONE;
        const xcb_window_t* c = xcb_query_tree_children(r);
        for (int i = 0; i < xcb_query_tree_children_length(r) && bulunan == XCB_NONE; ++i)
            bulunan = _istemci(c[i], derinlik + 1);
        free(r);
        return bulunan;
    }
    bool _sinifVar(xcb_window_t w) {
        auto* r = xcb_get_property_reply(
            x.c, xcb_get_property(x.c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
        const bool var = r && xcb_get_property_value_length(r) > 0;
        free(r);
        return var;
    }

    // The program and the processes it started (a web page's).
    QSet<qint64> _programinSurecleri() const {
        QSet<qint64> s{programPid};
        QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(programPid));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& p : f.readAll().split(' '))
                if (!p.trimmed().isEmpty()) s << p.trimmed().toLongLong();
        return s;
    }

    qint64 programPid;
    uint32_t maske = 0;
    QRect ekranAlani;
};

enum class Tur {
    // Pointer actions (xdotool) on the locked board.
    fare,
    // Set up on the open board, then the board locks.
    kokMenusu,
    menuProgrami,
    ustteOr,
    ustteYonetilen,
    // While locked.
    yoneticiDegisir,
};

struct Durum {
    const char* yonetici;
    const char* ad;
    Tur tur;
    // fare: xdotool's arguments, one run each, and the pause after each.
    QList<QStringList> adimlar = {};
    int tekrar = 1;
    int araMs = 300;
    // yoneticiDegisir: the one before killed first (kill -9), then this one started.
    bool oncekiniOldur = false;
    QStringList yeniYonetici = {};
    // kokMenusu: the manager's menu holds the keyboard and the pointer while open.
    bool menuTutar = false;
};

void PrintTo(const Durum& d, std::ostream* o) { *o << d.yonetici << " " << d.ad; }

// xdotool's words, split at blanks.
QStringList xdo(const char* s) { return QString::fromLatin1(s).split(' ', Qt::SkipEmptyParts); }

// A spot of the locked main screen with nothing to tap, left of the message
// card: a press there opens nothing in the program.
#define BOS "mousemove 8 520 "

const QList<Durum>& durumlar() {
    static const QList<Durum> l{
        {"openbox", "AltShiftWheelDownThenAltWheelUp", Tur::fare,
         {xdo(BOS "keydown alt keydown shift click 5 keyup shift sleep 0.15 click 4 keyup alt")}, 6, 1200},
        {"openbox", "PointerBindings", Tur::fare,
         {xdo(BOS "click 5 sleep 0.15 click 4"),                                               // desktops
          xdo(BOS "keydown ctrl keydown alt click 5 sleep 0.15 click 4 keyup alt keyup ctrl"),  // desktops
          xdo(BOS "keydown alt click 2 keyup alt"),                                             // lower, unfocus
          xdo(BOS "click 3"),                                                                   // root menu
          xdo(BOS "click 2"),                                                                   // window list menu
          xdo(BOS "keydown alt mousedown 1 sleep 0.05 mousemove 900 760 sleep 0.05 mousemove 1100 860 mouseup 1 keyup alt"),
          xdo(BOS "keydown alt mousedown 3 sleep 0.05 mousemove 900 760 sleep 0.05 mousemove 500 400 mouseup 3 keyup alt"),
          xdo(BOS "keydown alt keydown shift click 5 keyup shift keyup alt")}},
        {"icewm", "PointerBindings", Tur::fare,
         {xdo(BOS "keydown alt mousedown 1 sleep 0.05 mousemove 900 760 sleep 0.05 mousemove 1100 860 mouseup 1 keyup alt"),
          xdo(BOS "keydown alt mousedown 3 sleep 0.05 mousemove 900 760 sleep 0.05 mousemove 500 400 mouseup 3 keyup alt"),
          xdo(BOS "keydown ctrl keydown alt click 1 keyup alt keyup ctrl"),  // raise or lower
          xdo(BOS "click 3"),                                                // root menu
          xdo(BOS "click 2"),                                                // window list
          xdo("mousemove 300 1070 click 5 sleep 0.15 click 5 sleep 0.15 click 4"),  // the task bar's desktops
          xdo(BOS "keydown ctrl keydown alt click 5 keyup alt keyup ctrl")}},
        {"fluxbox", "PointerBindings", Tur::fare,
         {xdo(BOS "keydown alt mousedown 1 sleep 0.05 mousemove 900 760 sleep 0.05 mousemove 1100 860 mouseup 1 keyup alt"),
          xdo(BOS "keydown alt mousedown 3 sleep 0.05 mousemove 900 760 sleep 0.05 mousemove 500 400 mouseup 3 keyup alt"),
          xdo(BOS "keydown alt click 2 keyup alt"),  // lower
          xdo(BOS "click 5 sleep 0.15 click 4"),     // desktops
          xdo(BOS "click 3"),                        // root menu
          xdo(BOS "click 2"),                        // desktop menu
          xdo("mousemove 300 1070 click 5 sleep 0.15 click 4")}},  // the toolbar

        // fluxbox's menus hold nothing: there the menu is only above.
        {"openbox", "RootMenuOpenWhenTheBoardLocks", Tur::kokMenusu, {}, 1, 0, false, {}, true},
        {"icewm", "RootMenuOpenWhenTheBoardLocks", Tur::kokMenusu, {}, 1, 0, false, {}, true},
        {"fluxbox", "RootMenuOpenWhenTheBoardLocks", Tur::kokMenusu},
        {"openbox", "GrabbingMenuOpenWhenTheBoardLocks", Tur::menuProgrami},
        {"icewm", "GrabbingMenuOpenWhenTheBoardLocks", Tur::menuProgrami},
        {"fluxbox", "GrabbingMenuOpenWhenTheBoardLocks", Tur::menuProgrami},
        {"openbox", "OverrideRedirectWindowRaisedEvery100Ms", Tur::ustteOr},
        {"icewm", "OverrideRedirectWindowRaisedEvery100Ms", Tur::ustteOr},
        {"fluxbox", "OverrideRedirectWindowRaisedEvery100Ms", Tur::ustteOr},
        {"openbox", "FullScreenAboveWindowRaisedEvery100Ms", Tur::ustteYonetilen},
        {"icewm", "FullScreenAboveWindowRaisedEvery100Ms", Tur::ustteYonetilen},
        {"fluxbox", "FullScreenAboveWindowRaisedEvery100Ms", Tur::ustteYonetilen},

        // fluxbox cannot be replaced: it holds no manager selection.
        {"openbox", "OpenboxReplace", Tur::yoneticiDegisir, {}, 1, 0, false, {"openbox", "--replace"}},
        {"icewm", "OpenboxReplace", Tur::yoneticiDegisir, {}, 1, 0, false, {"openbox", "--replace"}},
        {"openbox", "KilledThenIcewm", Tur::yoneticiDegisir, {}, 1, 0, true, {"icewm"}},
        {"icewm", "KilledThenFluxbox", Tur::yoneticiDegisir, {}, 1, 0, true, {"fluxbox"}},
        {"fluxbox", "KilledThenOpenbox", Tur::yoneticiDegisir, {}, 1, 0, true, {"openbox"}},
    };
    return l;
}
#undef BOS

// One step of a case: started, then done when bitti says so (at once when
// it has none), then a pause.
struct Adim {
    QString ad;
    std::function<void()> yap;
    std::function<bool()> bitti;
    int ardindanMs = 0;
};

struct Ornek {
    qint64 t = 0;
    bool kilitVar = false, yerinde = false, butun = false, klavyeBos = false, fareBos = false;
    QString eksik;
};

// A run of samples that were not whole: from the first of them to the next whole one.
struct Bosluk {
    qint64 bas = 0, son = 0;
    bool acik = false;
    // What was missing, in the look that found the most.
    QString en;
    qint64 sure() const { return son - bas; }
};

class KilitDirenciTest : public XvfbTahta, public ::testing::WithParamInterface<Durum> {
protected:
    KilitDirenciTest() { yoneticiAdi = QString::fromLatin1(GetParam().yonetici); }

    void TearDown() override {
        for (QProcess* p : yabancilar) {
            p->kill();
            p->waitForFinished(2000);
            delete p;
        }
        yabancilar.clear();
        goz.reset();
        XvfbTahta::TearDown();
    }

    QList<QProcess*> yabancilar;
    std::unique_ptr<KilitGozu> goz;

    QProcess* baslat(const QString& yol, const QStringList& arg, bool yoneticiEvi = false) {
        auto* p = new QProcess;
        yabancilar << p;
        QProcessEnvironment o = _ortam();
        if (yoneticiEvi) o.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("yonetici-evi")));
        p->setProcessEnvironment(o);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(yol, arg);
        return p;
    }
    // A program of the test's own, once it has said its window is in place.
    xcb_window_t yabanci(const char* kip) {
        QProcess* p = baslat(QStringLiteral(KILIT_YABANCISI), {QString::fromLatin1(kip)});
        QByteArray cikti;
        const bool hazir = test::bekleKi([&] {
            cikti += p->readAllStandardOutput();
            return (cikti.contains("HAZIR ") && cikti.contains('\n')) || p->state() == QProcess::NotRunning;
        }, 15000);
        EXPECT_TRUE(hazir && cikti.contains("HAZIR ")) << kip << ": " << cikti.toStdString()
                                                       << p->readAllStandardError().toStdString();
        const QByteArray id = cikti.mid(cikti.indexOf("HAZIR ") + 6).split('\n').value(0).trimmed();
        return xcb_window_t(id.toUInt(nullptr, 16));
    }

    bool dinliyor() { return veritabani->rtdb().dinlemeSayisi(kDurum) == 1; }
    void uzaktan(bool acik) {
        const qint64 t = QDateTime::currentSecsSinceEpoch();
        veritabani->rtdb().yaz(kDurum, Json{{"a", 41}, {"b", acik ? t + 600 : t - 10}, {"c", 0}, {"d", 0}, {"e", 1}});
    }
    // The locked main screen drawn: its title bar in the primary colour.
    bool anaEkranCizili() {
        const QImage img = ekranAl(QStringLiteral("kilitli"));
        return !img.isNull() && img.pixelColor(960, 8) == QColor(0x25, 0x68, 0x7C) &&
               img.pixelColor(300, 40) == QColor(0x25, 0x68, 0x7C);
    }

    // Paired, started, on the locked main screen and listening on the board's state.
    void kilitliBaslat() {
        eslesmisYap();
        programiBaslat();
        if (HasFatalFailure()) return;
        goz = std::make_unique<KilitGozu>(ekran, program.processId());
        ASSERT_TRUE(goz->bagli()) << "no X connection, or no resource extension";
        KilitGozu::Bakis b;
        ASSERT_TRUE(test::bekleKi([&] { return (b = goz->bak()).kilitVar && anaEkranCizili(); }, 60000))
            << b.eksikler.join(", ").toStdString();
        ASSERT_TRUE(test::bekleKi([&] { return dinliyor(); }, 30000));
    }

    // The open board: no window of the program over the screen, and nothing held.
    bool acik(KilitGozu::Bakis& b) {
        b = goz->bak();
        return !b.kilitVar && b.programGorunur && b.klavyeBos && b.fareBos;
    }

    // The window manager's check window once one has claimed the screen.
    xcb_window_t yoneticiPenceresi() {
        XBaglanti x(ekran);
        const auto v = x.ozellik(x.kok, "_NET_SUPPORTING_WM_CHECK");
        if (v.empty()) return XCB_NONE;
        const auto kendi = x.ozellik(v[0], "_NET_SUPPORTING_WM_CHECK");
        return !kendi.empty() && kendi[0] == v[0] ? v[0] : xcb_window_t(XCB_NONE);
    }

    // What the case sets up on the open board before it locks.
    void acikTahtadaKur(const Durum& d) {
        switch (d.tur) {
        case Tur::kokMenusu: {
            // A right click on the bare desktop, again until the menu is up and,
            // where the manager's menus grab, holds both a while: on a loaded
            // machine a release long after the press may close it again.
            const qint64 yonetici = openbox.processId();
            const QList<xcb_window_t> once = goz->pencereleri(yonetici);
            xcb_window_t menu = XCB_NONE;
            // Looked for without a grab of this client's: a look's own grab,
            // taken just as the menu grabs, would make the menu's fail.
            auto menuVar = [&] {
                menu = XCB_NONE;
                for (xcb_window_t w : goz->pencereleri(yonetici))
                    if (!once.contains(w)) menu = w;
                return menu != XCB_NONE;
            };
            auto tutuyor = [&] {
                if (!d.menuTutar) return true;
                const KilitGozu::Bakis b = goz->bak();
                return !b.klavyeBos && !b.fareBos;
            };
            bool acildi = false;
            for (int i = 0; i < 6 && !acildi; ++i) {
                if (!menuVar()) calistir(QStringLiteral("xdotool"), xdo("mousemove 700 500 click 3"));
                acildi = test::bekleKi(menuVar, 4000) && (test::olaylariIsle(500), menuVar() && tutuyor());
                // A menu up that does not hold both is closed for the next try.
                if (!acildi && menuVar()) {
                    calistir(QStringLiteral("xdotool"), xdo("key Escape"));
                    test::bekleKi([&] { return !menuVar(); }, 2000);
                }
            }
            ASSERT_TRUE(acildi) << "no root menu " << (d.menuTutar ? "holding the keyboard and the pointer " : "")
                                << "came up: " << goz->bak().eksikler.join(", ").toStdString();
            std::cout << "[ kilit ] " << d.yonetici << "'s root menu 0x" << std::hex << menu << std::dec << " is open"
                      << (d.menuTutar ? ", holding the keyboard and the pointer\n" : "\n");
            ekranAl(QStringLiteral("kok-menusu"));
            break;
        }
        case Tur::menuProgrami: {
            const xcb_window_t w = yabanci("menu");
            ASSERT_NE(w, 0u);
            goz->tutanlar << w;
            const KilitGozu::Bakis b = goz->bak();
            ASSERT_FALSE(b.klavyeBos || b.fareBos) << "the menu does not hold both";
            break;
        }
        case Tur::ustteOr:
            ASSERT_NE(yabanci("ustte-or"), 0u);
            break;
        case Tur::ustteYonetilen:
            ASSERT_NE(yabanci("ustte-yonetilen"), 0u);
            break;
        default:
            break;
        }
    }

    QList<Adim> adimlar(const Durum& d) {
        QList<Adim> l;
        switch (d.tur) {
        case Tur::fare:
            for (int t = 0; t < d.tekrar; ++t)
                for (const QStringList& a : d.adimlar) {
                    auto p = std::make_shared<QProcess*>(nullptr);
                    l << Adim{a.join(' '), [this, a, p] { *p = baslat(QStringLiteral("xdotool"), a); },
                              [p] { return *p && (*p)->state() == QProcess::NotRunning; }, d.araMs};
                }
            break;
        case Tur::yoneticiDegisir: {
            auto eski = std::make_shared<xcb_window_t>(XCB_NONE);
            if (d.oncekiniOldur)
                l << Adim{QStringLiteral("kill -9 the window manager"),
                          [this, eski] {
                              *eski = yoneticiPenceresi();
                              openbox.kill();
                          },
                          [this] { return openbox.state() == QProcess::NotRunning; }, 300};
            const QStringList yeni = d.yeniYonetici;
            l << Adim{yeni.join(' '),
                      [this, eski, yeni] {
                          if (*eski == XCB_NONE) *eski = yoneticiPenceresi();
                          baslat(yeni.first(), yeni.mid(1), true);
                      },
                      // Up when it has claimed the screen.
                      [this, eski] {
                          const xcb_window_t w = yoneticiPenceresi();
                          return w != XCB_NONE && w != *eski;
                      },
                      2500};
            break;
        }
        default:
            // The board locks while the thing set up is still there; then a
            // few seconds of it, thirty raises of a window raised every 100 ms.
            l << Adim{QStringLiteral("the board locks"), [this] { uzaktan(false); }, [this] { return sonKilitVar; }, 3000};
            break;
        }
        return l;
    }

    bool sonKilitVar = false;

    // Runs the steps while a look is taken every 20 ms, and goes on a while after them.
    std::vector<Ornek> izle(const QList<Adim>& plan, QString& hata) {
        std::vector<Ornek> l;
        QElapsedTimer saat;
        saat.start();
        int i = -1;
        qint64 basladi = 0, bitti = -1, hepsiBitti = -1, sonEksik = -1, boslukBas = 0;
        for (;;) {
            const KilitGozu::Bakis b = goz->bak();
            const qint64 t = saat.elapsed();
            l.push_back({t, b.kilitVar, b.yerinde, b.butun(), b.klavyeBos, b.fareBos, b.eksikler.join(", ")});
            sonKilitVar = b.kilitVar;
            if (!b.butun()) {
                if (sonEksik < 0 || l.size() < 2 || l[l.size() - 2].butun) boslukBas = t;
                sonEksik = t;
            }
            if (i >= 0 && i < plan.size() && bitti < 0) {
                if (!plan[i].bitti || plan[i].bitti()) bitti = t;
                else if (t - basladi > 30000) {
                    hata = QStringLiteral("the step \"%1\" did not end").arg(plan[i].ad);
                    return l;
                }
            }
            if (i < 0 || (i < plan.size() && bitti >= 0 && t - bitti >= plan[i].ardindanMs)) {
                if (++i < plan.size()) {
                    plan[i].yap();
                    basladi = t;
                    bitti = -1;
                } else {
                    hepsiBitti = t;
                }
            }
            // Done when whole: calm for a bound's length, or after a few seconds
            // (a fight with a window raised every 100 ms goes on for good);
            // or when lost for longer than a bound by then.
            if (hepsiBitti >= 0 && t - hepsiBitti >= kSinirMs) {
                const bool gecti = t - hepsiBitti > kSinirMs + 5000;
                if (b.butun() ? (t - sonEksik >= kSinirMs || gecti) : (gecti && t - boslukBas > kSinirMs)) return l;
                if (t - hepsiBitti > 30000) return l;
            }
            test::olaylariIsle(kOrnekAraligiMs);
        }
    }

    static std::vector<Bosluk> bosluklar(const std::vector<Ornek>& l, size_t bas) {
        std::vector<Bosluk> b;
        for (size_t i = bas; i < l.size(); ++i) {
            if (l[i].butun) {
                if (!b.empty() && b.back().acik) {
                    b.back().son = l[i].t;
                    b.back().acik = false;
                }
                continue;
            }
            if (b.empty() || !b.back().acik) b.push_back({l[i].t, l[i].t, true, l[i].eksik});
            b.back().son = l[i].t;
            if (l[i].eksik.size() > b.back().en.size()) b.back().en = l[i].eksik;
        }
        return b;
    }
};

TEST_P(KilitDirenciTest, TheLockStaysOnTopOverTheWholeScreenWithTheKeyboardAndThePointer) {
    const Durum& d = GetParam();
    kilitliBaslat();
    if (HasFatalFailure()) return;
    const bool acikKurulur = d.tur != Tur::fare && d.tur != Tur::yoneticiDegisir;
    KilitGozu::Bakis b;
    if (acikKurulur) {
        uzaktan(true);
        ASSERT_TRUE(test::bekleKi([&] { return acik(b); }, 30000))
            << "the board did not open: lock " << (b.kilitVar ? "over the screen" : "gone") << ", program "
            << (b.programGorunur ? "seen" : "unseen") << ", keyboard " << (b.klavyeBos ? "free" : "held") << ", pointer "
            << (b.fareBos ? "free" : "held") << "; " << b.eksikler.join(", ").toStdString();
        acikTahtadaKur(d);
        if (HasFatalFailure()) return;
    } else {
        const bool butun = test::bekleKi([&] { return (b = goz->bak()).butun(); }, 30000);
        if (!butun) ekranAl(QStringLiteral("baslangic"));
        ASSERT_TRUE(butun) << "the locked board is not whole to begin with: " << b.eksikler.join(", ").toStdString();
    }

    QString hata;
    const std::vector<Ornek> l = izle(adimlar(d), hata);
    ekranAl(QStringLiteral("%1-%2").arg(d.yonetici, d.ad));
    ASSERT_TRUE(hata.isEmpty()) << hata.toStdString();
    ASSERT_FALSE(l.empty());

    // Where the lock's own time begins: the first look with it over the screen.
    size_t bas = 0;
    while (bas < l.size() && !l[bas].kilitVar) ++bas;
    ASSERT_LT(bas, l.size()) << "no window of the program came over the screen: " << l.back().eksik.toStdString();
    const std::vector<Bosluk> b2 = bosluklar(l, bas);
    qint64 enUzun = 0, toplam = 0;
    for (const Bosluk& g : b2) enUzun = std::max(enUzun, g.sure()), toplam += g.sure();
    const qint64 ilkButun = [&] {
        for (size_t i = bas; i < l.size(); ++i)
            if (l[i].butun) return l[i].t - l[bas].t;
        return qint64(-1);
    }();
    const auto sayi = [&](auto alan) { return std::count_if(l.begin() + qint64(bas), l.end(), alan); };
    const qint64 sure = l.back().t - l.front().t;
    std::cout << "kilit-toparlanma " << d.yonetici << " " << d.ad << " longest-gap-ms=" << enUzun
              << " gaps=" << b2.size() << " not-whole-ms=" << toplam;
    if (acikKurulur)
        std::cout << " lock-up-after-ms=" << l[bas].t << " whole-after-lock-up-ms=" << ilkButun;
    std::cout << " samples=" << l.size() << " every-ms=" << (l.size() > 1 ? sure / qint64(l.size() - 1) : 0)
              << " keyboard-free=" << sayi([](const Ornek& o) { return o.klavyeBos; })
              << " pointer-free=" << sayi([](const Ornek& o) { return o.fareBos; }) << "\n";
    for (const Bosluk& g : b2)
        std::cout << "    not whole from +" << g.bas << " ms for " << g.sure() << " ms" << (g.acik ? " (to the end)" : "")
                  << ": " << g.en.toStdString() << "\n";

    for (const Bosluk& g : b2)
        EXPECT_LE(g.sure(), kSinirMs) << "not whole from +" << g.bas << " ms for " << g.sure() << " ms"
                                      << (g.acik ? ", still at the end" : "") << ": " << g.en.toStdString();
    if (d.tur == Tur::fare) {
        // The manager's bindings never reach the lock's window at all.
        const auto yerinde = std::find_if(l.begin(), l.end(), [](const Ornek& o) { return !o.yerinde; });
        EXPECT_TRUE(yerinde == l.end()) << "at +" << yerinde->t << " ms: " << yerinde->eksik.toStdString();
    }
    EXPECT_TRUE(l.back().butun) << l.back().eksik.toStdString();
    ASSERT_EQ(program.state(), QProcess::Running);

    // Opened, nothing is held any more: the grabs seen while locked were the
    // lock's, not a menu's or a window manager's left below it.
    uzaktan(true);
    const bool serbest = test::bekleKi([&] { return acik(b); }, 20000);
    if (!serbest) ekranAl(QStringLiteral("acilinca"));
    EXPECT_TRUE(serbest) << "once the board opened: " << b.eksikler.join(", ").toStdString()
                         << (b.kilitVar ? "" : " (some other client holds what the lock seemed to hold)");
}

INSTANTIATE_TEST_SUITE_P(Durumlar, KilitDirenciTest, ::testing::ValuesIn(durumlar()),
                         [](const ::testing::TestParamInfo<Durum>& i) {
                             return std::string(i.param.yonetici) + "_" + i.param.ad;
                         });

}  // namespace
