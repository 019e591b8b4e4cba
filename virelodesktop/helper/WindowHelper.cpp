#include "helper/WindowHelper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <chrono>
#include <qcoro/qcorotimer.h>

#include "core/Gorev.h"
#include "helper/OturumHelper.h"
#include "helper/TahtaYonetimHelper.h"
#include "io/LogHelper.h"
#include "widget/AnaUygulama.h"
#include "widget/Gorunum.h"

namespace {
std::shared_ptr<PencereYonetici>& _yonetici() {
    static std::shared_ptr<PencereYonetici> y;
    return y;
}

// The see-through mode and the screen it belongs to.
struct Saydamlik {
    bool acik = false;
    QMetaObject::Connection sahipGidince;
    std::function<void()> bitince;
    QColor sayfaRengi;
};
Saydamlik& _saydamlik() {
    static Saydamlik s;
    return s;
}

// Ends the see-through mode if it is on: the page colour back, opaque, and the
// screen that set it told.
void _saydamligiBitir(bool sahibeSoyle) {
    Saydamlik& s = _saydamlik();
    if (!s.acik) return;
    std::function<void()> bitince = std::move(s.bitince);
    const QColor renk = s.sayfaRengi;
    QObject::disconnect(s.sahipGidince);
    s = Saydamlik{};
    try {
        PencereYonetici& y = WindowHelper::yonetici();
        y.setArkaPlanRengi(renk);
        y.setOpaklik(1.0);
    } catch (...) {
        // No window left to make opaque.
    }
    if (sahibeSoyle && bitince) bitince();
}

// Every mode starts opaque, whatever the last screen left.
void _opakBasla() {
    if (_saydamlik().acik) _saydamligiBitir(true);
    else WindowHelper::yonetici().setOpaklik(1.0);
}

// The mode the window should be in, and the one queue its modes go through:
// one is applied at a time, whole; of those that came in meanwhile only the
// latest follows.
enum class Kip { yok, kilitli, serit, usb, kurulum, bildirim };
struct KipSirasi {
    Kip kip = Kip::yok;
    // The mode is the lock's kind: out of the window manager's hands.
    bool disarida = false;
    QColor bildirimRengi;
    bool calisiyor = false;
    quint64 son = 0;
    QElapsedTimer basladi;
};
KipSirasi& _sira() {
    static KipSirasi s;
    return s;
}

constexpr int sinirsiz = 16777215;  // the toolkit's "no size limit"

PencereHedefi _hedef(Kip k, QSize ekran, bool disarida) {
    PencereHedefi h;
    switch (k) {
    case Kip::yok:
        break;
    case Kip::kilitli:
    case Kip::bildirim:
        h.boyut = ekran;
        h.konum = QPoint(0, 0);
        h.tamEkran = true;
        h.onde = true;
        h.yoneticiDisi = disarida;
        break;
    case Kip::serit:
        h.boyut = QSize(WindowHelper::seritGenislik, WindowHelper::seritYukseklik);
        h.konum = QPoint(ekran.width() - WindowHelper::seritGenislik, (ekran.height() - WindowHelper::seritYukseklik) / 2);
        h.gizlenebilir = true;
        break;
    case Kip::usb: {
        const QSize b(int(ekran.width() * 0.8), int(ekran.height() * 0.8));
        h.boyut = b;
        h.konum = QPoint((ekran.width() - b.width()) / 2, (ekran.height() - b.height()) / 2);
        break;
    }
    case Kip::kurulum:
        // Framed: its place is the window manager's.
        h.boyut = QSize(WindowHelper::kurulumGenislik, WindowHelper::kurulumYukseklik);
        break;
    }
    return h;
}

using namespace std::chrono_literals;

// Once per fault, not once per look: a window manager that keeps undoing a
// property, or a client that keeps a grab, would otherwise fill the log.
void _farkKaydet(const QString& ne, const QStringList& farklar, const QString& konum) {
    static QString son;
    const QString metin = farklar.join(QLatin1Char(' '));
    if (metin == son) return;
    son = metin;
    if (!farklar.isEmpty()) LogHelper::inst().ekle(ne + metin, konum);
}

// The lock's kind of mode is held by the X server's events from now on.
void _nobeteBasla(PencereYonetici& y, Kip k) {
    y.nobetiBaslat(_hedef(k, y.ekranBoyutu(), true), [](const QStringList& farklar) {
        // The looks between two faults find nothing; a program that raises a
        // window over the lock ten times a second is still one entry.
        static QString son;
        const QString metin = farklar.join(QLatin1Char(' '));
        if (farklar.isEmpty() || metin == son) return;
        son = metin;
        LogHelper::inst().ekle(QStringLiteral("the lock window was put right: ") + metin, QStringLiteral("WindowHelper->nobet"));
    });
}

// Until the X server shows the mode, for a while: what still differs is asked
// for again. A mode waiting behind this one cuts the wait short.
QCoro::Task<> _onayla(Kip k, quint64 no) {
    QElapsedTimer sure;
    sure.start();
    QStringList farklar;
    qint64 sonDuzeltme = 0;
    for (;;) {
        PencereYonetici& y = WindowHelper::yonetici();
        const bool duzelt = sure.elapsed() - sonDuzeltme >= 250;
        farklar = y.hedeftenFarklar(_hedef(k, y.ekranBoyutu(), _sira().disarida), duzelt);
        if (farklar.isEmpty() || _sira().son != no || sure.elapsed() > 2000) break;
        if (duzelt) sonDuzeltme = sure.elapsed();
        co_await QCoro::sleepFor(40ms);
    }
    if (_sira().son == no)
        _farkKaydet(QStringLiteral("the window did not take its mode: "), farklar, QStringLiteral("WindowHelper"));
}

// Applies one mode in the queue: waits for the one running, then runs unless a
// later mode came in meanwhile, which then wins. Every mode but the strip takes
// the windows of their own away at once (their dialogs and notices go back into
// the window), before it waits for its turn.
// The lock's kind (disarida) is out of the window manager's hands; the
// others are managed windows. The change between the two is part of the mode.
QCoro::Task<> _siradaUygula(Kip k, bool disarida, std::function<QCoro::Task<>()> uygula) {
    if (k != Kip::serit) WindowHelper::ayriPencereleriKapat();
    // An open board's mode ends the lock's watch at once, not when its turn
    // comes: what the desktop shows from now on is not the lock's to take away.
    if (!disarida) WindowHelper::yonetici().nobetiBitir();
    KipSirasi& s = _sira();
    const quint64 no = ++s.son;
    while (s.calisiyor) co_await QCoro::sleepFor(10ms);
    if (no != s.son) co_return;
    s.calisiyor = true;
    s.basladi.start();
    s.kip = k;
    s.disarida = disarida;
    // Keep the manager alive across the waits even if a test swaps it.
    std::shared_ptr<PencereYonetici> tut = _yonetici();
    try {
        PencereYonetici& y = WindowHelper::yonetici();
        co_await y.setYoneticiDisi(disarida);
        co_await uygula();
        if (disarida) _nobeteBasla(y, k);
        co_await _onayla(k, no);
    } catch (...) {
        // Not applied whole: the next front-keeping tick applies it again.
        s.disarida = false;
        s.calisiyor = false;
        throw;
    }
    s.calisiyor = false;
}

// Seen by the application before the window, whichever screen it shows.
class KapatmaReddi : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Close || !o || o != AnaUygulama::inst().pencere()) return false;
        e->ignore();
        return true;
    }
};
// A full-screen mode's options. Sized and placed by hand too: with no window
// manager, full screen is asked of nobody.
PencereSecenekleri _tamEkranSecenekleri(QColor arkaPlan, bool disarida) {
    const QSize ekran = WindowHelper::yonetici().ekranBoyutu();
    PencereSecenekleri s;
    s.boyut = ekran;
    s.enAzBoyut = ekran;
    s.enCokBoyut = ekran;
    s.konum = QPoint(0, 0);
    // Out of the manager's hands nobody hears a state: its place and size are its own.
    if (!disarida) {
        s.ustteKal = true;
        s.tamEkran = true;
    }
    s.arkaPlan = arkaPlan;
    s.gorevCubugundaGizle = true;
    s.baslikGizli = true;
    return s;
}

}  // namespace

