#pragma once
// The store: the folder of the box files, the registered record types and the
// open boxes (one object per box name per process).

#include <QString>
#include <array>
#include <map>
#include <memory>
#include <qcoro/qcorotask.h>

#include "io/veritabani/KutuHam.h"

class KutuDeposu {
public:
    static KutuDeposu& inst();

    // The school box holds the key secret: the data folder and everything in it
    // are the owner's alone.
    static constexpr unsigned DOSYA_KIPI = 0600;
    static constexpr unsigned KLASOR_KIPI = 0700;

    // Sets the folder; a trailing "/" is dropped, the folder is made when missing.
    // The folder and every folder in it get KLASOR_KIPI, every file DOSYA_KIPI.
    void init(const QString& klasor);
    const QString& klasor() const { return _klasor; }

    // Type ids 0 to 223, one adapter each.
    void adapterKaydet(std::shared_ptr<KayitAdapterTemel> adapter);
    bool adapterVarMi(int tipId) const { return _adapterler.count(tipId) > 0; }
    const KayitAdapterTemel* adapter(int tipId) const;

    // Opening an open box again returns the same box. With a record type id, an
    // ordinary box holding any other value fails to open.
    QCoro::Task<KutuHam*> kutuAc(QString ad, int tipId = -1);
    QCoro::Task<KutuHam*> tembelKutuAc(QString ad);
    KutuHam* acikKutu(const QString& ad) const;

    // Closes every box (releasing the locks) and forgets the record types.
    void testIcinSifirla();

    // Frame encoding, shared with the tools that write box files by hand.
    QByteArray degerKodla(const KutuDeger& d) const;
    static QByteArray anahtarKodla(const KutuAnahtar& k);

private:
    friend class KutuHam;
    KutuDeposu() = default;
    KutuHam* _ac(QString ad, bool tembel, int tipId);
    void _kapandi(KutuHam* kutu);
    void _degerYaz(QByteArray& b, const KutuDeger& d) const;

    QString _klasor;
    std::map<int, std::shared_ptr<KayitAdapterTemel>> _adapterler;
    // The same, indexed by type id: every record read looks its adapter up.
    std::array<const KayitAdapterTemel*, 224> _adapterDizisi{};
    std::map<QString, std::unique_ptr<KutuHam>> _kutular;
};
