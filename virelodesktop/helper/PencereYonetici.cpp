#include "helper/PencereYonetici.h"

#include <QGuiApplication>
#include <QHash>
#include <QQuickWindow>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>
#include <xcb/xcb.h>

#include "widget/AnaUygulama.h"

namespace {


xcb_atom_t atom(xcb_connection_t* c, const char* ad) {
    static QHash<QByteArray, xcb_atom_t> bilinen;
    const QByteArray anahtar(ad);
    if (auto it = bilinen.constFind(anahtar); it != bilinen.constEnd()) return *it;
    auto cerez = xcb_intern_atom(c, 0, uint16_t(strlen(ad)), ad);
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cerez, nullptr);
    if (!r) return XCB_ATOM_NONE;
    xcb_atom_t a = r->atom;
    free(r);
    bilinen.insert(anahtar, a);
    return a;
}

// The program's window as the X server knows it.
struct XPencere {
    xcb_connection_t* c = nullptr;
    xcb_window_t kok = 0;
    xcb_window_t w = 0;
};

std::optional<XPencere> xPencere(QQuickWindow* w) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w || !x11->connection()) return std::nullopt;
    XPencere x;
    x.c = x11->connection();
    x.kok = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data->root;
    x.w = xcb_window_t(w->winId());
    return x;
}

// A property of 32-bit items; empty when it is not there.
std::vector<uint32_t> ozellik(xcb_connection_t* c, xcb_window_t w, xcb_atom_t a) {
    std::vector<uint32_t> v;
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, a, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (!r) return v;
    if (r->format == 32) {
        const auto* d = static_cast<const uint32_t*>(xcb_get_property_value(r));
        v.assign(d, d + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return v;
}

// A window manager that follows the desktop hints is running.
bool yoneticiVar(const XPencere& x) {
    const xcb_atom_t kontrol = atom(x.c, "_NET_SUPPORTING_WM_CHECK");
    const auto v = ozellik(x.c, x.kok, kontrol);
    if (v.empty()) return false;
    const auto kendi = ozellik(x.c, v[0], kontrol);
    return !kendi.empty() && kendi[0] == v[0];
}

// A request of the desktop hints, heard by the window manager on the root.
void yoneticiyeSor(const XPencere& x, xcb_window_t pencere, const char* tur, std::array<uint32_t, 5> veri) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = pencere;
    ev.type = atom(x.c, tur);
    for (size_t i = 0; i < veri.size(); ++i) ev.data.data32[i] = veri[i];
    xcb_send_event(x.c, 0, x.kok, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
}

void durumSor(const XPencere& x, bool ekle, const char* durum) {
    yoneticiyeSor(x, x.w, "_NET_WM_STATE", {ekle ? 1u : 0u, atom(x.c, durum), 0, 2, 0});
}

xcb_window_t ebeveyn(xcb_connection_t* c, xcb_window_t w) {
    auto* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!r) return XCB_NONE;
    const xcb_window_t e = r->parent;
    free(r);
    return e;
}

// The root's child that holds w: the window manager's frame, or w itself.
xcb_window_t enUst(const XPencere& x, xcb_window_t w) {
    for (int i = 0; i < 16 && w != XCB_NONE; ++i) {
        const xcb_window_t e = ebeveyn(x.c, w);
        if (e == x.kok || e == XCB_NONE) return w;
        w = e;
    }
    return w;
}

// The program's own top-level windows and their frames.
QSet<xcb_window_t> bizimkiler(const XPencere& x) {
    QSet<xcb_window_t> s{x.w, enUst(x, x.w)};
    for (QWindow* p : QGuiApplication::topLevelWindows())
        if (p->handle() && p->isVisible()) {
            const auto id = xcb_window_t(p->winId());
            s << id << enUst(x, id);
        }
    return s;
}

}  // namespace

QtPencereYonetici::QtPencereYonetici(QQuickWindow* pencere) : _kendi(pencere), _kendiVerildi(pencere != nullptr) {}

QQuickWindow* QtPencereYonetici::_pencere() const {
    return _kendiVerildi ? _kendi.data() : AnaUygulama::inst().pencere();
}

QQuickWindow& QtPencereYonetici::_pencereVar() const {
    QQuickWindow* w = _pencere();
    if (!w) throw std::runtime_error("the program's window is not made yet");
    return *w;
}

QSize QtPencereYonetici::ekranBoyutu() {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) throw std::runtime_error("no primary display");
    return s->size();
}

QCoro::Task<> QtPencereYonetici::gostermeyeHazirBekle() {
    (void)_pencereVar();
    co_return;
}

bool QtPencereYonetici::isTamEkran() { return _pencereVar().windowStates() & Qt::WindowFullScreen; }
bool QtPencereYonetici::isBuyutulmus() { return _pencereVar().windowStates() & Qt::WindowMaximized; }
bool QtPencereYonetici::isKucultulmus() { return _pencereVar().windowStates() & Qt::WindowMinimized; }

