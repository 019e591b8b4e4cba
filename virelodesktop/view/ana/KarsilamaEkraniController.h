#pragma once
// The welcome screen: a spinner while the services and stores start, then the
// hand-over to the session routing.

#include <QObject>
#include <qcoro/qcorotask.h>

struct EkranTanim;

class KarsilamaEkraniController : public QObject {
    Q_OBJECT
public:
    static constexpr int yenidenDenemeMs = 30000;

    explicit KarsilamaEkraniController(QObject* parent = nullptr) : QObject(parent) {}

    static EkranTanim karsilamaEkraniOlustur();
    // The back-to-welcome callback.
    static QCoro::Task<> karsilamaEkraniniAc();

    // Waits for the end of the first frame, then runs widgetYuklendi.
    Q_INVOKABLE void initState();
    QCoro::Task<> widgetYuklendi();

private:
    bool _basladi = false;
};
