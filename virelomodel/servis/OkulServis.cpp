/*
 * Asks the service for a realtime-database token for one school. With a connection, it posts the
 * school id together with the session token, when one exists. A code-1 reply gives its data as the
 * token; any other outcome gives none.
 */
#include "servis/OkulServis.h"

#include "io/servis/RestApiBase.h"
#include "model/OkulKayitlari.h"
#include "model/TahtaOturumDto.h"
#include "io/InternetHelper.h"
#include "servis/TahtaOturumServis.h"

OkulServis& OkulServis::inst() {
    static OkulServis o;
    return o;
}

QCoro::Task<std::optional<QString>> OkulServis::firebaseTokenOlustur(const OkulEntity& okul) {
    const qint64 okulId = okul.id;
    if (!co_await InternetHelper::internetVar(true)) co_return std::nullopt;
    const FirebaseTokenTalepDto talep{8, okulId};
    const auto oturum = co_await TahtaOturumServis::getOturum();
    const std::optional<QString> token = oturum ? std::optional<QString>(oturum->c) : std::nullopt;
    const auto cevap = co_await ApiServis::inst().postJson(QString::fromStdString(talep.toJson().dump()), 4, 3, QStringLiteral("islem"),
                                                           true, token);
    if (!co_await Cevap::isBasarili(cevap)) co_return std::nullopt;
    // The data is returned as it stands, so a code-1 reply without data also gives none.
    if (cevap->m == 1) co_return cevap->data;
    co_return std::nullopt;
}
