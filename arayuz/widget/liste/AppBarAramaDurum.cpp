#include "widget/liste/AppBarAramaDurum.h"

#include <QVariant>

void AppBarAramaDurum::setMetin(const QString& m) {
    const bool degisti = m != _metin;
    _metin = m;
    if (degisti) emit metinChanged();
    bildir();
}

void AppBarAramaDurum::setAramaSahibi(QObject* o) {
    if (_sahip == o) return;
    _sahip = o;
    emit aramaSahibiChanged();
}

void AppBarAramaDurum::bildir() {
    // The first notification after the bar is made or the search is closed only arms.
    if (!_kurulu) {
        _kurulu = true;
        emit kuruluChanged();
        return;
    }
    if (_metin == _son) return;
    _son = _metin;
    emit aramaMetni(_metin);
}

void AppBarAramaDurum::geri() {
    temizle();
    _kurulu = false;
    emit kuruluChanged();
    emit kapandi();
    if (_sahip) _sahip->setProperty("isArama", false);
}
