#pragma once
// The welcome screen: a spinner while the services and stores start, then the
// hand-over to the session routing.

#include <QObject>
#include <qcoro/qcorotask.h>

#include "view/ana/BaslangicHatasi.h"

struct EkranTanim;

class KarsilamaEkraniController : public QObject {
    Q_OBJECT
    // Why the board cannot start (installation settings it cannot use); empty while it starts.
    Q_PROPERTY(QString hata READ hata NOTIFY hataDegisti)
public:
    // As often as a start-up that fails before the shell's window exists.
    static constexpr int yenidenDenemeMs = BaslangicHatasi::yenidenDenemeMs;

    explicit KarsilamaEkraniController(QObject* parent = nullptr) : QObject(parent) {}

    static EkranTanim karsilamaEkraniOlustur();
    // The back-to-welcome callback.
    static QCoro::Task<> karsilamaEkraniniAc();

    // Waits for the end of the first frame, then runs widgetYuklendi.
    Q_INVOKABLE void initState();
    QCoro::Task<> widgetYuklendi();

    QString hata() const { return _hata; }

signals:
    void hataDegisti();

private:
    bool _basladi = false;
    QString _hata;
    // The fault the log last heard of, and the tries that failed since.
    QString _sonHata;
    int _basarisizDeneme = 0;
};
