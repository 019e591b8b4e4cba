/*
 * Each flag setter signals only on a real change, and the record count follows whichever animated
 * list is currently mounted.
 */
#include "widget/liste/ListeControllerBase.h"

void ListeControllerTaban::setIsArama(bool v) {
    if (_isArama == v) return;
    _isArama = v;
    emit isAramaChanged();
}

void ListeControllerTaban::setIsYukleniyor(bool v) {
    if (_isYukleniyor == v) return;
    _isYukleniyor = v;
    emit isYukleniyorChanged();
}

int ListeControllerTaban::kayitSayisi() const { return _liste ? _liste->sayi() : 0; }

void ListeControllerTaban::listeyiBagla(AnimasyonluListe* liste) {
    // Drops the old list's links first, so its count changes no longer reach this controller.
    if (_liste) disconnect(_liste, nullptr, this, nullptr);
    _liste = liste;
    if (liste) {
        connect(liste, &AnimasyonluListe::sayiDegisti, this, &ListeControllerTaban::kayitSayisiChanged);
        // When the list dies the QPointer clears, so the re-emitted count reads 0.
        connect(liste, &QObject::destroyed, this, &ListeControllerTaban::kayitSayisiChanged);
    }
    emit kayitSayisiChanged();
}

QCoro::Task<> ListeControllerTaban::filtreleSatirlar(QVariantList satirlar) {
    if (_liste) _liste->filtrele(satirlar);
    co_return;
}
