#pragma once
// The six school tables, each over its open box "virelo_<table name>".

#include <memory>
#include <vector>

#include "io/veritabani/KutuTablo.h"
#include "model/OkulKayitlari.h"

class Veritabani;

// Tables whose school id is the record's c.
template <typename T>
class OkulTabloC : public KutuTabloLocal<T> {
public:
    using KutuTabloLocal<T>::KutuTabloLocal;
    using Ptr = std::shared_ptr<T>;

    QCoro::Task<std::vector<Ptr>> listeleOkul(qint64 okulId) {
        return this->listeleBase(true, [okulId](const T& k) { return k.c == okulId; });
    }
    // Hooked, without cascade: each deleted row is journalled.
    QCoro::Task<bool> silFromOkul(qint64 okulId) {
        return this->silKosulBase(false, [okulId](const T& k) { return k.c == okulId; });
    }
};

class LinkKutuTablo : public OkulTabloC<LinkEntity> {
public:
    using OkulTabloC::OkulTabloC;
};

class MesajKutuTablo : public OkulTabloC<MesajEntity> {
public:
    using OkulTabloC::OkulTabloC;
};

class MesajTahtaKutuTablo : public OkulTabloC<MesajTahtaEntity> {
public:
    using OkulTabloC::OkulTabloC;
};

class OkulKullaniciKutuTablo : public OkulTabloC<OkulKullaniciEntity> {
public:
    using OkulTabloC::OkulTabloC;

    // The first row of that user in that school, else null.
    QCoro::Task<Ptr> getirOkulKullanici(qint64 kullaniciId, qint64 okulId);
    // The user's rows in every school.
    QCoro::Task<std::vector<Ptr>> listeleKullanici(qint64 kullaniciId);
};

// Boards carry their school id in d.
class TahtaKutuTablo : public KutuTabloLocal<TahtaEntity> {
public:
    using KutuTabloLocal::KutuTabloLocal;
    using Ptr = std::shared_ptr<TahtaEntity>;

    QCoro::Task<std::vector<Ptr>> listeleOkul(qint64 okulId);
    QCoro::Task<bool> silFromOkul(qint64 okulId);
};

class OkulKutuTablo : public KutuTabloLocal<OkulEntity> {
public:
    OkulKutuTablo(QString tabloAdi, Kutu<OkulEntity> box, Veritabani& veritabani)
        : KutuTabloLocal(std::move(tabloAdi), box), _veritabani(veritabani) {}

    // The school's cascade: its links, messages, message rows, users and boards.
    // An error ends it (logged, false); the school itself stays deleted.
    QCoro::Task<bool> silBaglantiliKayitlar(std::shared_ptr<OkulEntity> kayit) override;

private:
    Veritabani& _veritabani;
};
