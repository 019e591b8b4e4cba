#pragma once
// A record's fields stated once: a table of (member, wire key, store field
// number), its kind following from the member's type. The store adapter and
// the JSON reader and writer all walk the same table, so a field cannot be
// changed in one of them and forgotten in another.
//
// Kinds: integer, text, optional text, raw store value, bytes, date-time, and
// a list of records (wire only). A table of a school, tutorial or user record
// lists its own fields; the base's ("a"/0 and "b"/1) come from a base table
// that the store writes last and the wire first.

#include <QString>
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <vector>

#include "io/veritabani/EntityTemel.h"
#include "io/veritabani/KayitBloklari.h"
#include "io/veritabani/KutuKodlama.h"

namespace kayitalan {

using ojson = nlohmann::ordered_json;

inline constexpr int kDepoDisi = -1;  // a field the store does not keep

template <typename T, typename M>
struct Alan {
    M T::*uye;
    const char* anahtar;  // wire key; nullptr: not on the wire
    int no;               // store field; kDepoDisi: not stored
    bool varOlmali;       // optional text whose stored field must be present, though it may hold none
};

// A wire key read only to check the kind of its value; the record does not keep it.
template <typename M>
struct Denetim {
    const char* anahtar;
};

template <typename T, typename M>
constexpr Alan<T, M> alan(M T::*uye, const char* anahtar, int no) { return {uye, anahtar, no, false}; }
template <typename T, typename M>
constexpr Alan<T, M> depoAlani(M T::*uye, int no) { return {uye, nullptr, no, false}; }
template <typename T, typename M>
constexpr Alan<T, M> telAlani(M T::*uye, const char* anahtar) { return {uye, anahtar, kDepoDisi, false}; }
template <typename T>
constexpr Alan<T, std::optional<QString>> varOlmaliAlan(std::optional<QString> T::*uye, const char* anahtar, int no) {
    return {uye, anahtar, no, true};
}
template <typename M>
constexpr Denetim<M> denetim(const char* anahtar) { return {anahtar}; }

// A wire's reading rules from its two key readers (json, key, default):
// each says what an absent, null or mistyped key gives.
template <auto Tamsayi, auto Metin>
struct Okuma {
    static qint64 tamsayi(const ojson& j, const char* k, qint64 v) { return Tamsayi(j, k, v); }
    static QString metin(const ojson& j, const char* k, const QString& v) { return Metin(j, k, v); }
};

// The bases: id or uid as "a" and field 0, zaman as "b" and field 1.
inline constexpr auto tabanLocal = std::tuple{alan(&EntityLocal::id, "a", 0), alan(&EntityLocal::zaman, "b", 1)};
inline constexpr auto tabanBase = std::tuple{alan(&EntityBase::uid, "a", 0), alan(&EntityBase::zaman, "b", 1)};

namespace ayrinti {

template <typename M>
struct ListeMi : std::false_type {};
template <typename R>
struct ListeMi<std::vector<std::shared_ptr<R>>> : std::true_type {
    using Kayit = R;
};
template <typename>
inline constexpr bool hicbiri = false;

template <typename K, typename T, typename M>
void depoYaz(const K& k, AlanYazici& y, const Alan<T, M>& a) {
    if constexpr (!ListeMi<M>::value) {
        if (a.no == kDepoDisi) return;
        const M& v = k.*a.uye;
        if constexpr (std::is_same_v<M, std::optional<QString>>) y.yazMetinYaDaBos(a.no, v);
        else y.yaz(a.no, KutuDeger(v));
    }
}
template <typename K, typename M>
void depoYaz(const K&, AlanYazici&, const Denetim<M>&) {}

template <typename K, typename T, typename M>
void depoOku(K& k, const AlanOkuyucu& o, const Alan<T, M>& a) {
    if constexpr (!ListeMi<M>::value) {
        if (a.no == kDepoDisi) return;
        M& v = k.*a.uye;
        if constexpr (std::is_same_v<M, qint64>) v = o.tamsayi(a.no);
        else if constexpr (std::is_same_v<M, QString>) v = o.metin(a.no);
        else if constexpr (std::is_same_v<M, QByteArray>) v = o.baytlar(a.no);
        else if constexpr (std::is_same_v<M, KutuTarih>) v = o.tarih(a.no);
        else if constexpr (std::is_same_v<M, KutuDeger>) {
            if (const KutuDeger* d = o.ham(a.no)) v = *d;
        } else if constexpr (std::is_same_v<M, std::optional<QString>>) {
            if (a.varOlmali && !o.ham(a.no))
                throw KutuHatasi(QStringLiteral("required field %1 is missing").arg(a.no));
            v = o.metinYaDaBos(a.no);
        } else static_assert(hicbiri<M>, "no store kind for this member type");
    }
}
template <typename K, typename M>
void depoOku(K&, const AlanOkuyucu&, const Denetim<M>&) {}

// J is an Okuma: it reads one key.
// An absent key keeps the member's value, which is the new record's.
template <typename J, typename K, typename T, typename M>
void jsonOku(K& k, const ojson& j, const Alan<T, M>& a) {
    if (!a.anahtar) return;
    M& v = k.*a.uye;
    if constexpr (std::is_same_v<M, qint64>) v = J::tamsayi(j, a.anahtar, v);
    else if constexpr (std::is_same_v<M, QString>) v = J::metin(j, a.anahtar, v);
    else if constexpr (std::is_same_v<M, std::optional<QString>>) v = J::metin(j, a.anahtar, v.value_or(QString()));
    else if constexpr (ListeMi<M>::value) {
        // Anything but a list is no rows; a row that is no object fails the record.
        auto it = j.find(a.anahtar);
        if (it == j.end() || !it->is_array()) return;
        for (const ojson& satir : *it) {
            if (!satir.is_object())
                throw std::runtime_error(std::string("an element of \"") + a.anahtar + "\" is not an object");
            v.push_back(ListeMi<M>::Kayit::fromJson(satir));
        }
    } else static_assert(hicbiri<M>, "no wire kind for this member type");
}
template <typename J, typename K, typename M>
void jsonOku(K&, const ojson& j, const Denetim<M>& d) {
    if constexpr (std::is_same_v<M, qint64>) J::tamsayi(j, d.anahtar, 0);
    else J::metin(j, d.anahtar, QString());
}

template <typename K, typename T, typename M>
void jsonYaz(const K& k, ojson& j, const Alan<T, M>& a) {
    if (!a.anahtar) return;
    const M& v = k.*a.uye;
    if constexpr (std::is_same_v<M, qint64>) j[a.anahtar] = v;
    else if constexpr (std::is_same_v<M, QString>) j[a.anahtar] = v.toStdString();
    else if constexpr (std::is_same_v<M, std::optional<QString>>)
        j[a.anahtar] = v ? ojson(v->toStdString()) : ojson(nullptr);
    else if constexpr (ListeMi<M>::value) {
        ojson satirlar = ojson::array();
        for (const auto& s : v) satirlar.push_back(s->toJson());
        j[a.anahtar] = std::move(satirlar);
    } else static_assert(hicbiri<M>, "no wire kind for this member type");
}
template <typename K, typename M>
void jsonYaz(const K&, ojson&, const Denetim<M>&) {}

}  // namespace ayrinti

// Fields in table order.
template <typename K, typename... A>
void depoYaz(const K& k, AlanYazici& y, const std::tuple<A...>& t) {
    std::apply([&](const A&... a) { (ayrinti::depoYaz(k, y, a), ...); }, t);
}
template <typename K, typename... A>
void depoOku(K& k, const AlanOkuyucu& o, const std::tuple<A...>& t) {
    std::apply([&](const A&... a) { (ayrinti::depoOku(k, o, a), ...); }, t);
}
template <typename J, typename K, typename... A>
void jsonOku(K& k, const ojson& j, const std::tuple<A...>& t) {
    std::apply([&](const A&... a) { (ayrinti::jsonOku<J>(k, j, a), ...); }, t);
}
template <typename K, typename... A>
void jsonYaz(const K& k, ojson& j, const std::tuple<A...>& t) {
    std::apply([&](const A&... a) { (ayrinti::jsonYaz(k, j, a), ...); }, t);
}

// Copies every field of the table.
template <typename K, typename... A>
void kopyala(K& hedef, const K& kaynak, const std::tuple<A...>& t) {
    std::apply([&](const A&... a) { ((hedef.*a.uye = kaynak.*a.uye), ...); }, t);
}

namespace ayrinti {

// What the values of one frame did to one field of the table.
enum class Durum : quint8 { yok, iyi, yanlis };

// One stored value read straight into its member; a value of another kind is
// read all the same (its checks and its place in the frame) and marks the
// field wrong, unless a later value of the same number puts it right.
template <typename K, typename T, typename M>
Q_ALWAYS_INLINE void cerceveOku(K& k, kutukod::Okuyucu& r, const KutuDeposu& depo, int derinlik, const Alan<T, M>& a, Durum& d) {
    const quint8 tip = r.u8();
    if constexpr (!ListeMi<M>::value) {
        M& v = k.*a.uye;
        d = Durum::iyi;
        if constexpr (std::is_same_v<M, qint64>) {
            if (tip == 1 || tip == 2) return void(v = kutukod::tamsayiyaCevir(r.f64()));
        } else if constexpr (std::is_same_v<M, QString>) {
            if (tip == 4) return void(v = r.utf8(r.u32()));
        } else if constexpr (std::is_same_v<M, std::optional<QString>>) {
            if (tip == 0) return void(v = std::nullopt);
            if (tip == 4) return void(v = r.utf8(r.u32()));
        } else if constexpr (std::is_same_v<M, QByteArray>) {
            if (tip == 5) return void(v = r.baytlar(r.u32()));
        } else if constexpr (std::is_same_v<M, KutuTarih>) {
            if (tip == 16 || tip == 18) return void(v = kutukod::tarihOku(r, tip));
        } else if constexpr (std::is_same_v<M, KutuDeger>) {
            // A setting's value is mostly an integer.
            if (tip == 1) return void(v = kutukod::tamsayiyaCevir(r.f64()));
            return void(v = kutukod::degerOku(r, depo, tip, derinlik));
        }
    }
    kutukod::degerOku(r, depo, tip, derinlik);
    d = Durum::yanlis;
}
// A wire-only check has no store number, so no frame value reaches it; the
// overload lets the table's fold compile.
template <typename K, typename M>
void cerceveOku(K&, kutukod::Okuyucu& r, const KutuDeposu& depo, int derinlik, const Denetim<M>&, Durum&) {
    kutukod::degerOku(r, depo, derinlik);
}

// After the frame, the rules of depoOku: required fields present and of their kind.
template <typename K, typename T, typename M>
void cerceveDenetle(K& k, const Alan<T, M>& a, Durum d) {
    if constexpr (!ListeMi<M>::value && !std::is_same_v<M, KutuDeger>) {
        if (a.no == kDepoDisi) return;
        if constexpr (std::is_same_v<M, std::optional<QString>>) {
            if (d == Durum::yanlis) eksikAlan(a.no, "a text or none");
            if (d == Durum::yok) {
                if (a.varOlmali) throw KutuHatasi(QStringLiteral("required field %1 is missing").arg(a.no));
                k.*a.uye = std::nullopt;
            }
        } else if (d != Durum::iyi) {
            if constexpr (std::is_same_v<M, qint64>) eksikAlan(a.no, "an integer");
            else if constexpr (std::is_same_v<M, QString>) eksikAlan(a.no, "a text");
            else if constexpr (std::is_same_v<M, QByteArray>) eksikAlan(a.no, "bytes");
            else if constexpr (std::is_same_v<M, KutuTarih>) eksikAlan(a.no, "a date-time");
        }
    }
}
template <typename K, typename M>
void cerceveDenetle(K&, const Denetim<M>&, Durum) {}

template <typename T, typename M>
constexpr int depoNo(const Alan<T, M>& a) { return ListeMi<M>::value ? kDepoDisi : a.no; }
template <typename M>
constexpr int depoNo(const Denetim<M>&) { return kDepoDisi; }

// A record's store adapter from its field tables. Opening a box reads each
// frame's fields straight into the record, with no field list between.
template <typename K, typename Alanlar>
class TabloAdapter : public KayitAdapterTemel {
    static constexpr size_t N = std::tuple_size_v<Alanlar>;

public:
    // `alanlar`: the record's own fields, then the base's.
    explicit TabloAdapter(Alanlar alanlar) : _alanlar(alanlar) {
        _yer.fill(-1);
        _yerleriKur(std::make_index_sequence<N>{});
    }
    int tipId() const override { return K::TIP; }
    void yaz(const KutuKaydi& kayit, AlanYazici& y) const override {
        // The store writes the record's own fields first, then the base's.
        depoYaz(static_cast<const K&>(kayit), y, _alanlar);
    }
    std::shared_ptr<KutuKaydi> oku(const AlanOkuyucu& o) const override {
        auto k = std::make_shared<K>();
        depoOku(*k, o, _alanlar);
        return k;
    }
    bool alanlariKendiOkur() const override { return _tekil; }
    std::shared_ptr<KutuKaydi> alanlariOku(kutukod::Okuyucu& r, int sayi, const KutuDeposu& depo, int derinlik) const override {
        auto k = kayitblok::Acilis::yap<K>();
        std::array<Durum, N> durum{};
        for (int i = 0; i < sayi; ++i) {
            const int yer = _yer[r.u8()];
            // A number the record does not know is read and dropped.
            if (yer < 0) kutukod::degerOku(r, depo, derinlik);
            else _alanOku(*k, r, depo, derinlik, yer, durum, std::make_index_sequence<N>{});
        }
        _denetle(*k, durum, std::make_index_sequence<N>{});
        return k;
    }

private:
    template <size_t... I>
    void _yerleriKur(std::index_sequence<I...>) {
        auto koy = [&](int no, int yer) {
            if (no == kDepoDisi) return;
            // Two members on one number: left to the field list, which gives both the value.
            if (_yer[size_t(no)] >= 0) _tekil = false;
            _yer[size_t(no)] = qint16(yer);
        };
        (koy(depoNo(std::get<I>(_alanlar)), int(I)), ...);
    }
    template <size_t... I>
    void _alanOku(K& k, kutukod::Okuyucu& r, const KutuDeposu& depo, int derinlik, int yer, std::array<Durum, N>& d,
                  std::index_sequence<I...>) const {
        ((yer == int(I) ? (cerceveOku(k, r, depo, derinlik, std::get<I>(_alanlar), d[I]), true) : false) || ...);
    }
    template <size_t... I>
    void _denetle(K& k, const std::array<Durum, N>& d, std::index_sequence<I...>) const {
        (cerceveDenetle(k, std::get<I>(_alanlar), d[I]), ...);
    }

    Alanlar _alanlar;
    std::array<qint16, 256> _yer;
    bool _tekil = true;
};

}  // namespace ayrinti

// The store adapter of record K: its own fields first, the base's last.
template <typename K, typename Oz, typename Taban = std::tuple<>>
std::shared_ptr<KayitAdapterTemel> adapter(const Oz& oz, const Taban& taban = {}) {
    using Alanlar = decltype(std::tuple_cat(oz, taban));
    return std::make_shared<ayrinti::TabloAdapter<K, Alanlar>>(std::tuple_cat(oz, taban));
}

// A wire record: the base's keys first, then its own.
template <typename J, typename K, typename Oz, typename Taban = std::tuple<>>
void jsondanOku(K& k, const ojson& j, const Oz& oz, const Taban& taban = {}) {
    jsonOku<J>(k, j, taban);
    jsonOku<J>(k, j, oz);
}
template <typename K, typename Oz, typename Taban = std::tuple<>>
ojson jsonaYaz(const K& k, const Oz& oz, const Taban& taban = {}) {
    ojson j = ojson::object();
    jsonYaz(k, j, taban);
    jsonYaz(k, j, oz);
    return j;
}

}  // namespace kayitalan
