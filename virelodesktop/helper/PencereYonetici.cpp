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
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QRegion>
#include <chrono>
#include <qcoro/qcorotimer.h>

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

// Asked of the window manager only: the toolkit makes a new window at the next
// show when its own on-top flag changes, and the lock's window must stay the
// one window it is (the web page lives inside it).
void QtPencereYonetici::setUstteKal(bool ustte) {
    _ustte = ustte;
    _ustteDurumuYaz();
}

void QtPencereYonetici::_ustteDurumuYaz() {
    QQuickWindow* w = _pencere();
    if (!w || !w->isVisible() || (w->flags() & Qt::BypassWindowManagerHint)) return;
    if (auto x = xPencere(w)) {
        durumSor(*x, _ustte, "_NET_WM_STATE_ABOVE");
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
    // A request before the map is not heard.
    _ustteDurumuYaz();
    for (int ms : {50, 300})
        QTimer::singleShot(ms, &w, [this] {
            _gorevCubuguDurumuYaz();
            _ustteDurumuYaz();
        });
}

void QtPencereYonetici::gizle() { _pencereVar().hide(); }

void QtPencereYonetici::odakla() {
    QQuickWindow& w = _pencereVar();
    w.raise();
    w.requestActivate();
}

namespace {

// One look at the window against its mode: what each step needs to read and
// to put right. Each step checks one property the mode depends on and fixes
// only that one, so a fault names the step that holds it.
struct Bakis {
    const XPencere& x;
    const PencereHedefi& h;
    QQuickWindow& qw;
    QtPencereYonetici& y;
    bool duzelt;
    bool yonetici;
    bool gorunur = false;
};

bool haritali(const XPencere& x) {
    bool v = false;
    if (auto* a = xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, x.w), nullptr)) {
        v = a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
    }
    return v;
}

