#pragma once
// The network check and outside links. The connectivity monitor and the URL
// opener are seams; tests put fakes in.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <qcoro/qcorotask.h>

// Reports whether any network link is up; no server is contacted.
class BaglantiIzleyici : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool baglantiVar() = 0;

signals:
    void degisti(bool baglantiVar);
};

// Linux: a link counts when an interface other than loopback has operstate "up", or
// "unknown" with carrier (tunnels and some drivers never say "up"). Changes are
// polled while someone listens to degisti.
class SysfsBaglantiIzleyici : public BaglantiIzleyici {
    Q_OBJECT
public:
    explicit SysfsBaglantiIzleyici(QString kok = QStringLiteral("/sys/class/net"), int aralikMs = 2000);
    bool baglantiVar() override;
    static bool klasordenOku(const QString& kok);

protected:
    void connectNotify(const QMetaMethod& sinyal) override;

private:
    void _yokla();
    QString _kok;
    QTimer _zaman;
    bool _son = false;
};

// For tests and tools: the state is whatever was set last.
class ElleBaglantiIzleyici : public BaglantiIzleyici {
    Q_OBJECT
public:
    explicit ElleBaglantiIzleyici(bool baglanti = true) : _baglanti(baglanti) {}
    bool baglantiVar() override { return _baglanti; }
    void ayarla(bool baglanti) {
        const bool degisik = baglanti != _baglanti;
        _baglanti = baglanti;
        if (degisik) emit degisti(baglanti);
    }

private:
    bool _baglanti;
};

// The URL opener seam.
class UrlAcici {
public:
    virtual ~UrlAcici() = default;
    virtual bool acilabilirMi(const QUrl& url) = 0;
    // In an outside application (the browser).
    virtual bool disUygulamadaAc(const QUrl& url) = 0;
    // The platform's default way.
    virtual bool varsayilanAc(const QUrl& url) = 0;
};

// The desktop's handler for the URL's scheme (xdg-open through QDesktopServices).
class MasaustuUrlAcici : public UrlAcici {
public:
    bool acilabilirMi(const QUrl& url) override;
    bool disUygulamadaAc(const QUrl& url) override;
    bool varsayilanAc(const QUrl& url) override;
};

// The device facts the support mail carries.
struct YardimCihazBilgisi {
    QString surum, ekBilgi, aciklama, uid, locale, localeName;
    // From this run's device record.
    static YardimCihazBilgisi simdiki();
};

class InternetHelper {
public:
    // False only when the monitor reports no link at all.
    static QCoro::Task<bool> internetVar(bool isUyariGoster = false);
    // Opens the address outside the program; a warning and false when it cannot. Never fails.
    static QCoro::Task<bool> webSayfasiniAc(QString adres);
    // A mail to the support address (installation setting contact/email) with the device facts.
    static QCoro::Task<bool> yardimEmailGonder();

    static QString yardimEpostaGovdesi(const YardimCihazBilgisi& cihaz = YardimCihazBilgisi::simdiki());
    // mailto:<address>?body=<body>, both parts encoded as URI components.
    static QUrl yardimEpostaAdresi(const QString& adres, const QString& govde);

    static BaglantiIzleyici& baglantiIzleyici();
    static void setBaglantiIzleyici(std::shared_ptr<BaglantiIzleyici> izleyici);
    static UrlAcici& urlAcici();
    static void setUrlAcici(std::shared_ptr<UrlAcici> acici);
};
