/*
 * Builds the common dialogs as requests, opens them through the dialog host and awaits each close
 * in a coroutine. The close value becomes the typed result. The view calls each request's
 * invokable methods, and those methods decide whether to close and with what value: true/false for
 * confirmation, an [amount, unit] list for the duration, and any value for the bottom sheet. For
 * the radio list, any valid value means the current choice is kept. Cancelling or a tap outside
 * closes with no value. Every public entry point first checks that navigation has a context, and
 * throws if it does not.
 */
#include "widget/dialog/Dialoglar.h"

#include <qcoro/qcorosignal.h>
#include <stdexcept>

#include "ayar/dil/DilGenel.h"
#include "widget/BildirimKatmani.h"
#include "widget/Gorunum.h"
#include "extension/StringExtension.h"
#include "io/ZamanHelper.h"
#include "widget/Navigasyon.h"
#include "widget/bildirim/Bildirim.h"

namespace {
// Runs before any request is created, so a throw leaves nothing open and nothing to free.
void baglamGerekli() {
    if (!Navigasyon::inst().baglamVar()) throw std::runtime_error("Context not implement");
}

void uyariGoster(const QString& mesaj) { Bildirim::uyari(mesaj); }

// Opens the request and waits for its close; the request goes with the call.
QCoro::Task<QVariant> acVeBekle(DialogIstek* d) {
    // Frees the request however the coroutine ends, including by exception. Deletion is deferred
    // because the coroutine may resume inside the kapandi emission, while kapat is still running
    // on the request.
    std::unique_ptr<DialogIstek, void (*)(DialogIstek*)> sahip(d, [](DialogIstek* x) { x->deleteLater(); });
    // The awaiter is created before the request is shown, so a close that comes during opening is
    // still caught.
    auto bekleyen = qCoro(d, &DialogIstek::kapandi);
    DialogHost::inst().ac(d);
    co_return co_await std::move(bekleyen);
}

QCoro::Task<bool> onayGoster(OnayParam p, QString detayEkMetin) {
    baglamGerekli();
    const QVariant r = co_await acVeBekle(new OnayDialogIstek(p, detayEkMetin));
    // A close without a value counts as false.
    if (!(r.isValid() && r.toBool())) co_return false;
    // Asks the extra confirmations counting down. With ekOnaySayisi 2 it asks with k=2 and then
    // k=1, and the first negative answer stops the chain with false.
    for (int k = p.ekOnaySayisi; k >= 1; --k) {
        QString ek;
        OnayParam e = Dialoglar::_ekOnayParam(p, k, &ek);
        if (!co_await onayGoster(e, ek)) co_return false;
    }
    co_return true;
}
}  // namespace

qint64 SureData::getSaniye() const { return ZamanHelper::getSaniyeFromSure(miktar, tur); }

// ---- confirmation ----

OnayDialogIstek::OnayDialogIstek(OnayParam p, QString detayEkMetin)
    : DialogIstek(QStringLiteral("onay"), p.barrierDismissible), _p(std::move(p)), _detayEkMetin(std::move(detayEkMetin)) {}

void OnayDialogIstek::olumluBasildi() { kapat(true); }

void OnayDialogIstek::olumsuzBasildi() {
    if (_p.olumsuzEylem) {
        // The dialog stays open beneath whatever the action shows.
        _p.olumsuzEylem();
        return;
    }
    kapat(false);
}

OnayParam Dialoglar::_ekOnayParam(const OnayParam& ilk, int k, QString* detayEkMetin) {
    // The "_adet" placeholder in the template takes the count in the display language's digits.
    QString t = DilGenel::inst().adetKezDahaOnaylamalisiniz;
    t.replace(QStringLiteral("_adet"), Gorunum::inst().toStringDil(QString::number(k)));
    OnayParam e;
    e.baslik = DilGenel::inst().uyari;
    e.olumluYazi = ilk.olumluYazi;
    e.olumsuzYazi = DilGenel::inst().iptal;
    e.barrierDismissible = ilk.barrierDismissible;
    // Zero keeps each extra dialog from starting extra confirmations of its own.
    e.ekOnaySayisi = 0;
    // Without a detail view, the count text is added to the message, e.g. "Delete?" becomes
    // "Delete?\n\n" plus the text for k. With a detail view, the message stays the same and the
    // text goes out through detayEkMetin instead.
    if (!ilk.mesajDetay) {
        e.mesaj = ilk.mesaj.value_or(QString()) + QStringLiteral("\n\n") + t;
        if (detayEkMetin) detayEkMetin->clear();
    } else {
        e.mesaj = ilk.mesaj;
        e.mesajDetay = ilk.mesajDetay;
        if (detayEkMetin) *detayEkMetin = QStringLiteral("\n\n") + t;
    }
    return e;
}

QCoro::Task<bool> Dialoglar::goster(OnayParam p) { return onayGoster(std::move(p), QString()); }

