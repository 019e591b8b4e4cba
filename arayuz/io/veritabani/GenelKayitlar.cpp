#include "io/veritabani/GenelKayitlar.h"

#include "ayar/Ayar.h"
#include "io/FileHelper.h"
#include "io/Saat.h"
#include "io/servis/mesaj/MesajServis.h"

std::shared_ptr<KayitAdapterTemel> Ayar::adapter() {
    return std::make_shared<KayitAdapter<Ayar>>(
        TIP,
        [](const Ayar& a, AlanYazici& y) {
            y.yaz(0, a.grup);
            y.yaz(1, a.anahtar);
            y.yaz(2, a.zaman);
            y.yaz(3, a.deger);
        },
        [](const AlanOkuyucu& o) {
            auto a = std::make_shared<Ayar>();
            a->grup = o.tamsayi(0);
            a->anahtar = o.tamsayi(1);
            a->zaman = o.tamsayi(2);
            if (const KutuDeger* d = o.ham(3)) a->deger = *d;
            return a;
        });
}

std::shared_ptr<KayitAdapterTemel> Log::adapter() {
    return std::make_shared<KayitAdapter<Log>>(
        TIP,
        [](const Log& l, AlanYazici& y) {
            y.yaz(0, l.zaman);
            y.yaz(1, l.mesaj);
            y.yaz(2, l.konum);
            y.yazMetinYaDaBos(3, l.stack);
        },
        [](const AlanOkuyucu& o) {
            auto l = std::make_shared<Log>();
            l->zaman = o.tarih(0);
            l->mesaj = o.metin(1);
            l->konum = o.metin(2);
            l->stack = o.metinYaDaBos(3);
            return l;
        });
}

std::shared_ptr<Mesaj> Mesaj::bos() {
    auto m = std::make_shared<Mesaj>();
    m->dosyaAdi = QString();
    m->zaman = Saat::simdiSaniye();
    return m;
}

std::shared_ptr<Mesaj> Mesaj::mesaj(const QString& metin) {
    auto m = bos();
    m->metin = metin;
    return m;
}

void Mesaj::guncelle(const Mesaj& d) {
    id = d.id;
    metin = d.metin;
    ceviri = d.ceviri;
    dosyaAdi = d.dosyaAdi;
    zaman = d.zaman;
    okunmaZamani = d.okunmaZamani;
    yon = d.yon;
}

bool Mesaj::isResim() const { return FileHelper::isResimDosyasi(dosyaAdi); }

bool Mesaj::isDosyaMevcut() const { return MesajServis::isDosyaMevcut(id); }

std::shared_ptr<KayitAdapterTemel> Mesaj::adapter() {
    return std::make_shared<KayitAdapter<Mesaj>>(
        TIP,
        [](const Mesaj& m, AlanYazici& y) {
            y.yaz(0, m.id);
            y.yaz(1, m.metin);
            y.yazMetinYaDaBos(2, m.ceviri);
            y.yazMetinYaDaBos(3, m.dosyaAdi);
            y.yaz(4, m.zaman);
            y.yaz(5, m.okunmaZamani);
            y.yaz(6, m.yon);
        },
        [](const AlanOkuyucu& o) {
            auto m = std::make_shared<Mesaj>();
            m->id = o.tamsayi(0);
            m->metin = o.metin(1);
            m->ceviri = o.metinYaDaBos(2);
            m->dosyaAdi = o.metinYaDaBos(3);
            m->zaman = o.tamsayi(4);
            m->okunmaZamani = o.tamsayi(5);
            m->yon = o.tamsayi(6);
            return m;
        });
}

std::shared_ptr<KayitAdapterTemel> Silinen::adapter() {
    return std::make_shared<KayitAdapter<Silinen>>(
        TIP,
        [](const Silinen& s, AlanYazici& y) {
            y.yaz(0, s.id);
            y.yaz(1, s.tabloAdi);
            y.yaz(2, s.zaman);
        },
        [](const AlanOkuyucu& o) {
            auto s = std::make_shared<Silinen>();
            s->id = o.tamsayi(0);
            s->tabloAdi = o.metin(1);
            s->zaman = o.tamsayi(2);
            return s;
        });
}

