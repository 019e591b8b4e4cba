#include "view/ozel/WebViewController.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>
#include <QTimer>
#include <QWheelEvent>
#include <optional>
#include <unistd.h>
#include <xcb/res.h>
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
using WebSayfasiSureci::kSatirSiniri;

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

// A page process started ahead, with no page yet, for the next web view: one
// is started as a web view's page process ends, from the first in a run on.
QPointer<QProcess>& _yedek() {
    static QPointer<QProcess> p;
    return p;
}

QProcess* _surecBaslat() {
    // Not a child of any screen: it winds down after its screen has gone.
    auto* p = new QProcess;
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    QObject::connect(p, &QProcess::errorOccurred, p, [p](QProcess::ProcessError hata) {
        if (hata == QProcess::FailedToStart) {
            qWarning("the web page's process did not start: %s", qPrintable(p->errorString()));
            p->deleteLater();
        }
    });
    p->start(_sayfaProgrami().isEmpty() ? QCoreApplication::applicationFilePath() : _sayfaProgrami(),
             {QString::fromLatin1(WebSayfasiSureci::kArguman)});
    return p;
}

bool _calisiyor(const QProcess* p) { return p && p->state() != QProcess::NotRunning; }

void _yedekHazirla() {
    if (_calisiyor(_yedek())) return;
    QProcess* p = _surecBaslat();
    _yedek() = p;
    // One that waits has nothing to say yet: one that says anything is ended.
    QObject::connect(p, &QProcess::readyReadStandardOutput, p, [p] {
        if (_yedek() != p) return;
        qWarning("the waiting web page's process broke its protocol and is ended");
        _yedek() = nullptr;
        p->kill();
    });
}

QProcess* _yedekAl() {
    QProcess* p = _yedek();
    _yedek() = nullptr;
    return _calisiyor(p) ? p : _surecBaslat();
}

Qt::KeyboardModifiers _degistiriciler(uint16_t durum) {
    Qt::KeyboardModifiers m;
    if (durum & XCB_MOD_MASK_SHIFT) m |= Qt::ShiftModifier;
    if (durum & XCB_MOD_MASK_CONTROL) m |= Qt::ControlModifier;
    if (durum & XCB_MOD_MASK_1) m |= Qt::AltModifier;
    if (durum & XCB_MOD_MASK_4) m |= Qt::MetaModifier;
    return m;
}

Qt::MouseButton _dugme(uint8_t x) {
    switch (x) {
    case 1: return Qt::LeftButton;
    case 2: return Qt::MiddleButton;
    case 3: return Qt::RightButton;
    case 8: return Qt::BackButton;
    case 9: return Qt::ForwardButton;
    default: return Qt::NoButton;
    }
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
    if (QProcess* p = _yedek()) {
        _yedek() = nullptr;
        p->closeWriteChannel();
        if (!p->waitForFinished(5000)) p->kill();
    }
}

void WebViewController::setSayfaProgrami(QString yol) { _sayfaProgrami() = std::move(yol); }

void WebViewController::sayfaYeri(QQuickItem* yer, const QRectF& alanF, bool gorunur) {
    QQuickWindow* pencere = yer ? yer->window() : nullptr;
    const QRect alan = alanF.toAlignedRect();
    if (_durum == Durum::Bitti) return;
    if (_durum == Durum::Yok) {
        if (pencere && alan.isValid()) _baslat(pencere, alan, gorunur);
        return;
    }
    xcb_connection_t* c = _x();
    if (alan.isValid() && alan != _alan) {
        _alan = alan;
        if (c && _yer) {
            const uint32_t g[] = {uint32_t(alan.x()), uint32_t(alan.y()), uint32_t(alan.width()), uint32_t(alan.height())};
            xcb_configure_window(c, _yer,
                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                     XCB_CONFIG_WINDOW_HEIGHT,
                                 g);
            xcb_flush(c);
        }
        _gonder(QStringLiteral("alan"), WebSayfasiSureci::alanYaz(QRect(QPoint(), alan.size())));
        _ortuleriAc();
    }
    if (gorunur != _gorunur) {
        _gorunur = gorunur;
        _gonder(QStringLiteral("gorunur"), gorunur ? QStringLiteral("1") : QStringLiteral("0"));
        _alaniGoster();
    }
}

