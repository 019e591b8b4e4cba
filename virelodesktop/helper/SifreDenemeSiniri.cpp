#include "helper/SifreDenemeSiniri.h"

#include <algorithm>

#include "io/Saat.h"

qint64 SifreDenemeSiniri::beklemeMs(int yanlis) {
    if (yanlis < serbestYanlis) return 0;
    // 2^5 minutes is past the cap already; the shift stays small.
    const int kat = std::min(yanlis - serbestYanlis, 5);
    return std::min(ilkBeklemeMs << kat, enUzunBeklemeMs);
}

qint64 SifreDenemeSiniri::kalanMs() const {
    if (_sureMs <= 0) return 0;
    const qint64 simdi = Saat::simdiMs();
    // A clock set back starts the wait again at most; it never adds the jump to it.
    if (simdi < _baslangicMs) _baslangicMs = simdi;
    return std::max<qint64>(_baslangicMs + _sureMs - simdi, 0);
}

void SifreDenemeSiniri::denendi() {
    if (_yanlis < serbestYanlis + 100) ++_yanlis;
    const qint64 sure = beklemeMs(_yanlis);
    if (sure > 0) {
        _baslangicMs = Saat::simdiMs();
        _sureMs = sure;
    }
}

void SifreDenemeSiniri::dogru() {
    _yanlis = 0;
    _baslangicMs = 0;
    _sureMs = 0;
}
