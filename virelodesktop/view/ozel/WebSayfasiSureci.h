#pragma once
// The web view's page runs in a process of its own, started by the web view
// screen, so that all the engine takes for a page (hundreds of megabytes for a
// page of many frames, much of it never given back by the heap) goes with the
// process when the screen closes. Its window lies inside the screen's own, as a
// child window of the board's window: the board's window keeps the stacking,
// the full screen and the keyboard, and hands the keys on.
//
// What the two say to each other, a line each, over the page process's
// standard input and output:
//   screen to page: "alan <x> <y> <w> <h>"  where the page lies in the window, in pixels
//                   "gorunur <0|1>"         whether it may be seen
//                   end of input            the page process ends
//   page to screen: "pencere <id>"          its window, once made
//                   "baslik <text>"         the page's title
//                   "adres <url>"           the page's address

#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>
#include <optional>

namespace WebSayfasiSureci {

// The argument that makes the program the page process.
inline constexpr const char* kArguman = "--web-sayfasi";

// Whether the program was started as the page process.
bool istendi(int argc, char** argv);

// The page process: its window goes into the window <ebeveyn> at <alan>, and
// shows <adres>. Arguments: kArguman <ebeveyn> <adres> <x> <y> <w> <h>.
int calistir(int argc, char** argv);

// One line of the protocol, read.
struct Satir {
    QString tur;
    QString deger;
};
std::optional<Satir> satirOku(const QByteArray& satir);
QByteArray satirYaz(const QString& tur, const QString& deger);
std::optional<QRect> alanOku(const QString& deger);
QString alanYaz(const QRect& r);

}  // namespace WebSayfasiSureci

// What the page's QML asks of its process.
class WebSayfasiBaglam : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl adres READ adres CONSTANT)
public:
    explicit WebSayfasiBaglam(QUrl adres, QObject* parent = nullptr) : QObject(parent), _adres(std::move(adres)) {}
    QUrl adres() const { return _adres; }
    Q_INVOKABLE bool gezinebilir(const QUrl& adres) const;
    Q_INVOKABLE void bildir(const QString& tur, const QString& deger) const;

private:
    QUrl _adres;
};
