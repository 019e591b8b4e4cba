#pragma once
// One box of the store: a file of frames laid end to end, its lock file, and
// the live entries in memory (values, or only frame positions for a lazy box).

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

#include "io/veritabani/KutuDeger.h"
#include "io/veritabani/KutuKaydi.h"
#include "io/veritabani/SiraliDizin.h"

class KutuDeposu;

class KutuHam {
public:
    ~KutuHam();
    KutuHam(const KutuHam&) = delete;
    KutuHam& operator=(const KutuHam&) = delete;

    const QString& ad() const { return _ad; }
    bool isTembel() const { return _tembel; }
    bool isAcik() const { return _fd >= 0; }
    QString dosyaYolu() const;

    // Ordinary box only: the values in key order, read from memory.
    std::vector<KutuDeger> degerler() const;
    std::vector<std::pair<KutuAnahtar, KutuDeger>> girisler() const;
    std::optional<KutuDeger> getSenkron(const KutuAnahtar& k) const;
    // Both kinds; a lazy box reads the frame from the file.
    QCoro::Task<std::optional<KutuDeger>> get(KutuAnahtar k);

    // Both kinds: the keys in order.
    std::vector<KutuAnahtar> anahtarlar() const;
    int uzunluk() const { return int(_girisler.size()); }
    bool bosMu() const { return _girisler.empty(); }
    bool icerir(const KutuAnahtar& k) const { return _girisler.count(k) > 0; }

    // The automatic key plus one; 0 for the first record of an empty box.
    QCoro::Task<quint32> add(KutuDeger deger);
    QCoro::Task<> put(KutuAnahtar k, KutuDeger deger);
    // One buffer, one append and one compaction check for all of them.
    QCoro::Task<> putHepsi(std::vector<std::pair<KutuAnahtar, KutuDeger>> girisler);
    // Writes a deletion frame only when the key is present.
    QCoro::Task<> sil(KutuAnahtar k);
    // The deletion frames of the present keys in one buffer and one append.
    QCoro::Task<> silHepsi(std::vector<KutuAnahtar> anahtarlar);
    // Returns the number of entries removed.
    QCoro::Task<int> temizle();
    QCoro::Task<> sikistir();
    QCoro::Task<> kapat();
    // Tests: the files closed and the lock released, but the object left to
    // whoever holds it, so that every operation on it fails as on a closed box
    // (`kapat` deletes it). The store forgets it at its reset.
    void testIcinKapat() { _kapatSenkron(); }
    // Tests: files from `esik` bytes on are read and checked by a second
    // thread, `parca` bytes at a time, on any machine; a negative `esik`
    // goes back to the default.
    static void testIcinOnOkuma(qint64 esik, qint64 parca = 0);

    qint64 otomatikAnahtar() const { return _otomatikAnahtar; }
    int eskimisSayisi() const { return _eskimis; }

private:
    friend class KutuDeposu;
    friend class KutuKaydi;
    struct Giris {
        KutuDeger deger;  // none in a lazy box
        qint64 konum = 0;
        quint32 uzunluk = 0;
    };
    struct Yazim {
        KutuAnahtar anahtar;
        std::optional<KutuDeger> deger;  // none: deletion
    };

    KutuHam(KutuDeposu& depo, QString ad, QString klasor, bool tembel);
    void _ac();
    void _cerceveleriOku();
    void _cerceveyiIsle(const char* cerceve, qint64 konum, quint32 uzunluk);
    void _yaz(std::vector<Yazim> yazimlar);
    void _sikistir();
    void _sikistirGerekirse();
    void _kapatSenkron();
    void _acikMi() const;
    void _baglantiyiKopar(const KutuDeger& d);
    // A bound record as the value that saving it writes.
    std::shared_ptr<KutuKaydi> _tutucu(KutuKaydi& kayit) const;
    KutuDeger _cerceveOku(const Giris& g) const;

    KutuDeposu& _depo;
    QString _ad;
    QString _klasor;
    bool _tembel;
    int _tipId = -1;  // the record type of every value, when known
    int _fd = -1;
    int _kilitFd = -1;
    SiraliDizin<KutuAnahtar, Giris> _girisler;
    qint64 _otomatikAnahtar = -1;
    int _eskimis = 0;
    qint64 _yazmaKonumu = 0;
    bool _sikistiriliyor = false;
};
