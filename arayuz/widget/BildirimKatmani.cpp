#include "widget/BildirimKatmani.h"

#include "widget/bildirim/BildirimKanal.h"

BildirimKatmani& BildirimKatmani::inst() {
    static BildirimKatmani* b = new BildirimKatmani;
    return *b;
}

BildirimKatmani::BildirimKatmani() {
    _zaman.setSingleShot(true);
    connect(&_zaman, &QTimer::timeout, this, &BildirimKatmani::kapat);
    connect(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi, this,
            [this](QColor renk, QString baslik, QString ikon, QString mesaj, int sureMs) {
                goster(renk, baslik, ikon, mesaj, sureMs);
            });
}

void BildirimKatmani::goster(const QColor& renk, const QString& baslik, const QString& ikon, const QString& mesaj,
                             int sureMs) {
    _kuyruk.push_back({renk, baslik, ikon, mesaj, sureMs});
    if (!_gorunur) _siradaki();
    else emit degisti();
}

void BildirimKatmani::_siradaki() {
    if (_kuyruk.empty()) {
        _gorunur = false;
        emit degisti();
        return;
    }
    _simdiki = _kuyruk.front();
    _kuyruk.pop_front();
    _gorunur = true;
    _zaman.start(_simdiki.sureMs > 0 ? _simdiki.sureMs : 3000);
    emit degisti();
}

void BildirimKatmani::kapat() {
    _zaman.stop();
    _siradaki();
}

void BildirimKatmani::hepsiniKapat() {
    _kuyruk.clear();
    _zaman.stop();
    _gorunur = false;
    emit degisti();
}
