/*
 * Holds a tile's definition, the rows built from it and the chosen value. Setup takes two steps:
 * setBaslangic keeps a starting value until the first kur copies it into _deger, and after that
 * both calls do nothing. A tap runs dokunuldu without waiting for it. dokunuldu opens the
 * single-choice dialog over the current rows, then stores the new value and calls onChanged.
 */
#include "widget/ayar/RadioListAyarController.h"

#include <QPointer>

#include "core/Gorev.h"
#include "widget/ArayuzMetin.h"
#include "widget/dialog/Dialoglar.h"

RadioListAyarController::RadioListAyarController(QObject* parent) : QObject(parent) {
    // Texts and rows follow the redraw; the chosen value stays the tile's own.
    connect(&ArayuzMetin::inst(), &ArayuzMetin::degisti, this, &RadioListAyarController::yenidenYap);
}

RadioListAyarController::RadioListAyarController(int deger, Tanim tanim, QObject* parent)
    : RadioListAyarController(parent) {
    tanimla(std::move(tanim));
    setBaslangic(deger);
    kur();
}

void RadioListAyarController::tanimla(Tanim tanim) {
    _tanim = std::move(tanim);
    yenidenYap();
}

void RadioListAyarController::yenidenYap() {
    // Without a row builder there are no rows. _deger is untouched, so a value with no matching
    // row leaves altBaslikVar false.
    _elemanlar = _tanim.elemanlar ? _tanim.elemanlar() : Elemanlar{};
    emit degisti();
}

QString RadioListAyarController::baslik() const { return _tanim.baslik ? _tanim.baslik() : QString(); }

QString RadioListAyarController::altBaslik() const {
    const auto s = getSecilmis();
    if (!s) return {};
    // With altBaslikGoster the row's subtitle is shown, empty if it has none; otherwise the row's
    // own title.
    return _tanim.altBaslikGoster ? s->altBaslik.value_or(QString()) : s->baslik;
}

void RadioListAyarController::setBaslangic(int d) {
    // Ignored after setup, so a later QML write to deger changes nothing.
    if (_kuruldu) return;
    _baslangic = d;
}

void RadioListAyarController::kur() {
    if (_kuruldu) return;
    _kuruldu = true;
    // Before this, deger reads -1.
    _deger = _baslangic;
    emit degisti();
}

std::shared_ptr<MenuEleman> RadioListAyarController::getSecilmis() const {
    for (const auto& e : _elemanlar)
        if (e->deger == _deger) return e;
    return nullptr;
}

QCoro::Task<> RadioListAyarController::dokunuldu() {
    QPointer<RadioListAyarController> ben(this);
    const auto secilen = co_await ListeDialog::radioDialog(baslik(), _elemanlar, getSecilmis());
    // The tile may have left the screen while the dialog was open.
    if (!secilen || !ben) co_return;
    const int yeni = secilen->deger;
    // The tile shows the new choice before onChanged runs.
    _deger = yeni;
    emit degisti();
    if (_tanim.onChanged) _tanim.onChanged(yeni);
}

void RadioListAyarController::tiklandi() {
    gorev::baslat(dokunuldu(), QStringLiteral("RadioListAyarWidget->onTap"));
}

void RadioListAyarController::sahiplen(QObject* gorunum) {
    // Only a tile with no parent is adopted, so an existing owner is kept.
    if (gorunum && !parent()) setParent(gorunum);
}
