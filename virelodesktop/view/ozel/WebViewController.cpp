#include "view/ozel/WebViewController.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>
#include <QTimer>
#include <unistd.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "io/servis/cihaz/disk/KabukCalistirici.h"
#include "view/ozel/WebSayfasiSureci.h"
#include "view/ozel/WebViewMotoru.h"
#include "widget/Navigasyon.h"

namespace {

bool& _hazir() {
    static bool h = false;
    return h;
}
QString& _sayfaProgrami() {
    static QString p;
    return p;
}
// Through the item tree: the notice bar has no object parent to search by.
QQuickItem* _ogeBul(QQuickItem* i, const QString& ad) {
    if (i->objectName() == ad) return i;
    for (QQuickItem* c : i->childItems())
        if (QQuickItem* b = _ogeBul(c, ad)) return b;
    return nullptr;
}
xcb_connection_t* _x() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
std::shared_ptr<KabukCalistirici>& _kabuk() {
    static std::shared_ptr<KabukCalistirici> k;
    return k;
}

// Not awaited; its outcome changes nothing.
QCoro::Task<> _sessizCalistir(std::shared_ptr<KabukCalistirici> k, QString program, QStringList argumanlar) {
    try {
        co_await k->calistir(std::move(program), std::move(argumanlar));
    } catch (...) {
    }
}

}  // namespace

WebViewController::WebViewController(const QString& adres, QString baslik, QObject* parent)
    : QObject(parent), _adres(gosterilecekAdres(adres)), _baslik(std::move(baslik)) {
    _hazirla();
}

void WebViewController::_hazirla() {
    if (_hazir()) return;
    _hazir() = true;
    if (!hazirlikGerekli(::geteuid(), QStringLiteral("/proc/sys/kernel/unprivileged_userns_clone"))) return;
    auto k = _kabuk() ? _kabuk() : KabukCalistirici::sistem();
    // -n: never wait for a password that nobody at the board can type.
    _sessizCalistir(k, QStringLiteral("sudo"),
                    {QStringLiteral("-n"), QStringLiteral("sysctl"), QStringLiteral("-w"),
                     QStringLiteral("kernel.unprivileged_userns_clone=1")});
    // The engine itself was started before the application object (main).
}

EkranTanim WebViewController::ekran(const QString& adres, const QString& baslik) {
    EkranTanim e;
    e.tur = tur;
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/ozel/WebViewEkran.qml"));
    e.controller = new WebViewController(adres, baslik);
    return e;
}

void WebViewController::ac(const QString& adres, const QString& baslik) { Navigasyon::inst().push(ekran(adres, baslik)); }

QUrl WebViewController::gosterilecekAdres(const QString& adres) {
    const QUrl u = QUrl::fromUserInput(adres.trimmed());
    return gezinmeIzinli(u) ? u : QUrl(QStringLiteral("about:blank"));
}

bool WebViewController::gezinmeIzinli(const QUrl& u) {
    const QString sema = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() && (sema == QLatin1String("http") || sema == QLatin1String("https"));
}

bool WebViewController::hazirlikGerekli(uid_t kullanici, const QString& ayarDosyasi) {
    // The setting widens the whole machine's kernel surface, and only the
    // engine's sandbox needs it: not there when the sandbox is off, nor when the
    // kernel has no such setting or has it on already.
    if (WebViewMotoru::isKumSandigiKapali(kullanici)) return false;
    QFile f(ayarDosyasi);
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "0";
}

bool WebViewController::hazirlandi() { return _hazir(); }

void WebViewController::setKabuk(std::shared_ptr<KabukCalistirici> k) { _kabuk() = std::move(k); }

void WebViewController::testIcinSifirla() {
    _hazir() = false;
    _kabuk().reset();
}

void WebViewController::setSayfaProgrami(QString yol) { _sayfaProgrami() = std::move(yol); }

