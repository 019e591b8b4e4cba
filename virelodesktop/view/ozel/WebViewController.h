#pragma once
// The web view screen: one address under a title bar. The first one made in a
// run lets the browser engine's sandbox use user namespaces, where it has one.

#include <QObject>
#include <QUrl>
#include <memory>
#include <sys/types.h>

class KabukCalistirici;
struct EkranTanim;

class WebViewController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl adres READ adres CONSTANT)
    Q_PROPERTY(QString baslik READ baslik CONSTANT)
public:
    static inline const QString tur = QStringLiteral("WebViewEkran");

    WebViewController(const QString& adres, QString baslik, QObject* parent = nullptr);
    // Goes with its screen, after the view: the engine gives back what the page held.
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

    static bool hazirlandi();
    // Whether the one-time preparation has anything to do for this effective
    // user and the kernel's user-namespace setting in that file.
    static bool hazirlikGerekli(uid_t kullanici, const QString& ayarDosyasi);
    static void setKabuk(std::shared_ptr<KabukCalistirici> kabuk);
    static void testIcinSifirla();

private:
    static void _hazirla();

    QUrl _adres;
    QString _baslik;
};
