/*
 * Keeps the tutorial tables in one process-wide object. init registers the four record adapters
 * and opens the four named boxes, and each table getter checks the type and builds its table over
 * the open box on first use. ogreticileriEsitle reads all four tables first, then diffs each
 * against the service's list and writes its adds, updates and deletes table by table, and finally
 * applies the explicit deletion list. The getters throw until init has been called with
 * restVeKutu, and the kutu helper throws until the box it names is open.
 */
#include "data/VeritabaniSistem.h"

#include <stdexcept>

#include "core/ListeKiyaslama.h"
#include "io/FileHelper.h"
#include "io/veritabani/GenelKutuServis.h"
#include "io/veritabani/KutuDeposu.h"

namespace {

// Finds a box already opened in KutuDeposu by name and wraps it typed; a getter called before the
// boxes are open throws here, leaves its table unset and tries again on its next call.
template <typename T>
Kutu<T> kutu(const char* ad) {
    KutuHam* ham = KutuDeposu::inst().acikKutu(QString::fromLatin1(ad));
    if (!ham) throw KutuHatasi(QStringLiteral("the box %1 is not open").arg(QLatin1String(ad)));
    return Kutu<T>(ham);
}

// Adds, updates, then deletes, each finished before the next starts.
template <typename Tablo, typename T>
QCoro::Task<bool> tabloyuEsitle(Tablo& tablo, std::vector<std::shared_ptr<T>> mevcutlar,
                                std::vector<std::shared_ptr<T>> yeniler) {
    ListeKiyaslama<T> k(mevcutlar, yeniler);
    bool tamam = co_await tablo.ekleToplu(k.eklenecekler);
    // The await stands on the left of each && so every step runs even after an earlier one has
    // reported false; only the combined result remembers the failure.
    tamam = (co_await tablo.guncelleToplu(k.guncellenecekler)) && tamam;
    tamam = (co_await tablo.silToplu(k.silinecekler)) && tamam;
    co_return tamam;
}

}  // namespace

VeritabaniSistem& VeritabaniSistem::inst() {
    // Built on the first call and kept for the rest of the process.
    static VeritabaniSistem v;
    return v;
}

QCoro::Task<> VeritabaniSistem::init(VeritabaniType tip) {
    // The type is stored before any check, so a later call with another type changes what the
    // getters accept even when the boxes are already open.
    _tip = tip;
    if (tip != VeritabaniType::restVeKutu || _basladi) co_return;
    // Set before the first await: a second call during the first returns at once.
    _basladi = true;
    try {
        KutuDeposu& depo = KutuDeposu::inst();
        depo.init(FileHelper::linuxAnaKlasor());
        // An adapter already known to the store is not registered again, for example when init
        // runs a second time after testIcinSifirla.
        for (auto a : {OgreticiEntity::adapter(), OgreticiAdimEntity::adapter(), OgreticiGrupEntity::adapter(),
                       OgreticiResimEntity::adapter()})
            if (!depo.adapterVarMi(a->tipId())) depo.adapterKaydet(a);
        std::vector<GenelKutuServis::KutuIstegi> kutular;
        for (auto [ad, a] : {std::pair{"sistem_b", OgreticiEntity::adapter()}, {"sistem_c", OgreticiAdimEntity::adapter()},
                             {"sistem_a", OgreticiGrupEntity::adapter()}, {"sistem_d", OgreticiResimEntity::adapter()}})
            kutular.push_back({QString::fromLatin1(ad), false, a->tipId()});
        // The four boxes are opened in one request; if it fails, the catch below clears the
        // once-only flag so a later init may try again, and rethrows.
        co_await GenelKutuServis::kutulariAc(std::move(kutular));
    } catch (...) {
        _basladi = false;
        throw;
    }
}

void VeritabaniSistem::_tipKontrol() const {
    // Every table getter calls this first.
    if (_tip != VeritabaniType::restVeKutu)
        throw std::runtime_error("the tutorial tables need VeritabaniSistem.init with restVeKutu");
}

OgreticiGrupKutuTablo& VeritabaniSistem::ogreticiGrup() {
    _tipKontrol();
    // The table is made once and then reused; the box name given to kutu must be the one init
    // opened for this record type.
    if (!_grup) _grup = std::make_unique<OgreticiGrupKutuTablo>("a", kutu<OgreticiGrupEntity>("sistem_a"));
    return *_grup;
}
OgreticiKutuTablo& VeritabaniSistem::ogretici() {
    _tipKontrol();
    if (!_ogretici) _ogretici = std::make_unique<OgreticiKutuTablo>("b", kutu<OgreticiEntity>("sistem_b"));
    return *_ogretici;
}
OgreticiAdimKutuTablo& VeritabaniSistem::ogreticiAdim() {
    _tipKontrol();
    if (!_adim) _adim = std::make_unique<OgreticiAdimKutuTablo>("c", kutu<OgreticiAdimEntity>("sistem_c"));
    return *_adim;
}
OgreticiResimKutuTablo& VeritabaniSistem::ogreticiResim() {
    _tipKontrol();
    if (!_resim) _resim = std::make_unique<OgreticiResimKutuTablo>("d", kutu<OgreticiResimEntity>("sistem_d"));
    return *_resim;
}

QCoro::Task<bool> VeritabaniSistem::ogreticileriEsitle(OgreticiKontrolCevapDto cevap) {
    try {
        // All four current lists are read before anything is written, so each diff compares
        // against the state at the start of the sync.
        auto mevcutOgretici = co_await ogretici().listele();
        auto mevcutAdim = co_await ogreticiAdim().listele();
        auto mevcutGrup = co_await ogreticiGrup().listele();
        auto mevcutResim = co_await ogreticiResim().listele();

        // The order is tutorials, steps, groups, images; a table that reports false does not stop
        // the later ones.
        bool tamam = co_await tabloyuEsitle(ogretici(), std::move(mevcutOgretici), std::move(cevap.ogreticiler));
        tamam = (co_await tabloyuEsitle(ogreticiAdim(), std::move(mevcutAdim), std::move(cevap.adimlar))) && tamam;
        tamam = (co_await tabloyuEsitle(ogreticiGrup(), std::move(mevcutGrup), std::move(cevap.gruplar))) && tamam;
        tamam = (co_await tabloyuEsitle(ogreticiResim(), std::move(mevcutResim), std::move(cevap.resimler))) && tamam;

        // Explicit deletions come after the diffs, so a uid listed here is removed even if the new
        // set just added or kept it; the result of each delete is not counted in tamam, and an
        // unknown kind is skipped.
        for (const OgreticiSilinenDto& s : cevap.silinenler) {
            switch (s.tur) {
                case OgreticiSilinenDto::ogretici: co_await ogretici().silFromUid(s.uid); break;
                case OgreticiSilinenDto::adim: co_await ogreticiAdim().silFromUid(s.uid); break;
                case OgreticiSilinenDto::grup: co_await ogreticiGrup().silFromUid(s.uid); break;
                case OgreticiSilinenDto::resim: co_await ogreticiResim().silFromUid(s.uid); break;
                default: break;
            }
        }
        co_return tamam;
    } catch (...) {
        // Any exception, such as a box that is not open or a failed read, ends the sync with false
        // at whatever point it was reached.
        co_return false;
    }
}

void VeritabaniSistem::testIcinSifirla() {
    // Back to the member's starting value, so the getters throw again until the next init.
    _tip = VeritabaniType::sqllite;
    _basladi = false;
    _grup.reset();
    _ogretici.reset();
    _adim.reset();
    _resim.reset();
}
