#pragma once
// Records of the program's own types and the adapters that write and read
// their numbered fields.

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

#include "io/veritabani/KutuDeger.h"

class KutuDeposu;
class KutuHam;
namespace kutukod {
class Okuyucu;
}

// A stored record is bound to its box and key; saving it writes it again under
// that key, deleting it writes a deletion frame for that key.
class KutuKaydi {
public:
    virtual ~KutuKaydi() = default;
    virtual int tipId() const = 0;

    KutuHam* kutu() const { return _kutu; }
    std::optional<KutuAnahtar> anahtar() const { return _kutu ? std::optional<KutuAnahtar>(_anahtar) : std::nullopt; }
    bool isBagli() const { return _kutu != nullptr; }

    // Put under its own key; an unbound record is refused.
    QCoro::Task<> kaydet();
    // Delete under its own key; an unbound record is refused.
    QCoro::Task<> sil();

private:
    friend class KutuHam;
    KutuHam* _kutu = nullptr;
    // Its key while it is bound (`_kutu` set); every record carries one, so no optional around it.
    KutuAnahtar _anahtar;
};

// Collects the fields of one record in writing order.
class AlanYazici {
public:
    void yaz(int alanNo, KutuDeger deger) { alanlar.emplace_back(alanNo, std::move(deger)); }
    void yazMetinYaDaBos(int alanNo, const std::optional<QString>& m) {
        if (m) yaz(alanNo, *m); else yaz(alanNo, KutuBos{});
    }
    std::vector<std::pair<int, KutuDeger>> alanlar;
};

// The fields read from a frame: the last value of a repeated number wins,
// unknown numbers are ignored by the adapters.
// Field numbers are one byte: a table from number to place finds a field
// without a search.
class AlanListesi {
public:
    // The field's value, added as none when absent; a repeated number overwrites.
    // A number outside 0 to 255 is refused.
    KutuDeger& operator[](int no);
    const KutuDeger* bul(int no) const {
        return unsigned(no) < _yer.size() && _yer[size_t(no)] ? &_v[_yer[size_t(no)] - 1u].second : nullptr;
    }
    // As operator[], taking the value itself.
    void koy(int no, KutuDeger&& d);
    size_t size() const { return _v.size(); }
    // Empty again, keeping the room it had.
    void temizle();

private:
    quint16& _yeri(int no);
    std::vector<std::pair<int, KutuDeger>> _v;
    std::array<quint16, 256> _yer{};  // place + 1; 0: absent
};

// The error of a required field that is missing or of another kind (`tur`: "an integer", …).
[[noreturn]] void eksikAlan(int no, const char* tur);

class AlanOkuyucu {
public:
    AlanListesi alanlar;

    // Required fields: missing or of another kind throws.
    qint64 tamsayi(int alanNo) const;
    QString metin(int alanNo) const;
    QByteArray baytlar(int alanNo) const;
    KutuTarih tarih(int alanNo) const;
    // Optional fields: missing or none gives nullopt.
    std::optional<QString> metinYaDaBos(int alanNo) const;
    std::optional<qint64> tamsayiYaDaBos(int alanNo) const;
    const KutuDeger* ham(int alanNo) const;
};

class KayitAdapterTemel {
public:
    virtual ~KayitAdapterTemel() = default;
    virtual int tipId() const = 0;
    virtual void yaz(const KutuKaydi& kayit, AlanYazici& yazici) const = 0;
    virtual std::shared_ptr<KutuKaydi> oku(const AlanOkuyucu& okuyucu) const = 0;
    // An adapter may read a frame's `sayi` fields itself, straight from the
    // bytes after the field count, to the same outcome as `oku`; opening a
    // box then builds no field list. `derinlik` is the depth of the fields.
    virtual bool alanlariKendiOkur() const { return false; }
    virtual std::shared_ptr<KutuKaydi> alanlariOku(kutukod::Okuyucu&, int, const KutuDeposu&, int) const {
        throw KutuHatasi(QStringLiteral("record type %1 has no frame reader").arg(tipId()));
    }
};

// An adapter from two functions; T is the record class.
template <typename T>
class KayitAdapter : public KayitAdapterTemel {
public:
    using Yazici = std::function<void(const T&, AlanYazici&)>;
    using Okuyucu = std::function<std::shared_ptr<T>(const AlanOkuyucu&)>;
    KayitAdapter(int tip, Yazici y, Okuyucu o) : _tip(tip), _yaz(std::move(y)), _oku(std::move(o)) {}
    int tipId() const override { return _tip; }
    void yaz(const KutuKaydi& k, AlanYazici& y) const override { _yaz(static_cast<const T&>(k), y); }
    std::shared_ptr<KutuKaydi> oku(const AlanOkuyucu& o) const override { return _oku(o); }

private:
    int _tip;
    Yazici _yaz;
    Okuyucu _oku;
};
