#include "helper/WindowHelper.h"

#include "core/Gorev.h"
#include "helper/OturumHelper.h"

namespace {
std::shared_ptr<PencereYonetici>& _yonetici() {
    static std::shared_ptr<PencereYonetici> y;
    return y;
}
}  // namespace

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

void WindowHelper::saydamYap(bool saydam, QColor sayfaRengi) {
    PencereYonetici& y = yonetici();
    y.setArkaPlanRengi(saydam ? QColor(Qt::transparent) : sayfaRengi);
    y.setOpaklik(saydam ? 0.0 : 1.0);
}
