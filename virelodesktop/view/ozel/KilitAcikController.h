#pragma once
// The strip shown while the board is open: time left, lock, USB keys, and a
// long press that hides it for five seconds.

#include <QObject>
#include <QTimer>

struct EkranTanim;

class KilitAcikController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kalanSure READ kalanSure NOTIFY kalanSureDegisti)
public:
    static constexpr int gizlemeSaniye = 5;

    explicit KilitAcikController(QObject* parent = nullptr);
    ~KilitAcikController() override;

    static EkranTanim ekran();

    Q_INVOKABLE void onReady();
    Q_INVOKABLE void onClose();
    Q_INVOKABLE void yuklendi();
    Q_INVOKABLE void kilitle();
    Q_INVOKABLE void vireloUsbAc();
    Q_INVOKABLE void ekraniGizle();

    void sureTick();
    void gizleTick();

    QString kalanSure() const { return _kalanSure; }
    bool sureCalisiyor() const { return _timer.isActive(); }
    bool gizleCalisiyor() const { return _gizleTimer.isActive(); }

signals:
    void kalanSureDegisti();

private:
    QString _kalanSure;
    QTimer _timer;
    QTimer _gizleTimer;
    int _gizleSayac = 0;
};
