#pragma once
// The bodies of the full sync and the table sets that it and the partial syncs
// receive: {"a": changed records, "b": ids that still exist on the service}.

#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/ListeKiyaslama.h"
#include "model/OkulKayitlari.h"

class Veritabani;

struct EsitlemeTalepDto {
    qint64 a = 0;  // last sync time sent
    qint64 b = 8;  // application number
    nlohmann::ordered_json toJson() const { return {{"a", a}, {"b", b}}; }
};

template <typename T>
struct TabloEsitlemeDto {
    using Ptr = std::shared_ptr<T>;
    std::vector<Ptr> a;      // changed records
    std::vector<qint64> b;   // ids that still exist

    // A missing or non-list "a" or "b" reads as empty; an element of the wrong
    // type is an error. A changed record listed twice is kept once (the last),
    // so one sync never stores two rows with one id.
    static TabloEsitlemeDto fromJson(const nlohmann::ordered_json& j);

    // The three lists to apply against the local rows: matched by id, updates
    // take the local store key; deletions are every local row whose id is not in "b".
    // The lists come out as ListeKiyaslama makes them (updates in local order, the
    // first changed record of an id), but through an index by id: a large school's
    // tables hold thousands of rows, and a pairwise match of them costs seconds.
    ListeKiyaslama<T> kiyasla(const std::vector<Ptr>& yereller) const {
        ListeKiyaslama<T> k({}, {});
        std::unordered_map<qint64, const Ptr*> alinanlar;
        alinanlar.reserve(a.size());
        for (const Ptr& y : a) alinanlar.try_emplace(y->id, &y);
        std::unordered_set<qint64> yerelIdler;
        yerelIdler.reserve(yereller.size());
        for (const Ptr& x : yereller) {
            yerelIdler.insert(x->id);
            auto it = alinanlar.find(x->id);
            if (it == alinanlar.end()) continue;
            (*it->second)->hivKey = x->hivKey;
            k.guncellenecekler.push_back(*it->second);
        }
        for (const Ptr& y : a)
            if (!yerelIdler.count(y->id)) k.eklenecekler.push_back(y);
        const std::unordered_set<qint64> mevcut(b.begin(), b.end());
        for (const Ptr& y : yereller)
            if (!mevcut.count(y->id)) k.silinecekler.push_back(y);
        return k;
    }
};

using LinkEsitlemeDto = TabloEsitlemeDto<LinkEntity>;
using MesajEsitlemeDto = TabloEsitlemeDto<MesajEntity>;
using MesajTahtaEsitlemeDto = TabloEsitlemeDto<MesajTahtaEntity>;
using OkulEsitlemeDto = TabloEsitlemeDto<OkulEntity>;
using OkulKullaniciEsitlemeDto = TabloEsitlemeDto<OkulKullaniciEntity>;
using TahtaEsitlemeDto = TabloEsitlemeDto<TahtaEntity>;

struct EsitlemeCevapDto {
    LinkEsitlemeDto b;
    MesajEsitlemeDto c;
    MesajTahtaEsitlemeDto d;
    OkulEsitlemeDto e;
    OkulKullaniciEsitlemeDto f;
    TahtaEsitlemeDto g;

    // "d" of the reply: an object with all six keys, each an object; else it throws.
    static EsitlemeCevapDto fromJson(const nlohmann::ordered_json& j);
};

// Every local row of each table (all schools, store order).
struct DurumData {
    std::vector<std::shared_ptr<LinkEntity>> link;
    std::vector<std::shared_ptr<MesajEntity>> mesaj;
    std::vector<std::shared_ptr<MesajTahtaEntity>> mesajTahta;
    std::vector<std::shared_ptr<OkulEntity>> okul;
    std::vector<std::shared_ptr<OkulKullaniciEntity>> okulKullanici;
    std::vector<std::shared_ptr<TahtaEntity>> tahta;

    static QCoro::Task<DurumData> init(Veritabani& vt);

    ListeKiyaslama<LinkEntity> getLink(const LinkEsitlemeDto& s) const { return s.kiyasla(link); }
    ListeKiyaslama<MesajEntity> getMesaj(const MesajEsitlemeDto& s) const { return s.kiyasla(mesaj); }
    ListeKiyaslama<MesajTahtaEntity> getMesajTahta(const MesajTahtaEsitlemeDto& s) const { return s.kiyasla(mesajTahta); }
    ListeKiyaslama<OkulEntity> getOkul(const OkulEsitlemeDto& s) const { return s.kiyasla(okul); }
    ListeKiyaslama<OkulKullaniciEntity> getOkulKullanici(const OkulKullaniciEsitlemeDto& s) const {
        return s.kiyasla(okulKullanici);
    }
    ListeKiyaslama<TahtaEntity> getTahta(const TahtaEsitlemeDto& s) const { return s.kiyasla(tahta); }
};
