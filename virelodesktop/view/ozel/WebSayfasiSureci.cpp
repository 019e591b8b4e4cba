#include "view/ozel/WebSayfasiSureci.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickView>
#include <QtWebEngineQuick/QQuickWebEngineProfile>
#include <QSocketNotifier>
#include <QWheelEvent>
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
    const QByteArray bas = tur.toLatin1() + ' ';
    QByteArray d = deger.toUtf8().toPercentEncoding(" ");
    if (bas.size() + d.size() + 1 > kSatirSiniri) {
        // A character takes at most nine bytes once encoded.
        QString kisa = deger.left((kSatirSiniri - bas.size() - 1) / 9);
        if (!kisa.isEmpty() && kisa.back().isHighSurrogate()) kisa.chop(1);
        d = kisa.toUtf8().toPercentEncoding(" ");
    }
    return bas + d + '\n';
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

std::optional<QList<qint64>> sayilar(const QString& deger, qsizetype n, qsizetype ilk = 0) {
    const QStringList p = deger.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (p.size() != ilk + n) return std::nullopt;
    QList<qint64> v;
    for (qsizetype i = ilk; i < p.size(); ++i) {
        bool tamam = false;
        v << p[i].toLongLong(&tamam);
        if (!tamam) return std::nullopt;
    }
    return v;
}

// The pointer over the page, as the board saw it: the window gets it as the
// toolkit's own events.
void fare(QQuickView& g, const QString& deger) {
    const QString tur = deger.section(QLatin1Char(' '), 0, 0);
    const auto v = sayilar(deger, 6, 1);
    if (!v) return;
    const QEvent::Type t = tur == QLatin1String("bas")      ? QEvent::MouseButtonPress
                           : tur == QLatin1String("birak")  ? QEvent::MouseButtonRelease
                           : tur == QLatin1String("hareket") ? QEvent::MouseMove
                                                             : QEvent::None;
    if (t == QEvent::None) return;
    const QPointF yer((*v)[0], (*v)[1]);
    QMouseEvent e(t, yer, yer, g.mapToGlobal(yer), Qt::MouseButton((*v)[2]), Qt::MouseButtons(int((*v)[3])),
                  Qt::KeyboardModifiers(int((*v)[4])), QPointingDevice::primaryPointingDevice());
    e.setTimestamp(quint64((*v)[5]));
    QCoreApplication::sendEvent(&g, &e);
}

void teker(QQuickView& g, const QString& deger) {
    const auto v = sayilar(deger, 7);
    if (!v) return;
    const QPointF yer((*v)[0], (*v)[1]);
    QWheelEvent e(yer, g.mapToGlobal(yer), QPoint(), QPoint(int((*v)[2]), int((*v)[3])), Qt::MouseButtons(int((*v)[4])),
                  Qt::KeyboardModifiers(int((*v)[5])), Qt::NoScrollPhase, false);
    e.setTimestamp(quint64((*v)[6]));
    QCoreApplication::sendEvent(&g, &e);
}

}  // namespace

int calistir(int argc, char** argv) {
    // Never outlives the board's program, nor the screen that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1) return 2;

    WebViewMotoru::hazirla();
    // The toolkit reads options from its arguments: it gets none.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    // Made ready before the board names a page: the page's QML compiled and
    // the engine's browser side started (some 40 MiB of its own). Its page
    // view, with a renderer, is made only for an address: ready-made it would
    // cost a waiting process as much again.
    WebSayfasiBaglam baglam;
    QQuickView gorunum;
    gorunum.rootContext()->setContextProperty(QStringLiteral("sayfaSureci"), &baglam);
    gorunum.setResizeMode(QQuickView::SizeRootObjectToView);
    gorunum.setFlags(Qt::FramelessWindowHint);
    const QUrl kaynak(QStringLiteral("qrc:/virelodesktop/view/ozel/WebSayfasi.qml"));
    const QQmlComponent derlenmis(gorunum.engine(), kaynak);
    if (!derlenmis.isReady()) return 3;
    // A page then opens in about two thirds of the time. Off the record, as
    // the page's own profile: nothing of it reaches the disk.
    QQuickWebEngineProfile motor;
    motor.setOffTheRecord(true);
    (void)motor.httpUserAgent();

    // The board's window keeps the keyboard and hands the keys on to this one,
    // which never has the X focus: the page takes them as if it had.
    QFocusEvent odak(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QWindow* dis = nullptr;
    bool sayfaVar = false;
    auto satir = [&](const Satir& s) {
        if (s.tur == QLatin1String("ebeveyn")) {
            // Only before the window is made: it stays where it was put.
            if (sayfaVar || dis) return;
            bool tamam = false;
            const WId id = WId(s.deger.toULongLong(&tamam));
            if (tamam && id) dis = QWindow::fromWinId(id);
            if (dis) gorunum.setParent(dis);
        } else if (s.tur == QLatin1String("alan")) {
            if (const auto r = alanOku(s.deger)) gorunum.setGeometry(*r);
        } else if (s.tur == QLatin1String("adres")) {
            if (sayfaVar || !dis) return;
            sayfaVar = true;
            baglam.setAdres(WebViewController::gosterilecekAdres(s.deger));
            gorunum.setSource(kaynak);
            if (gorunum.status() != QQuickView::Ready) return app.exit(3);
            gorunum.create();
            yaz(QStringLiteral("pencere"), QString::number(gorunum.winId()));
            gorunum.show();
            QCoreApplication::sendEvent(&gorunum, &odak);
        } else if (s.tur == QLatin1String("gorunur")) {
            // The board's window shows or hides the page's area itself.
            if (sayfaVar && s.deger == QLatin1String("1")) QCoreApplication::sendEvent(&gorunum, &odak);
        } else if (s.tur == QLatin1String("fare")) {
            if (sayfaVar) fare(gorunum, s.deger);
        } else if (s.tur == QLatin1String("teker")) {
            if (sayfaVar) teker(gorunum, s.deger);
        }
    };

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
            if (s) satir(*s);
        }
        if (tampon.size() > kSatirSiniri) tampon.clear();
    });
    return app.exec();
}

}  // namespace WebSayfasiSureci

bool WebSayfasiBaglam::gezinebilir(const QUrl& adres) const { return WebViewController::gezinmeIzinli(adres); }

void WebSayfasiBaglam::bildir(const QString& tur, const QString& deger) const { WebSayfasiSureci::yaz(tur, deger); }
