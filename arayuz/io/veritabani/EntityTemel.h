#pragma once
// Record bases of the tables: EntityTemel keeps a copy of its store key;
// EntityLocal (school records) adds id and zaman, EntityBase (user and tutorial
// records) adds uid and zaman. Store fields 0 and 1 are the base's, written last.

#include <optional>

#include "core/Esitlenebilir.h"
#include "io/Saat.h"
#include "io/veritabani/KutuKaydi.h"

class EntityTemel : public KutuKaydi, public Esitlenebilir {
public:
    // A copy of the record's store key; an update needs it.
    std::optional<qint64> hivKey;
};

class EntityLocal : public EntityTemel {
public:
    EntityLocal() : zaman(Saat::simdiSaniye()) {}
    qint64 id = 0;
    qint64 zaman;

    bool isEsit(const Esitlenebilir& diger) const override {
        auto* d = dynamic_cast<const EntityLocal*>(&diger);
        return d && d->id == id;
    }

protected:
    void tabanYaz(AlanYazici& y) const {
        y.yaz(0, id);
        y.yaz(1, zaman);
    }
    void tabanOku(const AlanOkuyucu& o) {
        id = o.tamsayi(0);
        zaman = o.tamsayi(1);
    }
};

class EntityBase : public EntityTemel {
public:
    qint64 uid = 0;
    qint64 zaman = 0;

    bool isEsit(const Esitlenebilir& diger) const override {
        auto* d = dynamic_cast<const EntityBase*>(&diger);
        return d && d->uid == uid;
    }

protected:
    void tabanYaz(AlanYazici& y) const {
        y.yaz(0, uid);
        y.yaz(1, zaman);
    }
    void tabanOku(const AlanOkuyucu& o) {
        uid = o.tamsayi(0);
        zaman = o.tamsayi(1);
    }
};

// The storage mode; every store of this platform runs on typed boxes.
enum class VeritabaniType { sqllite, restVeKutu };
inline const char* toString(VeritabaniType t) {
    return t == VeritabaniType::sqllite ? "VeritabaniType.sqllite" : "VeritabaniType.restVeKutu";
}
