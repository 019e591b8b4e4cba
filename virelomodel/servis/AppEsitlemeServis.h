#pragma once
// One run of the full sync: sends the last sync time, receives every table's
// changed records and the ids that still exist, and applies them without the
// tables' hooks. One run at a time per process.

#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

#include "io/veritabani/EntityTemel.h"
#include "model/EsitlemeDto.h"

class AppEsitlemeServis {
public:
    explicit AppEsitlemeServis(VeritabaniType tip) : _tip(tip) {}

    // Never fails to its caller; see the notices it shows when isBildirimGoster.
    QCoro::Task<bool> sunucuIleEsitle(int esitlemeYontemType = 1, bool isBildirimGoster = false);

    // Is a run under way (the single-flight flag)?
    static bool isCalisiyor();
    // The longest wait for the service's reply; after it the run gives up and frees the flag.
    static std::chrono::milliseconds cevapBeklemeSuresi();
    static void testIcinCevapBeklemeSuresi(std::optional<std::chrono::milliseconds> sure);

private:
    QCoro::Task<bool> _calistir(int esitlemeYontemType, bool isBildirimGoster, bool& bayrakBende);
    QCoro::Task<bool> _hiveLocalGuncelle();

    VeritabaniType _tip;
    qint64 _sonEsitleme = 0;
    qint64 _baslangic = 0;
    EsitlemeTalepDto _talep;
    EsitlemeCevapDto _cevap;
    DurumData _durum;
};
