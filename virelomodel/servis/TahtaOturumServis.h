#pragma once
// The board session: one process-wide slot in memory and the encrypted file
// "Oturum.data" in the data folder.

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

#include "model/TahtaOturumDto.h"

class TahtaOturumServis {
public:
    TahtaOturumServis() = delete;

    // The session in memory, else the one in the file (then kept). None leaves
    // the slot empty, so the next call reads the file again.
    static QCoro::Task<std::optional<TahtaOturumCevapDto>> getOturum();
    // Memory first, then the file; a failing write reaches the caller.
    static QCoro::Task<bool> setOturum(TahtaOturumCevapDto oturum);

    static QString dosyaYolu();

    // Tests: empty the memory slot (the file stays).
    static void testIcinSifirla();

private:
    static QCoro::Task<std::optional<TahtaOturumCevapDto>> _oturumuDosyadanOku();
    static void _dosyayaYaz(const QByteArray& icerik);
};
