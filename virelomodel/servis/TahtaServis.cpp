/*
 * Checks and pairs this board with the service. Both calls post the device id, and a code-1 reply
 * with data is parsed into a session and stored through TahtaOturumServis. oturumOku throws on a
 * bad session, and that error reaches the caller. Other replies show a notice and give false.
 */
#include "servis/TahtaServis.h"

#include "Veritabani.h"
#include "ayar/dil/DilGenel.h"
#include "io/servis/RestApiBase.h"
#include "io/servis/cihaz/CihazData.h"
#include "model/TahtaOturumDto.h"
#include "io/InternetHelper.h"
#include "servis/TahtaOturumServis.h"
#include "widget/bildirim/Bildirim.h"

namespace {
// "d" of a code-1 reply: the session as JSON text; anything else throws to the caller.
TahtaOturumCevapDto oturumOku(const QString& d) {
    const ojson j = ojson::parse(d.toStdString());
    if (!j.is_object()) throw std::runtime_error("the session in the reply is not a JSON object");
    return TahtaOturumCevapDto::fromJson(j);
}
}  // namespace

TahtaServis& TahtaServis::inst() {
    static TahtaServis t;
    return t;
}

// Code 11 means the board has to be signed in again.
QCoro::Task<bool> TahtaServis::tahtaOturumKontrol(bool isEsitlemeYap) {
    if (!co_await InternetHelper::internetVar(true)) co_return false;
    const TahtaOturumTalepDto talep{CihazData::inst().cihazId};
    const auto cevap = co_await ApiServis::inst().postJson(QString::fromStdString(talep.toJson().dump()), 5, 4);
    if (!co_await Cevap::isBasarili(cevap)) co_return false;
    if (cevap->m == 11) {
        Bildirim::uyari(DilGenel::inst().oturumAcmanizGerekiyor);
        // An empty session replaces the stored one, so later calls no longer send the old token.
        co_await TahtaOturumServis::setOturum(TahtaOturumCevapDto{});
        co_return false;
    }
    if (cevap->m == 1 && cevap->data) {
        co_await TahtaOturumServis::setOturum(oturumOku(*cevap->data));
        // The sync is awaited, but its result does not change the true returned here.
        if (isEsitlemeYap) co_await Veritabani::inst().sunucuIleEsitle(2, true);
        co_return true;
    }
    Bildirim::uyari(DilGenel::inst().islemGerceklestirilemedi);
    co_return false;
}

QCoro::Task<bool> TahtaServis::tahtaKurulumIcinQrKodAl(QString qrKod, QString tahtaAdi) {
    if (!co_await InternetHelper::internetVar(true)) co_return false;
    const qint64 cihazId = CihazData::inst().cihazId;
    // A device id of 0 sends nothing and asks for a restart instead.
    if (cihazId == 0) {
        Bildirim::uyari(DilGenel::inst().uygulamayiYenidenBaslatin);
        co_return false;
    }
    const TahtaQrKodTalepDto talep{cihazId, qrKod, tahtaAdi};
    const auto cevap = co_await ApiServis::inst().postJson(QString::fromStdString(talep.toJson().dump()), 3, 4);
    // Only a missing reply is caught here; the reply codes are handled below.
    if (!cevap) {
        Bildirim::uyari(DilGenel::inst().islemGerceklestirilemedi);
        co_return false;
    }
    if (cevap->m == 1 && cevap->data) {
        co_await TahtaOturumServis::setOturum(oturumOku(*cevap->data));
        co_return true;
    }
    // Code 10 asks the user to try the pairing again.
    if (cevap->m == 10) {
        Bildirim::uyari(DilGenel::inst().tekrarDene);
        co_return false;
    }
    Bildirim::uyari(DilGenel::inst().islemGerceklestirilemedi);
    co_return false;
}