// Mapped and viewable.
std::optional<QString> haritaAdimi(Bakis& b) {
    b.gorunur = haritali(b.x);
    if (b.gorunur) return std::nullopt;
    if (b.duzelt) {
        if (!b.qw.isVisible()) b.qw.setVisible(true);
        if (b.qw.windowStates() & Qt::WindowMinimized) b.qw.setWindowStates(b.qw.windowStates() & ~Qt::WindowMinimized);
        xcb_map_window(b.x.c, b.x.w);
        if (b.yonetici && !b.h.yoneticiDisi)
            yoneticiyeSor(b.x, b.x.w, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
    }
    return QStringLiteral("haritasiz");
}

// Out of the window manager's hands: override-redirect, straight on the root.
// A window manager that took it anyway (one started while it was unmapped)
// lets go once it is reparented away.
std::optional<QString> yoneticiDisiAdimi(Bakis& b) {
    bool bayrak = false;
    if (auto* a = xcb_get_window_attributes_reply(b.x.c, xcb_get_window_attributes(b.x.c, b.x.w), nullptr)) {
        bayrak = a->override_redirect;
        free(a);
    }
    const xcb_window_t e = ebeveyn(b.x.c, b.x.w);
    if (bayrak && e == b.x.kok) return std::nullopt;
    if (b.duzelt) {
        const uint32_t evet = 1;
        xcb_change_window_attributes(b.x.c, b.x.w, XCB_CW_OVERRIDE_REDIRECT, &evet);
        if (e != b.x.kok) xcb_reparent_window(b.x.c, b.x.w, b.x.kok, 0, 0);
    }
    return QStringLiteral("yoneticide=%1,ebeveyn=0x%2").arg(!bayrak).arg(e, 0, 16);
}

// Show-desktop hides every managed window but the desktop's.
std::optional<QString> masaustuGosterimiAdimi(Bakis& b) {
    const auto v = ozellik(b.x.c, b.x.kok, atom(b.x.c, "_NET_SHOWING_DESKTOP"));
    if (v.empty() || v[0] == 0) return std::nullopt;
    if (b.duzelt) yoneticiyeSor(b.x, b.x.kok, "_NET_SHOWING_DESKTOP", {0, 0, 0, 0, 0});
    return QStringLiteral("masaustuGosteriliyor");
}

// Seen on the desktop in view. Asked for every desktop; a manager that keeps
// it on the current one only is no fault.
std::optional<QString> masaustuAdimi(Bakis& b) {
    const uint32_t heryer = 0xFFFFFFFF;
    const xcb_atom_t masaustuAtom = atom(b.x.c, "_NET_WM_DESKTOP");
    const auto masaustu = ozellik(b.x.c, b.x.w, masaustuAtom);
    if (!b.yonetici) {
        // Read by a window manager that starts later.
        if (b.duzelt && (masaustu.empty() || masaustu[0] != heryer))
            xcb_change_property(b.x.c, XCB_PROP_MODE_REPLACE, b.x.w, masaustuAtom, XCB_ATOM_CARDINAL, 32, 1, &heryer);
        return std::nullopt;
    }
    const auto simdiki = ozellik(b.x.c, b.x.kok, atom(b.x.c, "_NET_CURRENT_DESKTOP"));
    const bool burada = !masaustu.empty() && (masaustu[0] == heryer || (!simdiki.empty() && masaustu[0] == simdiki[0]));
    if (burada) return std::nullopt;
    if (b.duzelt) {
        if (!simdiki.empty()) yoneticiyeSor(b.x, b.x.w, "_NET_WM_DESKTOP", {simdiki[0], 2, 0, 0, 0});
        yoneticiyeSor(b.x, b.x.w, "_NET_WM_DESKTOP", {heryer, 2, 0, 0, 0});
    }
    return QStringLiteral("masaustu=%1").arg(masaustu.empty() ? -1 : qint64(masaustu[0]));
}

// The window's own area, frame left out.
std::optional<QString> alanAdimi(Bakis& b) {
    QRect alan;
    int kenar = 0;
    auto* g = xcb_get_geometry_reply(b.x.c, xcb_get_geometry(b.x.c, b.x.w), nullptr);
    auto* t = xcb_translate_coordinates_reply(b.x.c, xcb_translate_coordinates(b.x.c, b.x.w, b.x.kok, 0, 0), nullptr);
    if (g && t) alan = QRect(t->dst_x, t->dst_y, g->width, g->height);
    if (g) kenar = g->border_width;
    free(g);
    free(t);
    const PencereHedefi& h = b.h;
    if (alan.size() == h.boyut && (!h.konum || alan.topLeft() == *h.konum) && (!h.yoneticiDisi || kenar == 0))
        return std::nullopt;
    if (b.duzelt) {
        // A manager neither moves nor resizes a window it holds full screen.
        if (b.yonetici && !h.yoneticiDisi && !h.tamEkran) durumSor(b.x, false, "_NET_WM_STATE_FULLSCREEN");
        if (h.konum) {
            const uint32_t d[] = {uint32_t(h.konum->x()), uint32_t(h.konum->y()), uint32_t(h.boyut.width()),
                                  uint32_t(h.boyut.height()), 0};
            xcb_configure_window(b.x.c, b.x.w,
                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                     XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_BORDER_WIDTH,
                                 d);
        } else {
            const uint32_t d[] = {uint32_t(h.boyut.width()), uint32_t(h.boyut.height())};
            xcb_configure_window(b.x.c, b.x.w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, d);
        }
        // A manager that moved or shrank a full-screen window keeps its flag: ask again.
        if (b.yonetici && !h.yoneticiDisi && h.tamEkran) {
            durumSor(b.x, false, "_NET_WM_STATE_FULLSCREEN");
            durumSor(b.x, true, "_NET_WM_STATE_FULLSCREEN");
        }
    }
    return QStringLiteral("alan=%1,%2 %3x%4").arg(alan.x()).arg(alan.y()).arg(alan.width()).arg(alan.height());
}

// Whole: no shape cut out of it (for a page's notice bar, say), for sight or
// for touch. Its children may have theirs.
std::optional<QString> sekilAdimi(Bakis& b) {
    const xcb_query_extension_reply_t* var = xcb_get_extension_data(b.x.c, &xcb_shape_id);
    if (!var || !var->present) return std::nullopt;
    QStringList eksik;
    // Against the size it has now: a wrong size is the area's fault, not this one's.
    QRect tam;
    if (auto* g = xcb_get_geometry_reply(b.x.c, xcb_get_geometry(b.x.c, b.x.w), nullptr)) {
        tam = QRect(0, 0, g->width, g->height);
        free(g);
    }
    for (auto [tur, ad] : {std::pair{XCB_SHAPE_SK_BOUNDING, "gorunen"}, std::pair{XCB_SHAPE_SK_INPUT, "dokunulan"}}) {
        auto* r = xcb_shape_get_rectangles_reply(b.x.c, xcb_shape_get_rectangles(b.x.c, b.x.w, tur), nullptr);
        if (!r) continue;
        const xcb_rectangle_t* d = xcb_shape_get_rectangles_rectangles(r);
        QRegion bolge;
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r); ++i)
            bolge += QRect(d[i].x, d[i].y, d[i].width, d[i].height);
        free(r);
        if (!QRegion(tam).subtracted(bolge).isEmpty()) eksik << QString::fromLatin1(ad);
    }
    if (eksik.isEmpty()) return std::nullopt;
    if (b.duzelt) {
        xcb_shape_mask(b.x.c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, b.x.w, 0, 0, XCB_NONE);
        xcb_shape_mask(b.x.c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, b.x.w, 0, 0, XCB_NONE);
    }
    return QStringLiteral("sekil=") + eksik.join(QLatin1Char(','));
}

