/*
 * Lists the connected USB sticks and writes a key file for one of them. _tumKayitlar holds every
 * stick once per serial; it is read once on load, then kept current from the lister's add and
 * remove events. It is shown sorted by the screen's settings, or only the sticks whose model
 * matches a search. A 120-second close count returns to the screen the lock state calls for.
 * Tapping a stick offers writing to its root or to a chosen folder; either way the user first
 * signs in on the web login screen, and the encrypted key is written under a name from the
 * school's code.
 */
#include "view/usb/UsbListeController.h"

#include <chrono>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>
#include <stdexcept>

#include "Dil.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "extension/ListeExtension.h"
#include "extension/SayiExtension.h"
#include "helper/OturumHelper.h"
#include "helper/TahtaYonetimHelper.h"
#include "helper/UsbHelper.h"
#include "io/servis/kullanici/KullaniciData.h"
#include "io/sifre/UsbData.h"
#include "view/mesaj/ListeAyarTile.h"
#include "view/usb/KullaniciUsbGirisController.h"
#include "view/usb/UsbKlasorSecici.h"
#include "view/usb/UsbSiralamaWidget.h"
#include "widget/Navigasyon.h"
#include "widget/bildirim/Bildirim.h"
#include "widget/dialog/Dialoglar.h"

namespace {
const QString kKonum = QStringLiteral("UsbListeController->");

// E.g. "/media/a" and "/media/a/" both give "/media/a/k" for "k".
QString birlestir(const QString& klasor, const QString& ad) {
    return klasor.endsWith(QLatin1Char('/')) ? klasor + ad : klasor + QLatin1Char('/') + ad;
}
}  // namespace

UsbListeController::UsbListeController(QObject* parent)
    : ListeControllerBase<UsbEntity>(parent), _lister(UsbHelper::yeniLister()) {
    connect(&_kapanma, &KapanmaSayaci::degisti, this, &UsbListeController::kapanmaDegisti);
    connect(&_kapanma, &KapanmaSayaci::doldu, this, &UsbListeController::onKapat);
    // The title shows the record count, so it follows count changes.
    connect(this, &ListeControllerTaban::kayitSayisiChanged, this, &UsbListeController::baslikDegisti);
}

// Runs the closing steps even when QML never called onClose; onClose empties its dialog list, so a
// second run closes nothing twice.
UsbListeController::~UsbListeController() { onClose(); }

EkranTanim UsbListeController::ekran() {
    EkranTanim e;
    e.tur = ekranTuru;
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/usb/UsbListeEkran.qml"));
    e.controller = new UsbListeController;
    return e;
}

void UsbListeController::yuklendi() { gorev::baslat(yukle(), kKonum + QStringLiteral("yuklendi")); }

QCoro::Task<> UsbListeController::yukle() {
    QPointer<UsbListeController> ben(this);
    // This copy of the shared lister stays alive across the awaits even if the screen goes.
    auto lister = _lister;
    {
        // The loading state covers only the first read.
        Yukleniyor yukleniyor(this);
        const QList<LinuxDisk> diskler = co_await lister->getDiskler(true);
        // A read that finishes after close is dropped.
        if (!ben || _kapandi) co_return;
        diskleriGoster(UsbDurumData{diskler, {}});
    }
    // Connected once, however often yukle runs; events with nothing added or removed are ignored.
    if (!_isDinlemeBasladi) {
        connect(lister.get(), &LinuxUsbHelper::scUsbDurum, this, [this](const UsbDurumData& d) {
            if (!d.eklenenler.isEmpty() || !d.cikarilanlar.isEmpty()) diskleriGoster(d);
        });
        gorev::baslat(lister->initOlayDinleme(), kKonum + QStringLiteral("initOlayDinleme"));
        _isDinlemeBasladi = true;
    }
    setKapanma();
    const Dil& dil = Dil::inst();
    OnayParam p;
    p.baslik = ListeExtension::toDizDil({dil.flashBellek, dil.anahtarOlustur});
    p.mesaj = dil.flashTakAnahtarOlustur;
    p.olumluYazi = DilGenel::inst().tamam;
    gorev::baslat(Dialoglar::goster(std::move(p)), kKonum + QStringLiteral("yuklendi"));
    // The dialog on top right after the start is kept, so onClose can close it with the screen.
    _karsilamalar << DialogHost::inst().enUstteki();
}