// ---- duration picker ----

const std::vector<AdDeger>& Dialoglar::_sureTypeListe() {
    // Built on the first call only, so these labels keep the language loaded at that moment.
    static const std::vector<AdDeger> liste{
        {DilGenel::inst().saniye, 1},
        {DilGenel::inst().dakika, 2},
        {DilGenel::inst().saat, 3},
        {DilGenel::inst().gun, 4},
    };
    return liste;
}

const AdDeger* Dialoglar::_getVal(const std::vector<AdDeger>& liste, int deger) {
    for (const AdDeger& a : liste)
        if (a.deger == deger) return &a;
    return nullptr;
}

SureDialogIstek::SureDialogIstek() : DialogIstek(QStringLiteral("sure"), true) {
    const DilGenel& d = DilGenel::inst();
    _baslik = d.itemSecMetni(d.sure);
    _birimEtiket = d.itemTuruMetni(d.sure);
    _miktarEtiket = d.sure;
    _iptal = d.iptal;
    _tamam = d.tamam;
    _modern = Gorunum::inst().modern();
    _dolgu = Gorunum::inst().dolguRengi();
    // Both branches give 2, the minute row according to SureData's legend.
    const AdDeger* on = Dialoglar::_getVal(Dialoglar::_sureTypeListe(), 2);
    _birim = on ? on->deger : 2;
    // Offers the amounts 1 to 60 with labels in display digits. The amount starts unset, so
    // miktarIndex reports -1 until one is chosen.
    for (int i = 1; i <= 60; ++i) _miktarListe.push_back({Gorunum::inst().toStringDil(QString::number(i)), i});
}

QVariantList SureDialogIstek::birimler() const {
    QVariantList l;
    for (const AdDeger& a : Dialoglar::_sureTypeListe()) l << QVariantMap{{"ad", a.ad}, {"deger", a.deger}};
    return l;
}

QVariantList SureDialogIstek::miktarlar() const {
    QVariantList l;
    for (const AdDeger& a : _miktarListe) l << QVariantMap{{"ad", a.ad}, {"deger", a.deger}};
    return l;
}

int SureDialogIstek::birimIndex() const {
    const auto& l = Dialoglar::_sureTypeListe();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].deger == _birim) return int(i);
    return -1;
}

int SureDialogIstek::miktarIndex() const {
    if (!_miktar) return -1;
    for (size_t i = 0; i < _miktarListe.size(); ++i)
        if (_miktarListe[i].deger == *_miktar) return int(i);
    return -1;
}

void SureDialogIstek::birimSec(int deger) {
    _birim = deger;
    emit secimDegisti();
}

void SureDialogIstek::miktarSec(int deger) {
    _miktar = deger;
    emit secimDegisti();
}

void SureDialogIstek::iptalBasildi() {
    // Cancel and a valid OK both clear the notice layer. A rejected OK leaves its warning showing.
    BildirimKatmani::inst().hepsiniKapat();
    kapat();
}

void SureDialogIstek::tamamBasildi() {
    const DilGenel& d = DilGenel::inst();
    if (!_miktar) {
        uyariGoster(StringExtension::cumleninIlkHarfiniBuyut(d.itemBelirlemedinizMetni(d.sure)));
        return;
    }
    // miktarSec stores any integer the view sends, so the 1..60 bounds are enforced here and not
    // by the list.
    if (*_miktar > 60) {
        uyariGoster(d.itemEnFazlaMiktarOlabilirMetni(d.sure, QStringLiteral("60")));
        return;
    }
    if (*_miktar < 1) {
        uyariGoster(d.itemEnAzMiktarOlabilirMetni(d.sure, QStringLiteral("1")));
        return;
    }
    BildirimKatmani::inst().hepsiniKapat();
    // Packs the result by position, e.g. 5 minutes as [5, 2], which getSureDialog reads back by
    // index.
    kapat(QVariant::fromValue(QVariantList{*_miktar, _birim}));
}

QCoro::Task<std::optional<SureData>> Dialoglar::getSureDialog() {
    if (!Navigasyon::inst().baglamVar()) throw std::runtime_error("No screen is shown to open the duration picker on");
    const QVariant r = co_await acVeBekle(new SureDialogIstek);
    // An invalid value comes from cancel or a tap outside.
    if (!r.isValid()) co_return std::nullopt;
    const QVariantList l = r.toList();
    // A missing element reads as 0.
    co_return SureData{l.value(0).toInt(), l.value(1).toInt()};
}

// ---- bottom sheet ----

AltMenuIstek::AltMenuIstek(QString baslik, std::vector<GorunumTanim> icerik, std::vector<BottomDialogItem> itemListe,
                           bool icerikVar)
    : DialogIstek(QStringLiteral("altMenu"), true),
      _baslik(std::move(baslik)),
      _icerik(std::move(icerik)),
      _itemListe(std::move(itemListe)),
      _icerikVar(icerikVar) {}

