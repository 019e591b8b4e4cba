/*
 * Runs pairing. When the screen is ready, it makes a first code and resizes the window. Each code
 * is a fresh time-based UUID, and its encrypted form becomes the QR text. kodAl sends the plain
 * code and the board name to the service. When pairing succeeds, it checks the session, deletes
 * local data, syncs from the server and routes. The gosteriliyor and mesgul flags cover the two
 * waiting phases, and every change emits the one shared signal.
 */
#include "view/ozel/KurulumController.h"

#include <QPointer>
#include <uuid/uuid.h>

#include "Veritabani.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "core/sabitler/Sabitler.h"
#include "helper/OturumHelper.h"
#include "helper/WindowHelper.h"
#include "io/Sifreleme.h"
#include "servis/TahtaServis.h"
#include "widget/Navigasyon.h"
#include "widget/bildirim/Bildirim.h"

KurulumController::KurulumController(QObject* parent) : QObject(parent) {}

EkranTanim KurulumController::ekran() {
    EkranTanim e;
    e.tur = QString::fromLatin1(sabitler::kurulumEkran);
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/ozel/KurulumEkran.qml"));
    e.controller = new KurulumController;
    return e;
}

void KurulumController::onReady() {
    gorev::baslat(yuklendi(), QStringLiteral("KurulumController->yuklendi"));
    // Both tasks start together; neither waits for the other.
    gorev::baslat(WindowHelper::kurulumBoyutlandir(), QStringLiteral("KurulumController->onReady"));
}

QCoro::Task<> KurulumController::yuklendi() { co_await _kodOlustur(); }

QString KurulumController::yeniKod() {
    uuid_t u;
    uuid_generate_time(u);
    // 36 characters of text plus the terminating null that uuid_unparse_lower writes.
    char metin[37];
    uuid_unparse_lower(u, metin);
    return QString::fromLatin1(metin);
}

QCoro::Task<QString> KurulumController::_kodOlustur() {
    QPointer<KurulumController> ben(this);
    const QString kod = yeniKod();
    // The QR shows only the encrypted code, while the plain code returned is what gets sent to the
    // service.
    const QString sifreli = co_await Sifreleme::sifreleAES(kod);
    // The code is returned even if the screen has gone, but state is written only while the
    // controller lives.
    if (ben) {
        _qrMetni = sifreli;
        emit degisti();
    }
    co_return kod;
}

void KurulumController::setTahtaAdi(const QString& ad) {
    if (ad == _tahtaAdi) return;
    _tahtaAdi = ad;
    // The field checks itself as the person types.
    _adHatali = ad.isEmpty();
    emit degisti();
}

void KurulumController::kodAlBaslat() { gorev::baslat(kodAl(), QStringLiteral("KurulumController->kodAl")); }

QCoro::Task<> KurulumController::kodAl() {
    QPointer<KurulumController> ben(this);
    // The name is copied before any await, so a later edit does not change what is sent.
    const QString ad = _tahtaAdi;
    if (ad.isEmpty()) {
        _adHatali = true;
        emit degisti();
        Bildirim::uyari(DilGenel::inst().gerekliAlanlariDoldurunuz);
        co_return;
    }
    // Stays true while the code is made and the service waits for pairing; it is cleared on
    // success, on failure and on an exception.
    _gosteriliyor = true;
    emit degisti();

    bool eslesti = false;
    try {
        const QString kod = co_await _kodOlustur();
        eslesti = co_await TahtaServis::inst().tahtaKurulumIcinQrKodAl(kod, ad);
    } catch (...) {
        if (ben) {
            _gosteriliyor = false;
            emit degisti();
        }
        // Rethrown after the flag is cleared, so the failure still leaves the coroutine.
        throw;
    }
    if (!ben) co_return;
    _gosteriliyor = false;
    emit degisti();
    // A false answer only ends the wait; the person can tap again and get a new code.
    if (!eslesti) co_return;

    _mesgul = true;
    emit degisti();
    try {
        // Runs in order: take the session, delete local data, sync from the server, then route
        // using the fresh data.
        co_await TahtaServis::inst().tahtaOturumKontrol(false);
        co_await Veritabani::inst().tumVerileriSil();
        co_await Veritabani::inst().sunucuIleEsitle(2, true);
        co_await OturumHelper::uygunEkranaGit();
    } catch (...) {
        if (ben) {
            _mesgul = false;
            emit degisti();
        }
        throw;
    }
    if (ben) {
        _mesgul = false;
        emit degisti();
    }
}
