/*
 * Counts down on a repeating one-second timer, reporting each step and the run-out.
 */
#include "view/usb/KapanmaSayaci.h"

KapanmaSayaci::KapanmaSayaci(QObject* parent) : QObject(parent) {
    _timer.setInterval(aralikMs);
    connect(&_timer, &QTimer::timeout, this, &KapanmaSayaci::tik);
}

void KapanmaSayaci::baslat() {
    _timer.stop();
    sifirla();
    _timer.start();
}

void KapanmaSayaci::sifirla() {
    _deger = baslangic;
    emit degisti();
}

void KapanmaSayaci::tik() {
    --_deger;
    emit degisti();
    // The 121st tick from 120 lands here, so 0 stays shown for a full second.
    if (_deger < 0) {
        _timer.stop();
        emit doldu();
    }
}
