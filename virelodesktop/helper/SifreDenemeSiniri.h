#pragma once
// How many codes in a row the code screen has refused, and the wait that they
// have earned. A code is the only secret between a pupil and the board, and
// its layout leaves just ten candidates, so guessing is slowed down here: after
// three refused codes in a row every code is refused, right or wrong, for a
// wait that doubles with each further refused code, up to half an hour. A right
// code clears the count.
//
// The count and the wait are kept in the data folder ("SifreDeneme.data"),
// written whole before a code is checked, so that neither a restart of the
// program nor a power cut hands out fresh guesses. The wait runs by the clock
// since boot, which nobody sets: within one boot, restarts included, setting
// the wall clock neither ends nor stretches it. After a reboot only the wall
// clock is left; its end is taken from there, but never as more than the
// whole wait.

#include <QString>
#include <QtGlobal>
#include <functional>

class SifreDenemeSiniri {
public:
    static constexpr int serbestYanlis = 3;
    static constexpr qint64 ilkBeklemeMs = 60 * 1000;
    static constexpr qint64 enUzunBeklemeMs = 30 * 60 * 1000;

    // Milliseconds left of the running wait; 0 when codes are taken.
    qint64 kalanMs();
    bool bekleniyor() { return kalanMs() > 0; }

    // A code taken for checking. It counts as refused until dogru() says it was
    // right, so every way of refusing it counts, a code too short to read too.
    // The third in a row and every further one starts the next wait.
    void denendi();
    // The code opened the board: the count and any wait are cleared.
    void dogru();

    int arkaArkayaYanlis();
    // The wait the given number of refused codes in a row has earned.
    static qint64 beklemeMs(int yanlis);

    // The file in the data folder.
    static QString dosyaYolu();

    // The clock since boot, suspend included (CLOCK_BOOTTIME), and this boot's
    // id; the wall clock is Saat's.
    struct AcilisSaati {
        std::function<qint64()> ms;
        std::function<QString()> kimlik;
    };
    // Tests: their own clock since boot and boot id (empty: the system's).
    static void testIcinAcilisSaatiAyarla(AcilisSaati saat);

private:
    // The file is read at the first use of the object.
    void _yukle();
    void _bozukSay(const QString& neden);
    void _yaz();
    void _beklemeyiBaslat(qint64 sureMs);

    bool _yuklendi = false;
    int _yanlis = 0;
    qint64 _sureMs = 0;
    // The wait's end by the wall clock, and by the clock since boot of the boot named.
    qint64 _duvarBitisMs = 0;
    QString _acilisKimligi;
    qint64 _acilisBitisMs = 0;
};
