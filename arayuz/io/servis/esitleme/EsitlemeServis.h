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

private:
    EsitlemeServis() = default;
};