void WebViewController::_baslat(QQuickWindow* pencere, const QRect& alan, bool gorunur) {
    xcb_connection_t* c = _x();
    if (!c) return;
    _durum = Durum::Calisiyor;
    _pencere = pencere;
    _alan = alan;
    _gorunur = gorunur;
    pencere->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);

    // The page's area as a window of the board's own, unmapped until the page's
    // window is in it and may be seen. Its children's comings and goings are
    // reported to the board.
    _yer = xcb_generate_id(c);
    const uint32_t olaylar[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, _yer, xcb_window_t(pencere->winId()), int16_t(alan.x()),
                      int16_t(alan.y()), uint16_t(alan.width()), uint16_t(alan.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, olaylar);
    xcb_flush(c);

    QProcess* p = _yedekAl();
    _surec = p;
    _surecNo = p->processId();
    connect(p, &QProcess::started, this, [this, p] { _surecNo = p->processId(); });
    connect(p, &QProcess::readyReadStandardOutput, this, &WebViewController::_oku);
    connect(p, &QProcess::finished, this, &WebViewController::_bitti);
    connect(p, &QProcess::errorOccurred, this, [this](QProcess::ProcessError hata) {
        if (hata == QProcess::FailedToStart) _bitti();
    });
    // Once the first page's process has ended, the next web view finds one waiting.
    connect(p, &QProcess::finished, p, [] { QTimer::singleShot(0, &_yedekHazirla); });

    // The notice bar is drawn by this window, over the page: the page's area
    // leaves a hole where it lies, as long as it shows, and follows it as it moves.
    _bar = _ogeBul(pencere->contentItem(), QStringLiteral("bildirimCubugu"));
    if (_bar)
        for (auto degisti : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                             &QQuickItem::heightChanged, &QQuickItem::visibleChanged, &QQuickItem::opacityChanged})
            connect(_bar, degisti, this, &WebViewController::_ortuleriAc);
    _ortuleriAc();

    // Taken while the process is still starting too: it waits in the pipe.
    _gonder(QStringLiteral("ebeveyn"), QString::number(_yer));
    _gonder(QStringLiteral("alan"), WebSayfasiSureci::alanYaz(QRect(QPoint(), alan.size())));
    _gonder(QStringLiteral("adres"), _adres.toString(QUrl::FullyEncoded));
    _gonder(QStringLiteral("gorunur"), gorunur ? QStringLiteral("1") : QStringLiteral("0"));
    // What it said while it waited.
    _oku();
}

void WebViewController::_gonder(const QString& tur, const QString& deger) {
    if (_durum == Durum::Calisiyor && _calisiyor(_surec)) _surec->write(WebSayfasiSureci::satirYaz(tur, deger));
}

void WebViewController::_oku() {
    while (_durum == Durum::Calisiyor && _surec && _surec->bytesAvailable() > 0) {
        _okunan += _surec->read(kSatirSiniri);
        for (qsizetype son; _durum == Durum::Calisiyor && (son = _okunan.indexOf('\n')) >= 0;) {
            if (son >= kSatirSiniri) return _bozdu("a line over the limit");
            const QByteArray satir = _okunan.left(son + 1);
            _okunan.remove(0, son + 1);
            if (!_satir(satir)) return _bozdu("a line it may not say");
        }
        if (_okunan.size() >= kSatirSiniri) return _bozdu("a line over the limit");
    }
}

bool WebViewController::_satir(const QByteArray& satir) {
    const auto s = WebSayfasiSureci::satirOku(satir);
    if (!s) return false;
    if (s->tur == QLatin1String("pencere")) {
        // Once, and only a window of its own in the area it was given.
        bool tamam = false;
        const quint32 w = s->deger.toUInt(&tamam);
        if (_sayfaPenceresi || !tamam || !_sayfaninPenceresi(w)) return false;
        _sayfaPenceresi = w;
        _alaniGoster();
    } else if (s->tur == QLatin1String("baslik")) {
        _sayfaBasligi = s->deger;
        emit sayfaDegisti();
    } else if (s->tur == QLatin1String("adres")) {
        _sayfaAdresi = QUrl(s->deger);
        emit sayfaDegisti();
    } else {
        return false;
    }
    return true;
}

