#pragma once
// The web view's page runs in a process of its own, started by the web view
// screen, so that all the engine takes for a page (hundreds of megabytes for a
// page of many frames, much of it never given back by the heap) goes with the
// process when the screen closes. Its window lies inside a window the screen
// makes for the page's area in the board's window: the board's window keeps
// the stacking, the full screen and the input, and hands keys, taps and the
// wheel on.
//
// The process starts with no page and makes ready what it can without one; it
// may wait like that for the next web view. What the two say to each other, a
// line each (at most kSatirSiniri bytes), over the page process's standard
// input and output:
//   screen to page: "ebeveyn <id>"          the window to go into
//                   "alan <x> <y> <w> <h>"  where the page lies in it, in pixels
//                   "adres <url>"           the page to show, once
//                   "gorunur <0|1>"         whether it may be seen
//                   "fare <bas|birak|hareket> <x> <y> <button> <buttons> <modifiers> <ms>"
//                   "teker <x> <y> <dx> <dy> <buttons> <modifiers> <ms>"
//                                           the pointer over the page, in its window's pixels
//                   end of input            the page process ends
//   page to screen: "pencere <id>"          its window, once made
//                   "baslik <text>"         the page's title
//                   "adres <url>"           the page's address
// A screen ends a page process that says anything else.

#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>
#include <optional>

namespace WebSayfasiSureci {

// The argument that makes the program the page process.
inline constexpr const char* kArguman = "--web-sayfasi";
// The longest line either side takes, its end included.
inline constexpr qsizetype kSatirSiniri = 64 * 1024;

// Whether the program was started as the page process.
bool istendi(int argc, char** argv);

// The page process.
int calistir(int argc, char** argv);

// One line of the protocol, read.
struct Satir {
    QString tur;
    QString deger;
};
std::optional<Satir> satirOku(const QByteArray& satir);
// At most kSatirSiniri bytes: a longer value is cut.
QByteArray satirYaz(const QString& tur, const QString& deger);
std::optional<QRect> alanOku(const QString& deger);
QString alanYaz(const QRect& r);

}  // namespace WebSayfasiSureci

// What the page's QML asks of its process.
class WebSayfasiBaglam : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl adres READ adres CONSTANT)
public:
    using QObject::QObject;
    QUrl adres() const { return _adres; }
    // Before the page's QML is made.
    void setAdres(QUrl adres) { _adres = std::move(adres); }
    Q_INVOKABLE bool gezinebilir(const QUrl& adres) const;
    Q_INVOKABLE void bildir(const QString& tur, const QString& deger) const;

private:
    QUrl _adres;
};
