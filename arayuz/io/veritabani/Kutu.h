/*
 * Gives typed access to a KutuHam whose values are records of type T. Writes upcast each T to
 * KutuKaydi and pass it to the box unchanged. Reads take each untyped KutuDeger and turn it into
 * shared_ptr<T> through _cevir. Every member goes through ham(), so a view built without a box
 * throws on first use.
 */
#pragma once
// A typed view of one open box whose values are records of type T.

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

#include "io/veritabani/KutuHam.h"

template <typename T>
class Kutu {
public:
    Kutu() = default;
    explicit Kutu(KutuHam* ham) : _ham(ham) {}

    // Throws only when no box pointer was given; a closed box is caught by the box's own calls.
    KutuHam* ham() const {
        if (!_ham) throw KutuHatasi(QStringLiteral("the box is not open"));
        return _ham;
    }
    bool isAcik() const { return _ham && _ham->isAcik(); }
    QString ad() const { return ham()->ad(); }

    // The values in key order.
    std::vector<std::shared_ptr<T>> degerler() const {
        std::vector<std::shared_ptr<T>> v;
        for (auto& d : ham()->degerler()) v.push_back(_cevir(d));
        return v;
    }
    std::vector<std::pair<KutuAnahtar, std::shared_ptr<T>>> girisler() const {
        std::vector<std::pair<KutuAnahtar, std::shared_ptr<T>>> v;
        for (auto& [k, d] : ham()->girisler()) v.emplace_back(k, _cevir(d));
        return v;
    }
    std::shared_ptr<T> getSenkron(const KutuAnahtar& k) const {
        auto d = ham()->getSenkron(k);
        // An absent key gives nullptr, but a present value of the wrong kind throws rather than
        // reading as absent.
        return d ? _cevir(*d) : nullptr;
    }
    QCoro::Task<std::shared_ptr<T>> get(KutuAnahtar k) const {
        auto d = co_await ham()->get(std::move(k));
        co_return d ? _cevir(*d) : nullptr;
    }
    // The returned task yields the integer key the box chose.
    QCoro::Task<quint32> add(std::shared_ptr<T> kayit) { return ham()->add(std::shared_ptr<KutuKaydi>(std::move(kayit))); }
    QCoro::Task<> put(KutuAnahtar k, std::shared_ptr<T> kayit) {
        return ham()->put(std::move(k), std::shared_ptr<KutuKaydi>(std::move(kayit)));
    }
    QCoro::Task<> sil(KutuAnahtar k) { return ham()->sil(std::move(k)); }
    QCoro::Task<int> temizle() { return ham()->temizle(); }

    int uzunluk() const { return ham()->uzunluk(); }
    bool bosMu() const { return ham()->bosMu(); }
    bool icerir(const KutuAnahtar& k) const { return ham()->icerir(k); }

private:
    // Two failures are told apart: a value that is not a record at all, and a record whose dynamic
    // type is not T.
    static std::shared_ptr<T> _cevir(const KutuDeger& d) {
        auto* r = std::get_if<std::shared_ptr<KutuKaydi>>(&d);
        if (!r) throw KutuHatasi(QStringLiteral("the box holds a value that is not a record"));
        auto t = std::dynamic_pointer_cast<T>(*r);
        if (!t) throw KutuHatasi(QStringLiteral("the box holds a record of another type"));
        return t;
    }
    KutuHam* _ham = nullptr;
};