bool WebViewController::_sayfaninPenceresi(quint32 w) const {
    xcb_connection_t* c = _x();
    if (!c || !w || w == _yer) return false;
    // Never one of the board's own: they all share its connection's base.
    const xcb_setup_t* kurulum = xcb_get_setup(c);
    if ((w & ~kurulum->resource_id_mask) == kurulum->resource_id_base) return false;
    auto* agac = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    const bool icinde = agac && agac->parent == _yer;
    free(agac);
    if (!icinde) return false;
    // The X server's word on whose window it is, where it can tell.
    const xcb_query_extension_reply_t* res = xcb_get_extension_data(c, &xcb_res_id);
    if (!res || !res->present) return true;
    xcb_res_client_id_spec_t istek{w, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    auto* r = xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &istek), nullptr);
    if (!r) return true;
    std::optional<qint64> sahibi;
    for (auto i = xcb_res_query_client_ids_ids_iterator(r); i.rem; xcb_res_client_id_value_next(&i))
        if ((i.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && i.data->length == 4)
            sahibi = qint64(*xcb_res_client_id_value_value(i.data));
    free(r);
    return !sahibi || *sahibi == _surecNo;
}

void WebViewController::_bozdu(const char* neden) {
    qWarning("the web page's process broke its protocol (%s) and is ended", neden);
    if (_surec) _surec->kill();
    _bitti();
}

void WebViewController::_bitti() {
    if (_durum == Durum::Bitti) return;
    if (_surec) {
        if (_surec->state() == QProcess::NotRunning)
            qWarning("the web page's process ended while its screen shows (%s, exit code %d)",
                     _surec->exitStatus() == QProcess::CrashExit ? "crashed" : "exited", _surec->exitCode());
        disconnect(_surec, nullptr, this, nullptr);
    }
    // Nothing starts it again: the screen says so and keeps its way back.
    _durum = Durum::Bitti;
    _sayfaPenceresi = 0;
    _okunan.clear();
    _alaniGoster();
    emit sayfaBittiDegisti();
}

bool WebViewController::eventFilter(QObject* o, QEvent* e) {
    if (o != _pencere || !_yerAcik) return QObject::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        _tusGonder(e);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // Where the X server hands the board the pointer over the page as the
        // input extension's events, the toolkit has made them its own.
        return _isaretciOlayi(static_cast<QSinglePointEvent*>(e));
    default:
        return QObject::eventFilter(o, e);
    }
}

bool WebViewController::_isaretciOlayi(QSinglePointEvent* e) {
    const QPoint yer = e->scenePosition().toPoint() - _alan.topLeft();
    const bool ustunde = _sekil.contains(yer);
    const int degistirici = int(e->modifiers());
    if (e->type() == QEvent::Wheel) {
        if (!ustunde) return false;
        const QPoint aci = static_cast<QWheelEvent*>(e)->angleDelta();
        _tekerGonder(yer, aci.x(), aci.y(), degistirici, e->timestamp());
        return true;
    }
    const Qt::MouseButton dugme = e->button();
    switch (e->type()) {
    case QEvent::MouseMove:
        if (!ustunde && !_basili) return false;
        _fareGonder("hareket", yer, Qt::NoButton, degistirici, e->timestamp());
        return true;
    case QEvent::MouseButtonPress:
        if (!ustunde) return false;
        _basili |= dugme;
        _fareGonder("bas", yer, dugme, degistirici, e->timestamp());
        return true;
    case QEvent::MouseButtonDblClick:
        // The page counts its clicks itself, from the presses.
        return ustunde || (_basili & dugme);
    default:
        if (!(_basili & dugme)) return false;
        _basili &= ~int(dugme);
        _fareGonder("birak", yer, dugme, degistirici, e->timestamp());
        return true;
    }
}

void WebViewController::_fareGonder(const char* ne, QPoint yer, Qt::MouseButton dugme, int degistirici, quint64 zaman) {
    _gonder(QStringLiteral("fare"), QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                                        .arg(QLatin1String(ne))
                                        .arg(yer.x())
                                        .arg(yer.y())
                                        .arg(int(dugme))
                                        .arg(_basili)
                                        .arg(degistirici)
                                        .arg(zaman));
}

void WebViewController::_tekerGonder(QPoint yer, int dx, int dy, int degistirici, quint64 zaman) {
    _gonder(QStringLiteral("teker"), QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                                         .arg(yer.x())
                                         .arg(yer.y())
                                         .arg(dx)
                                         .arg(dy)
                                         .arg(_basili)
                                         .arg(degistirici)
                                         .arg(zaman));
}

