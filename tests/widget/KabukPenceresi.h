#pragma once
// The shell's window for a test binary, made once: drawn in software so that
// screenshots work without a GPU, at the given size and shown. And what the
// screenshot suites share: the look to draw with, and a check for a blank picture.

#include <QImage>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QSize>

#include "ayar/dil/DilGenel.h"
#include "support/TestYardim.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/Gorunum.h"

namespace test {

// English texts first when ingilizce is set, as most screen tests compare them.
inline QQuickWindow* kabukPenceresiAc(QSize boyut, bool ingilizce = true) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (ingilizce) {
        bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"en", {}, {}}));
        ArayuzMetin::inst().yenile();
    }
    static QQmlEngine* motor = new QQmlEngine;
    QQuickWindow* pencere = AnaUygulama::inst().baslat(*motor);
    pencere->resize(boyut);
    pencere->show();
    return pencere;
}

// Draws every view light or dark, left to right or right to left, whatever the settings say.
inline void gorunumAyarla(bool koyu, bool rtl) {
    GorunumDurum g;
    g.koyu = koyu;
    g.rtl = rtl;
    Gorunum::inst().testIcinAyarla(g);
}

// Distinct colours in a coarse sample: a blank window has one or two.
inline int renkSayisi(const QImage& img) {
    QSet<QRgb> renkler;
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7) renkler.insert(img.pixel(x, y));
    return int(renkler.size());
}

}  // namespace test