QVariantList AltMenuIstek::icerik() const {
    QVariantList l;
    for (const GorunumTanim& g : _icerik) l << g.harita();
    return l;
}

QVariantList AltMenuIstek::satirlar() const {
    QVariantList l;
    // Given views replace the rows completely, and satirTiklandi ignores taps in that case as
    // well.
    if (_icerikVar) return l;
    for (const BottomDialogItem& it : _itemListe) {
        QVariantMap m{{"baslik", it.baslik}};
        if (it.leading) m.insert("leading", it.leading->harita());
        else if (it.ikon) m.insert("ikon", *it.ikon);
        l << m;
    }
    return l;
}

void AltMenuIstek::satirTiklandi(int i) {
    if (_icerikVar || i < 0 || i >= int(_itemListe.size())) return;
    // A row without an action does nothing, and the sheet stays open.
    if (_itemListe[size_t(i)].onTap) _itemListe[size_t(i)].onTap();
}

QCoro::Task<QVariant> BottomDialog::goster(QString baslik, std::optional<std::vector<GorunumTanim>> icerik,
                                           std::optional<std::vector<BottomDialogItem>> itemListe) {
    baglamGerekli();
    // Whether views were given is decided by presence alone, so an empty list of views still hides
    // the rows.
    const bool icerikVar = icerik.has_value();
    co_return co_await acVeBekle(new AltMenuIstek(std::move(baslik), icerik.value_or(std::vector<GorunumTanim>{}),
                                                  itemListe.value_or(std::vector<BottomDialogItem>{}), icerikVar));
}

// ---- radio list ----

RadioDialogIstek::RadioDialogIstek(QString baslik, std::vector<std::shared_ptr<MenuEleman>> liste,
                                   std::shared_ptr<MenuEleman> secili, std::optional<QString> iptalText,
                                   std::optional<QString> tamamText)
    : DialogIstek(QStringLiteral("radio"), true),
      _baslik(std::move(baslik)),
      _liste(std::move(liste)),
      _secim(std::move(secili)),
      _iptal(std::move(iptalText)),
      _tamam(std::move(tamamText)) {}

QVariantList RadioDialogIstek::satirlar() const {
    QVariantList l;
    for (const auto& e : _liste) {
        // The selection matches by object identity: a different object with equal fields is not
        // marked as selected.
        QVariantMap m{{"baslik", e->baslik}, {"secili", e == _secim}};
        if (e->altBaslik) m.insert("altBaslik", *e->altBaslik);
        l << m;
    }
    return l;
}

int RadioDialogIstek::secimIndex() const {
    for (size_t i = 0; i < _liste.size(); ++i)
        if (_liste[i] == _secim) return int(i);
    return -1;
}

void RadioDialogIstek::satirTiklandi(int i) {
    if (i < 0 || i >= int(_liste.size())) return;
    // Tapping the current choice again changes nothing, and it does not close even when there are
    // no buttons.
    if (_liste[size_t(i)] == _secim) return;
    _secim = _liste[size_t(i)];
    emit secimDegisti();
    // With neither button shown, the first new choice closes the list at once.
    if (!_iptal && !_tamam) kapat(true);
}

void RadioDialogIstek::tamamBasildi() { kapat(true); }

std::vector<std::shared_ptr<MenuEleman>> RadioDialogIstek::getSecilenler() const {
    // With nothing chosen, the result is an empty list, and radioDialog then returns nullptr.
    if (!_secim) return {};
    return {_secim};
}

QCoro::Task<std::shared_ptr<MenuEleman>> ListeDialog::radioDialog(QString baslik,
                                                                 std::vector<std::shared_ptr<MenuEleman>> liste,
                                                                 std::shared_ptr<MenuEleman> secili,
                                                                 std::optional<QString> iptalText,
                                                                 std::optional<QString> tamamText) {
    baglamGerekli();
    auto* d = new RadioDialogIstek(std::move(baslik), std::move(liste), std::move(secili), std::move(iptalText),
                                   std::move(tamamText));
    QPointer<RadioDialogIstek> izle(d);
    std::vector<std::shared_ptr<MenuEleman>> secilenler;
    // kapandi is declared on the base class, so the awaiter is set up through a DialogIstek
    // pointer.
    auto bekleyen = qCoro(static_cast<DialogIstek*>(d), &DialogIstek::kapandi);
    DialogHost::inst().ac(d);
    const QVariant r = co_await std::move(bekleyen);
    // Closed with a choice: a row tap or OK. Cancel and a tap outside give nothing.
    if (r.isValid() && izle) secilenler = d->getSecilenler();
    d->deleteLater();
    // A preselected row comes back unchanged on OK, but cancelling returns nullptr even when there
    // was a preselection.
    co_return secilenler.empty() ? nullptr : secilenler.front();
}
