#pragma once
// The web view screen: one address under a title bar, the page itself shown by
// a process of its own (WebSayfasiSureci) that ends with the screen. The first
// one made in a run lets the browser engine's sandbox use user namespaces,
// where it has one.
//
// The page's process runs the engine on pages from outside, as root without
// the engine's sandbox on a board: the screen takes nothing it says on trust.
// Its window goes into a window of the screen's own over the page's area, and
// only a child of that window made by that process counts as the page; the
// screen shapes, shows and hides only its own window; a process that breaks
// the protocol is ended, and one that ends is not started again.

#include <QAbstractNativeEventFilter>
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
class QSinglePointEvent;
class QQuickWindow;
struct EkranTanim;

class WebViewController : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
    Q_PROPERTY(QUrl adres READ adres CONSTANT)
    Q_PROPERTY(QString baslik READ baslik CONSTANT)
    // What the page's own process reports: its title and address.
    Q_PROPERTY(QString sayfaBasligi READ sayfaBasligi NOTIFY sayfaDegisti)
    Q_PROPERTY(QUrl sayfaAdresi READ sayfaAdresi NOTIFY sayfaDegisti)
    // The page's process has ended while its screen is open.
    Q_PROPERTY(bool sayfaBitti READ sayfaBitti NOTIFY sayfaBittiDegisti)
public:
    static inline const QString tur = QStringLiteral("WebViewEkran");

    WebViewController(const QString& adres, QString baslik, QObject* parent = nullptr);
    // Goes with its screen: the page's area goes at once, its process within seconds.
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
    bool sayfaBitti() const { return _durum == Durum::Bitti; }

    // Where the page lies in the window of yer once its screen is in place, and
    // whether it may be seen now (its screen on top, no dialog over it). The
    // page's process starts at the first call that gives it an area, while the
    // screen is still on its way in.
    Q_INVOKABLE void sayfaYeri(QQuickItem* yer, const QRectF& alan, bool gorunur);
    // The program the page's process runs: this one, unless a test names another.
    static void setSayfaProgrami(QString yol);

    static bool hazirlandi();
    // Whether the one-time preparation has anything to do for this effective
    // user and the kernel's user-namespace setting in that file.
    static bool hazirlikGerekli(uid_t kullanici, const QString& ayarDosyasi);
    static void setKabuk(std::shared_ptr<KabukCalistirici> kabuk);
    static void testIcinSifirla();

    // The pointer over the page's area, as the X server reports it to the
    // board's window while the board holds the pointer.
    bool nativeEventFilter(const QByteArray& tur, void* mesaj, qintptr* sonuc) override;

signals:
    void sayfaDegisti();
    void sayfaBittiDegisti();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum class Durum { Yok, Calisiyor, Bitti };

    static void _hazirla();
    void _baslat(QQuickWindow* pencere, const QRect& alan, bool gorunur);
    void _gonder(const QString& tur, const QString& deger);
    void _oku();
    bool _satir(const QByteArray& satir);
    bool _sayfaninPenceresi(quint32 w) const;
    void _bozdu(const char* neden);
    void _bitti();
    void _tusGonder(QEvent* e);
    bool _isaretci(const void* olay);
    bool _isaretciOlayi(QSinglePointEvent* e);
    void _fareGonder(const char* ne, QPoint yer, Qt::MouseButton dugme, int degistirici, quint64 zaman);
    void _tekerGonder(QPoint yer, int dx, int dy, int degistirici, quint64 zaman);
    void _alaniGoster();
    void _ortuleriAc();

    QUrl _adres;
    QString _baslik;
    QString _sayfaBasligi;
    QUrl _sayfaAdresi;
    Durum _durum = Durum::Yok;
    QPointer<QProcess> _surec;
    qint64 _surecNo = 0;
    QPointer<QQuickWindow> _pencere;
    QPointer<QQuickItem> _bar;
    QByteArray _okunan;
    QRect _alan;
    bool _gorunur = false;
    // The screen's own window over the page's area, and the page's window in it.
    quint32 _yer = 0;
    bool _yerAcik = false;
    quint32 _sayfaPenceresi = 0;
    QRegion _sekil;
    // The buttons pressed over the page: their moves and releases go to it too.
    int _basili = 0;
};