void WindowHelper::kapatmaIstekleriniReddet() {
    static QPointer<KapatmaReddi> red;
    QCoreApplication* app = QCoreApplication::instance();
    if (red || !app) return;
    red = new KapatmaReddi;
    red->setParent(app);
    app->installEventFilter(red);
}

PencereYonetici& WindowHelper::yonetici() {
    auto& y = _yonetici();
    if (!y) y = std::make_shared<QtPencereYonetici>();
    return *y;
}

void WindowHelper::setYonetici(std::shared_ptr<PencereYonetici> y) { _yonetici() = std::move(y); }

QCoro::Task<> WindowHelper::hazirlaVeGoster(PencereSecenekleri s) {
    // Keep the manager alive across the wait even if a test swaps it.
    std::shared_ptr<PencereYonetici> tut = _yonetici();
    PencereYonetici& y = yonetici();
    co_await y.gostermeyeHazirBekle();
    if (y.isTamEkran()) y.setTamEkran(false);
    if (y.isBuyutulmus()) y.buyutmeyiKaldir();
    if (y.isKucultulmus()) y.geriYukle();
    _opakBasla();

    // The limits first, so the new size is not held to the last mode's.
    y.setMinimumBoyut(QSize(0, 0));
    y.setMaksimumBoyut(QSize(sinirsiz, sinirsiz));
    if (s.boyut) y.setBoyut(*s.boyut);
    y.setMinimumBoyut(s.enAzBoyut.value_or(QSize(0, 0)));
    y.setMaksimumBoyut(s.enCokBoyut.value_or(QSize(sinirsiz, sinirsiz)));
    if (s.konum) y.konumla(*s.konum);
    if (s.ortala) y.ortala();
    if (s.ustteKal) y.setUstteKal(*s.ustteKal);
    if (s.tamEkran) y.setTamEkran(*s.tamEkran);
    if (s.arkaPlan) y.setArkaPlanRengi(*s.arkaPlan);
    y.setGorevCubugundaGizle(s.gorevCubugundaGizle);
    if (s.baslikGizli) y.setBaslikCubugu(*s.baslikGizli, s.dugmelerGorunur.value_or(true));

    y.goster();
    y.odakla();
}

