#include "model/OkulKayitlari.h"

#include "io/veritabani/KutuDeger.h"
#include "model/JsonAlan.h"
#include "model/OkulAyarData.h"

using ojson = nlohmann::ordered_json;
using namespace jsonalan;

namespace {

// The base's keys "a" and "b"; zaman keeps the constructor's now when absent.
void tabanJson(EntityLocal& k, const ojson& j) {
    k.id = tamsayi(j, "a", 0);
    k.zaman = tamsayi(j, "b", k.zaman);
}

template <typename T>
std::shared_ptr<KayitAdapterTemel> adapterYap(std::function<void(const T&, AlanYazici&)> yaz,
                                             std::function<void(T&, const AlanOkuyucu&)> oku) {
    return std::make_shared<KayitAdapter<T>>(
        T::TIP, std::move(yaz), [oku](const AlanOkuyucu& o) {
            auto k = std::make_shared<T>();
            oku(*k, o);
            return k;
        });
}

}  // namespace

// Each adapter writes its own fields in ascending order, then the base's 0 and 1.
namespace TabanErisim {
void yaz(const EntityLocal& k, AlanYazici& y) {
    y.yaz(0, k.id);
    y.yaz(1, k.zaman);
}
void oku(EntityLocal& k, const AlanOkuyucu& o) {
    k.id = o.tamsayi(0);
    k.zaman = o.tamsayi(1);
}
}  // namespace TabanErisim

// ---- LinkEntity -------------------------------------------------------------

bool LinkEntity::isEslesiyor(const QString& aranan) const {
    const QString a = aranan.toUpper();
    if (d.toUpper().contains(a)) return true;
    return e.toUpper().contains(a);
}

std::shared_ptr<LinkEntity> LinkEntity::fromJson(const ojson& j) {
    auto k = std::make_shared<LinkEntity>();
    tabanJson(*k, j);
    k->c = tamsayi(j, "c");
    k->d = metin(j, "d");
    k->e = metin(j, "e");
    k->f = tamsayi(j, "f");
    return k;
}

ojson LinkEntity::toJson() const {
    return ojson{{"a", id}, {"b", zaman}, {"c", c}, {"d", s8(d)}, {"e", s8(e)}, {"f", f}};
}

std::shared_ptr<KayitAdapterTemel> LinkEntity::adapter() {
    return adapterYap<LinkEntity>(
        [](const LinkEntity& k, AlanYazici& y) {
            y.yaz(2, k.c);
            y.yaz(3, k.d);
            y.yaz(4, k.e);
            y.yaz(5, k.f);
            TabanErisim::yaz(k, y);
        },
        [](LinkEntity& k, const AlanOkuyucu& o) {
            k.c = o.tamsayi(2);
            k.d = o.metin(3);
            k.e = o.metin(4);
            k.f = o.tamsayi(5);
            TabanErisim::oku(k, o);
        });
}

// ---- MesajTahtaEntity -------------------------------------------------------

std::shared_ptr<MesajTahtaEntity> MesajTahtaEntity::fromJson(const ojson& j) {
    auto k = std::make_shared<MesajTahtaEntity>();
    tabanJson(*k, j);
    k->c = tamsayi(j, "c");
    k->d = tamsayi(j, "d");
    k->e = tamsayi(j, "e");
    k->f = tamsayi(j, "f");
    return k;
}

ojson MesajTahtaEntity::toJson() const {
    return ojson{{"a", id}, {"b", zaman}, {"c", c}, {"d", d}, {"e", e}, {"f", f}};
}

std::shared_ptr<KayitAdapterTemel> MesajTahtaEntity::adapter() {
    return adapterYap<MesajTahtaEntity>(
        [](const MesajTahtaEntity& k, AlanYazici& y) {
            y.yaz(2, k.c);
            y.yaz(3, k.d);
            y.yaz(4, k.e);
            y.yaz(5, k.f);
            TabanErisim::yaz(k, y);
        },
        [](MesajTahtaEntity& k, const AlanOkuyucu& o) {
            k.c = o.tamsayi(2);
            k.d = o.tamsayi(3);
            k.e = o.tamsayi(4);
            k.f = o.tamsayi(5);
            TabanErisim::oku(k, o);
        });
}

// ---- MesajEntity ------------------------------------------------------------

std::shared_ptr<MesajEntity> MesajEntity::fromJson(const ojson& j) {
    auto k = std::make_shared<MesajEntity>();
    tabanJson(*k, j);
    k->c = tamsayi(j, "c");
    k->d = tamsayi(j, "d");
    k->e = metin(j, "e");
    if (const ojson* f = bul(j, "f"); f && f->is_array())
        for (const ojson& satir : *f) {
            if (!satir.is_object()) throw std::runtime_error("an element of \"f\" is not an object");
            k->f.push_back(MesajTahtaEntity::fromJson(satir));
        }
    return k;
}

ojson MesajEntity::toJson() const {
    ojson satirlar = ojson::array();
    for (const auto& s : f) satirlar.push_back(s->toJson());
    return ojson{{"a", id}, {"b", zaman}, {"c", c}, {"d", d}, {"e", s8(e)}, {"f", satirlar}};
}

std::shared_ptr<KayitAdapterTemel> MesajEntity::adapter() {
    return adapterYap<MesajEntity>(
        [](const MesajEntity& k, AlanYazici& y) {
            y.yaz(2, k.c);
            y.yaz(3, k.d);
            y.yaz(4, k.e);
            TabanErisim::yaz(k, y);
        },
        [](MesajEntity& k, const AlanOkuyucu& o) {
            k.c = o.tamsayi(2);
            k.d = o.tamsayi(3);
            k.e = o.metin(4);
            TabanErisim::oku(k, o);
        });
}

