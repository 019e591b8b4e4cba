/*
 * Keeps the open dialog requests bottom to top as guarded pointers and signals the view on every
 * change. Opening appends a request and ties its removal to its close or its destruction. Both
 * ways of closing the top go through that request's own close, which acts once.
 */
#include "widget/dialog/DialogHost.h"

void DialogIstek::disariTiklandi() {
    if (_disariKapatir) kapat();
}

void DialogIstek::kapat(const QVariant& sonuc) {
    if (_kapali) return;
    _kapali = true;
    emit kapandi(sonuc);
}

DialogHost& DialogHost::inst() {
    static DialogHost* h = new DialogHost;
    return *h;
}

void DialogHost::ac(DialogIstek* d) {
    _acik.append(d);
    connect(d, &DialogIstek::kapandi, this, [this, d] { _kaldir(d); });
    // When destroyed is emitted, the guarded pointer already reads null, so dropping all nulls
    // removes a request that never closed.
    connect(d, &QObject::destroyed, this, [this] {
        _acik.removeAll(nullptr);
        emit dialoglarDegisti();
    });
    emit dialoglarDegisti();
}

void DialogHost::_kaldir(DialogIstek* d) {
    _acik.removeAll(d);
    emit dialoglarDegisti();
}

QList<QObject*> DialogHost::dialoglar() const {
    QList<QObject*> l;
    for (const auto& d : _acik)
        if (d) l.append(d.data());
    return l;
}

DialogIstek* DialogHost::enUstteki() const {
    for (auto it = _acik.crbegin(); it != _acik.crend(); ++it)
        if (*it) return it->data();
    return nullptr;
}

bool DialogHost::enUstunuKapat(const QVariant& sonuc) {
    DialogIstek* d = enUstteki();
    if (!d) return false;
    d->kapat(sonuc);
    return true;
}

bool DialogHost::ekranUstundekiniKapat(int derinlik) {
    DialogIstek* d = enUstteki();
    // A depth of -1 always closes. Otherwise it closes only at or past the depth: with depth 2,
    // derinlik 3 gives false and derinlik 2 closes it.
    if (!d || (d->ekranDerinligi() >= 0 && d->ekranDerinligi() < derinlik)) return false;
    d->kapat();
    return true;
}
