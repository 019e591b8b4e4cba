#pragma once
// The welcome screen: a spinner while the services and stores start, then the
// hand-over to the session routing.

#include <QObject>
#include <qcoro/qcorotask.h>

struct EkranTanim;

class KarsilamaEkraniController : public QObject {
    Q_OBJECT
    // Why the board cannot start (installation settings it cannot use); empty while it starts.
    Q_PROPERTY(QString hata READ hata NOTIFY hataDegisti)
public:
    static constexpr int yenidenDenemeMs = 30000;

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
};
