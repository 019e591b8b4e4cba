#pragma once
// The web login of the USB-key area: a QR code under a cover; a tap makes a new
// code and waits for the person to scan it in the web interface. A user of the
// board's school closes the screen with that user as its result.

#include <QObject>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

#include "view/usb/KapanmaSayaci.h"

struct EkranTanim;
class KullaniciData;

class KullaniciUsbGirisController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString baslikMetni READ baslikMetni CONSTANT)
    Q_PROPERTY(bool gosteriliyor READ gosteriliyor NOTIFY degisti)
    Q_PROPERTY(QString qrMetni READ qrMetni NOTIFY degisti)
    Q_PROPERTY(int kapanmaSayaci READ kapanmaSayaci NOTIFY kapanmaDegisti)
    Q_PROPERTY(QString kapanmaMetni READ kapanmaMetni NOTIFY kapanmaDegisti)
public:
    static inline const QString ekranTuru = QStringLiteral("KullaniciUsbGirisEkran");

    explicit KullaniciUsbGirisController(QObject* parent = nullptr);
    // Sends the result (none unless a user signed in) as the screen goes.
    ~KullaniciUsbGirisController() override;

    static EkranTanim ekran();

    Q_INVOKABLE void onReady();
    Q_INVOKABLE void onClose();
    Q_INVOKABLE void onKapat();
    Q_INVOKABLE void kodAlBaslat();

    QCoro::Task<> yuklendi();
    QCoro::Task<QString> _kodOlustur();
    QCoro::Task<> kodAl();
    QCoro::Task<> oturumAcildi(QString veri);

    QString baslikMetni() const;
    bool gosteriliyor() const { return _gosteriliyor; }
    QString qrMetni() const { return _qrMetni; }
    int kapanmaSayaci() const { return _kapanma.deger(); }
    QString kapanmaMetni() const;
    KapanmaSayaci& kapanma() { return _kapanma; }
    std::shared_ptr<KullaniciData> sonuc() const { return _sonuc; }

signals:
    void degisti();
    void kapanmaDegisti();
    void kapandi(std::shared_ptr<KullaniciData> kullanici);

private:
    // Still on the stack and no result given yet.
    bool _ekranda() const;

    bool _bitti = false;
    bool _gosteriliyor = false;
    QString _qrMetni;
    KapanmaSayaci _kapanma;
    std::shared_ptr<KullaniciData> _sonuc;
};
