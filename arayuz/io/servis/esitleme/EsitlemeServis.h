#pragma once
// Sync bookkeeping: the last full sync (setting 8), the last local write
// (setting 9) and the journal of deleted table records (box "sl").

#include <QString>
#include <qcoro/qcorotask.h>

class EsitlemeServis {
public:
    static EsitlemeServis& inst();

    QCoro::Task<qint64> getSonEsitlemeUtc();
    QCoro::Task<> setSonEsitlemeUtc(qint64 utc);
    QCoro::Task<> setSonKayitUtc();
    QCoro::Task<> silinenEkle(QString tabloAdi, qint64 id);

    // Nothing on the board reads the journal, and a wipe journals every record:
    // past SILINEN_EN_COK entries only the newest SILINEN_KALAN are kept.
    static constexpr int SILINEN_EN_COK = 2000;
    static constexpr int SILINEN_KALAN = 1000;
    QCoro::Task<> silinenleriSinirla();

private:
    EsitlemeServis() = default;
};
