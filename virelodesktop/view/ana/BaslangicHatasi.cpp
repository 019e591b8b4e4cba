#include "view/ana/BaslangicHatasi.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include "helper/PencereYonetici.h"
#include "helper/TahtaYonetimHelper.h"

namespace {
QPointer<QQuickWindow>& _pencere() {
    static QPointer<QQuickWindow> p;
    return p;
}

PencereHedefi hedef(QtPencereYonetici& y) {
    PencereHedefi h;
    h.boyut = y.ekranBoyutu();
    h.konum = QPoint(0, 0);
    h.tamEkran = true;
    h.onde = true;
    h.yoneticiDisi = true;
    return h;
}

// A lock like the board's: out of the window manager's hands, covering the
// screen on top with the keyboard and the pointer, kept so by the X server's
// events; the tick is the backstop.
void oneAl(QQuickWindow* w, QtPencereYonetici& y) {
    if (!w->isVisible()) {
        w->setFlags(w->flags() | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint);
        w->setGeometry(QRect(QPoint(0, 0), y.ekranBoyutu()));
        w->showFullScreen();
        y.nobetiBaslat(hedef(y), {});
        return;
    }
    y.hedeftenFarklar(hedef(y), true);
}
}  // namespace

void BaslangicHatasi::goster(QQmlEngine& engine, const QString& metin) {
    QPointer<QQuickWindow>& p = _pencere();
    if (!p) {
        QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/virelodesktop/view/ana/BaslangicHatasi.qml")));
        p = qobject_cast<QQuickWindow*>(c.create());
        if (!p) {
            qCritical("the start-up error window could not be made: %s", qPrintable(c.errorString()));
            return;
        }
        auto* y = new QtPencereYonetici(p.data());
        QObject::connect(p.data(), &QObject::destroyed, [y] { delete y; });
        // The same front-keeping pace as the lock window's.
        auto* t = new QTimer(p.data());
        t->setInterval(TahtaYonetimHelper::oneAlmaAraligiMs);
        QObject::connect(t, &QTimer::timeout, p.data(), [w = p.data(), y] { oneAl(w, *y); });
        t->start();
        p->setProperty("metin", metin);
        oneAl(p.data(), *y);
        // Once the window manager has had the map: its answer, read back.
        QTimer::singleShot(1000, p.data(), [w = p.data(), y] { oneAl(w, *y); });
        return;
    }
    p->setProperty("metin", metin);
}

void BaslangicHatasi::kapat() {
    if (QQuickWindow* w = _pencere()) {
        _pencere() = nullptr;
        w->hide();
        w->deleteLater();
    }
}

QQuickWindow* BaslangicHatasi::pencere() { return _pencere(); }
