/*
 * Backs the language picker screen. yuklendi fills the list from the language table and marks the
 * interface language; onAra filters the list by name; satirSecildi and setDil store the choice in
 * box "dl" and reload the translations. The row titles are kept in _satirlar, and a change signal
 * fires only when they differ; ArayuzMetin's change signal refreshes them after a reload.
 */
#include "ayar/dil/DilAyarController.h"

#include <memory>

#include "ayar/GenelAyar.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "io/veritabani/GenelKutuServis.h"
#include "widget/ArayuzMetin.h"
#include "widget/Navigasyon.h"
#include "widget/bildirim/Bildirim.h"
#include "widget/dialog/DialogHost.h"

DilAyarController::DilAyarController(QObject* parent) : QObject(parent) {
    // The check mark and the "System" prefix follow the redraw after a reload.
    connect(&ArayuzMetin::inst(), &ArayuzMetin::degisti, this, [this] {
        _satirlariYenile();
        emit seciliDegisti();
    });
}

EkranTanim DilAyarController::ekran() {
    EkranTanim e;
    e.tur = QString::fromLatin1(ekranTuru);
    e.kaynak = QUrl(QStringLiteral("qrc:/arayuz/ayar/dil/DilAyarEkrani.qml"));
    // A new controller is made for each screen description.
    e.controller = new DilAyarController;
    return e;
}

void DilAyarController::setIsArama(bool v) {
    // Emits only on a real change.
    if (v == _isArama) return;
    _isArama = v;
    emit isAramaChanged();
}

QString DilAyarController::satirBasligi(const DilData& d) {
    // The "System" prefix uses DilGenel's current text, so it changes language along with the rest
    // of the interface.
    if (!d.isSistem) return d.ad;
    return DilGenel::inst().sistem + QStringLiteral(" - ") + d.ad;
}

void DilAyarController::_satirlariYenile() {
    QStringList l;
    l.reserve(qsizetype(_dilListe.size()));
    for (const DilData* d : _dilListe) l << satirBasligi(*d);
    // An unchanged list sends no signal, so the view does not rebuild.
    if (l == _satirlar) return;
    _satirlar = l;
    emit dilListeDegisti();
}

int DilAyarController::seciliSira() const {
    // Compares pointers; -1 when the selected entry is filtered out of the current list.
    for (size_t i = 0; i < _dilListe.size(); ++i)
        if (_dilListe[i] == _dilData) return int(i);
    return -1;
}

void DilAyarController::setDilData(DilData* d) {
    // A null argument selects the _bos placeholder, so _dilData is never null.
    _dilData = d ? d : &_bos;
    emit seciliDegisti();
}

void DilAyarController::yuklendi() {
    // getKullanimdakiDilData throws when the table has no English entry.
    if (DilData* d = GenelAyar::inst().getKullanimdakiDilData()) _dilData = d;
    _dilListe = dilDataListe();
    _satirlariYenile();
    emit seciliDegisti();
}

void DilAyarController::onAra(const QString& metin) {
    _dilListe.clear();
    // Both sides are upper-cased for a case-insensitive match; an empty search shows every
    // language.
    const QString aranan = metin.toUpper();
    for (DilData* d : dilDataListe())
        if (aranan.isEmpty() || d->ad.toUpper().contains(aranan)) _dilListe.push_back(d);
    _satirlariYenile();
    emit seciliDegisti();
}

void DilAyarController::setDil(DilData* secilen) {
    if (!secilen) return;
    setDilData(secilen);

    // Written without waiting; a failed write leaves this run's texts changed.
    Kutu<DilAyar>& kutu = GenelKutuServis::dl();
    const auto kayitlar = kutu.degerler();
    // With no record a new one is added; otherwise the first record is updated and saved, and only
    // this branch resets the tutorial check time to 0.
    if (kayitlar.empty()) {
        auto k = std::make_shared<DilAyar>();
        k->languageCode = secilen->languageCode;
        k->scriptCode = secilen->scriptCode;
        k->countryCode = secilen->countryCode;
        gorev::baslat(kutu.add(k), QStringLiteral("DilAyarController->setDil"));
    } else {
        const auto& k = kayitlar.front();
        k->languageCode = secilen->languageCode;
        k->scriptCode = secilen->scriptCode;
        k->countryCode = secilen->countryCode;
        gorev::baslat(k->kaydet(), QStringLiteral("DilAyarController->setDil"));
        // The tutorials are fetched again in the new language.
        GenelAyar::inst().ayarServis().setOgreticiSonKontrolUtc(0);
    }

    // The whole notice, title and message, is built before the new texts load: the
    // load can finish before it returns, and a notice made after it would mix two languages.
    Bildirim::olumlu(DilGenel::inst().basarili);
    // Loads the new language in the background with the default redraw, so the view rebuilds once
    // the texts are in.
    gorev::baslat(GenelAyar::inst().dilCevirileriniYukle(secilen->etiket()),
                  QStringLiteral("GenelAyar->dilCevirileriniYukle"));
}

void DilAyarController::satirSecildi(int sira) {
    // Out-of-range rows are ignored.
    if (sira < 0 || sira >= int(_dilListe.size())) return;
    setDil(_dilListe[size_t(sira)]);
}

void DilAyarController::kapandi() {
    // Closes dialogs from the top until none remain, then navigates back.
    while (DialogHost::inst().enUstunuKapat()) {
    }
    Navigasyon::inst().geri();
}
