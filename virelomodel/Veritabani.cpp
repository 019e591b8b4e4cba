/*
 * Keeps one process-wide registry that records the storage mode, opens the six school boxes and
 * builds each table on its first request. Every table accessor checks that init set a mode, then
 * looks up its box by a one-letter name. init must therefore have opened the boxes before any
 * table is asked for.
 */
#include "Veritabani.h"

#include <stdexcept>

#include "ayar/GenelAyar.h"
#include "io/FileHelper.h"
#include "io/servis/esitleme/EsitlemeServis.h"
#include "io/veritabani/GenelKutuServis.h"
#include "io/veritabani/KutuDeposu.h"
#include "servis/AppEsitlemeServis.h"
#include "widget/bildirim/Bildirim.h"

namespace {

// Looks up an already-open box by its prefixed name, so "a" becomes virelo_a. It throws KutuHatasi
// when the store has not opened that box, so a table is never built without one.
template <typename T>
Kutu<T> kutu(const QString& tabloAdi) {
    KutuHam* ham = KutuDeposu::inst().acikKutu(QStringLiteral("virelo_") + tabloAdi);
    if (!ham) throw KutuHatasi(QStringLiteral("the box virelo_%1 is not open").arg(tabloAdi));
    return Kutu<T>(ham);
}

}  // namespace

Veritabani& Veritabani::inst() {
    static Veritabani v;
    return v;
}

// The mode is stored even when nothing is opened. With any other mode, the accessors pass the mode
// check, and the box lookup alone decides whether a table can be made.
QCoro::Task<> Veritabani::init(VeritabaniType tip) {
    _tip = tip;
    if (tip != VeritabaniType::restVeKutu || _acildi) co_return;
    // Set before the first await: a second call during the first returns at once.
    _acildi = true;
    try {
        KutuDeposu& depo = KutuDeposu::inst();
        depo.init(FileHelper::linuxAnaKlasor());
        // Each adapter is registered only when its type id is still unknown, so a repeated init
        // after a failure does not register it twice.
        for (auto a : {LinkEntity::adapter(), MesajEntity::adapter(), MesajTahtaEntity::adapter(), OkulEntity::adapter(),
                       OkulKullaniciEntity::adapter(), TahtaEntity::adapter()})
            if (!depo.adapterVarMi(a->tipId())) depo.adapterKaydet(a);
        std::vector<GenelKutuServis::KutuIstegi> kutular;
        // These letters must match the ones the accessors below pass to kutu; with a mismatch, the
        // accessor throws.
        for (auto [ad, a] : {std::pair{"a", LinkEntity::adapter()}, {"c", MesajEntity::adapter()},
                             {"d", MesajTahtaEntity::adapter()}, {"e", OkulEntity::adapter()},
                             {"f", OkulKullaniciEntity::adapter()}, {"g", TahtaEntity::adapter()}})
            kutular.push_back({QStringLiteral("virelo_") + ad, false, a->tipId()});
        co_await GenelKutuServis::kutulariAc(std::move(kutular));
    } catch (...) {
        // The boxes it opened are closed again: the next call really opens them.
        _acildi = false;
        throw;
    }
}

void Veritabani::_modKontrol() const {
    if (!_tip) throw std::runtime_error("Veritabani.init has not set a storage mode");
}

LinkKutuTablo& Veritabani::link() {
    _modKontrol();
    // The table is built once and cached, and later calls return the same object until
    // testIcinSifirla drops it.
    if (!_link) _link = std::make_unique<LinkKutuTablo>("a", kutu<LinkEntity>("a"));
    return *_link;
}
MesajKutuTablo& Veritabani::mesaj() {
    _modKontrol();
    if (!_mesaj) _mesaj = std::make_unique<MesajKutuTablo>("c", kutu<MesajEntity>("c"));
    return *_mesaj;
}
MesajTahtaKutuTablo& Veritabani::mesajTahta() {
    _modKontrol();
    if (!_mesajTahta) _mesajTahta = std::make_unique<MesajTahtaKutuTablo>("d", kutu<MesajTahtaEntity>("d"));
    return *_mesajTahta;
}
OkulKutuTablo& Veritabani::okul() {
    _modKontrol();
    if (!_okul) _okul = std::make_unique<OkulKutuTablo>("e", kutu<OkulEntity>("e"), *this);
    return *_okul;
}
OkulKullaniciKutuTablo& Veritabani::okulKullanici() {
    _modKontrol();
    if (!_okulKullanici) _okulKullanici = std::make_unique<OkulKullaniciKutuTablo>("f", kutu<OkulKullaniciEntity>("f"));
    return *_okulKullanici;
}
TahtaKutuTablo& Veritabani::tahta() {
    _modKontrol();
    if (!_tahta) _tahta = std::make_unique<TahtaKutuTablo>("g", kutu<TahtaEntity>("g"));
    return *_tahta;
}

QCoro::Task<bool> Veritabani::tumVerileriSil() {
    // Setting 8 first, and on file before the first deletion: the settings store
    // only starts its write, so save the record again and wait for it.
    co_await EsitlemeServis::inst().setSonEsitlemeUtc(0);
    if (auto ayar = GenelAyar::inst().ayarServis().getAyar(8); ayar && ayar->isBagli()) co_await ayar->kaydet();

    // The tables are emptied in this fixed order. A failure stops the rest, leaving the later
    // tables untouched, and the task ends with the exception instead of false.
    co_await link().hepsiniSil();
    co_await mesaj().hepsiniSil();
    co_await mesajTahta().hepsiniSil();
    co_await okul().hepsiniSil();
    co_await okulKullanici().hepsiniSil();
    co_await tahta().hepsiniSil();
    co_return true;
}

QCoro::Task<bool> Veritabani::sunucuIleEsitle(int esitlemeYontemType, bool isBildirimGoster) {
    try {
        _modKontrol();
        // Any std::exception from the mode check or the sync becomes false, with an error notice
        // shown only when isBildirimGoster is set.
        AppEsitlemeServis servis(*_tip);
        co_return co_await servis.sunucuIleEsitle(esitlemeYontemType, isBildirimGoster);
    } catch (const std::exception& e) {
        if (isBildirimGoster) Bildirim::hata(QString::fromUtf8(e.what()));
    }
    co_return false;
}

// The tables are destroyed here, so references handed out earlier must not be used afterwards.
void Veritabani::testIcinSifirla() {
    _tip.reset();
    _acildi = false;
    _link.reset();
    _mesaj.reset();
    _mesajTahta.reset();
    _okul.reset();
    _okulKullanici.reset();
    _tahta.reset();
}
