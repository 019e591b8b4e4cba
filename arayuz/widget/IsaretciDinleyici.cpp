/*
 * Turns events on watched Quick windows into per-pointer move events and reacts to gestures in
 * them. Moves come from a pressed real mouse (pointer -1) or from updated touch points. Each
 * move's change in position is measured against the last position stored in _sonKonum for that
 * pointer. Presses seed that table, and the end of a touch clears it. Each move then starts
 * hareket without waiting for it; hareket checks for the two-finger gesture first and for the edge
 * swipe only when that fails.
 */
#include "widget/IsaretciDinleyici.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>

#include "ayar/GenelAyar.h"
#include "core/Gorev.h"
#include "widget/AnaUygulama.h"
#include "view/yardim/IkiParmakListener.h"
#include "view/yuzenDugme/DistanKaydirmaListener.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"

IsaretciDinleyici& IsaretciDinleyici::inst() {
    static IsaretciDinleyici* d = new IsaretciDinleyici;
    return *d;
}

void IsaretciDinleyici::pencereyeBagla(QQuickWindow* pencere) {
    // A null window is ignored.
    if (pencere) pencere->installEventFilter(this);
}

QCoro::Task<> IsaretciDinleyici::hareket(IsaretciOlayi olay, double ekranGenislik) {
    bool ikiParmakla = false;
    if (ikiParmak) {
        // When set, the hook's answer replaces the real two-finger check entirely.
        ikiParmakla = co_await ikiParmak(olay);
    } else {
        // The real listener gets the stamp multiplied by 1000, so 1500 ms becomes 1500000.
        ikiParmakla = co_await IkiParmakListener::isIkiParmakKaydirildi(
            IsaretciHareketi{olay.isaretci, olay.zamanMs * 1000, olay.konum, olay.fark});
    }
    GenelAyar& g = GenelAyar::inst();
    // A two-finger move ends the handling here, so it can never also count as an edge swipe.
    if (ikiParmakla) {
        // With the screenshot switched off the gesture does nothing, not even an edge swipe.
        if (g.isHazir() && g.isEkranAlintisi()) co_await AnaUygulama::inst().ekranAlintisiGonder();
        co_return;
    }
    // The edge swipe is checked only when the settings are ready and the assistant mode is 1.
    if (!g.isHazir() || g.ayarServis().asistan() != 1) co_return;
    if (co_await DistanKaydirmaListener::isIkiParmakKaydirildi(ekranGenislik, olay))
        co_await YuzenDugmeServis::inst().ogreticiAsistanGoster();
}

// With no stored position the current one is used, so a pointer's first move has a zero change;
// stored (10,20) and now (15,18) give a change of (5,-2).
void IsaretciDinleyici::_gonder(int isaretci, qint64 zamanMs, QPointF konum, double genislik) {
    const QPointF onceki = _sonKonum.value(isaretci, konum);
    _sonKonum.insert(isaretci, konum);
    // Started and not awaited, so the handling of quick moves can overlap.
    gorev::baslat(hareket(IsaretciOlayi{isaretci, zamanMs, konum, konum - onceki}, genislik),
                  QStringLiteral("AnaUygulama->getCocuk"));
}

// Always returns false, so the window still gets every event.
bool IsaretciDinleyici::eventFilter(QObject* nesne, QEvent* olay) {
    auto* pencere = qobject_cast<QQuickWindow*>(nesne);
    if (!pencere) return false;
    switch (olay->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(olay);
            // A real press seeds the mouse's entry, so the first drag step is measured from the
            // press point; synthesized presses are skipped because touch points carry their own
            // ids.
            if (m->source() == Qt::MouseEventNotSynthesized) _sonKonum.insert(-1, m->position());
            break;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(olay);
            // Moves of a pressed mouse only; touches come as touch events.
            if (m->buttons() == Qt::NoButton || m->source() != Qt::MouseEventNotSynthesized) break;
            _gonder(-1, qint64(m->timestamp()), m->position(), pencere->width());
            break;
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate: {
            auto* t = static_cast<QTouchEvent*>(olay);
            for (const QEventPoint& p : t->points()) {
                // Pressed points only seed their position and updated points are sent; stationary
                // points are skipped.
                if (p.state() == QEventPoint::Pressed) _sonKonum.insert(p.id(), p.position());
                if (p.state() == QEventPoint::Updated)
                    _gonder(p.id(), qint64(t->timestamp()), p.position(), pencere->width());
            }
            break;
        }
        case QEvent::TouchEnd:
        // Clears every pointer, including the mouse's entry -1.
        case QEvent::TouchCancel: _sonKonum.clear(); break;
        default: break;
    }
    return false;
}