// ---- OkulEntity -------------------------------------------------------------

OkulAyarData OkulEntity::getOkulAyarData() const {
    if (!n || n->isEmpty()) return OkulAyarData{};
    return OkulAyarData::fromJsonMetni(*n);
}

std::shared_ptr<OkulEntity> OkulEntity::fromJson(const ojson& j) {
    auto k = std::make_shared<OkulEntity>();
    tabanJson(*k, j);
    k->c = tamsayi(j, "c");
    k->d = metin(j, "d");
    k->e = tamsayi(j, "e");
    k->f = tamsayi(j, "f");
    k->g = metin(j, "g");
    k->h = metin(j, "h");
    k->k = metin(j, "k");
    k->l = metin(j, "l");
    k->m = metin(j, "m");
    k->n = metin(j, "n");
    return k;
}

ojson OkulEntity::toJson() const {
    return ojson{{"a", id}, {"b", zaman}, {"c", c}, {"d", s8(d)}, {"e", e}, {"f", f}, {"g", s8(g)}, {"h", s8(h)},
                 {"k", s8(k)}, {"l", s8(l)}, {"m", s8(m)}, {"n", n ? ojson(s8(*n)) : ojson(nullptr)}};
}

std::shared_ptr<KayitAdapterTemel> OkulEntity::adapter() {
    return adapterYap<OkulEntity>(
        [](const OkulEntity& k, AlanYazici& y) {
            y.yaz(2, k.c);
            y.yaz(3, k.d);
            y.yaz(4, k.e);
            y.yaz(5, k.f);
            y.yaz(6, k.g);
            y.yaz(7, k.h);
            y.yaz(8, k.k);
            y.yaz(9, k.l);
            y.yaz(10, k.m);
            y.yazMetinYaDaBos(11, k.n);
            TabanErisim::yaz(k, y);
        },
        [](OkulEntity& k, const AlanOkuyucu& o) {
            k.c = o.tamsayi(2);
            k.d = o.metin(3);
            k.e = o.tamsayi(4);
            k.f = o.tamsayi(5);
            k.g = o.metin(6);
            k.h = o.metin(7);
            k.k = o.metin(8);
            k.l = o.metin(9);
            k.m = o.metin(10);
            // Present, but may hold none.
            if (!o.ham(11)) throw KutuHatasi(QStringLiteral("required field 11 is missing"));
            k.n = o.metinYaDaBos(11);
            TabanErisim::oku(k, o);
        });
}

// ---- OkulKullaniciEntity ----------------------------------------------------

std::shared_ptr<OkulKullaniciEntity> OkulKullaniciEntity::fromJson(const ojson& j) {
    auto k = std::make_shared<OkulKullaniciEntity>();
    tabanJson(*k, j);
    k->c = tamsayi(j, "c");
    k->d = tamsayi(j, "d");
    k->e = metin(j, "e");
    k->f = tamsayi(j, "f");
    k->g = metin(j, "g");
    return k;
}

ojson OkulKullaniciEntity::toJson() const {
    return ojson{{"a", id}, {"b", zaman}, {"c", c}, {"d", d}, {"e", s8(e)}, {"f", f}, {"g", s8(g)}};
}

std::shared_ptr<KayitAdapterTemel> OkulKullaniciEntity::adapter() {
    return adapterYap<OkulKullaniciEntity>(
        [](const OkulKullaniciEntity& k, AlanYazici& y) {
            y.yaz(2, k.c);
            y.yaz(3, k.d);
            y.yaz(4, k.e);
            y.yaz(5, k.f);
            y.yaz(6, k.g);
            TabanErisim::yaz(k, y);
        },
        [](OkulKullaniciEntity& k, const AlanOkuyucu& o) {
            k.c = o.tamsayi(2);
            k.d = o.tamsayi(3);
            k.e = o.metin(4);
            k.f = o.tamsayi(5);
            k.g = o.metin(6);
            TabanErisim::oku(k, o);
        });
}

// ---- TahtaEntity ------------------------------------------------------------

std::shared_ptr<TahtaEntity> TahtaEntity::fromJson(const ojson& j) {
    auto k = std::make_shared<TahtaEntity>();
    tabanJson(*k, j);
    k->c = tamsayi(j, "c");
    k->d = tamsayi(j, "d");
    k->e = metin(j, "e");
    k->f = tamsayi(j, "f");
    return k;
}

ojson TahtaEntity::toJson() const {
    return ojson{{"a", id}, {"b", zaman}, {"c", c}, {"d", d}, {"e", s8(e)}, {"f", f}};
}

std::shared_ptr<KayitAdapterTemel> TahtaEntity::adapter() {
    return adapterYap<TahtaEntity>(
        [](const TahtaEntity& k, AlanYazici& y) {
            y.yaz(2, k.c);
            y.yaz(3, k.d);
            y.yaz(4, k.e);
            y.yaz(5, k.f);
            TabanErisim::yaz(k, y);
        },
        [](TahtaEntity& k, const AlanOkuyucu& o) {
            k.c = o.tamsayi(2);
            k.d = o.tamsayi(3);
            k.e = o.metin(4);
            k.f = o.tamsayi(5);
            TabanErisim::oku(k, o);
        });
}
