#include "view/ozel/WebSayfasiSureci.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickView>
#include <QSocketNotifier>
#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

#include "view/ozel/WebViewController.h"
#include "view/ozel/WebViewMotoru.h"

namespace WebSayfasiSureci {

bool istendi(int argc, char** argv) { return argc > 1 && qstrcmp(argv[1], kArguman) == 0; }

std::optional<Satir> satirOku(const QByteArray& satir) {
    const QByteArray s = satir.endsWith('\n') ? satir.chopped(1) : satir;
    const int bosluk = s.indexOf(' ');
    if (bosluk <= 0) return std::nullopt;
    return Satir{QString::fromLatin1(s.left(bosluk)), QString::fromUtf8(QByteArray::fromPercentEncoding(s.mid(bosluk + 1)))};
}

QByteArray satirYaz(const QString& tur, const QString& deger) {
    // A title may hold anything, a line break too.
    return tur.toLatin1() + ' ' + deger.toUtf8().toPercentEncoding(" ") + '\n';
}

std::optional<QRect> alanOku(const QString& deger) {
    const QStringList p = deger.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (p.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool tamam = false;
        v[i] = p[i].toInt(&tamam);
        if (!tamam) return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}

QString alanYaz(const QRect& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

namespace {

void yaz(const QString& tur, const QString& deger) {
    const QByteArray b = satirYaz(tur, deger);
    qsizetype yazilan = 0;
    while (yazilan < b.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, b.constData() + yazilan, size_t(b.size() - yazilan));
        if (n <= 0) return;
        yazilan += n;
    }
}

}  // namespace

int calistir(int argc, char** argv) {
    // Never outlives the board's program, nor the screen that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1 || argc < 8) return 2;
    const WId ebeveyn = WId(std::strtoull(argv[2], nullptr, 0));
    const QUrl adres = WebViewController::gosterilecekAdres(QString::fromUtf8(argv[3]));
    const auto ilkAlan = alanOku(QStringLiteral("%1 %2 %3 %4").arg(argv[4], argv[5], argv[6], argv[7]));
    if (!ebeveyn || !ilkAlan) return 2;

    WebViewMotoru::hazirla();
    // The toolkit reads options from its arguments: it gets none of the page's.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QWindow* dis = QWindow::fromWinId(ebeveyn);
    if (!dis) return 3;

    WebSayfasiBaglam baglam(adres);
    QQuickView gorunum;
    gorunum.rootContext()->setContextProperty(QStringLiteral("sayfaSureci"), &baglam);
    gorunum.setResizeMode(QQuickView::SizeRootObjectToView);
    gorunum.setFlags(Qt::FramelessWindowHint);
    gorunum.setSource(QUrl(QStringLiteral("qrc:/virelodesktop/view/ozel/WebSayfasi.qml")));
    if (gorunum.status() != QQuickView::Ready) return 3;
    gorunum.setParent(dis);
    gorunum.setGeometry(*ilkAlan);
    gorunum.create();
    yaz(QStringLiteral("pencere"), QString::number(gorunum.winId()));
    gorunum.show();
    // The board's window keeps the keyboard and hands the keys on to this one,
    // which never has the X focus: the page takes them as if it had.
    QFocusEvent odak(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&gorunum, &odak);

    QByteArray tampon;
    QSocketNotifier girdi(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&girdi, &QSocketNotifier::activated, &app, [&] {
        char parca[4096];
        const ssize_t n = ::read(STDIN_FILENO, parca, sizeof parca);
        if (n <= 0) {
            // The screen has closed.
            girdi.setEnabled(false);
            gorunum.hide();
            app.quit();
            return;
        }
        tampon.append(parca, n);
        for (qsizetype son; (son = tampon.indexOf('\n')) >= 0;) {
            const auto s = satirOku(tampon.left(son + 1));
            tampon.remove(0, son + 1);
            if (!s) continue;
            if (s->tur == QLatin1String("alan")) {
                if (const auto r = alanOku(s->deger)) gorunum.setGeometry(*r);
            } else if (s->tur == QLatin1String("gorunur")) {
                gorunum.setVisible(s->deger == QLatin1String("1"));
                if (gorunum.isVisible()) QCoreApplication::sendEvent(&gorunum, &odak);
            }
        }
    });
    return app.exec();
}

}  // namespace WebSayfasiSureci

bool WebSayfasiBaglam::gezinebilir(const QUrl& adres) const { return WebViewController::gezinmeIzinli(adres); }

void WebSayfasiBaglam::bildir(const QString& tur, const QString& deger) const { WebSayfasiSureci::yaz(tur, deger); }
