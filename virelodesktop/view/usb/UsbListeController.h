#pragma once
// The stick list of the USB-key area: the removable sticks plugged in, live;
// a tap writes a key for a signed-in user onto the stick or into a chosen folder.
// The area closes itself after 120 seconds.

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "ayar/AyarServis.h"
#include "widget/dialog/DialogHost.h"
#include "view/usb/KapanmaSayaci.h"
#include "view/usb/UsbEntity.h"
#include "widget/liste/ListeControllerBase.h"

struct EkranTanim;
class KullaniciData;

class UsbListeController : public ListeControllerBase<UsbEntity> {
    Q_OBJECT
    Q_PROPERTY(QString baslikMetni READ baslikMetni NOTIFY baslikDegisti)
    Q_PROPERTY(int kapanmaSayaci READ kapanmaSayaci NOTIFY kapanmaDegisti)
    Q_PROPERTY(QString kapanmaMetni READ kapanmaMetni NOTIFY kapanmaDegisti)
public:
    static inline const QString ekranTuru = QStringLiteral("UsbListeEkran");

    explicit UsbListeController(QObject* parent = nullptr);
    ~UsbListeController() override;

    static EkranTanim ekran();

    QCoro::Task<> yukle();
    void diskleriGoster(const UsbDurumData& durum);
    QCoro::Task<> sirala(std::optional<QList<UsbEntity>> liste = std::nullopt);
    QCoro::Task<> onTextDegisti(QString metin);
    QCoro::Task<> ayarDialog();
    void setKapanma();
    Q_INVOKABLE void onKapat();
    Q_INVOKABLE void onClose();
    Q_INVOKABLE void onItemTiklandi(const QString& serial);
    Q_INVOKABLE void ayarlariAc();
    void onAra(const QString& metin) override;
    // isFlash: onto the stick's root; else into a chosen folder.
    QCoro::Task<> anahtariKaydet(UsbEntity kayit, bool isFlash);

    // The steps after the sign-in: encrypt, mount, choose, write, unmount. Throws on a failure.
    QCoro::Task<> _anahtariKaydet(UsbEntity kayit, bool isFlash, std::shared_ptr<KullaniciData> kullanici);
    // Why no key can be made on the stick; empty when one can. A key names its
    // stick by serial, so a stick without one cannot carry a key.
    static QString anahtarEngeli(const LinuxDisk& disk);
    // Key 0 by model (character codes), key 1 by size; else as given.
    static void siralaListe(QList<UsbEntity>& l, qint64 siralamaType, bool artan);

    QString baslikMetni() const;
    int kapanmaSayaci() const { return _kapanma.deger(); }
    QString kapanmaMetni() const;
    const QList<UsbEntity>& tumKayitlar() const { return _tumKayitlar; }
    const UsbAyar& ayar() const { return _ayar; }
    KapanmaSayaci& kapanma() { return _kapanma; }
    LinuxUsbHelper* lister() const { return _lister.get(); }
    bool isDinlemeBasladi() const { return _isDinlemeBasladi; }

signals:
    void baslikDegisti();
    void kapanmaDegisti();

protected:
    void yuklendi() override;
    QVariant satirVerisi(const UsbEntity& kayit) const override;

private:
    // The greetings it opened (one per listing): they go with the screens, and
    // none opens once they are closing.
    QList<QPointer<DialogIstek>> _karsilamalar;
    bool _kapandi = false;
    void _ayarSecildi(int anahtar, int deger);

    UsbAyar _ayar;
    QList<UsbEntity> _tumKayitlar;
    KapanmaSayaci _kapanma;
    std::shared_ptr<LinuxUsbHelper> _lister;
    bool _isDinlemeBasladi = false;
};
