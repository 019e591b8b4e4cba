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
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <vector>

#include "io/veritabani/EntityTemel.h"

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

// The store adapter of record K: its own fields first, the base's last.
template <typename K, typename Oz, typename Taban = std::tuple<>>
std::shared_ptr<KayitAdapterTemel> adapter(const Oz& oz, const Taban& taban = {}) {
    return std::make_shared<KayitAdapter<K>>(
        K::TIP,
        [oz, taban](const K& k, AlanYazici& y) {
            depoYaz(k, y, oz);
            depoYaz(k, y, taban);
        },
        [oz, taban](const AlanOkuyucu& o) {
            auto k = std::make_shared<K>();
            depoOku(*k, o, oz);
            depoOku(*k, o, taban);
            return k;
        });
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
