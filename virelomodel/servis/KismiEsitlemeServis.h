#pragma once
// Partial syncs: one table of one school, fetched when a change stamp of the
// realtime database is newer than the last full sync, and merged through the
// tables' hooks (stamps, journal, the add hook's change time).

#include <QString>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>

#include "io/servis/Talep.h"

class KismiEsitlemeServis {
public:
    static KismiEsitlemeServis& inst();

    // True after a merge; none when nothing was merged. A reply that cannot be
    // read is logged and changes nothing, not even the table's last time.
    QCoro::Task<std::optional<bool>> link(qint64 okulId);
    QCoro::Task<std::optional<bool>> mesaj(qint64 okulId);
    QCoro::Task<std::optional<bool>> okul(qint64 okulId);
    QCoro::Task<std::optional<bool>> kullanici(qint64 okulId);
    QCoro::Task<std::optional<bool>> tahta(qint64 okulId);

    // The table's last time, 0 until first used ("s" of the operation).
    qint64 sonZaman(int islem) const;

    // Tests: every time back to 0.
    void testIcinSifirla() { _zamanlar.clear(); }

private:
    KismiEsitlemeServis() = default;
    QCoro::Task<std::optional<bool>> _esitle(int islem, qint64 okulId, QString ad);
    QCoro::Task<> _birlestir(int islem, qint64 okulId, const ojson& d);

    std::map<int, qint64> _zamanlar;  // by operation number
};
