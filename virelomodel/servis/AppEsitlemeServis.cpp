/*
 * Runs a sync with the service: it checks the connection, the session and a process-wide busy
 * flag, posts the last sync time, waits a bounded time for the reply, parses it, and applies each
 * table's adds, updates and deletes to the local store. sunucuIleEsitle tracks the busy flag
 * through bayrakBende, so only the run that set it clears it, on success, failure or exception.
 * Type 1 sends the stored last sync time and other types send 0; type 3 also wipes every local
 * table first. On success the start time becomes the new last sync time and a data-changed event
 * is emitted.
 */
#include "servis/AppEsitlemeServis.h"

#include "Veritabani.h"
#include "ayar/GenelAyar.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "io/LogHelper.h"
#include "io/Saat.h"
#include "io/servis/RestApiBase.h"
#include "io/servis/esitleme/EsitlemeServis.h"
#include "io/InternetHelper.h"
#include "servis/SureliBekleme.h"
#include "servis/TahtaOturumServis.h"
#include "widget/bildirim/Bildirim.h"

namespace {
bool& calisiyor() {
    static bool b = false;
    return b;
}
std::optional<std::chrono::milliseconds>& beklemeAyari() {
    static std::optional<std::chrono::milliseconds> s;
    return s;
}
// A large school's reply takes seconds; a service that has not answered in
// five minutes is not going to.
constexpr std::chrono::milliseconds kVarsayilanBekleme{std::chrono::minutes(5)};
}  // namespace

bool AppEsitlemeServis::isCalisiyor() { return calisiyor(); }

std::chrono::milliseconds AppEsitlemeServis::cevapBeklemeSuresi() { return beklemeAyari().value_or(kVarsayilanBekleme); }

void AppEsitlemeServis::testIcinCevapBeklemeSuresi(std::optional<std::chrono::milliseconds> sure) { beklemeAyari() = sure; }

QCoro::Task<bool> AppEsitlemeServis::sunucuIleEsitle(int esitlemeYontemType, bool isBildirimGoster) {
    bool bayrakBende = false;
    try {
        const bool sonuc = co_await _calistir(esitlemeYontemType, isBildirimGoster, bayrakBende);
        // Cleared only when this run set it; a run turned away because another is busy leaves that
        // run's flag alone.
        if (bayrakBende) calisiyor() = false;
        co_return sonuc;
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()),
                               QStringLiteral("AppEsitlemeServis->sunucuIleEsitle"));
    }
    // Reached only after an exception, which gets the error notice rather than the warnings
    // _calistir shows.
    if (isBildirimGoster) Bildirim::hata(DilGenel::inst().verilerEsitlenemedi);
    if (bayrakBende) calisiyor() = false;
    co_return false;
}

QCoro::Task<bool> AppEsitlemeServis::_calistir(int esitlemeYontemType, bool isBildirimGoster, bool& bayrakBende) {
    const DilGenel& dil = DilGenel::inst();
    if (!co_await InternetHelper::internetVar(true)) co_return false;

    const auto oturum = co_await TahtaOturumServis::getOturum();
    if (!oturum) {
        if (isBildirimGoster) Bildirim::uyari(dil.oturumAcmanizGerekiyor);
        co_return false;
    }
    if (calisiyor()) {
        if (isBildirimGoster) Bildirim::uyari(dil.islemDevamEdiyor);
        co_return false;
    }
    calisiyor() = true;
    bayrakBende = true;

    // Taken before the request, so changes made on the service while this sync runs fall after the
    // stored time and come again next time.
    _baslangic = Saat::simdiSaniye();
    _sonEsitleme = esitlemeYontemType == 1 ? co_await EsitlemeServis::inst().getSonEsitlemeUtc() : 0;
    _talep = EsitlemeTalepDto{_sonEsitleme, 8};

    // Bounded: a service that never answers must not keep the flag set for the rest of the run.
    auto bekleme = co_await surelibekleme::bekle(ApiServis::inst().postGenerik(_talep.toJson(), oturum->c),
                                                 cevapBeklemeSuresi());
    if (!bekleme) LogHelper::inst().ekle(QStringLiteral("the service did not answer the sync in time"),
                                         QStringLiteral("AppEsitlemeServis->sunucuIleEsitle"));
    // A timeout becomes no reply and goes down the same failure path as a reply whose m is not 1.
    const std::optional<CevapGenel> cevap = bekleme ? std::move(*bekleme) : std::nullopt;
    if (!cevap || cevap->m != 1) {
        if (isBildirimGoster) Bildirim::uyari(dil.verilerEsitlenemedi);
        co_return false;
    }

    // Read the whole reply before anything is wiped or written.
    _cevap = EsitlemeCevapDto::fromJson(cevap->data);

    // After the wipe DurumData reads empty tables, so every received record becomes an add and
    // nothing is deleted.
    if (esitlemeYontemType == 3) co_await Veritabani::inst().tumVerileriSil();
    _durum = co_await DurumData::init(Veritabani::inst());

    const bool sonuc = co_await _hiveLocalGuncelle();
    if (sonuc) {
        if (isBildirimGoster) Bildirim::olumlu(dil.verilerEsitlendi);
        co_await EsitlemeServis::inst().setSonEsitlemeUtc(_baslangic);
        emit GenelAyar::inst().olaylar().veriDegisti(true);
    } else if (isBildirimGoster) {
        Bildirim::uyari(dil.verilerEsitlenemedi);
    }
    co_return sonuc;
}

namespace {
// Adds, then updates, then deletes; no hooks, no stamps, no journal.
template <typename Tablo, typename T>
QCoro::Task<> uygula(Tablo& tablo, ListeKiyaslama<T> k) {
    co_await tablo.ekleEsitleme(std::move(k.eklenecekler));
    co_await tablo.guncelleTopluEsitleme(std::move(k.guncellenecekler));
    co_await tablo.silEsitlemeToplu(std::move(k.silinecekler));
}
}  // namespace

QCoro::Task<bool> AppEsitlemeServis::_hiveLocalGuncelle() {
    Veritabani& vt = Veritabani::inst();
    try {
        // Tables apply in this order; an exception stops the rest, tables already applied stay
        // changed, and false leaves the last sync time where it was.
        co_await uygula(vt.link(), _durum.getLink(_cevap.b));
        co_await uygula(vt.mesaj(), _durum.getMesaj(_cevap.c));
        co_await uygula(vt.mesajTahta(), _durum.getMesajTahta(_cevap.d));
        co_await uygula(vt.okul(), _durum.getOkul(_cevap.e));
        co_await uygula(vt.okulKullanici(), _durum.getOkulKullanici(_cevap.f));
        co_await uygula(vt.tahta(), _durum.getTahta(_cevap.g));
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()),
                               QStringLiteral("AppEsitlemeServis->_hiveLocalGuncelle"));
        co_return false;
    }
    co_return true;
}
