#pragma once
// What the board management needs of the board node's listener: start it, and
// write the live state through it. Unset until the listener is plugged in;
// then nothing starts and no state is written.

#include <QStringList>
#include <qcoro/qcorotask.h>

struct TahtaDurumDto;

class TahtaDinleyiciArayuz {
public:
    virtual ~TahtaDinleyiciArayuz() = default;
    virtual QCoro::Task<> init() = 0;
    // Returns without waiting for the database.
    virtual void setTahtaDurum(const TahtaDurumDto& durum) = 0;
    // A record read from the database and taken as the board's: only the
    // presence is said again. Nothing of the record is written back: by the
    // time it lands, any key of it may be older than the school's next decision.
    virtual void varligiYaz() = 0;
};
