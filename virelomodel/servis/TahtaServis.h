#pragma once
// The board's own calls to the service: the session check and pairing.

#include <QString>
#include <qcoro/qcorotask.h>

class TahtaServis {
public:
    static TahtaServis& inst();

    // Asks the service for this device's session and stores it; with
    // isEsitlemeYap a full sync (mode 2, notices on) follows and is awaited.
    QCoro::Task<bool> tahtaOturumKontrol(bool isEsitlemeYap = true);
    // Sends the pairing code and the board name; stores the session it gets.
    QCoro::Task<bool> tahtaKurulumIcinQrKodAl(QString qrKod, QString tahtaAdi);

private:
    TahtaServis() = default;
};