// Nothing that can be seen on the screen lies above it.
std::optional<QString> ustteAdimi(Bakis& b) {
    if (!b.gorunur) return std::nullopt;
    const XPencere& x = b.x;
    const QSet<xcb_window_t> biz = bizimkiler(x);
    const xcb_window_t ust = enUst(x, x.w);
    const QRect ekran(QPoint(0, 0), b.y.ekranBoyutu());
    auto* r = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.kok), nullptr);
    if (!r) return std::nullopt;
    const xcb_window_t* cocuk = xcb_query_tree_children(r);
    const int n = xcb_query_tree_children_length(r);
    int i = 0;
    while (i < n && cocuk[i] != ust) ++i;
    std::vector<xcb_window_t> ustteki;
    std::vector<xcb_get_window_attributes_cookie_t> oz;
    std::vector<xcb_get_geometry_cookie_t> geo;
    for (int j = i + 1; j < n; ++j)
        if (!biz.contains(cocuk[j])) {
            ustteki.push_back(cocuk[j]);
            oz.push_back(xcb_get_window_attributes(x.c, cocuk[j]));
            geo.push_back(xcb_get_geometry(x.c, cocuk[j]));
        }
    free(r);
    std::optional<QString> fark;
    for (size_t k = 0; k < ustteki.size(); ++k) {
        auto* a = xcb_get_window_attributes_reply(x.c, oz[k], nullptr);
        auto* g = xcb_get_geometry_reply(x.c, geo[k], nullptr);
        if (!fark && a && g && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT &&
            QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width).intersects(ekran))
            fark = QStringLiteral("ustteBaskasi=0x%1").arg(ustteki[k], 0, 16);
        free(a);
        free(g);
    }
    if (fark && b.duzelt) {
        const uint32_t yigin[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(x.c, ust, XCB_CONFIG_WINDOW_STACK_MODE, yigin);
        if (ust != x.w) xcb_configure_window(x.c, x.w, XCB_CONFIG_WINDOW_STACK_MODE, yigin);
        if (b.yonetici && !b.h.yoneticiDisi) yoneticiyeSor(x, x.w, "_NET_RESTACK_WINDOW", {2, 0, XCB_STACK_MODE_ABOVE, 0, 0});
    }
    return fark;
}

// The keyboard's focus: ours, or one of our windows' children. Under our own
// grab every key comes here anyway; the focus is for the toolkit.
std::optional<QString> odakAdimi(Bakis& b) {
    if (!b.gorunur) return std::nullopt;
    const XPencere& x = b.x;
    xcb_window_t odak = XCB_NONE;
    if (auto* f = xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr)) {
        odak = f->focus;
        free(f);
    }
    const QSet<xcb_window_t> biz = bizimkiler(x);
    bool bizde = false;
    for (xcb_window_t p = odak; p != XCB_NONE && p != XCB_INPUT_FOCUS_POINTER_ROOT && p != x.kok && !bizde;
         p = ebeveyn(x.c, p))
        bizde = biz.contains(p);
    if (bizde) return std::nullopt;
    if (b.duzelt) {
        if (b.yonetici && !b.h.yoneticiDisi) yoneticiyeSor(x, x.w, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
        xcb_set_input_focus(x.c, XCB_INPUT_FOCUS_PARENT, x.w, XCB_CURRENT_TIME);
    }
    return QStringLiteral("klavye=0x%1").arg(odak, 0, 16);
}