void WindowHelper::ayriPencereleriKapat() { AnaUygulama::inst().setAyriPencereSerbest(false); }

namespace {
QCoro::Task<> _kilitliUygula() {
    PencereSecenekleri s = _tamEkranSecenekleri(Gorunum::inst().sayfaRengi(), true);
    s.dugmelerGorunur = false;
    co_await WindowHelper::hazirlaVeGoster(s);
}
QCoro::Task<> _bildirimUygula(QColor arkaPlan, bool disarida) {
    co_await WindowHelper::hazirlaVeGoster(_tamEkranSecenekleri(arkaPlan, disarida));
    if (disarida) co_return;
    PencereYonetici& y = WindowHelper::yonetici();
    y.setMaksimumBoyut(y.ekranBoyutu());
    y.setTamEkran(true);
}
bool _kilitli() { return !TahtaYonetimHelper::tahtaDurumDto().isKilitAcik(); }
}  // namespace

QCoro::Task<> WindowHelper::kilitliBoyutlandir() {
    ayriPencereleriKapat();
    if (!OturumHelper::oturumGecerli) co_return;
    co_await _siradaUygula(Kip::kilitli, true, _kilitliUygula);
}

QCoro::Task<> WindowHelper::kilitliGizliIseGorunurYap() {
    KipSirasi& sira = _sira();
    // A mode being applied sees to the window itself, unless it hangs.
    if (sira.calisiyor && sira.basladi.isValid() && sira.basladi.elapsed() < 4 * TahtaYonetimHelper::oneAlmaAraligiMs)
        co_return;
    // Nothing but the lock window in front of a locked board.
    ayriPencereleriKapat();
    try {
        PencereYonetici& y = yonetici();
        // A managed mode on a locked board (the USB screens when the opening ran
        // out under them): the lock's kind again, whole, through the queue.
        if (!sira.disarida || !y.isYoneticiDisi()) {
            if (sira.kip == Kip::bildirim) {
                const QColor renk = sira.bildirimRengi;
                co_await _siradaUygula(Kip::bildirim, true, [renk] { return _bildirimUygula(renk, true); });
            } else {
                co_await _siradaUygula(Kip::kilitli, true, _kilitliUygula);
            }
            co_return;
        }
        // The events keep it; this look is the backstop.
        _farkKaydet(QStringLiteral("the lock window was put right: "),
                    y.hedeftenFarklar(_hedef(sira.kip, y.ekranBoyutu(), true), true),
                    QStringLiteral("WindowHelper->kilitliGizliIseGorunurYap"));
        _nobeteBasla(y, sira.kip);
    } catch (...) {
        gorev::hatayiKaydet(QStringLiteral("WindowHelper->kilitliGizliIseGorunurYap"),
                            gorev::hataMetni(std::current_exception()));
    }
}

