#include "helper/WindowHelper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQuickWindow>

#include "core/Gorev.h"
#include "helper/OturumHelper.h"
#include "widget/AnaUygulama.h"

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

// Seen by the application before the window, whichever screen it shows.
class KapatmaReddi : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Close || !o || o != AnaUygulama::inst().pencere()) return false;
        e->ignore();
        return true;
    }
};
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

    if (s.boyut) y.setBoyut(*s.boyut);
    if (s.ortala) y.ortala();
    if (s.ustteKal) y.setUstteKal(*s.ustteKal);
    if (s.tamEkran) y.setTamEkran(*s.tamEkran);
    if (s.arkaPlan) y.setArkaPlanRengi(*s.arkaPlan);
    y.setGorevCubugundaGizle(s.gorevCubugundaGizle);
    if (s.baslikGizli) y.setBaslikCubugu(*s.baslikGizli, s.dugmelerGorunur.value_or(true));

    y.goster();
    y.odakla();
}

QCoro::Task<> WindowHelper::kilitliBoyutlandir() {
    if (!OturumHelper::oturumGecerli) co_return;
    PencereSecenekleri s;
    s.ustteKal = true;
    s.tamEkran = true;
    s.gorevCubugundaGizle = true;
    s.baslikGizli = true;
    s.dugmelerGorunur = false;
    co_await hazirlaVeGoster(s);
    yonetici().setTamEkran(true);
}

QCoro::Task<> WindowHelper::kilitliGizliIseGorunurYap() {
    try {
        PencereYonetici& y = yonetici();
        const QSize ekran = y.ekranBoyutu();
        y.goster();
        y.setMaksimumBoyut(ekran);
        y.setTamEkran(true);
        y.odakla();
    } catch (...) {
        gorev::hatayiKaydet(QStringLiteral("WindowHelper->kilitliGizliIseGorunurYap"),
                            gorev::hataMetni(std::current_exception()));
    }
    co_return;
}

QCoro::Task<> WindowHelper::kilitAcikBoyutlandir() {
    const QSize ekran = yonetici().ekranBoyutu();
    PencereSecenekleri s;
    s.boyut = QSize(seritGenislik, seritYukseklik);
    s.ustteKal = false;
    s.arkaPlan = Qt::transparent;
    s.gorevCubugundaGizle = true;
    s.baslikGizli = true;
    s.dugmelerGorunur = false;
    co_await hazirlaVeGoster(s);
    yonetici().konumla(QPoint(ekran.width() - seritGenislik, (ekran.height() - seritYukseklik) / 2));
}

QCoro::Task<> WindowHelper::usbEkraniBoyutlandir() {
    PencereYonetici& y = yonetici();
    const QSize ekran = y.ekranBoyutu();
    _opakBasla();
    const QSize boyut(int(ekran.width() * 0.8), int(ekran.height() * 0.8));
    y.setMaksimumBoyut(boyut);
    y.setBoyut(boyut);
    y.konumla(QPoint((ekran.width() - boyut.width()) / 2, (ekran.height() - boyut.height()) / 2));
    co_return;
}

QCoro::Task<> WindowHelper::kurulumBoyutlandir() {
    PencereSecenekleri s;
    s.boyut = QSize(kurulumGenislik, kurulumYukseklik);
    s.ortala = true;
    s.arkaPlan = Qt::transparent;
    s.gorevCubugundaGizle = false;
    co_await hazirlaVeGoster(s);
}

QCoro::Task<> WindowHelper::bildirimBoyutlandir(QColor arkaPlan) {
    PencereSecenekleri s;
    s.ustteKal = true;
    s.tamEkran = true;
    s.arkaPlan = arkaPlan;
    s.gorevCubugundaGizle = true;
    s.baslikGizli = true;
    co_await hazirlaVeGoster(s);
    PencereYonetici& y = yonetici();
    y.setMaksimumBoyut(y.ekranBoyutu());
    y.setTamEkran(true);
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