std::shared_ptr<KayitAdapterTemel> Cihaz::adapter() {
    return std::make_shared<KayitAdapter<Cihaz>>(
        TIP,
        [](const Cihaz& c, AlanYazici& y) {
            y.yaz(0, c.cihazId);
            y.yazMetinYaDaBos(1, c.uid);
        },
        [](const AlanOkuyucu& o) {
            auto c = std::make_shared<Cihaz>();
            c->cihazId = o.metin(0);
            c->uid = o.metinYaDaBos(1);
            return c;
        });
}

std::shared_ptr<KayitAdapterTemel> CihazWeb::adapter() {
    return std::make_shared<KayitAdapter<CihazWeb>>(
        TIP, [](const CihazWeb& c, AlanYazici& y) { y.yaz(0, c.veri); },
        [](const AlanOkuyucu& o) {
            auto c = std::make_shared<CihazWeb>();
            c->veri = o.metin(0);
            return c;
        });
}

std::shared_ptr<KayitAdapterTemel> Kullanici::adapter() {
    return std::make_shared<KayitAdapter<Kullanici>>(
        TIP, [](const Kullanici& k, AlanYazici& y) { y.yaz(0, k.veri); },
        [](const AlanOkuyucu& o) {
            auto k = std::make_shared<Kullanici>();
            k->veri = o.metin(0);
            return k;
        });
}

std::shared_ptr<KayitAdapterTemel> DilAyar::adapter() {
    return std::make_shared<KayitAdapter<DilAyar>>(
        TIP,
        [](const DilAyar& d, AlanYazici& y) {
            y.yaz(0, d.languageCode);
            y.yazMetinYaDaBos(1, d.scriptCode);
            y.yazMetinYaDaBos(2, d.countryCode);
        },
        [](const AlanOkuyucu& o) {
            auto d = std::make_shared<DilAyar>();
            d->languageCode = o.metin(0);
            d->scriptCode = o.metinYaDaBos(1);
            d->countryCode = o.metinYaDaBos(2);
            return d;
        });
}

std::shared_ptr<KayitAdapterTemel> Gosterim::adapter() {
    return std::make_shared<KayitAdapter<Gosterim>>(
        TIP,
        [](const Gosterim& g, AlanYazici& y) {
            y.yaz(0, g.ad);
            y.yaz(1, g.sayi);
        },
        [](const AlanOkuyucu& o) {
            auto g = std::make_shared<Gosterim>();
            g->ad = o.metin(0);
            g->sayi = o.tamsayi(1);
            return g;
        });
}

std::shared_ptr<KayitAdapterTemel> RaporFont::adapter() {
    return std::make_shared<KayitAdapter<RaporFont>>(
        TIP,
        [](const RaporFont& r, AlanYazici& y) {
            y.yaz(0, r.ad);
            y.yaz(1, r.bytes);
        },
        [](const AlanOkuyucu& o) {
            auto r = std::make_shared<RaporFont>();
            r->ad = o.metin(0);
            r->bytes = o.baytlar(1);
            return r;
        });
}

std::shared_ptr<KayitAdapterTemel> MesajDosya::adapter() {
    return std::make_shared<KayitAdapter<MesajDosya>>(
        TIP, [](const MesajDosya& m, AlanYazici& y) { y.yaz(0, m.bytes); },
        [](const AlanOkuyucu& o) {
            auto m = std::make_shared<MesajDosya>();
            m->bytes = o.baytlar(0);
            return m;
        });
}

std::shared_ptr<KayitAdapterTemel> OgreticiResim::adapter() {
    return std::make_shared<KayitAdapter<OgreticiResim>>(
        TIP, [](const OgreticiResim& m, AlanYazici& y) { y.yaz(0, m.bytes); },
        [](const AlanOkuyucu& o) {
            auto m = std::make_shared<OgreticiResim>();
            m->bytes = o.baytlar(0);
            return m;
        });
}
