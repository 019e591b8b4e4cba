/*
 * Detects a two-finger vertical swipe from pointer events. Events are split by pointer number into
 * two lists shared by every caller, and the newest event of each list is compared for timing,
 * height and vertical step.
 */
#include "view/yardim/IkiParmakListener.h"

#include <algorithm>
#include <cmath>

std::vector<IsaretciHareketi>& IkiParmakListener::_sol() {
    static std::vector<IsaretciHareketi> l;
    return l;
}

std::vector<IsaretciHareketi>& IkiParmakListener::_sag() {
    static std::vector<IsaretciHareketi> l;
    return l;
}

// Clears both lists and arms the detector.
void IkiParmakListener::testIcinSifirla() {
    _sol().clear();
    _sag().clear();
    isHazir = true;
}

QCoro::Task<bool> IkiParmakListener::isIkiParmakKaydirildi(IsaretciHareketi olay) { co_return _test(olay); }

bool IkiParmakListener::_test(const IsaretciHareketi& olay) {
    if (!isHazir) return false;
    // Only the events of the same whole second are kept.
    const qint64 saniye = olay.zamanUs / 1000000;
    for (auto* l : {&_sol(), &_sag()})
        l->erase(std::remove_if(l->begin(), l->end(), [saniye](const IsaretciHareketi& e) { return e.zamanUs / 1000000 != saniye; }),
                 l->end());
    (olay.isaretci % 2 != 0 ? _sag() : _sol()).push_back(olay);
    // The event went to the right list for an odd pointer number and to the left list otherwise.
    // Both lists must hold an event.
    if (_sol().empty() || _sag().empty()) return false;
    const IsaretciHareketi& a = _sol().back();
    const IsaretciHareketi& b = _sag().back();
    // Both newest events must share a millisecond and lie within 200 of each other vertically.
    // Each must also have a y step above 8 and at most 20. Example: steps 12 and 15 at 5000300 and
    // 5000900 µs pass, both in millisecond 5000.
    if (a.zamanUs / 1000 != b.zamanUs / 1000 || std::abs(a.konum.y() - b.konum.y()) > 200) return false;
    auto asagi = [](const IsaretciHareketi& e) { return e.fark.y() > 8 && e.fark.y() <= 20; };
    return asagi(a) && asagi(b);
}
