/*
 * Queues notices and shows them one at a time: goster appends, _siradaki takes the front and
 * starts a single-shot timer, and the timer's timeout calls kapat, which moves on to the next.
 * Notices from BildirimKanal enter through goster. The text colour comes from comparing the
 * contrast of the bar's blended colour against black and against white.
 */
#include "widget/BildirimKatmani.h"

#include <cmath>

#include "widget/Gorunum.h"
#include "widget/bildirim/BildirimKanal.h"

namespace {

// Relative luminance of an sRGB colour.
double parlaklik(const QColor& c) {
    // Each channel is linearised from sRGB before the luminance weights are applied.
    auto kanal = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

QColor ustuneKoy(const QColor& ust, const QColor& alt) {
    const double a = ust.alphaF();
    // Blends by ust's alpha over alt and drops the alpha; for example, black at 50% over white
    // gives mid grey.
    return QColor::fromRgbF(float(ust.redF() * a + alt.redF() * (1 - a)), float(ust.greenF() * a + alt.greenF() * (1 - a)),
                            float(ust.blueF() * a + alt.blueF() * (1 - a)));
}

}  // namespace

BildirimKatmani& BildirimKatmani::inst() {
    static BildirimKatmani* b = new BildirimKatmani;
    return *b;
}

BildirimKatmani::BildirimKatmani() {
    _zaman.setSingleShot(true);
    connect(&_zaman, &QTimer::timeout, this, &BildirimKatmani::kapat);
    connect(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi, this,
            [this](QColor renk, QString baslik, QString ikon, QString mesaj, int sureMs) {
                goster(renk, baslik, ikon, mesaj, sureMs);
            });
    // Light and dark pages take different text.
    connect(&Gorunum::inst(), &Gorunum::degisti, this, &BildirimKatmani::degisti);
}

QColor BildirimKatmani::zeminRengi() const { return Gorunum::inst().sayfaRengi(); }

double BildirimKatmani::karsitlik(const QColor& a, const QColor& b) {
    const double la = parlaklik(a), lb = parlaklik(b);
    // The 0.05 offsets bound the ratio: white against black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor BildirimKatmani::okunurYaziRengi(const QColor& renk, const QColor& zemin) {
    const QColor bar = ustuneKoy(renk, zemin);
    // On a tie, black is chosen.
    return karsitlik(bar, Qt::black) >= karsitlik(bar, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

void BildirimKatmani::goster(const QColor& renk, const QString& baslik, const QString& ikon, const QString& mesaj,
                             int sureMs) {
    _kuyruk.push_back({renk, baslik, ikon, mesaj, sureMs});
    // While a notice is showing, the new one only waits, and degisti updates bekleyen.
    if (!_gorunur) _siradaki();
    else emit degisti();
}

void BildirimKatmani::_siradaki() {
    if (_kuyruk.empty()) {
        _gorunur = false;
        emit degisti();
        return;
    }
    _simdiki = _kuyruk.front();
    _kuyruk.pop_front();
    _gorunur = true;
    // A duration of zero or less falls back to 3000 ms.
    _zaman.start(_simdiki.sureMs > 0 ? _simdiki.sureMs : 3000);
    emit degisti();
}

void BildirimKatmani::kapat() {
    _zaman.stop();
    _siradaki();
}

void BildirimKatmani::hepsiniKapat() {
    _kuyruk.clear();
    _zaman.stop();
    _gorunur = false;
    emit degisti();
}
