#pragma once
// The clock seam: every reading of "now" goes through here so tests can set it.

#include <QDateTime>
#include <QTimeZone>
#include <functional>

class Saat {
public:
    // Unix milliseconds of now.
    static qint64 simdiMs();
    static qint64 simdiSaniye() { return simdiMs() / 1000; }
    // Now as a local date-time, to the millisecond.
    static QDateTime simdiYerel() { return QDateTime::fromMSecsSinceEpoch(simdiMs()); }

    // Local unique numbers: milliseconds, strictly increasing within the run.
    static qint64 getUniqueInt();

    // Tests: fix the clock (nullptr returns to the system clock).
    static void testIcinAyarla(std::function<qint64()> ms);

private:
    static std::function<qint64()>& _kaynak();
};