void QtPencereYonetici::setTamEkran(bool tamEkran) {
    QQuickWindow& w = _pencereVar();
    Qt::WindowStates s = w.windowStates();
    s.setFlag(Qt::WindowFullScreen, tamEkran);
    w.setWindowStates(s);
    // The toolkit's own flag can lag behind the window manager's: ask either way.
    if (auto x = xPencere(_pencere()); x && w.isVisible()) {
        durumSor(*x, tamEkran, "_NET_WM_STATE_FULLSCREEN");
        xcb_flush(x->c);
    }
}

void QtPencereYonetici::buyutmeyiKaldir() {
    QQuickWindow& w = _pencereVar();
    w.setWindowStates(w.windowStates() & ~Qt::WindowMaximized);
}

void QtPencereYonetici::geriYukle() {
    QQuickWindow& w = _pencereVar();
    w.setWindowStates(w.windowStates() & ~Qt::WindowMinimized);
}

void QtPencereYonetici::setBoyut(QSize boyut) { _pencereVar().resize(boyut); }
void QtPencereYonetici::setMaksimumBoyut(QSize boyut) { _pencereVar().setMaximumSize(boyut); }
void QtPencereYonetici::setMinimumBoyut(QSize boyut) { _pencereVar().setMinimumSize(boyut); }

void QtPencereYonetici::ortala() {
    QQuickWindow& w = _pencereVar();
    QScreen* s = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect g = s->geometry();
    w.setPosition(g.x() + (g.width() - w.width()) / 2, g.y() + (g.height() - w.height()) / 2);
}

void QtPencereYonetici::konumla(QPoint nokta) { _pencereVar().setPosition(nokta); }

void QtPencereYonetici::_bayrakDegistir(Qt::WindowType bayrak, bool acik) {
    QQuickWindow& w = _pencereVar();
    Qt::WindowFlags f = w.flags();
    f.setFlag(bayrak, acik);
    if (f != w.flags()) w.setFlags(f);
}

void QtPencereYonetici::setUstteKal(bool ustte) {
    _bayrakDegistir(Qt::WindowStaysOnTopHint, ustte);
    if (auto x = xPencere(_pencere()); x && _pencereVar().isVisible()) {
        durumSor(*x, ustte, "_NET_WM_STATE_ABOVE");
        xcb_flush(x->c);
    }
}

void QtPencereYonetici::setArkaPlanRengi(QColor renk) { _pencereVar().setColor(renk); }

void QtPencereYonetici::setGorevCubugundaGizle(bool gizle) {
    _gorevCubugundaGizle = gizle;
    _gorevCubuguDurumuYaz();
}

