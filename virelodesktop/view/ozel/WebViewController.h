#pragma once
// The web view screen: one address under a title bar, the page itself shown by
// a process of its own (WebSayfasiSureci) that ends with the screen. The first
// one made in a run lets the browser engine's sandbox use user namespaces,
// where it has one.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRect>
#include <QRegion>
#include <QUrl>
#include <memory>
#include <sys/types.h>

class KabukCalistirici;
class QProcess;
class QQuickWindow;
struct EkranTanim;

class WebViewController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl adres READ adres CONSTANT)
    Q_PROPERTY(QString baslik READ baslik CONSTANT)
    // What the page's own process reports: its title and address.
    Q_PROPERTY(QString sayfaBasligi READ sayfaBasligi NOTIFY sayfaDegisti)
    Q_PROPERTY(QUrl sayfaAdresi READ sayfaAdresi NOTIFY sayfaDegisti)
public:
    static inline const QString tur = QStringLiteral("WebViewEkran");

    WebViewController(const QString& adres, QString baslik, QObject* parent = nullptr);
    // Goes with its screen: the page's window goes at once, its process within seconds.
    ~WebViewController() override;

    static EkranTanim ekran(const QString& adres, const QString& baslik);
    // Pushes the screen; the hook the other screens open it by.
    static void ac(const QString& adres, const QString& baslik);

    // Only web pages open; anything else (local files, script addresses) shows a blank page.
    static QUrl gosterilecekAdres(const QString& adres);
    // Whether a frame of the view may go to this address: http and https only,
    // never handed to another program.
    static bool gezinmeIzinli(const QUrl& adres);
    Q_INVOKABLE bool gezinebilir(const QUrl& adres) const { return gezinmeIzinli(adres); }

    QUrl adres() const { return _adres; }
    QString baslik() const { return _baslik; }
    QString sayfaBasligi() const { return _sayfaBasligi; }
    QUrl sayfaAdresi() const { return _sayfaAdresi; }

    // Where the page lies on the screen's item, and whether it may be seen now
    // (its screen on top, no dialog over it). The page's process starts at the
    // first call that gives it an area.
    Q_INVOKABLE void sayfaYeri(QQuickItem* yer, bool gorunur);
    // The program the page's process runs: this one, unless a test names the board's.
    static void setSayfaProgrami(QString yol);

    static bool hazirlandi();
    // Whether the one-time preparation has anything to do for this effective
    // user and the kernel's user-namespace setting in that file.
    static bool hazirlikGerekli(uid_t kullanici, const QString& ayarDosyasi);
    static void setKabuk(std::shared_ptr<KabukCalistirici> kabuk);
    static void testIcinSifirla();

signals:
    void sayfaDegisti();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    static void _hazirla();
    void _baslat(QQuickWindow* pencere, const QRect& alan);
    void _gonder(const QString& tur, const QString& deger);
    void _oku();
    void _tusGonder(QEvent* e);
    void _sayfayiGizle();
    void _ortuleriAc();

    QUrl _adres;
    QString _baslik;
    QString _sayfaBasligi;
    QUrl _sayfaAdresi;
    QPointer<QProcess> _surec;
    QPointer<QQuickWindow> _pencere;
    QPointer<QQuickItem> _bar;
    QByteArray _okunan;
    QRect _alan;
    bool _gorunur = false;
    quint32 _sayfaPenceresi = 0;
    QRegion _sekil;
};