void WebViewController::_tusGonder(QEvent* e) {
    // The board's window holds the keyboard; the page's window gets the key as
    // the X server would have given it.
    xcb_connection_t* c = _x();
    if (!c || !_sayfaPenceresi) return;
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

bool WebViewController::nativeEventFilter(const QByteArray& tur, void* mesaj, qintptr*) {
    if (!_yer || tur != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(mesaj);
    switch (e->response_type & 0x7f) {
    case XCB_DESTROY_NOTIFY: {
        // A page window that has gone is handed nothing more.
        const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
        if (d->event == _yer && d->window == _sayfaPenceresi) {
            _sayfaPenceresi = 0;
            _basili = 0;
            _alaniGoster();
        }
        return false;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        return _isaretci(e);
    default:
        return false;
    }
}

bool WebViewController::_isaretci(const void* olay) {
    // While the board holds the pointer, the X server reports what lies over
    // the page to the board's window, as core events; otherwise the page's
    // window has them itself and none of them come here. The page gets them
    // over its line, as its toolkit's own events (the toolkit takes no core
    // wheel events where the input extension is).
    const auto* b = static_cast<const xcb_button_press_event_t*>(olay);
    if (!_yerAcik || !_pencere || b->event != xcb_window_t(_pencere->winId())) return false;
    const qreal olcek = _pencere->devicePixelRatio();
    const QPoint yer = (QPointF(b->event_x, b->event_y) / olcek).toPoint() - _alan.topLeft();
    const bool ustunde = _sekil.contains(yer);
    const int tip = b->response_type & 0x7f;
    const int degistirici = int(_degistiriciler(b->state));
    if (tip == XCB_MOTION_NOTIFY) {
        if (!ustunde && !_basili) return false;
        _fareGonder("hareket", yer, Qt::NoButton, degistirici, b->time);
        return true;
    }
    if (b->detail >= 4 && b->detail <= 7) {
        // A notch of the wheel is a press and a release of its button.
        if (!ustunde) return false;
        if (tip == XCB_BUTTON_PRESS) {
            const int adim = b->detail == 4 || b->detail == 6 ? 120 : -120;
            if (b->detail >= 6) _tekerGonder(yer, adim, 0, degistirici, b->time);
            else _tekerGonder(yer, 0, adim, degistirici, b->time);
        }
        return true;
    }
    const Qt::MouseButton dugme = _dugme(b->detail);
    if (dugme == Qt::NoButton) return false;
    if (tip == XCB_BUTTON_PRESS) {
        if (!ustunde) return false;
        _basili |= dugme;
        _fareGonder("bas", yer, dugme, degistirici, b->time);
    } else {
        if (!(_basili & dugme)) return false;
        _basili &= ~int(dugme);
        _fareGonder("birak", yer, dugme, degistirici, b->time);
    }
    return true;
}

void WebViewController::_alaniGoster() {
    // Only the board's own window: whatever the page's process does with its own
    // stays inside it.
    const bool ac = _durum == Durum::Calisiyor && _gorunur && _sayfaPenceresi;
    xcb_connection_t* c = _x();
    if (ac == _yerAcik || !c || !_yer) return;
    _yerAcik = ac;
    if (!ac) _basili = 0;
    if (ac) xcb_map_window(c, _yer);
    else xcb_unmap_window(c, _yer);
    xcb_flush(c);
}

void WebViewController::_ortuleriAc() {
    xcb_connection_t* c = _x();
    if (!c || !_yer || !_pencere) return;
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
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, _yer, 0, 0,
                         uint32_t(d.size()), d.data());
    xcb_flush(c);
}

WebViewController::~WebViewController() {
    xcb_connection_t* c = _x();
    // At once, while the page's process winds down; the window goes with the
    // process, or with the board's window if that goes first.
    if (c && _yer) {
        xcb_unmap_window(c, _yer);
        xcb_flush(c);
    }
    const quint32 yer = _yer;
    QPointer<QQuickWindow> pencere = _pencere;
    auto yeriKaldir = [yer, pencere] {
        xcb_connection_t* x = _x();
        if (x && yer && pencere) {
            xcb_destroy_window(x, yer);
            xcb_flush(x);
        }
    };
    QProcess* p = _surec;
    if (!_calisiyor(p)) {
        yeriKaldir();
        return;
    }
    disconnect(p, nullptr, this, nullptr);
    connect(p, &QProcess::finished, p, yeriKaldir);
    // The end of its input ends the page's process; one that does not end goes.
    p->closeWriteChannel();
    QTimer::singleShot(5000, p, [p] {
        if (p->state() != QProcess::NotRunning) p->kill();
    });
}
