/*
 * Asks the service for the tutorial set and stores it, and fetches the pictures of the steps with
 * a cache in box "ogr". kontrolEt builds the request from device data, posts it and accepts only a
 * reply with m equal to 1. It then decodes the set, hands it to
 * VeritabaniSistem::ogreticileriEsitle and stamps the check time only when that succeeds.
 * getOgreticiResim tries the cache first, then downloads, and keeps only bytes that decode as an
 * image.
 */
#include "io/servis/ogretici/OgreticiKontrolServis.h"

#include <QImage>

#include "ayar/GenelAyar.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "data/OgreticiKontrolCevapDto.h"
#include "data/VeritabaniSistem.h"
#include "io/InternetHelper.h"
#include "io/LogHelper.h"
#include "io/Saat.h"
#include "io/servis/RestApiBase.h"
#include "io/servis/ServisBildirim.h"
#include "io/servis/cihaz/CihazData.h"
#include "io/veritabani/GenelKutuServis.h"

using ojson = nlohmann::ordered_json;

// Field a is left at 0; the other fields come from the program settings and the device data.
QCoro::Task<OgreticiKontrolTalepDto> OgreticiKontrolTalepDto::getOgreticiKontrolTalepDto() {
    const CihazData& c = CihazData::inst();
    OgreticiKontrolTalepDto t;
    t.uygulamaNo = GenelAyar::inst().uygulamaNo;
    t.platform = c.platform;
    t.locale = c.locale;
    t.surum = c.surum;
    co_return t;
}

// ordered_json keeps the keys in a to e order, and the two text fields are sent as UTF-8.
ojson OgreticiKontrolTalepDto::toJson() const {
    return ojson{{"a", a}, {"b", uygulamaNo}, {"c", platform}, {"d", servis::s8(locale)}, {"e", servis::s8(surum)}};
}

OgreticiKontrolServis& OgreticiKontrolServis::inst() {
    static OgreticiKontrolServis s;
    return s;
}

// Any exception is caught, logged and turned into false, so callers only ever see a bool.
QCoro::Task<bool> OgreticiKontrolServis::kontrolEt() {
    try {
        if (!co_await InternetHelper::internetVar(false)) co_return false;
        const OgreticiKontrolTalepDto talep = co_await OgreticiKontrolTalepDto::getOgreticiKontrolTalepDto();
        // Error display off: a failed status or code 2 shows nothing of the client's own.
        const auto cevap = co_await KorvistaServis::inst().postJson(servis::q8(talep.toJson().dump()), 1, 13,
                                                                    QStringLiteral("islem"), false, std::nullopt);
        // When the reply has no m of 1, the notice shows the reply's own "d" text, or the generic
        // failure text when there is no reply or no "d".
        if (!cevap || cevap->m != 1) {
            ServisBildirim::hata(cevap && cevap->data ? *cevap->data : DilGenel::inst().islemGerceklestirilemedi);
            co_return false;
        }
        // Read whole before anything is stored.
        OgreticiKontrolCevapDto set = OgreticiKontrolCevapDto::getFromJson(cevap->data);
        // A failed store leaves the last-check time unchanged.
        const bool sonuc = co_await VeritabaniSistem::inst().ogreticileriEsitle(std::move(set));
        if (sonuc) GenelAyar::inst().ayarServis().setOgreticiSonKontrolUtc(Saat::simdiSaniye());
        co_return sonuc;
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), QStringLiteral("OgreticiKontrolServis->kontrolEt"));
    }
    co_return false;
}

QCoro::Task<std::optional<QByteArray>> OgreticiKontrolServis::getOgreticiResim(qint64 uid) {
    // The locale is part of the cache key, so the same picture in another language is a separate
    // entry and is fetched again.
    const QString locale = CihazData::inst().locale;
    const QString anahtar = OgreticiResim::getKutuId(locale, uid);
    // A cache hit returns without any network request.
    if (auto kayit = co_await GenelKutuServis::ogr().get(KutuAnahtar(anahtar))) co_return kayit->bytes;

    const ojson talep{{"a", uid}, {"b", servis::s8(locale)}};
    const auto bytes = co_await KorvistaServis::inst().dosyaIndir(servis::q8(talep.dump()), 2, 13);
    // A failed download is not cached, so the next call asks the service again.
    if (!bytes) co_return std::nullopt;
    // The cache is never renewed: bytes that are no picture (an error page, a
    // cut-off transfer) would stay wrong for good, so they are not kept.
    if (QImage::fromData(*bytes).isNull()) {
        LogHelper::inst().ekle(QStringLiteral("the tutorial picture %1 is not a picture").arg(uid),
                               QStringLiteral("OgreticiKontrolServis->getOgreticiResim"));
        co_return std::nullopt;
    }
    auto kayit = std::make_shared<OgreticiResim>();
    kayit->bytes = *bytes;
    // Stored under the same key that was read above, so the next call for this uid and locale is a
    // cache hit.
    co_await GenelKutuServis::ogr().put(KutuAnahtar(anahtar), kayit);
    co_return bytes;
}
