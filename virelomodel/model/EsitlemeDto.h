#pragma once
// The bodies of the full sync and the table sets that it and the partial syncs
// receive: {"a": changed records, "b": ids that still exist on the service}.

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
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
    ListeKiyaslama<T> kiyasla(const std::vector<Ptr>& yereller) const {
        ListeKiyaslama<T> k(yereller, a);
        const std::set<qint64> mevcut(b.begin(), b.end());
        k.silinecekler.clear();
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
