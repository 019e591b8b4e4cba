#pragma once
// The USB screens' close count: 120 down to 0, one step a second; the tick that
// takes it below 0 stops the timer and reports the time out.

#include <QObject>
#include <QTimer>

class KapanmaSayaci : public QObject {
    Q_OBJECT
public:
    static constexpr int baslangic = 120;
    static constexpr int aralikMs = 1000;

    explicit KapanmaSayaci(QObject* parent = nullptr);

    int deger() const { return _deger; }
    bool calisiyor() const { return _timer.isActive(); }
    // Cancels a running count, sets 120 and starts again.
    void baslat();
    // Back to 120; a running timer goes on from there.
    void sifirla();
    void durdur() { _timer.stop(); }
    // One tick of the timer.
    void tik();

signals:
    void degisti();
    void doldu();

private:
    QTimer _timer;
    int _deger = baslangic;
};
