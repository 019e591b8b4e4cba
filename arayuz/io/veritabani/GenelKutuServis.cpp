#include "io/veritabani/GenelKutuServis.h"

#include <QDebug>

#include "ayar/KurulumAyar.h"
#include "io/servis/esitleme/EsitlemeServis.h"
#include "io/veritabani/KutuDeposu.h"

namespace {
struct Kutular {
    bool basladi = false;
    Kutu<Ayar> ay;
    Kutu<Log> lg;
    Kutu<Silinen> sl;
    Kutu<Cihaz> ch;
    Kutu<Kullanici> kl;
    Kutu<DilAyar> dl;
    Kutu<Mesaj> ms;
    Kutu<MesajDosya> md;
    Kutu<OgreticiResim> ogr;
};
Kutular& k() {
    static Kutular kutular;
    return kutular;
}
}  // namespace

QCoro::Task<> GenelKutuServis::init() {
    Kutular& s = k();
    // Set before the first await, so a second call during the first returns at once.
    if (s.basladi) co_return;
    s.basladi = true;

    KutuDeposu& depo = KutuDeposu::inst();
    depo.init(KurulumAyar::inst().veriKlasoru());
    for (auto a : {Ayar::adapter(), Log::adapter(), Mesaj::adapter(), Silinen::adapter(), Cihaz::adapter(),
                   CihazWeb::adapter(), Kullanici::adapter(), DilAyar::adapter(), Gosterim::adapter(),
                   RaporFont::adapter(), MesajDosya::adapter(), OgreticiResim::adapter()})
        if (!depo.adapterVarMi(a->tipId())) depo.adapterKaydet(a);

    s.ay = Kutu<Ayar>(co_await depo.kutuAc("ay", Ayar::TIP));
    s.lg = Kutu<Log>(co_await depo.kutuAc("lg", Log::TIP));
    s.sl = Kutu<Silinen>(co_await depo.kutuAc("sl", Silinen::TIP));
    try {
        // A journal written before it was bounded shrinks at once.
        co_await EsitlemeServis::inst().silinenleriSinirla();
    } catch (const std::exception& e) {
        qWarning().noquote() << "GenelKutuServis->init: the deletion journal was not trimmed:" << e.what();
    }
    s.ch = Kutu<Cihaz>(co_await depo.kutuAc("ch", Cihaz::TIP));
    co_await depo.kutuAc("chw", CihazWeb::TIP);
    s.kl = Kutu<Kullanici>(co_await depo.kutuAc("kl", Kullanici::TIP));
    s.dl = Kutu<DilAyar>(co_await depo.kutuAc("dl", DilAyar::TIP));
    co_await depo.kutuAc("gs", Gosterim::TIP);
    s.ms = Kutu<Mesaj>(co_await depo.kutuAc("ms", Mesaj::TIP));
    co_await depo.kutuAc("rf", RaporFont::TIP);
    s.md = Kutu<MesajDosya>(co_await depo.tembelKutuAc("md"));
    s.ogr = Kutu<OgreticiResim>(co_await depo.tembelKutuAc("ogr"));
}

Kutu<Ayar>& GenelKutuServis::ay() { return k().ay; }
Kutu<Log>& GenelKutuServis::lg() { return k().lg; }
Kutu<Silinen>& GenelKutuServis::sl() { return k().sl; }
Kutu<Cihaz>& GenelKutuServis::ch() { return k().ch; }
Kutu<Kullanici>& GenelKutuServis::kl() { return k().kl; }
Kutu<DilAyar>& GenelKutuServis::dl() { return k().dl; }
Kutu<Mesaj>& GenelKutuServis::ms() { return k().ms; }
Kutu<MesajDosya>& GenelKutuServis::md() { return k().md; }
Kutu<OgreticiResim>& GenelKutuServis::ogr() { return k().ogr; }
bool GenelKutuServis::isAcik() { return k().ay.isAcik(); }

void GenelKutuServis::testIcinSifirla() {
    KutuDeposu::inst().testIcinSifirla();
    k() = Kutular{};
}
