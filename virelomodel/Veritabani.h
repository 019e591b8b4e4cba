#pragma once
// The registry of the school tables: opens their boxes once per process and
// hands out the six tables, each made at its first request.

#include <memory>
#include <qcoro/qcorotask.h>

#include "io/veritabani/EntityTemel.h"
#include "model/OkulTablolari.h"

class Veritabani {
public:
    static Veritabani& inst();

    // Keeps the mode; with restVeKutu opens the school boxes, once per process when
    // it succeeds. A failed opening closes what it opened, and the next call tries again.
    QCoro::Task<> init(VeritabaniType tip = VeritabaniType::restVeKutu);
    std::optional<VeritabaniType> tip() const { return _tip; }

    // Before init they throw: no table without a storage mode.
    LinkKutuTablo& link();
    MesajKutuTablo& mesaj();
    MesajTahtaKutuTablo& mesajTahta();
    OkulKutuTablo& okul();
    OkulKullaniciKutuTablo& okulKullanici();
    TahtaKutuTablo& tahta();

    // Wipes every school record (journalled, with the school cascade). The last
    // full-sync time goes to 0 first and is on file before anything is deleted,
    // so a crash half-way leaves a board whose next sync asks for everything.
    QCoro::Task<bool> tumVerileriSil();

    // The full sync; never fails to its caller.
    QCoro::Task<bool> sunucuIleEsitle(int esitlemeYontemType = 1, bool isBildirimGoster = false);

    // Tests: forget the mode, the tables and the opened boxes (the store closes them).
    void testIcinSifirla();

private:
    Veritabani() = default;
    void _modKontrol() const;

    std::optional<VeritabaniType> _tip;
    bool _acildi = false;
    std::unique_ptr<LinkKutuTablo> _link;
    std::unique_ptr<MesajKutuTablo> _mesaj;
    std::unique_ptr<MesajTahtaKutuTablo> _mesajTahta;
    std::unique_ptr<OkulKutuTablo> _okul;
    std::unique_ptr<OkulKullaniciKutuTablo> _okulKullanici;
    std::unique_ptr<TahtaKutuTablo> _tahta;
};