void WebViewController::sayfaYeri(QQuickItem* yer, bool gorunur) {
    QQuickWindow* pencere = yer ? yer->window() : nullptr;
    if (!pencere) return;
    const QRect alan = yer->mapRectToScene(QRectF(0, 0, yer->width(), yer->height())).toAlignedRect();
    if (!_surec) {
        if (gorunur && alan.isValid()) _baslat(pencere, alan);
        return;
    }
    if (alan.isValid() && alan != _alan) {
        _alan = alan;
        _gonder(QStringLiteral("alan"), WebSayfasiSureci::alanYaz(alan));
        _ortuleriAc();
    }
    if (gorunur != _gorunur) {
        _gorunur = gorunur;
        _gonder(QStringLiteral("gorunur"), gorunur ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void WebViewController::_baslat(QQuickWindow* pencere, const QRect& alan) {
    _pencere = pencere;
    _alan = alan;
    _gorunur = true;
    pencere->installEventFilter(this);
    // Not a child of the screen: it winds down after the screen has gone.
    auto* p = new QProcess;
    _surec = p;
    const QString program = _sayfaProgrami().isEmpty() ? QCoreApplication::applicationFilePath() : _sayfaProgrami();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(p, &QProcess::readyReadStandardOutput, this, &WebViewController::_oku);
    connect(p, &QProcess::finished, p, &QObject::deleteLater);
    // Ended while its screen still shows: the page's area stays empty until the screen closes.
    connect(p, &QProcess::finished, this, [](int kod, QProcess::ExitStatus durum) {
        qWarning("the web page's process ended while its screen shows (%s, exit code %d)",
                 durum == QProcess::CrashExit ? "crashed" : "exited", kod);
    });
    connect(p, &QProcess::errorOccurred, p, [p](QProcess::ProcessError hata) {
        if (hata == QProcess::FailedToStart) {
            qWarning("the web page's process did not start: %s", qPrintable(p->errorString()));
            p->deleteLater();
        }
    });
    // The notice bar is drawn by this window, over the page: the page's window
    // leaves a hole where it lies, as long as it shows, and follows it as it moves.
    _bar = _ogeBul(pencere->contentItem(), QStringLiteral("bildirimCubugu"));
    if (_bar)
        for (auto degisti : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                             &QQuickItem::heightChanged, &QQuickItem::visibleChanged, &QQuickItem::opacityChanged})
            connect(_bar, degisti, this, &WebViewController::_ortuleriAc);
    p->start(program, {QString::fromLatin1(WebSayfasiSureci::kArguman), QString::number(pencere->winId()),
                       _adres.toString(), QString::number(alan.x()), QString::number(alan.y()),
                       QString::number(alan.width()), QString::number(alan.height())});
}

void WebViewController::_gonder(const QString& tur, const QString& deger) {
    // Taken while the process is still starting too: it waits in the pipe.
    if (_surec && _surec->state() != QProcess::NotRunning) _surec->write(WebSayfasiSureci::satirYaz(tur, deger));
}

void WebViewController::_oku() {
    if (!_surec) return;
    _okunan += _surec->readAllStandardOutput();
    for (qsizetype son; (son = _okunan.indexOf('\n')) >= 0;) {
        const auto s = WebSayfasiSureci::satirOku(_okunan.left(son + 1));
        _okunan.remove(0, son + 1);
        if (!s) continue;
        if (s->tur == QLatin1String("pencere")) {
            _sayfaPenceresi = s->deger.toUInt();
            _ortuleriAc();
        } else if (s->tur == QLatin1String("baslik")) {
            _sayfaBasligi = s->deger;
            emit sayfaDegisti();
        } else if (s->tur == QLatin1String("adres")) {
            _sayfaAdresi = QUrl(s->deger);
            emit sayfaDegisti();
        }
    }
}

bool WebViewController::eventFilter(QObject* o, QEvent* e) {
    if (o == _pencere && _gorunur && _sayfaPenceresi &&
        (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        _tusGonder(e);
        return true;
    }
    return QObject::eventFilter(o, e);
}

void WebViewController::_tusGonder(QEvent* e) {
    // The board's window holds the keyboard; the page's window gets the key as
    // the X server would have given it.
    xcb_connection_t* c = _x();
    if (!c) return;
    const auto* k = static_cast<QKeyEvent*>(e);
    xcb_key_press_event_t x{};
    x.response_type = e->type() == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    x.detail = xcb_keycode_t(k->nativeScanCode());
    x.time = XCB_CURRENT_TIME;
    x.root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    x.event = _sayfaPenceresi;
    x.child = XCB_NONE;
    x.state = uint16_t(k->nativeModifiers());
    x.same_screen = 1;
    xcb_send_event(c, 0, _sayfaPenceresi, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&x));
    xcb_flush(c);
}

void WebViewController::_ortuleriAc() {
    xcb_connection_t* c = _x();
    if (!c || !_sayfaPenceresi || !_pencere) return;
    QRegion sekil(QRect(QPoint(0, 0), _alan.size()));
    if (_bar && _bar->isVisible() && _bar->opacity() > 0) {
        const QRect r = _bar->mapRectToScene(QRectF(0, 0, _bar->width(), _bar->height())).toAlignedRect();
        sekil -= r.translated(-_alan.topLeft());
    }
    if (sekil == _sekil) return;
    _sekil = sekil;
    std::vector<xcb_rectangle_t> d;
    for (const QRect& r : sekil)
        d.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, _sayfaPenceresi, 0, 0,
                         uint32_t(d.size()), d.data());
    xcb_flush(c);
}

void WebViewController::_sayfayiGizle() {
    // At once, while the page's process winds down.
    xcb_connection_t* c = _x();
    if (!c || !_sayfaPenceresi) return;
    xcb_unmap_window(c, _sayfaPenceresi);
    xcb_flush(c);
}

WebViewController::~WebViewController() {
    if (!_surec) return;
    _sayfayiGizle();
    QProcess* p = _surec;
    disconnect(p, nullptr, this, nullptr);
    // The end of its input ends the page's process; one that does not end goes.
    p->closeWriteChannel();
    QTimer::singleShot(5000, p, [p] {
        if (p->state() != QProcess::NotRunning) p->kill();
    });
}
