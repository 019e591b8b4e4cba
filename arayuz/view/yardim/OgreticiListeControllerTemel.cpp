/*
 * Runs one listing at a time. It copies the search text, reads tutorials and groups through the
 * subclass hooks, and splits and filters them. Only after that does it copy the results into the
 * shown lists and emit the signals. Chip taps index the shown lists, so a tap during a listing
 * still hits what is on screen.
 */
#include "view/yardim/OgreticiListeControllerTemel.h"

#include <QPointer>

#include "core/Gorev.h"
#include "data/OgreticiKayitlari.h"

QCoro::Task<std::vector<ogreticiliste::GrupPtr>> OgreticiListeControllerTemel::_gruplariOku() { co_return {}; }

QCoro::Task<> OgreticiListeControllerTemel::yuklendi() {
    QPointer<OgreticiListeControllerTemel> self(this);
    co_await listele();
    // Search changes start listings only after the first listing finishes, and only if the
    // controller still exists.
    if (self) _aramaDinleniyor = true;
}

QCoro::Task<> OgreticiListeControllerTemel::listele() {
    if (listeleniyor) co_return;
    listeleniyor = true;
    QPointer<OgreticiListeControllerTemel> self(this);
    // A failed listing does not leave the flag set, or no listing would run again.
    struct Bitir {
        QPointer<OgreticiListeControllerTemel> c;
        // The guard's destructor runs on every exit of the coroutine, including the early
        // co_returns and an exception, and it skips a deleted controller.
        ~Bitir() {
            if (c) c->listeleniyor = false;
        }
    } bitir{self};

    // Copied so that both reads filter by the same text even if the search changes during the
    // awaits.
    const QString arama = _arama;
    ogreticiler.clear();
    populerler.clear();
    gruplar.clear();
    auto hepsi = co_await _ogreticileriOku();
    if (!self) co_return;
    ogreticiliste::Bolumler b = ogreticiliste::ayir(std::move(hepsi), arama);
    ogreticiler = std::move(b.ogreticiler);
    populerler = std::move(b.populerler);
    auto tumGruplar = co_await _gruplariOku();
    if (!self) co_return;
    gruplar = ogreticiliste::gruplariSuz(tumGruplar, arama);
    // A closed screen still gets the new public lists, but its shown lists and its signals stay as
    // they were.
    if (_kapali) co_return;
    _gosterilenGruplar = gruplar;
    _gosterilenPopulerler = populerler;
    _gosterilenOgreticiler = ogreticiler;
    emit listeDegisti(true);
    emit bolumlerDegisti();
}

void OgreticiListeControllerTemel::setAramaMetni(const QString& metin) {
    if (metin == _arama) return;
    _arama = metin;
    emit aramaMetniDegisti();
    if (_aramaDinleniyor) gorev::baslat(listele(), QStringLiteral("OgreticiListeControllerTemel->listele"));
}

void OgreticiListeControllerTemel::grupSecildi(int sira) {
    if (sira >= 0 && sira < int(_gosterilenGruplar.size())) _grupAc(_gosterilenGruplar[size_t(sira)]);
}

void OgreticiListeControllerTemel::populerSecildi(int sira) {
    if (sira >= 0 && sira < int(_gosterilenPopulerler.size())) _ogreticiAc(_gosterilenPopulerler[size_t(sira)]);
}

void OgreticiListeControllerTemel::ogreticiSecildi(int sira) {
    if (sira >= 0 && sira < int(_gosterilenOgreticiler.size())) _ogreticiAc(_gosterilenOgreticiler[size_t(sira)]);
}
