#pragma once
// How many codes in a row the code screen has refused, and the wait that they
// have earned. A code is the only secret between a pupil and the board, and
// its layout leaves just ten candidates, so guessing is slowed down here: after
// three refused codes in a row every code is refused, right or wrong, for a
// wait that doubles with each further refused code, up to half an hour. The
// count lives for the run, not for one code screen, and a right code clears it.

#include <QtGlobal>

class SifreDenemeSiniri {
public:
    static constexpr int serbestYanlis = 3;
    static constexpr qint64 ilkBeklemeMs = 60 * 1000;
    static constexpr qint64 enUzunBeklemeMs = 30 * 60 * 1000;

    // Milliseconds left of the running wait by the clock seam; 0 when codes are taken.
    qint64 kalanMs() const;
    bool bekleniyor() const { return kalanMs() > 0; }

    // A code taken for checking. It counts as refused until dogru() says it was
    // right, so every way of refusing it counts, a code too short to read too.
    // The third in a row and every further one starts the next wait.
    void denendi();
    // The code opened the board: the count and any wait are cleared.
    void dogru();

    int arkaArkayaYanlis() const { return _yanlis; }
    // The wait the given number of refused codes in a row has earned.
    static qint64 beklemeMs(int yanlis);

private:
    int _yanlis = 0;
    mutable qint64 _baslangicMs = 0;
    qint64 _sureMs = 0;
};
