#pragma once
// Reading a notice bar off a screenshot, as a reader's eye meets it: where it
// lies (what changed from the picture before it came), the ground it is drawn
// on (its commonest colour), its text (the pixel that stands out most from
// that ground), and their contrast ratio as WCAG counts it, the worst over the
// rows the text lies on. Nothing here comes from the program's own colours.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <optional>

namespace test {

inline double goreliParlaklik(const QColor& c) {
    auto kanal = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

inline double karsitlikOrani(const QColor& a, const QColor& b) {
    const double la = goreliParlaklik(a), lb = goreliParlaklik(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct BarOlcumu {
    QRect alan;
    QColor zemin, yazi;
    double oran = 0;
    // The share of the bar's inside that is its ground colour.
    double zeminPayi = 0;
};

// The rows where at least enAz pixels changed,
// and across them the columns where most rows changed: a caret or a ticking
// clock elsewhere changes too few pixels to count.
inline std::optional<BarOlcumu> barOlc(const QImage& onceki, const QImage& sonraki, int enAz = 300) {
    if (onceki.size() != sonraki.size() || onceki.isNull()) return std::nullopt;
    const QImage a = onceki.convertToFormat(QImage::Format_RGB32), b = sonraki.convertToFormat(QImage::Format_RGB32);
    auto farkli = [&](int x, int y) { return a.pixel(x, y) != b.pixel(x, y); };
    int ust = -1, alt = -1;
    for (int y = 0; y < a.height(); ++y) {
        int n = 0;
        for (int x = 0; x < a.width(); ++x) n += farkli(x, y);
        if (n >= enAz) {
            if (ust < 0) ust = y;
            alt = y;
        } else if (ust >= 0) {
            break;
        }
    }
    if (ust < 0 || alt - ust < 10) return std::nullopt;
    int sol = -1, sag = -1;
    for (int x = 0; x < a.width(); ++x) {
        int n = 0;
        for (int y = ust; y <= alt; ++y) n += farkli(x, y);
        if (n * 2 > alt - ust + 1) {
            if (sol < 0) sol = x;
            sag = x;
        }
    }
    if (sol < 0) return std::nullopt;
    BarOlcumu o;
    o.alan = QRect(QPoint(sol, ust), QPoint(sag, alt));
    // Inside the rounded corners.
    const QRect ic = o.alan.adjusted(16, 4, -16, -4);
    QHash<QRgb, int> sayim;
    for (int y = ic.top(); y <= ic.bottom(); ++y)
        for (int x = ic.left(); x <= ic.right(); ++x) ++sayim[b.pixel(x, y)];
    QRgb enCok = 0;
    int enCokSayi = 0;
    for (auto it = sayim.cbegin(); it != sayim.cend(); ++it)
        if (it.value() > enCokSayi) enCok = it.key(), enCokSayi = it.value();
    o.zemin = QColor::fromRgb(enCok);
    o.zeminPayi = double(enCokSayi) / double(std::max(1, ic.width() * ic.height()));
    double enUzak = 0;
    for (auto it = sayim.cbegin(); it != sayim.cend(); ++it) {
        const double r = karsitlikOrani(o.zemin, QColor::fromRgb(it.key()));
        if (r > enUzak) enUzak = r, o.yazi = QColor::fromRgb(it.key());
    }
    // The text against the ground of each row it lies on (the row's commonest
    // colour): a bar that lets through what lies under it reads differently
    // over each part of it, and counts by its worst.
    o.oran = enUzak;
    for (int y = ic.top(); y <= ic.bottom(); ++y) {
        QHash<QRgb, int> satir;
        int yazili = 0;
        for (int x = ic.left(); x <= ic.right(); ++x) {
            const QRgb p = b.pixel(x, y);
            ++satir[p];
            yazili += karsitlikOrani(QColor::fromRgb(p), o.yazi) < 1.2;
        }
        if (yazili < 3) continue;
        QRgb zemin = 0;
        int n = 0;
        for (auto it = satir.cbegin(); it != satir.cend(); ++it)
            if (it.value() > n) zemin = it.key(), n = it.value();
        o.oran = std::min(o.oran, karsitlikOrani(QColor::fromRgb(zemin), o.yazi));
    }
    return o;
}

// The lowest row of the title bar of colour renk that starts at the top, at
// column x; -1 when the picture does not start with it.
inline int baslikCubuguAlti(const QImage& img, int x, const QColor& renk) {
    int y = 0;
    while (y < img.height() && img.pixelColor(x, y) == renk) ++y;
    return y - 1;
}

}  // namespace test
