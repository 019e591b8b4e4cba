#include "view/ana/BaslangicHatasi.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include "helper/TahtaYonetimHelper.h"

namespace {
QPointer<QQuickWindow>& _pencere() {
    static QPointer<QQuickWindow> p;
    return p;
}

void oneAl(QQuickWindow* w) {
    w->showFullScreen();
    w->raise();
    w->requestActivate();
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
        // The same front-keeping pace as the lock window's.
        auto* t = new QTimer(p.data());
        t->setInterval(TahtaYonetimHelper::oneAlmaAraligiMs);
        QObject::connect(t, &QTimer::timeout, p.data(), [w = p.data()] { oneAl(w); });
        t->start();
    }
    p->setProperty("metin", metin);
    oneAl(p.data());
}

void BaslangicHatasi::kapat() {
    if (QQuickWindow* w = _pencere()) {
        _pencere() = nullptr;
        w->hide();
        w->deleteLater();
    }
}

QQuickWindow* BaslangicHatasi::pencere() { return _pencere(); }
