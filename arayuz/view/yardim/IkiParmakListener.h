#pragma once
// The two-finger downward swipe that sends a screenshot to support: two pointers
// moving down together in the same millisecond.

#include <QPointF>
#include <qcoro/qcorotask.h>
#include <vector>

struct IsaretciHareketi {
    int isaretci = 0;       // pointer id
    qint64 zamanUs = 0;     // time stamp, microseconds
    QPointF konum;          // local position
    QPointF fark;           // movement since the last event, downward positive
};

class IkiParmakListener {
public:
    // False while a screenshot is taken and sent.
    static inline bool isHazir = true;
    static QCoro::Task<bool> isIkiParmakKaydirildi(IsaretciHareketi olay);
    static bool _test(const IsaretciHareketi& olay);

    static void testIcinSifirla();

private:
    static std::vector<IsaretciHareketi>& _sol();
    static std::vector<IsaretciHareketi>& _sag();
};
