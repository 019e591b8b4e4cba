/*
 * Reads and writes the user record under one-letter keys through field tables, and keeps one
 * signed-in user in memory on a single service object. Stored users are encrypted JSON text in box
 * "kl". getKullanicilar decrypts every entry, and getKullaniciFromEmail searches that list.
 * setKullaniciData writes over the stored record with the same e-mail, or adds a new one, and then
 * caches the user. cikisYap and the QR request both build on these.
 */
#include "io/servis/kullanici/KullaniciServis.h"

#include "io/servis/kullanici/KullaniciData.h"

#include <stdexcept>

#include "ayar/GenelAyar.h"
#include "core/Gorev.h"
#include "io/LogHelper.h"
#include "io/Sifreleme.h"
#include "io/servis/RestApiBase.h"
#include "io/servis/cihaz/CihazData.h"
#include "io/servis/esitleme/EsitlemeServis.h"
#include "io/veritabani/GenelKutuServis.h"
#include "io/veritabani/KayitAlanlari.h"

using namespace servis;

namespace {
const QString kKonum = QStringLiteral("Kullanıcı Servis");
using Tel = kayitalan::Okuma<&tamSayi, &metin>;
using kayitalan::denetim;
using kayitalan::telAlani;

// The user's keys; uid and zaman are not on the wire.
constexpr auto kullaniciAlanlari = std::tuple{
    telAlani(&KullaniciData::kullaniciId, "a"), telAlani(&KullaniciData::oturumKodu, "b"),
    telAlani(&KullaniciData::ekMetin1, "c"),    telAlani(&KullaniciData::eposta, "d"),
    telAlani(&KullaniciData::ekMetin2, "e"),    telAlani(&KullaniciData::ekSayi, "f")};

// The login reply's "f" is checked, not kept.
constexpr auto girisAlanlari = std::tuple{
    telAlani(&KullaniciGirisCevapDto::a, "a"), telAlani(&KullaniciGirisCevapDto::b, "b"),
    telAlani(&KullaniciGirisCevapDto::c, "c"), telAlani(&KullaniciGirisCevapDto::d, "d"),
    telAlani(&KullaniciGirisCevapDto::e, "e"), denetim<qint64>("f")};
}  // namespace

// Non-objects are rejected before the table read, so jsondanOku always works on an object; a key
// of the wrong kind throws from inside the read.
std::shared_ptr<KullaniciData> KullaniciData::getFromMap(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("a user is a JSON object");
    auto k = std::make_shared<KullaniciData>();
    kayitalan::jsondanOku<Tel>(*k, j, kullaniciAlanlari);
    return k;
}

// Writes the same six keys that the table reads, so getJson's text decodes again through
// getFromMap.
ojson KullaniciData::getMap() const { return kayitalan::jsonaYaz(*this, kullaniciAlanlari); }

QString KullaniciData::getJson() const { return q8(getMap().dump()); }

// The table's denetim entry makes a non-integer "f" throw, while an integer "f" is discarded.
KullaniciGirisCevapDto KullaniciGirisCevapDto::getFromMap(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("the login reply is not a JSON object");
    KullaniciGirisCevapDto c;
    kayitalan::jsondanOku<Tel>(c, j, girisAlanlari);
    return c;
}

// Built on first use and shared by every caller for the rest of the run.
KullaniciServis& KullaniciServis::inst() {
    static KullaniciServis s;
    return s;
}

QCoro::Task<std::shared_ptr<KullaniciData>> KullaniciServis::getKullaniciData() {
    // Copies: the compiler moves from a member named in co_return.
    if (_kullanici) {
        auto k = _kullanici;
        co_return k;
    }
    // The first user in box order is cached. An empty or unreadable box gives an empty user, so
    // callers never get a null pointer.
    auto liste = co_await getKullanicilar();
    _kullanici = liste.empty() ? std::make_shared<KullaniciData>() : liste.front();
    auto k = _kullanici;
    co_return k;
}

