/*
 * Reads now from the test-set source or the system clock; unique numbers build on that reading.
 */
#include "io/Saat.h"

std::function<qint64()>& Saat::_kaynak() {
    static std::function<qint64()> k;
    return k;
}

qint64 Saat::simdiMs() {
    auto& k = _kaynak();
    return k ? k() : QDateTime::currentMSecsSinceEpoch();
}

void Saat::testIcinAyarla(std::function<qint64()> ms) { _kaynak() = std::move(ms); }

qint64 Saat::getUniqueInt() {
    static qint64 onceki = 0;
    const qint64 t = simdiMs();
    // Same millisecond twice: 5000, then 5001.
    onceki = onceki < t ? t : onceki + 1;
    return onceki;
}