void UsbListeController::diskleriGoster(const UsbDurumData& durum) {
    // Index of the row with this serial, or -1.
    auto satirNo = [this](const QString& serial) {
        for (qsizetype i = 0; i < _tumKayitlar.size(); ++i)
            if (_tumKayitlar[i].disk.serial == serial) return i;
        return qsizetype(-1);
    };
    // Serials keep the list free of duplicates: the first read comes in as additions, and a stick
    // added twice stays once.
    for (const LinuxDisk& d : durum.eklenenler)
        if (satirNo(d.serial) < 0) _tumKayitlar.append(UsbEntity(d));
    for (const LinuxDisk& d : durum.cikarilanlar)
        if (const qsizetype i = satirNo(d.serial); i >= 0) _tumKayitlar.removeAt(i);
    // The full list is sorted in place, then a copy goes through sirala to refresh the shown rows.
    siralaListe(_tumKayitlar, _ayar.siralamaType(), _ayar.isArtan());
    gorev::baslat(sirala(_tumKayitlar), kKonum + QStringLiteral("sirala"));
}

void UsbListeController::siralaListe(QList<UsbEntity>& l, qint64 siralamaType, bool artan) {
    // 0 orders by model and 1 by size in bytes; any other value keeps the current order.
    if (siralamaType == 0)
        ListeExtension::sirala(
            l, [](const UsbEntity& x, const UsbEntity& y) { return QString::compare(x.disk.model, y.disk.model); },
            artan);
    else if (siralamaType == 1)
        ListeExtension::sirala(
            l,
            [](const UsbEntity& x, const UsbEntity& y) {
                // E.g. 8 GB against 16 GB gives -1, 16 against 8 gives 1, and equal sizes give 0.
                return x.disk.boyutBayt < y.disk.boyutBayt ? -1 : (x.disk.boyutBayt > y.disk.boyutBayt ? 1 : 0);
            },
            artan);
}

QCoro::Task<> UsbListeController::sirala(std::optional<QList<UsbEntity>> liste) {
    // Without a list the whole record list is shown, dropping any search.
    QList<UsbEntity> l = liste ? std::move(*liste) : _tumKayitlar;
    siralaListe(l, _ayar.siralamaType(), _ayar.isArtan());
    QPointer<UsbListeController> ben(this);
    // A zero wait yields to the event loop before filtering; the screen may be gone after it.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!ben) co_return;
    co_await filtrele(l);
}

QCoro::Task<> UsbListeController::onTextDegisti(QString metin) {
    // Case-blind substring match on the model; empty text matches every stick.
    const QString aranan = metin.toLower();
    QList<UsbEntity> eslesen;
    for (const UsbEntity& k : _tumKayitlar)
        if (k.disk.model.toLower().contains(aranan)) eslesen << k;
    co_await sirala(std::move(eslesen));
}

void UsbListeController::onAra(const QString& metin) {
    gorev::baslat(onTextDegisti(metin), kKonum + QStringLiteral("onTextDegisti"));
}

QCoro::Task<> UsbListeController::ayarDialog() {
    QPointer<UsbListeController> ben(this);
    // Handed to each tile and deleted once the dialog has closed.
    QPointer<QObject> sahip = new QObject(this);
    // Each tile's callback holds its key (1 record count shown, 2 sort type, 3 sort direction) and
    // does nothing once the screen is gone.
    auto geri = [ben](int anahtar) {
        return [ben, anahtar](int v) {
            if (ben) ben->_ayarSecildi(anahtar, v);
        };
    };
    std::vector<GorunumTanim> tiles;
    tiles.push_back(ListeAyarTile::gorunurluk(sahip, DilGenel::inst().kayitSayisi, int(_ayar.kayitSayisiniGoster()), geri(1)));
    tiles.push_back(UsbSiralamaWidget::olustur(sahip, int(_ayar.siralamaType()), geri(2)));
    tiles.push_back(ListeAyarTile::siralamaYon(sahip, int(_ayar.siralamaYonType()), geri(3)));
    co_await BottomDialog::goster(DilGenel::inst().ayarlar, std::move(tiles));
    if (sahip) sahip->deleteLater();
}

void UsbListeController::ayarlariAc() { gorev::baslat(ayarDialog(), kKonum + QStringLiteral("ayarDialog")); }