// _NET_WM_STATE_SKIP_TASKBAR: asked of the window manager while mapped, and
// again right after a show, because a request before the map is not heard.
void QtPencereYonetici::_gorevCubuguDurumuYaz() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QQuickWindow* w = _pencere();
    if (!x11 || !w || !w->isVisible() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    xcb_connection_t* c = x11->connection();
    if (!c) return;
    const xcb_window_t pid = xcb_window_t(w->winId());
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = pid;
    ev.type = atom(c, "_NET_WM_STATE");
    ev.data.data32[0] = _gorevCubugundaGizle ? 1 : 0;
    ev.data.data32[1] = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    ev.data.data32[2] = atom(c, "_NET_WM_STATE_SKIP_PAGER");
    ev.data.data32[3] = 1;
    xcb_screen_t* ekran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_send_event(c, 0, ekran->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

void QtPencereYonetici::setBaslikCubugu(bool gizli, bool dugmelerGorunur) {
    QQuickWindow& w = _pencereVar();
    Qt::WindowFlags f = w.flags();
    f.setFlag(Qt::FramelessWindowHint, gizli);
    f.setFlag(Qt::CustomizeWindowHint, !dugmelerGorunur);
    f.setFlag(Qt::WindowTitleHint, true);
    f.setFlag(Qt::WindowMinMaxButtonsHint, dugmelerGorunur);
    f.setFlag(Qt::WindowCloseButtonHint, dugmelerGorunur);
    if (f != w.flags()) w.setFlags(f);
}

void QtPencereYonetici::setOpaklik(double opaklik) { _pencereVar().setOpacity(opaklik); }
void QtPencereYonetici::setBaslik(QString baslik) { _pencereVar().setTitle(baslik); }

void QtPencereYonetici::goster() {
    QQuickWindow& w = _pencereVar();
    // Showing a minimised window brings it back.
    if (w.windowStates() & Qt::WindowMinimized) w.setWindowStates(w.windowStates() & ~Qt::WindowMinimized);
    w.setVisible(true);
    for (int ms : {50, 300})
        QTimer::singleShot(ms, &w, [this] { _gorevCubuguDurumuYaz(); });
}

void QtPencereYonetici::gizle() { _pencereVar().hide(); }

void QtPencereYonetici::odakla() {
    QQuickWindow& w = _pencereVar();
    w.raise();
    w.requestActivate();
}

QStringList QtPencereYonetici::hedeftenFarklar(const PencereHedefi& h, bool duzelt) {
    QStringList farklar;
    const auto xp = xPencere(_pencere());
    if (!xp) return farklar;
    const XPencere& x = *xp;
    QQuickWindow& qw = _pencereVar();
    xcb_connection_t* c = x.c;
    if (!h.onde && _klavyeTutuluyor) {
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
        _klavyeTutuluyor = false;
    }
    if (h.gizlenebilir && !qw.isVisible()) return farklar;
    const bool yonetici = yoneticiVar(x);
    const uint32_t heryer = 0xFFFFFFFF;

    bool gorunur = false;
    if (auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, x.w), nullptr)) {
        gorunur = a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
    }

    // Show-desktop hides every window but the desktop's.
    if (yonetici && h.onde) {
        const auto v = ozellik(c, x.kok, atom(c, "_NET_SHOWING_DESKTOP"));
        if (!v.empty() && v[0] != 0) {
            farklar << QStringLiteral("masaustuGosteriliyor");
            if (duzelt) yoneticiyeSor(x, x.kok, "_NET_SHOWING_DESKTOP", {0, 0, 0, 0, 0});
        }
    }

    // On every desktop; where the manager will not, on the current one.
    const xcb_atom_t masaustuAtom = atom(c, "_NET_WM_DESKTOP");
    const auto masaustu = ozellik(c, x.w, masaustuAtom);
    if (yonetici) {
        const auto simdiki = ozellik(c, x.kok, atom(c, "_NET_CURRENT_DESKTOP"));
        if (masaustu.empty() || masaustu[0] != heryer) {
            farklar << QStringLiteral("masaustu=%1").arg(masaustu.empty() ? -1 : qint64(masaustu[0]));
            if (duzelt) {
                if (!simdiki.empty() && (masaustu.empty() || masaustu[0] != simdiki[0]))
                    yoneticiyeSor(x, x.w, "_NET_WM_DESKTOP", {simdiki[0], 2, 0, 0, 0});
                yoneticiyeSor(x, x.w, "_NET_WM_DESKTOP", {heryer, 2, 0, 0, 0});
            }
        }
    } else if (duzelt && (masaustu.empty() || masaustu[0] != heryer)) {
        // Read by a window manager that starts later.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, x.w, masaustuAtom, XCB_ATOM_CARDINAL, 32, 1, &heryer);
    }

    // The window manager's states: full screen, above, sticky.
    const xcb_atom_t durumAtom = atom(c, "_NET_WM_STATE");
    auto durum = ozellik(c, x.w, durumAtom);
    auto var = [&](const char* ad) { return std::find(durum.begin(), durum.end(), atom(c, ad)) != durum.end(); };
    const std::pair<const char*, bool> istenen[] = {{"_NET_WM_STATE_FULLSCREEN", h.tamEkran},
                                                    {"_NET_WM_STATE_ABOVE", h.onde},
                                                    {"_NET_WM_STATE_STICKY", true}};
    bool durumYaz = false;
    for (const auto& [ad, olsun] : istenen) {
        if (var(ad) == olsun) continue;
        if (yonetici) {
            farklar << QString::fromLatin1(ad).mid(14).toLower() + (olsun ? QStringLiteral("Yok") : QStringLiteral("Var"));
            if (duzelt) durumSor(x, olsun, ad);
        } else if (olsun) {
            durum.push_back(atom(c, ad));
            durumYaz = true;
        } else {
            std::erase(durum, atom(c, ad));
            durumYaz = true;
        }
    }
    if (durumYaz && duzelt)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, x.w, durumAtom, XCB_ATOM_ATOM, 32, uint32_t(durum.size()),
                            durum.data());

    if (!gorunur) {
        farklar << QStringLiteral("haritasiz");
        if (duzelt) {
            if (!qw.isVisible()) qw.setVisible(true);
            if (qw.windowStates() & Qt::WindowMinimized) qw.setWindowStates(qw.windowStates() & ~Qt::WindowMinimized);
            xcb_map_window(c, x.w);
            if (yonetici) yoneticiyeSor(x, x.w, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
        }
    }

    // The window's own area, frame left out.
    QRect alan;
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, x.w), nullptr);
    auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, x.w, x.kok, 0, 0), nullptr);
    if (g && t) alan = QRect(t->dst_x, t->dst_y, g->width, g->height);
    free(g);
    free(t);
    if (alan.size() != h.boyut || (h.konum && alan.topLeft() != *h.konum)) {
        farklar << QStringLiteral("alan=%1,%2 %3x%4").arg(alan.x()).arg(alan.y()).arg(alan.width()).arg(alan.height());
        if (duzelt) {
            if (h.konum) {
                const uint32_t d[] = {uint32_t(h.konum->x()), uint32_t(h.konum->y()), uint32_t(h.boyut.width()),
                                      uint32_t(h.boyut.height())};
                xcb_configure_window(c, x.w,
                                     XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                         XCB_CONFIG_WINDOW_HEIGHT,
                                     d);
            } else {
                const uint32_t d[] = {uint32_t(h.boyut.width()), uint32_t(h.boyut.height())};
                xcb_configure_window(c, x.w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, d);
            }
            // A manager that moved or shrank a full-screen window keeps its flag: ask again.
            if (yonetici && h.tamEkran && var("_NET_WM_STATE_FULLSCREEN")) {
                durumSor(x, false, "_NET_WM_STATE_FULLSCREEN");
                durumSor(x, true, "_NET_WM_STATE_FULLSCREEN");
            }
        }
    }

    if (h.onde && gorunur) {
        const QSet<xcb_window_t> biz = bizimkiler(x);
        const xcb_window_t ust = enUst(x, x.w);
        const QRect ekran(QPoint(0, 0), ekranBoyutu());
        // Bottom to top: whatever lies above ours and can be seen on the screen.
        if (auto* r = xcb_query_tree_reply(c, xcb_query_tree(c, x.kok), nullptr)) {
            const xcb_window_t* cocuk = xcb_query_tree_children(r);
            const int n = xcb_query_tree_children_length(r);
            int i = 0;
            while (i < n && cocuk[i] != ust) ++i;
            std::vector<xcb_get_window_attributes_cookie_t> oz;
            std::vector<xcb_get_geometry_cookie_t> geo;
            std::vector<xcb_window_t> ustteki;
            for (int j = i + 1; j < n; ++j)
                if (!biz.contains(cocuk[j])) {
                    ustteki.push_back(cocuk[j]);
                    oz.push_back(xcb_get_window_attributes(c, cocuk[j]));
                    geo.push_back(xcb_get_geometry(c, cocuk[j]));
                }
            bool ustteBaska = false;
            for (size_t k = 0; k < ustteki.size(); ++k) {
                auto* a = xcb_get_window_attributes_reply(c, oz[k], nullptr);
                auto* gg = xcb_get_geometry_reply(c, geo[k], nullptr);
                if (a && gg && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT &&
                    QRect(gg->x, gg->y, gg->width + 2 * gg->border_width, gg->height + 2 * gg->border_width)
                        .intersects(ekran) && !ustteBaska) {
                    farklar << QStringLiteral("ustteBaskasi=0x%1").arg(ustteki[k], 0, 16);
                    ustteBaska = true;
                }
                free(a);
                free(gg);
            }
            free(r);
            if (ustteBaska && duzelt) {
                const uint32_t yigin[] = {XCB_STACK_MODE_ABOVE};
                xcb_configure_window(c, ust, XCB_CONFIG_WINDOW_STACK_MODE, yigin);
                if (ust != x.w) xcb_configure_window(c, x.w, XCB_CONFIG_WINDOW_STACK_MODE, yigin);
                if (yonetici) yoneticiyeSor(x, x.w, "_NET_RESTACK_WINDOW", {2, 0, XCB_STACK_MODE_ABOVE, 0, 0});
            }
        }

        // The keyboard: ours, or one of our windows' children.
        xcb_window_t odak = XCB_NONE;
        if (auto* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)) {
            odak = f->focus;
            free(f);
        }
        bool bizde = false;
        for (xcb_window_t p = odak; p != XCB_NONE && p != XCB_INPUT_FOCUS_POINTER_ROOT && p != x.kok && !bizde;
             p = ebeveyn(c, p))
            bizde = biz.contains(p);
        if (!bizde) {
            farklar << QStringLiteral("klavye=0x%1").arg(odak, 0, 16);
            if (duzelt) {
                if (yonetici) yoneticiyeSor(x, x.w, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
                xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, x.w, XCB_CURRENT_TIME);
            }
        }
        // Held while in front: the window manager's own keys (desktops, show-desktop,
        // its menus, moving and sizing) then reach this window instead. Another
        // client's grab (an open menu) lets go first.
        auto* tut = xcb_grab_keyboard_reply(
            c, xcb_grab_keyboard(c, 1, x.w, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        _klavyeTutuluyor = tut && tut->status == XCB_GRAB_STATUS_SUCCESS;
        if (!_klavyeTutuluyor) farklar << QStringLiteral("klavyeTutulamadi=%1").arg(tut ? tut->status : -1);
        free(tut);
    }
    if (duzelt) xcb_flush(c);
    return farklar;
}
