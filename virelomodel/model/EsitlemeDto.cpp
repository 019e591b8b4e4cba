/*
 * Parses the server's sync reply into one change set per school table, and loads the current
 * contents of all six tables. Each set carries changed records under a and deleted ids under b.
 * The reply must contain all six sets, under keys b to g, or parsing throws.
 */
#include "model/EsitlemeDto.h"

#include <map>
#include <stdexcept>

#include "Veritabani.h"

using ojson = nlohmann::ordered_json;

template <typename T>
TabloEsitlemeDto<T> TabloEsitlemeDto<T>::fromJson(const ojson& j) {
    TabloEsitlemeDto<T> s;
    if (!j.is_object()) throw std::runtime_error("a table set is not a JSON object");
    // A missing or non-array a leaves the list empty instead of failing.
    if (auto it = j.find("a"); it != j.end() && it->is_array()) {
        std::map<qint64, size_t> yer;  // id -> position in s.a
        for (const ojson& e : *it) {
            if (!e.is_object()) throw std::runtime_error("a changed record is not a JSON object");
            Ptr k = T::fromJson(e);
            // A repeated id replaces the earlier record in place, keeping its first position. For
            // example, ids 5, 7, 5 give two records, with the second 5 at index 0.
            auto y = yer.find(k->id);
            if (y != yer.end()) {
                s.a[y->second] = k;
            } else {
                yer.emplace(k->id, s.a.size());
                s.a.push_back(k);
            }
        }
    }
    // Deleted ids are kept in the order given, duplicates included; a missing or non-array b gives
    // an empty list.
    if (auto it = j.find("b"); it != j.end() && it->is_array())
        for (const ojson& e : *it) {
            if (!e.is_number_integer()) throw std::runtime_error("an id in \"b\" is not an integer");
            s.b.push_back(e.get<qint64>());
        }
    return s;
}

// Explicit instantiations for the six tables, since the template's fromJson is defined only in
// this file.
template struct TabloEsitlemeDto<LinkEntity>;
template struct TabloEsitlemeDto<MesajEntity>;
template struct TabloEsitlemeDto<MesajTahtaEntity>;
template struct TabloEsitlemeDto<OkulEntity>;
template struct TabloEsitlemeDto<OkulKullaniciEntity>;
template struct TabloEsitlemeDto<TahtaEntity>;

EsitlemeCevapDto EsitlemeCevapDto::fromJson(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("the sync reply is not a JSON object");
    // Every set is required: a missing key or a non-object value throws with that key's name.
    auto set = [&](const char* anahtar) -> const ojson& {
        auto it = j.find(anahtar);
        if (it == j.end() || !it->is_object())
            throw std::runtime_error(std::string("the sync reply has no table set \"") + anahtar + "\"");
        return *it;
    };
    EsitlemeCevapDto c;
    c.b = LinkEsitlemeDto::fromJson(set("b"));
    c.c = MesajEsitlemeDto::fromJson(set("c"));
    c.d = MesajTahtaEsitlemeDto::fromJson(set("d"));
    c.e = OkulEsitlemeDto::fromJson(set("e"));
    c.f = OkulKullaniciEsitlemeDto::fromJson(set("f"));
    c.g = TahtaEsitlemeDto::fromJson(set("g"));
    return c;
}

QCoro::Task<DurumData> DurumData::init(Veritabani& vt) {
    DurumData d;
    // The tables are read one after another in this order. A failure in any of them stops the rest
    // and reaches the caller.
    d.link = co_await vt.link().listele();
    d.mesaj = co_await vt.mesaj().listele();
    d.mesajTahta = co_await vt.mesajTahta().listele();
    d.okul = co_await vt.okul().listele();
    d.okulKullanici = co_await vt.okulKullanici().listele();
    d.tahta = co_await vt.tahta().listele();
    co_return d;
}
