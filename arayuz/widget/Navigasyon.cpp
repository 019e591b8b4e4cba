/*
 * Keeps the screen stack as records of kind and controller and announces each change with a
 * specific signal followed by degisti. Entering controllers are reparented to the navigator.
 * Leaving controllers are deleted after a delay, and each record's QPointer becomes null if a
 * controller is deleted elsewhere.
 */
#include "widget/Navigasyon.h"

#include <QTimer>

#include "widget/dialog/DialogHost.h"

Navigasyon& Navigasyon::inst() {
    static Navigasyon* n = new Navigasyon;
    return *n;
}

QVariantMap Navigasyon::_ozellikler(const EkranTanim& e) {
    QVariantMap o = e.ozellikler;
    // The controller is added under the key "controller", overwriting any entry of that name in
    // the screen's own properties.
    if (e.controller) o.insert(QStringLiteral("controller"), QVariant::fromValue(e.controller));
    return o;
}

void Navigasyon::_controllerBirak(QObject* c) {
    if (!c) return;
    // The leaving screen still animates out with its bindings on the controller.
    QTimer::singleShot(600, c, [c] { c->deleteLater(); });
}

bool Navigasyon::push(EkranTanim ekran) {
    if (!_yigin.empty() && _yigin.back().tur == ekran.tur) {
        // The caller handed over the controller, so a skipped push must delete it.
        delete ekran.controller;
        return false;
    }
    if (ekran.controller) ekran.controller->setParent(this);
    _yigin.push_back({ekran.tur, ekran.controller});
    emit itildi(ekran.kaynak, _ozellikler(ekran));
    emit degisti();
    return true;
}

void Navigasyon::tumunuDegistir(EkranTanim ekran) {
    for (Kayit& k : _yigin) _controllerBirak(k.controller);
    _yigin.clear();
    if (ekran.controller) ekran.controller->setParent(this);
    _yigin.push_back({ekran.tur, ekran.controller});
    emit tumuDegistirildi(ekran.kaynak, _ozellikler(ekran));
    emit degisti();
}

bool Navigasyon::geri() {
    // An open dialog over the current depth is closed first, and the stack stays as it is.
    if (DialogHost::inst().ekranUstundekiniKapat(derinlik())) return true;
    // A stack of one or none is left alone, so the last screen cannot be popped.
    if (_yigin.size() <= 1) return false;
    _controllerBirak(_yigin.back().controller);
    _yigin.pop_back();
    emit geriAlindi();
    emit degisti();
    return true;
}

QString Navigasyon::ustTur() const { return _yigin.empty() ? QString() : _yigin.back().tur; }

QObject* Navigasyon::ustController() const { return _yigin.empty() ? nullptr : _yigin.back().controller.data(); }

QStringList Navigasyon::turler() const {
    QStringList l;
    for (const Kayit& k : _yigin) l << k.tur;
    return l;
}

void Navigasyon::testIcinSifirla() {
    // Deletes at once with no delay, and sends no push or back signal.
    for (Kayit& k : _yigin) delete k.controller.data();
    _yigin.clear();
    emit degisti();
}
