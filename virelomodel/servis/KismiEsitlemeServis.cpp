/*
 * Runs partial syncs, each covering one table of one school. Each public call names an operation
 * number and goes through _esitle. _esitle checks the connection and seeds the operation's last
 * time from the full sync's time on first use. It then posts the school id and that time with the
 * session token, and on a code-1 reply parses the data and hands it to _birlestir. _birlestir
 * merges the link, message and user tables as table sets through tabloSetiBirlestir, and the
 * school and the board as single records through kayitBirlestir. An operation's time in _zamanlar
 * moves forward only after its merge has finished.
 */
#include "servis/KismiEsitlemeServis.h"

#include <stdexcept>

#include "Veritabani.h"
#include "ayar/GenelAyar.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "io/LogHelper.h"
#include "io/Saat.h"
#include "io/servis/RestApiBase.h"
#include "io/servis/esitleme/EsitlemeServis.h"
#include "model/EsitlemeDto.h"
#include "io/InternetHelper.h"
#include "servis/TahtaOturumServis.h"
#include "widget/bildirim/Bildirim.h"

namespace {
// The operation numbers; each one keys _zamanlar, picks the case in _birlestir and is passed twice
// to postJson.
constexpr int kLink = 2, kMesaj = 4, kOkul = 5, kKullanici = 6, kTahta = 7;

// The table's rows of the school against the table set: add, update, delete, with hooks.
template <typename Tablo, typename T>
QCoro::Task<> tabloSetiBirlestir(Tablo& tablo, qint64 okulId, const TabloEsitlemeDto<T>& set) {
    // All rows stored for the school are read first, so kiyasla can tell which received rows are
    // new, changed or gone.
    auto yereller = co_await tablo.listeleOkul(okulId);
    auto k = set.kiyasla(yereller);
    co_await tablo.ekleToplu(std::move(k.eklenecekler));
    co_await tablo.guncelleToplu(std::move(k.guncellenecekler));
    co_await tablo.silToplu(std::move(k.silinecekler));
}

// One record in the place of the stored one with the same id, else added.
template <typename Tablo, typename Ptr>
QCoro::Task<> kayitBirlestir(Tablo& tablo, qint64 id, Ptr alinan) {
    // An id with no stored record is added; otherwise the received record takes over the stored
    // record's hivKey before guncelle.
    auto yerel = co_await tablo.getirFromId(id);
    if (!yerel) {
        co_await tablo.ekle(alinan);
    } else {
        alinan->hivKey = yerel->hivKey;
        co_await tablo.guncelle(alinan);
    }
}
}  // namespace

KismiEsitlemeServis& KismiEsitlemeServis::inst() {
    static KismiEsitlemeServis k;
    return k;
}

// 0 means the operation has no time yet; _esitle then seeds it before building the request.
qint64 KismiEsitlemeServis::sonZaman(int islem) const {
    auto it = _zamanlar.find(islem);
    return it == _zamanlar.end() ? 0 : it->second;
}

QCoro::Task<std::optional<bool>> KismiEsitlemeServis::link(qint64 okulId) { return _esitle(kLink, okulId, "link"); }
QCoro::Task<std::optional<bool>> KismiEsitlemeServis::mesaj(qint64 okulId) { return _esitle(kMesaj, okulId, "mesaj"); }
QCoro::Task<std::optional<bool>> KismiEsitlemeServis::okul(qint64 okulId) { return _esitle(kOkul, okulId, "okul"); }
QCoro::Task<std::optional<bool>> KismiEsitlemeServis::kullanici(qint64 okulId) {
    return _esitle(kKullanici, okulId, "kullanici");
}
QCoro::Task<std::optional<bool>> KismiEsitlemeServis::tahta(qint64 okulId) { return _esitle(kTahta, okulId, "tahta"); }