// Held while in front: the window manager's own keys (desktops, show-desktop,
// its menus, moving and sizing) then reach this window instead. Another
// client's grab (an open menu) has to let go first.
std::optional<QString> klavyeTut(const XPencere& x, bool& tutuluyor) {
    auto* r = xcb_grab_keyboard_reply(
        x.c, xcb_grab_keyboard(x.c, 1, x.w, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    tutuluyor = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    const int durum = r ? r->status : -1;
    free(r);
    if (tutuluyor) return std::nullopt;
    return QStringLiteral("klavyeTutulamadi=%1").arg(durum);
}

// The pointer too, on the lock: with it no window manager's mouse binding (a
// wheel on the desktop, a click for its menu) and no other client's grab (a
// window picker that kills what it is pointed at) gets a tap. Our own windows
// still see their events as ever.
std::optional<QString> isaretciTut(const XPencere& x, bool& tutuluyor) {
    const uint16_t maske = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                           XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
    auto* r = xcb_grab_pointer_reply(x.c,
                                     xcb_grab_pointer(x.c, 1, x.w, maske, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                      XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                     nullptr);
    tutuluyor = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    const int durum = r ? r->status : -1;
    free(r);
    if (tutuluyor) return std::nullopt;
    return QStringLiteral("isaretciTutulamadi=%1").arg(durum);
}

}  // namespace

QStringList QtPencereYonetici::hedeftenFarklar(const PencereHedefi& h, bool duzelt) {
    QStringList farklar;
    const auto xp = xPencere(_pencere());
    if (!xp) return farklar;
    const XPencere& x = *xp;
    QQuickWindow& qw = _pencereVar();
    if (!h.onde && _klavyeTutuluyor) {
        xcb_ungrab_keyboard(x.c, XCB_CURRENT_TIME);
        _klavyeTutuluyor = false;
    }
    if (!h.yoneticiDisi && _isaretciTutuluyor) {
        xcb_ungrab_pointer(x.c, XCB_CURRENT_TIME);
        _isaretciTutuluyor = false;
    }
    if (h.gizlenebilir && !qw.isVisible()) {
        xcb_flush(x.c);
        return farklar;
    }
    Bakis b{x, h, qw, *this, duzelt, yoneticiVar(x)};
    auto adim = [&](std::optional<QString> (*f)(Bakis&)) {
        if (auto fark = f(b)) farklar << *fark;
    };
    if (h.yoneticiDisi) {
        adim(yoneticiDisiAdimi);
        adim(haritaAdimi);
        adim(alanAdimi);
        adim(sekilAdimi);
    } else {
        if (h.onde && b.yonetici) adim(masaustuGosterimiAdimi);
        adim(masaustuAdimi);
        adim(haritaAdimi);
        adim(alanAdimi);
    }
    if (h.onde) {
        adim(ustteAdimi);
        adim(odakAdimi);
        if (b.gorunur) {
            if (auto f = klavyeTut(x, _klavyeTutuluyor)) farklar << *f;
            if (h.yoneticiDisi)
                if (auto f = isaretciTut(x, _isaretciTutuluyor)) farklar << *f;
        }
    }
    xcb_flush(x.c);
    return farklar;
}

bool QtPencereYonetici::isYoneticiDisi() {
    QQuickWindow* w = _pencere();
    return w && (w->flags() & Qt::BypassWindowManagerHint);
}

QCoro::Task<> QtPencereYonetici::setYoneticiDisi(bool disarida) {
    QQuickWindow& w = _pencereVar();
    if (bool(w.flags() & Qt::BypassWindowManagerHint) == disarida) co_return;
    if (!disarida) nobetiBitir();
    const auto x = xPencere(&w);
    if (x) {
        xcb_ungrab_keyboard(x->c, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(x->c, XCB_CURRENT_TIME);
        _klavyeTutuluyor = _isaretciTutuluyor = false;
    }
    // Unmapped, a managed window is withdrawn and its manager gives it back to
    // the root; the new kind counts from the next map.
    w.hide();
    Qt::WindowFlags f = w.flags();
    f.setFlag(Qt::BypassWindowManagerHint, disarida);
    w.setFlags(f);
    if (!x) co_return;
    // Taken back from the manager's frame at once rather than when the manager
    // gets round to it: a manager sees its client reparented away and lets go.
    if (ebeveyn(x->c, x->w) != x->kok) xcb_reparent_window(x->c, x->w, x->kok, 0, 0);
    // Withdrawn, the states are the client's to set. A manager may let go of
    // the window without removing its own (a full screen from an earlier mode),
    // and the toolkit only adds to them: the next map would hand them back.
    if (!disarida) xcb_delete_property(x->c, x->w, atom(x->c, "_NET_WM_STATE"));
    xcb_flush(x->c);
    QElapsedTimer sure;
    sure.start();
    while (sure.elapsed() < 300 && (ebeveyn(x->c, x->w) != x->kok || haritali(*x)))
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
}

// Keeps the lock whole by what the X server says, not by a clock: any window
// mapped, raised or restacked on the root, the lock's own unmap, reparent or
// resize, a lost grab or focus, a new window manager taking the screen: each
// is looked at within a few milliseconds. A grab another client holds is tried
// again every 100 ms, and a menu of another client's, which is what holds one
// on a locked board, is taken off the screen so that it lets go.
class KilitNobeti : public QObject, public QAbstractNativeEventFilter {
public:
    KilitNobeti(QtPencereYonetici& y, PencereHedefi h, std::function<void(const QStringList&)> duzeltildi)
        : _y(y), _h(std::move(h)), _duzeltildi(std::move(duzeltildi)) {
        _zaman.setSingleShot(true);
        QObject::connect(&_zaman, &QTimer::timeout, this, [this] { _bak(); });
        _son.start();
        qGuiApp->installNativeEventFilter(this);
        if (const auto x = xPencere(_y._pencere())) {
            // A shape cut into the window comes as an event of its own.
            if (const auto* s = xcb_get_extension_data(x->c, &xcb_shape_id); s && s->present) {
                _sekilOlayi = s->first_event + XCB_SHAPE_NOTIFY;
                xcb_shape_select_input(x->c, x->w, 1);
            }
        }
        // The first look now, while the window is being shown.
        _bak();
    }
    ~KilitNobeti() override {
        if (qGuiApp) qGuiApp->removeNativeEventFilter(this);
    }

    void planla(int ms) {
        if (_zaman.isActive() && _zaman.remainingTime() <= ms) return;
        // At most one look each 10 ms, however fast the events come.
        _zaman.start(std::max<qint64>(ms, 10 - _son.elapsed()));
    }

    bool nativeEventFilter(const QByteArray& tur, void* mesaj, qintptr*) override {
        if (tur != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(mesaj);
        if (_sekilOlayi && (e->response_type & ~0x80) == _sekilOlayi) {
            planla(0);
            return false;
        }
        switch (e->response_type & ~0x80) {
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_CONFIGURE_NOTIFY:
        case XCB_REPARENT_NOTIFY:
        case XCB_CIRCULATE_NOTIFY:
        case XCB_VISIBILITY_NOTIFY:
            planla(0);
            break;
        case XCB_FOCUS_OUT: {
            const auto* f = reinterpret_cast<const xcb_focus_out_event_t*>(e);
            // Our own grab moves the focus "to" us; anything else takes it away.
            if (f->mode != XCB_NOTIFY_MODE_GRAB) planla(0);
            break;
        }
        case XCB_LEAVE_NOTIFY: {
            const auto* l = reinterpret_cast<const xcb_leave_notify_event_t*>(e);
            if (l->mode == XCB_NOTIFY_MODE_UNGRAB) planla(0);
            break;
        }
        case XCB_CLIENT_MESSAGE:
            // A window manager announcing that it took the screen.
            planla(0);
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if (_x && p->window == _x->kok && p->atom == atom(_x->c, "_NET_SUPPORTING_WM_CHECK")) planla(0);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // The root's changes reach the program's own connection: a window manager
    // may have replaced the program's choice of them since the last look.
    void _kokuDinle() {
        if (!_x) return;
        const uint32_t gerekli = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                 XCB_EVENT_MASK_PROPERTY_CHANGE;
        auto* a = xcb_get_window_attributes_reply(_x->c, xcb_get_window_attributes(_x->c, _x->kok), nullptr);
        if (!a) return;
        const uint32_t simdiki = a->your_event_mask;
        free(a);
        if ((simdiki & gerekli) == gerekli) return;
        const uint32_t maske = simdiki | gerekli;
        xcb_change_window_attributes(_x->c, _x->kok, XCB_CW_EVENT_MASK, &maske);
    }

    // Every other client's override-redirect window that is mapped: menus and
    // pop-ups, which nothing may show over a locked board. Taken off the
    // screen, a window's grab goes with it.
    void _menuleriKaldir() {
        if (!_x) return;
        auto* r = xcb_query_tree_reply(_x->c, xcb_query_tree(_x->c, _x->kok), nullptr);
        if (!r) return;
        const QSet<xcb_window_t> biz = bizimkiler(*_x);
        const xcb_window_t* cocuk = xcb_query_tree_children(r);
        const int n = xcb_query_tree_children_length(r);
        std::vector<std::pair<xcb_window_t, xcb_get_window_attributes_cookie_t>> sor;
        for (int i = 0; i < n; ++i)
            if (!biz.contains(cocuk[i])) sor.emplace_back(cocuk[i], xcb_get_window_attributes(_x->c, cocuk[i]));
        free(r);
        for (auto& [w, cerez] : sor) {
            auto* a = xcb_get_window_attributes_reply(_x->c, cerez, nullptr);
            if (a && a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE) xcb_unmap_window(_x->c, w);
            free(a);
        }
    }

    void _bak() {
        _son.restart();
        _x = xPencere(_y._pencere());
        if (!_x) return;
        try {
            _kokuDinle();
            if (_h.yoneticiDisi) {
                const QSize ekran = _y.ekranBoyutu();
                _h.boyut = ekran;
            }
            QStringList farklar = _y.hedeftenFarklar(_h, true);
            auto tutamadi = [](const QStringList& l) {
                return std::any_of(l.begin(), l.end(), [](const QString& f) { return f.contains(QLatin1String("Tutulamadi")); });
            };
            // Another client's pop-up over a locked board is taken off the
            // screen, not only put under: one that keeps raising itself then
            // has nothing left to raise.
            if (std::any_of(farklar.begin(), farklar.end(),
                            [](const QString& f) { return f.startsWith(QLatin1String("ustteBaskasi")); })) {
                _menuleriKaldir();
                xcb_flush(_x->c);
            }
            if (tutamadi(farklar)) {
                // At once, not after a wait: the program may be busy building
                // a screen for a while, and the grabs must not wait for it.
                _menuleriKaldir();
                const QStringList yine = _y.hedeftenFarklar(_h, true);
                if (tutamadi(yine)) planla(100);
                farklar << yine;
            }
            if (_duzeltildi) _duzeltildi(farklar);
        } catch (...) {
            // No window or display for a moment: the next event or tick looks again.
        }
    }

    QtPencereYonetici& _y;
    PencereHedefi _h;
    std::function<void(const QStringList&)> _duzeltildi;
    QTimer _zaman;
    QElapsedTimer _son;
    std::optional<XPencere> _x;
    int _sekilOlayi = 0;
};

void QtPencereYonetici::nobetiBaslat(const PencereHedefi& hedef, std::function<void(const QStringList&)> duzeltildi) {
    nobetiBitir();
    _nobet = new KilitNobeti(*this, hedef, std::move(duzeltildi));
}

void QtPencereYonetici::nobetiBitir() {
    if (!_nobet) return;
    delete _nobet;
    _nobet = nullptr;
    // The desktop's from now on: its menus and bindings work again at once.
    if (const auto x = xPencere(_pencere())) {
        xcb_ungrab_keyboard(x->c, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(x->c, XCB_CURRENT_TIME);
        xcb_flush(x->c);
        _klavyeTutuluyor = _isaretciTutuluyor = false;
    }
}

QtPencereYonetici::~QtPencereYonetici() { nobetiBitir(); }
