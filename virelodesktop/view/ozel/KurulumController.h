#pragma once
// Pairing: a fresh version-1 UUID per tap, shown encrypted as a QR code, sent
// plain to the service with the board's name; on success the board takes its
// session, downloads the school and routes itself.

#include <QObject>
#include <qcoro/qcorotask.h>

struct EkranTanim;

class KurulumController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool mesgul READ mesgul NOTIFY degisti)
    Q_PROPERTY(bool gosteriliyor READ gosteriliyor NOTIFY degisti)
    Q_PROPERTY(QString qrMetni READ qrMetni NOTIFY degisti)
    Q_PROPERTY(QString tahtaAdi READ tahtaAdi WRITE setTahtaAdi NOTIFY degisti)
    // The field has been checked and is empty.
    Q_PROPERTY(bool adHatali READ adHatali NOTIFY degisti)
public:
    explicit KurulumController(QObject* parent = nullptr);

    static EkranTanim ekran();

    Q_INVOKABLE void onReady();
    Q_INVOKABLE void onClose() {}
    Q_INVOKABLE void kodAlBaslat();

    QCoro::Task<> yuklendi();
    QCoro::Task<QString> _kodOlustur();
    QCoro::Task<> kodAl();

    // A version-1 UUID in its 36-character text form.
    static QString yeniKod();

    bool mesgul() const { return _mesgul; }
    bool gosteriliyor() const { return _gosteriliyor; }
    QString qrMetni() const { return _qrMetni; }
    QString tahtaAdi() const { return _tahtaAdi; }
    void setTahtaAdi(const QString& ad);
    bool adHatali() const { return _adHatali; }

signals:
    void degisti();

private:
    bool _mesgul = false;
    bool _gosteriliyor = false;
    bool _adHatali = false;
    QString _qrMetni;
    QString _tahtaAdi;
};