QCoro::Task<> WindowHelper::pencereKipiniKoru() {
    KipSirasi& sira = _sira();
    if (sira.calisiyor || sira.kip == Kip::yok) co_return;
    try {
        PencereYonetici& y = yonetici();
        _farkKaydet(QStringLiteral("the window was put back in its mode: "),
                    y.hedeftenFarklar(_hedef(sira.kip, y.ekranBoyutu(), sira.disarida), true),
                    QStringLiteral("WindowHelper->pencereKipiniKoru"));
    } catch (...) {
        gorev::hatayiKaydet(QStringLiteral("WindowHelper->pencereKipiniKoru"),
                            gorev::hataMetni(std::current_exception()));
    }
}

QCoro::Task<> WindowHelper::kilitAcikBoyutlandir() {
    co_await _siradaUygula(Kip::serit, false, []() -> QCoro::Task<> {
        const QSize ekran = yonetici().ekranBoyutu();
        const QSize boyut(seritGenislik, seritYukseklik);
        PencereSecenekleri s;
        s.boyut = boyut;
        s.enAzBoyut = boyut;
        s.enCokBoyut = boyut;
        s.ustteKal = false;
        s.tamEkran = false;
        s.arkaPlan = Qt::transparent;
        s.gorevCubugundaGizle = true;
        s.baslikGizli = true;
        s.dugmelerGorunur = false;
        co_await hazirlaVeGoster(s);
        yonetici().konumla(QPoint(ekran.width() - seritGenislik, (ekran.height() - seritYukseklik) / 2));
        // The strip holds no dialog or notice that can be read: they get windows of
        // their own, and its lock button stays free. Only while the board is open
        // and no other mode has come since; judged on the next turn, once the
        // change that showed the strip has set the board's state.
        const quint64 no = _sira().son;
        QTimer::singleShot(0, QCoreApplication::instance(), [no] {
            if (_sira().son == no && TahtaYonetimHelper::tahtaDurumDto().isKilitAcik())
                AnaUygulama::inst().setAyriPencereSerbest(true);
        });
    });
}

QCoro::Task<> WindowHelper::usbEkraniBoyutlandir() {
    co_await _siradaUygula(Kip::usb, false, []() -> QCoro::Task<> {
        PencereYonetici& y = yonetici();
        const QSize ekran = y.ekranBoyutu();
        const QSize boyut(int(ekran.width() * 0.8), int(ekran.height() * 0.8));
        PencereSecenekleri s;
        s.boyut = boyut;
        s.enCokBoyut = boyut;
        s.konum = QPoint((ekran.width() - boyut.width()) / 2, (ekran.height() - boyut.height()) / 2);
        s.ustteKal = false;
        s.tamEkran = false;
        s.arkaPlan = Gorunum::inst().sayfaRengi();
        s.gorevCubugundaGizle = true;
        s.baslikGizli = true;
        s.dugmelerGorunur = false;
        co_await hazirlaVeGoster(s);
    });
}

QCoro::Task<> WindowHelper::kurulumBoyutlandir() {
    co_await _siradaUygula(Kip::kurulum, false, []() -> QCoro::Task<> {
        PencereSecenekleri s;
        s.boyut = QSize(kurulumGenislik, kurulumYukseklik);
        s.ortala = true;
        s.ustteKal = false;
        s.tamEkran = false;
        s.arkaPlan = Qt::transparent;
        s.gorevCubugundaGizle = false;
        s.baslikGizli = false;
        s.dugmelerGorunur = true;
        co_await hazirlaVeGoster(s);
    });
}

QCoro::Task<> WindowHelper::bildirimBoyutlandir(QColor arkaPlan) {
    // Over a locked board the notice is the lock; over an open one a managed window.
    const bool disarida = _kilitli() && OturumHelper::oturumGecerli;
    _sira().bildirimRengi = arkaPlan;
    co_await _siradaUygula(Kip::bildirim, disarida,
                           [arkaPlan, disarida] { return _bildirimUygula(arkaPlan, disarida); });
}

void WindowHelper::saydamYap(bool saydam, QColor sayfaRengi, QObject* sahip, std::function<void()> bitince) {
    Saydamlik& s = _saydamlik();
    QObject::disconnect(s.sahipGidince);
    s = Saydamlik{};
    if (saydam) {
        s.acik = true;
        s.bitince = std::move(bitince);
        s.sayfaRengi = sayfaRengi;
        if (sahip)
            s.sahipGidince = QObject::connect(sahip, &QObject::destroyed, [] { _saydamligiBitir(false); });
    }
    PencereYonetici& y = yonetici();
    y.setArkaPlanRengi(saydam ? QColor(Qt::transparent) : sayfaRengi);
    y.setOpaklik(saydam ? 0.0 : 1.0);
}

bool WindowHelper::isSaydam() { return _saydamlik().acik; }