void UsbListeController::_ayarSecildi(int anahtar, int deger) {
    // Key 1 only changes the title, so the list is left as it is.
    _ayar.setAyarInt(anahtar, deger);
    emit baslikDegisti();
    // A new order shows every stick again; a search is not applied again.
    if (anahtar != 1) gorev::baslat(sirala(), kKonum + QStringLiteral("sirala"));
}

void UsbListeController::setKapanma() { _kapanma.baslat(); }

void UsbListeController::onKapat() {
    _kapanma.durdur();
    TahtaYonetimHelper::kilideGoreUygunEkraniAc();
}

void UsbListeController::onClose() {
    // Makes a pending first read drop its result.
    _kapandi = true;
    // The list is emptied as it is walked, so a later call closes nothing again.
    for (const QPointer<DialogIstek>& d : std::exchange(_karsilamalar, {}))
        if (d) d->kapat();
    if (_lister) _lister->dispose();
    _kapanma.durdur();
}

// A stick without a serial cannot get a key; the reason also goes with its row.
QString UsbListeController::anahtarEngeli(const LinuxDisk& disk) {
    return disk.serial.isEmpty() ? Dil::inst().usbSerialYokUyari : QString();
}

void UsbListeController::onItemTiklandi(const QString& serial) {
    const UsbEntity* kayit = nullptr;
    for (const UsbEntity& k : _tumKayitlar)
        if (k.disk.serial == serial) kayit = &k;
    if (!kayit) return;
    // Copied out, as the list may change while the menu is open.
    const UsbEntity secilen = *kayit;
    if (const QString engel = anahtarEngeli(secilen.disk); !engel.isEmpty()) {
        Bildirim::uyari(engel);
        return;
    }
    QPointer<UsbListeController> ben(this);
    // Each action closes the menu, then starts the write if the screen still exists; true writes
    // to the stick's root, false to a chosen folder.
    auto kaydet = [ben, secilen](bool isFlash) {
        return [ben, secilen, isFlash] {
            DialogHost::inst().enUstunuKapat();
            if (ben) gorev::baslat(ben->anahtariKaydet(secilen, isFlash), kKonum + QStringLiteral("anahtariKaydet"));
        };
    };
    const Dil& dil = Dil::inst();
    std::vector<BottomDialogItem> satirlar;
    satirlar.push_back({std::nullopt, QStringLiteral("save"), dil.anahtarOlustur, kaydet(true)});
    satirlar.push_back({std::nullopt, QStringLiteral("folder"), dil.anahtariKlasoreKaydet, kaydet(false)});
    gorev::baslat(BottomDialog::goster(secilen.disk.model, std::nullopt, std::move(satirlar)),
                  kKonum + QStringLiteral("onItemTiklandi"));
}

QCoro::Task<> UsbListeController::anahtariKaydet(UsbEntity kayit, bool isFlash) {
    if (const QString engel = anahtarEngeli(kayit.disk); !engel.isEmpty()) {
        Bildirim::uyari(engel);
        co_return;
    }
    QPointer<UsbListeController> ben(this);
    // The list's count goes back to 120 as the sign-in screen opens.
    _kapanma.sifirla();
    EkranTanim e = KullaniciUsbGirisController::ekran();
    QPointer<KullaniciUsbGirisController> giris = qobject_cast<KullaniciUsbGirisController*>(e.controller);
    std::shared_ptr<KullaniciData> kullanici;
    // No user comes from a refused push or from the screen closing without a sign-in; both get the
    // same warning.
    if (Navigasyon::inst().push(std::move(e)) && giris) {
        kullanici = co_await qCoro(giris.data(), &KullaniciUsbGirisController::kapandi);
        // Resumed from the screen's going: let the navigation finish first.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (!kullanici) {
        Bildirim::uyari(DilGenel::inst().oturumAcmanizGerekiyor);
        co_return;
    }
    // The warning above is shown even when this screen has gone.
    if (!ben) co_return;
    try {
        co_await _anahtariKaydet(std::move(kayit), isFlash, std::move(kullanici));
    } catch (...) {
        // Write errors end here as a message rather than leaving the task.
        Bildirim::hata(gorev::hataMetni(std::current_exception()));
    }
}

