/*
 * Runs the USB-key area's web login. On load it makes a code, shows it encrypted as QR text and
 * starts the close count; a tap makes a fresh code and asks the user service for its reply. A
 * reply with m 1 signs in a user of the board's school. kapandi goes out at most once, guarded by
 * _bitti: the user on sign-in, null on leaving or time out, and otherwise the stored result from
 * the destructor.
 */
#include "view/usb/KullaniciUsbGirisController.h"

#include <QPointer>

#include "Dil.h"
#include "Veritabani.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "extension/ListeExtension.h"
#include "extension/SayiExtension.h"
#include "helper/OturumHelper.h"
#include "helper/TahtaYonetimHelper.h"
#include "io/Sifreleme.h"
#include "io/servis/kullanici/KullaniciData.h"
#include "io/servis/kullanici/KullaniciServis.h"
#include "view/ozel/KurulumController.h"
#include "widget/Navigasyon.h"
#include "widget/bildirim/Bildirim.h"

namespace {
const QString kKonum = QStringLiteral("KullaniciUsbGirisController->");
}

KullaniciUsbGirisController::KullaniciUsbGirisController(QObject* parent) : QObject(parent) {
    connect(&_kapanma, &KapanmaSayaci::degisti, this, &KullaniciUsbGirisController::kapanmaDegisti);
    connect(&_kapanma, &KapanmaSayaci::doldu, this, &KullaniciUsbGirisController::onKapat);
}

KullaniciUsbGirisController::~KullaniciUsbGirisController() {
    _kapanma.durdur();
    if (!_bitti) {
        _bitti = true;
        emit kapandi(_sonuc);
    }
}

EkranTanim KullaniciUsbGirisController::ekran() {
    EkranTanim e;
    e.tur = ekranTuru;
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/usb/KullaniciUsbGirisEkran.qml"));
    e.controller = new KullaniciUsbGirisController;
    return e;
}

void KullaniciUsbGirisController::onReady() { gorev::baslat(yuklendi(), kKonum + QStringLiteral("yuklendi")); }

// The count starts only once the first code is shown, and only if the screen still exists after
// the encryption.
QCoro::Task<> KullaniciUsbGirisController::yuklendi() {
    QPointer<KullaniciUsbGirisController> ben(this);
    co_await _kodOlustur();
    if (ben) _kapanma.baslat();
}

// Each call makes a new code; only its encrypted form is shown, and the plain code is returned for
// the request.
QCoro::Task<QString> KullaniciUsbGirisController::_kodOlustur() {
    QPointer<KullaniciUsbGirisController> ben(this);
    const QString kod = KurulumController::yeniKod();
    const QString sifreli = co_await Sifreleme::sifreleAES(kod);
    if (ben) {
        _qrMetni = sifreli;
        emit degisti();
    }
    co_return kod;
}

void KullaniciUsbGirisController::kodAlBaslat() { gorev::baslat(kodAl(), kKonum + QStringLiteral("kodAl")); }

bool KullaniciUsbGirisController::_ekranda() const {
    return !_bitti && Navigasyon::inst().turler().contains(ekranTuru);
}

QCoro::Task<> KullaniciUsbGirisController::kodAl() {
    // A second tap while a request runs is ignored.
    if (_gosteriliyor) co_return;
    QPointer<KullaniciUsbGirisController> ben(this);
    _gosteriliyor = true;
    emit degisti();
    std::optional<Cevap> cevap;
    // On failure the busy flag is cleared before the error is rethrown, so the cover can be tapped
    // again.
    try {
        const QString kod = co_await _kodOlustur();
        cevap = co_await KullaniciServis::inst().webArayuzuQrKodAl(kod);
    } catch (...) {
        if (ben) {
            _gosteriliyor = false;
            emit degisti();
        }
        throw;
    }
    // A reply after the screen has gone is dropped.
    if (!ben || !_ekranda()) co_return;
    _gosteriliyor = false;
    emit degisti();
    // No reply, m 0 or m 2 is an error, shown with the server's text when it has one; m 1 is a
    // sign-in; any other m does nothing.
    if (!cevap || cevap->m == 0 || cevap->m == 2) {
        const QString metin = cevap && cevap->data && !cevap->data->isEmpty() ? *cevap->data
                                                                               : DilGenel::inst().islemGerceklestirilemedi;
        Bildirim::hata(metin);
    } else if (cevap->m == 1) {
        gorev::baslat(oturumAcildi(cevap->data.value_or(QString())), kKonum + QStringLiteral("oturumAcildi"));
    }
}

QCoro::Task<> KullaniciUsbGirisController::oturumAcildi(QString veri) {
    // An m 1 reply without data cannot name a user.
    if (veri.isEmpty()) {
        Bildirim::uyari(DilGenel::inst().islemGerceklestirilemedi);
        co_return;
    }
    QPointer<KullaniciUsbGirisController> ben(this);
    // Fields a to e become the id, session code, first extra text, e-mail and second extra text
    // below; a must be a user of the board's school.
    const KullaniciGirisCevapDto giris = KullaniciGirisCevapDto::getFromMap(servis::jsonOku(veri));
    auto okulKullanici =
        co_await Veritabani::inst().okulKullanici().getirOkulKullanici(giris.a, OturumHelper::okulEntity().id);
    if (!okulKullanici) {
        Bildirim::uyari(DilGenel::inst().islemIcinYetkinizYok);
        co_return;
    }
    auto kayitli = co_await KullaniciServis::inst().getKullaniciData();
    // Checked after the last await: the screen may have gone or been closed meanwhile.
    if (!ben || !_ekranda()) co_return;
    // A copy: the teacher's session stays with this key creation and does not
    // become the board's signed-in user.
    auto kullanici = std::make_shared<KullaniciData>(*kayitli);
    kullanici->kullaniciId = giris.a;
    kullanici->oturumKodu = giris.b;
    kullanici->ekMetin1 = giris.c;
    kullanici->eposta = giris.d;
    kullanici->ekMetin2 = giris.e;
    // The count stops and the result is set before kapandi, so the destructor sends no second one.
    _kapanma.durdur();
    _sonuc = kullanici;
    _bitti = true;
    emit kapandi(_sonuc);
    // Goes back only when this screen is still on top, so a screen pushed over it is not closed.
    if (Navigasyon::inst().ustController() == this) Navigasyon::inst().geri();
}

void KullaniciUsbGirisController::onKapat() {
    _kapanma.durdur();
    // Leaving gives no user, at once rather than when the screen is deleted.
    if (!_bitti) {
        _bitti = true;
        emit kapandi(nullptr);
    }
    // Whether or not a result was sent, this opens the screen the lock state calls for.
    TahtaYonetimHelper::kilideGoreUygunEkraniAc();
}

// Only the count stops here; the result goes out from the destructor.
void KullaniciUsbGirisController::onClose() { _kapanma.durdur(); }

QString KullaniciUsbGirisController::baslikMetni() const {
    return ListeExtension::toDizDil({Dil::inst().flashBellek, Dil::inst().anahtarOlustur});
}

QString KullaniciUsbGirisController::kapanmaMetni() const {
    return ListeExtension::toDizDil({SayiExtension::toStringDil(_kapanma.deger()), DilGenel::inst().saniye});
}
