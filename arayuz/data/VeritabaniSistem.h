#pragma once
// The tutorial store: opens the four tutorial boxes once per process, hands
// out their tables (each made at its first request) and applies a tutorial
// set from the service, which replaces the local set.

#include <memory>
#include <qcoro/qcorotask.h>

#include "data/OgreticiKontrolCevapDto.h"
#include "data/OgreticiTablolari.h"
#include "io/veritabani/EntityTemel.h"

class VeritabaniSistem {
public:
    static VeritabaniSistem& inst();

    // Keeps the type; with restVeKutu opens the boxes, once per process. A box
    // that cannot be opened fails it.
    QCoro::Task<> init(VeritabaniType tip);
    VeritabaniType tip() const { return _tip; }

    // Throw unless init has set restVeKutu.
    OgreticiGrupKutuTablo& ogreticiGrup();
    OgreticiKutuTablo& ogretici();
    OgreticiAdimKutuTablo& ogreticiAdim();
    OgreticiResimKutuTablo& ogreticiResim();

    // The set replaces the stored one: what it does not list is deleted, then
    // its deletion list applies. False on any failure; what was written stays.
    QCoro::Task<bool> ogreticileriEsitle(OgreticiKontrolCevapDto cevap);

    // Tests: forget the type, the tables and the once-only flag (the store closes the boxes).
    void testIcinSifirla();

private:
    VeritabaniSistem() = default;
    void _tipKontrol() const;

    VeritabaniType _tip = VeritabaniType::sqllite;
    bool _basladi = false;
    std::unique_ptr<OgreticiGrupKutuTablo> _grup;
    std::unique_ptr<OgreticiKutuTablo> _ogretici;
    std::unique_ptr<OgreticiAdimKutuTablo> _adim;
    std::unique_ptr<OgreticiResimKutuTablo> _resim;
};