QCoro::Task<> UsbListeController::_anahtariKaydet(UsbEntity kayit, bool isFlash,
                                                  std::shared_ptr<KullaniciData> kullanici) {
    // The lister outlives this screen for as long as the write needs it.
    std::shared_ptr<LinuxUsbHelper> lister = _lister;
    const OkulEntity okul = OturumHelper::okulEntity();
    const LinuxDisk disk = kayit.disk;
    if (const QString engel = anahtarEngeli(disk); !engel.isEmpty()) {
        Bildirim::uyari(engel);
        co_return;
    }
    // The key binds the school id, user id, okul.l and the stick's model, size and serial.
    const UsbData anahtar{okul.id, kullanici->kullaniciId, okul.l, disk.model, disk.boyutBayt, disk.serial};
    const std::optional<QString> metin = co_await anahtar.sifrele();
    if (!metin) {
        Bildirim::uyari(DilGenel::inst().islemGerceklestirilemedi);
        co_return;
    }
    // The school's code names the file; one that is no plain name would leave the folder.
    const std::optional<QString> ad = UsbHelper::anahtarDosyaAdi(okul.g);
    if (!ad) throw std::runtime_error("the school code cannot name a key file: " + okul.g.toStdString());

    // None when the stick is not mounted.
    const std::optional<QString> bagYeri = co_await lister->getDiskAnaKlasorYol(disk);
    bool yazildi = false;
    // Errors are held so the stick is released before they go on.
    std::exception_ptr hata;
    try {
        // Only the stick's own root needs the mount; a chosen folder may lie anywhere.
        if (!bagYeri && isFlash)
            throw std::runtime_error("the USB stick could not be mounted: " + disk.cihazAdi.toStdString());
        // Without a mount the chooser starts from an empty path, its own default.
        const QString kok = bagYeri ? UsbHelper::gercekYol(*bagYeri) : QString();
        QString hedefKlasor = kok;
        bool devam = true;
        if (!isFlash) {
            const Dil& dil = Dil::inst();
            const DilGenel& dg = DilGenel::inst();
            OnayParam p;
            p.baslik = dg.itemSecMetni(dil.klasor);
            p.mesaj = dil.klasorSecUyari;
            p.olumluYazi = dg.tamam;
            // An explanation comes first; the chooser opens once it is closed.
            co_await Dialoglar::goster(std::move(p));
            const std::optional<QString> secilen = co_await UsbKlasorSecici::sec(kok);
            if (!secilen || secilen->isEmpty()) {
                Bildirim::uyari(dg.itemSecmedinizMetni(dil.klasor));
                devam = false;
            } else {
                hedefKlasor = *secilen;
            }
        }
        if (devam) {
            UsbHelper::kaliciYaz(birlestir(hedefKlasor, *ad), *metin);
            yazildi = true;
        }
    } catch (...) {
        hata = std::current_exception();
    }
    // Runs after success, cancel or error alike whenever the stick was mounted.
    if (bagYeri) co_await lister->diskiKaldir(disk);
    if (hata) std::rethrow_exception(hata);
    // Success is reported only when the file was written, not on a cancelled choice.
    if (yazildi) Bildirim::olumlu(DilGenel::inst().itemOlusturulduMetni(Dil::inst().flashBellekAnahtari));
}

QString UsbListeController::baslikMetni() const {
    QString b = Dil::inst().flashBellekler;
    // E.g. 3 sticks give the title followed by " (3)".
    if (_ayar.isKayitSayisiniGoster())
        b += QStringLiteral(" (") + SayiExtension::toStringDil(kayitSayisi()) + QStringLiteral(")");
    return b;
}

QString UsbListeController::kapanmaMetni() const {
    return ListeExtension::toDizDil({SayiExtension::toStringDil(_kapanma.deger()), DilGenel::inst().saniye});
}

// One row for QML; neden is empty for a stick that may get a key.
QVariant UsbListeController::satirVerisi(const UsbEntity& k) const {
    return QVariantMap{{QStringLiteral("serial"), k.disk.serial},
                       {QStringLiteral("model"), k.disk.model},
                       {QStringLiteral("boyut"), k.boyut()},
                       {QStringLiteral("cihazAdi"), k.disk.cihazAdi},
                       {QStringLiteral("neden"), anahtarEngeli(k.disk)}};
}