QCoro::Task<std::vector<std::shared_ptr<KullaniciData>>> KullaniciServis::getKullanicilar() {
    std::vector<std::shared_ptr<KullaniciData>> liste;
    try {
        auto& kutu = GenelKutuServis::kl();
        // Each entry is decrypted and decoded in turn.
        for (auto& [anahtar, kayit] : kutu.girisler()) {
            const QString acik = co_await Sifreleme::sifreCozAES(kayit->veri);
            auto k = KullaniciData::getFromMap(jsonOku(acik));
            // Only integer box keys are copied into hivKey. An entry under a text key keeps no
            // hivKey, so setKullaniciData adds a new record for it instead of writing over it.
            if (anahtar.isSayi()) k->hivKey = qint64(anahtar.sayi());
            liste.push_back(std::move(k));
        }
    } catch (...) {
        // One bad entry ends the loop, but the users decoded before it are still returned. Of five
        // entries with the third corrupt, two come back.
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), kKonum);
    }
    co_return liste;
}

QCoro::Task<std::shared_ptr<KullaniciData>> KullaniciServis::getKullaniciFromEmail(QString eposta) {
    std::shared_ptr<KullaniciData> bulunan;
    try {
        const QString aranan = eposta.trimmed().toLower();
        // Stops at the first match in box order.
        for (auto& k : co_await getKullanicilar())
            if (k->eposta.trimmed().toLower() == aranan) {
                bulunan = k;
                break;
            }
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), kKonum);
        // On any error the caller gets none rather than a half-checked result.
        bulunan.reset();
    }
    co_return bulunan;
}

// Encrypts first, then looks for a stored record with the same e-mail. An empty e-mail matches
// another stored record whose e-mail is also empty.
QCoro::Task<bool> KullaniciServis::setKullaniciData(std::shared_ptr<KullaniciData> kullanici) {
    auto kayit = std::make_shared<Kullanici>();
    kayit->veri = co_await Sifreleme::sifreleAES(kullanici->getJson());
    auto& kutu = GenelKutuServis::kl();
    auto bulunan = co_await getKullaniciFromEmail(kullanici->eposta);
    // Without a match, or without a stored key on the match, the record is added, and the new key
    // becomes the user's hivKey.
    if (!bulunan || !bulunan->hivKey) {
        kullanici->hivKey = qint64(co_await kutu.add(kayit));
    } else {
        co_await kutu.put(KutuAnahtar(*bulunan->hivKey), kayit);
        kullanici->hivKey = bulunan->hivKey;
    }
    // The cache is updated only after the box write has been awaited.
    _kullanici = kullanici;
    co_return true;
}

QCoro::Task<bool> KullaniciServis::cikisYap() {
    // Started without being awaited, so it runs alongside the write and the clearing below.
    gorev::baslat(EsitlemeServis::inst().setSonEsitlemeUtc(0), QStringLiteral("KullaniciServis->cikisYap"));
    // Sets the cache to an empty user before the box is cleared, so later calls to
    // getKullaniciData return that empty user without reading the box.
    co_await setKullaniciData(std::make_shared<KullaniciData>());
    co_await GenelKutuServis::kl().temizle();
    co_return true;
}

QCoro::Task<std::optional<Cevap>> KullaniciServis::webArayuzuQrKodAl(QString kod) {
    const CihazData& cihaz = CihazData::inst();
    ojson talep;
    talep["a"] = GenelAyar::inst().uygulamaNo;
    talep["b"] = cihaz.platform;
    talep["c"] = s8(cihaz.aciklama);
    talep["d"] = s8(cihaz.uid);
    talep["e"] = s8(kod);
    // The session code comes from the cached or first stored user. It is empty when nobody is
    // stored.
    const auto kullanici = co_await getKullaniciData();
    co_return co_await KorvistaServis::inst().postJson(q8(talep.dump()), 7, 4, QStringLiteral("Long"), true,
                                                        kullanici->oturumKodu);
}
