#pragma once
// The swipe in from the screen's trailing edge that opens the assistant when
// the handle is hidden (setting 22 at 1).

#include <qcoro/qcorotask.h>
#include <vector>

#include "widget/IsaretciDinleyici.h"

class DistanKaydirmaListener {
public:
    DistanKaydirmaListener() = delete;

    static constexpr int tutulanOlay = 6;
    static constexpr qint64 pencereMs = 500;
    static constexpr double kenarMesafesi = 8;
    static constexpr double enAzYatay = 12;
    static constexpr double enFazlaDikey = 24;

    // Whether the moves so far, with this one, make an edge swipe on a screen of width genislik.
    static QCoro::Task<bool> isIkiParmakKaydirildi(double genislik, IsaretciOlayi olay);

    static const std::vector<IsaretciOlayi>& liste() { return _liste; }
    static void testIcinSifirla() { _liste.clear(); }

private:
    static inline std::vector<IsaretciOlayi> _liste;
};
