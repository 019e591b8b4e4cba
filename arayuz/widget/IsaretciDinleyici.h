#pragma once
// The window's pointer-move listener: every move of a pressed mouse or a touch
// point, seen before the screens get it and never taken from them. Each move
// runs the shell's gesture steps without being waited for.

#include <QHash>
#include <QObject>
#include <QPointF>
#include <functional>
#include <qcoro/qcorotask.h>

class QQuickWindow;

struct IsaretciOlayi {
    int isaretci = 0;
    // The event's time stamp in whole milliseconds.
    qint64 zamanMs = 0;
    // In the window's logical pixels.
    QPointF konum;
    QPointF fark;
};

class IsaretciDinleyici : public QObject {
    Q_OBJECT
public:
    static IsaretciDinleyici& inst();

    void pencereyeBagla(QQuickWindow* pencere);

    // A test's own two-finger test in place of the real one; unset, the real one runs.
    std::function<QCoro::Task<bool>(IsaretciOlayi olay)> ikiParmak;

    // One move: the two-finger screenshot gesture first, else the edge swipe while setting 22 is 1.
    QCoro::Task<> hareket(IsaretciOlayi olay, double ekranGenislik);

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    IsaretciDinleyici() = default;
    void _gonder(int isaretci, qint64 zamanMs, QPointF konum, double genislik);
    QHash<int, QPointF> _sonKonum;
};
