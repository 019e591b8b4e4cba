#include "helper/PencereYonetici.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <stdexcept>
#include <xcb/xcb.h>

#include "widget/AnaUygulama.h"

namespace {

QQuickWindow& pencere() {
    QQuickWindow* w = AnaUygulama::inst().pencere();
    if (!w) throw std::runtime_error("the program's window is not made yet");
    return *w;
}

xcb_atom_t atom(xcb_connection_t* c, const char* ad) {
    auto cerez = xcb_intern_atom(c, 0, uint16_t(strlen(ad)), ad);
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cerez, nullptr);
    if (!r) return XCB_ATOM_NONE;
    xcb_atom_t a = r->atom;
    free(r);
    return a;
}

}  // namespace

QSize QtPencereYonetici::ekranBoyutu() {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) throw std::runtime_error("no primary display");
    return s->size();
}

QCoro::Task<> QtPencereYonetici::gostermeyeHazirBekle() {
    (void)pencere();
    co_return;
}

bool QtPencereYonetici::isTamEkran() { return pencere().windowStates() & Qt::WindowFullScreen; }
bool QtPencereYonetici::isBuyutulmus() { return pencere().windowStates() & Qt::WindowMaximized; }
bool QtPencereYonetici::isKucultulmus() { return pencere().windowStates() & Qt::WindowMinimized; }

void QtPencereYonetici::setTamEkran(bool tamEkran) {
    QQuickWindow& w = pencere();
    Qt::WindowStates s = w.windowStates();
    s.setFlag(Qt::WindowFullScreen, tamEkran);
    w.setWindowStates(s);
}

void QtPencereYonetici::buyutmeyiKaldir() {
    QQuickWindow& w = pencere();
    w.setWindowStates(w.windowStates() & ~Qt::WindowMaximized);
}

void QtPencereYonetici::geriYukle() {
    QQuickWindow& w = pencere();
    w.setWindowStates(w.windowStates() & ~Qt::WindowMinimized);
}

void QtPencereYonetici::setBoyut(QSize boyut) { pencere().resize(boyut); }
void QtPencereYonetici::setMaksimumBoyut(QSize boyut) { pencere().setMaximumSize(boyut); }

void QtPencereYonetici::ortala() {
    QQuickWindow& w = pencere();
    QScreen* s = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect g = s->geometry();
    w.setPosition(g.x() + (g.width() - w.width()) / 2, g.y() + (g.height() - w.height()) / 2);
}

void QtPencereYonetici::konumla(QPoint nokta) { pencere().setPosition(nokta); }

void QtPencereYonetici::_bayrakDegistir(Qt::WindowType bayrak, bool acik) {
    QQuickWindow& w = pencere();
    Qt::WindowFlags f = w.flags();
    f.setFlag(bayrak, acik);
    if (f != w.flags()) w.setFlags(f);
}

void QtPencereYonetici::setUstteKal(bool ustte) { _bayrakDegistir(Qt::WindowStaysOnTopHint, ustte); }

void QtPencereYonetici::setArkaPlanRengi(QColor renk) { pencere().setColor(renk); }

void QtPencereYonetici::setGorevCubugundaGizle(bool gizle) {
    _gorevCubugundaGizle = gizle;
    _gorevCubuguDurumuYaz();
}

// _NET_WM_STATE_SKIP_TASKBAR: asked of the window manager while mapped, and
// again right after a show, because a request before the map is not heard.
void QtPencereYonetici::_gorevCubuguDurumuYaz() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QQuickWindow* w = AnaUygulama::inst().pencere();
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
    QQuickWindow& w = pencere();
    Qt::WindowFlags f = w.flags();
    f.setFlag(Qt::FramelessWindowHint, gizli);
    f.setFlag(Qt::CustomizeWindowHint, !dugmelerGorunur);
    f.setFlag(Qt::WindowTitleHint, true);
    f.setFlag(Qt::WindowMinMaxButtonsHint, dugmelerGorunur);
    f.setFlag(Qt::WindowCloseButtonHint, dugmelerGorunur);
    if (f != w.flags()) w.setFlags(f);
}

void QtPencereYonetici::setOpaklik(double opaklik) { pencere().setOpacity(opaklik); }
void QtPencereYonetici::setBaslik(QString baslik) { pencere().setTitle(baslik); }

void QtPencereYonetici::goster() {
    QQuickWindow& w = pencere();
    // Showing a minimised window brings it back.
    if (w.windowStates() & Qt::WindowMinimized) w.setWindowStates(w.windowStates() & ~Qt::WindowMinimized);
    w.setVisible(true);
    for (int ms : {50, 300})
        QTimer::singleShot(ms, &w, [this] { _gorevCubuguDurumuYaz(); });
}

void QtPencereYonetici::gizle() { pencere().hide(); }

void QtPencereYonetici::odakla() {
    QQuickWindow& w = pencere();
    w.raise();
    w.requestActivate();
}