QCoro::Task<std::optional<bool>> KismiEsitlemeServis::_esitle(int islem, qint64 okulId, QString ad) {
    const QString konum = QStringLiteral("KismiEsitlemeServis->") + ad;
    try {
        // Without a connection nothing is sent and the operation's time stays as it was.
        if (!co_await InternetHelper::internetVar(true)) co_return std::nullopt;
        // On first use the operation starts from the full sync's time. If that time is 0 too, the
        // next call seeds it again.
        if (sonZaman(islem) == 0) _zamanlar[islem] = co_await EsitlemeServis::inst().getSonEsitlemeUtc();
        // Read before the request, so records that change while it runs fall after the next "b"
        // and are fetched again.
        const qint64 baslangic = Saat::simdiSaniye();
        // "a" is the school, "b" the operation's last time and "c" a fixed 8.
        const ojson talep{{"a", okulId}, {"b", sonZaman(islem)}, {"c", 8}};
        const auto oturum = co_await TahtaOturumServis::getOturum();
        // Without a stored session the call is sent with no token.
        const std::optional<QString> token = oturum ? std::optional<QString>(oturum->c) : std::nullopt;

        const auto cevap = co_await ApiServis::inst().postJson(QString::fromStdString(talep.dump()), islem, islem,
                                                               QStringLiteral("kismiesitle"), true, token);
        if (!co_await Cevap::isBasarili(cevap)) co_return std::nullopt;
        // A successful reply whose code is not 1, or which carries no data, only shows a warning
        // and gives none.
        if (cevap->m == 1 && cevap->data) {
            // Decoded whole before the first write: a reply that cannot be read changes nothing.
            const ojson d = ojson::parse(cevap->data->toStdString());
            co_await _birlestir(islem, okulId, d);
            emit GenelAyar::inst().olaylar().veriDegisti(true);
            // Example: seeded at 1000 with a start of 1500, a finished merge makes 1500 the "b" of
            // the next request. A throw in _birlestir skips this line and keeps 1000.
            _zamanlar[islem] = baslangic;
            co_return true;
        }
        Bildirim::uyari(DilGenel::inst().islemGerceklestirilemedi);
    } catch (...) {
        // Parse errors, wrong ids and unknown operations all end here; they are logged and give
        // none.
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), konum);
    }
    co_return std::nullopt;
}

QCoro::Task<> KismiEsitlemeServis::_birlestir(int islem, qint64 okulId, const ojson& d) {
    Veritabani& vt = Veritabani::inst();
    switch (islem) {
        case kLink: co_await tabloSetiBirlestir(vt.link(), okulId, LinkEsitlemeDto::fromJson(d)); break;
        case kMesaj: co_await tabloSetiBirlestir(vt.mesaj(), okulId, MesajEsitlemeDto::fromJson(d)); break;
        case kKullanici:
            co_await tabloSetiBirlestir(vt.okulKullanici(), okulId, OkulKullaniciEsitlemeDto::fromJson(d));
            break;
        case kOkul: {
            // The school reply must be an object whose id is the asked school's, before it
            // replaces anything.
            if (!d.is_object()) throw std::runtime_error("the school reply is not a JSON object");
            auto okul = OkulEntity::fromJson(d);
            // A reply without the school's own id would overwrite the stored school with another.
            if (okul->id != okulId)
                throw std::runtime_error(QStringLiteral("the school reply carries id %1, not %2").arg(okul->id).arg(okulId).toStdString());
            co_await kayitBirlestir(vt.okul(), okulId, okul);
            break;
        }
        case kTahta: {
            if (!d.is_object()) throw std::runtime_error("the board reply is not a JSON object");
            auto tahta = TahtaEntity::fromJson(d);
            // The board record is merged under its own id, which is why 0 is refused.
            if (tahta->id == 0) throw std::runtime_error("the board reply carries no id");
            co_await kayitBirlestir(vt.tahta(), tahta->id, tahta);
            break;
        }
        default: throw std::logic_error("unknown partial sync");
    }
}
