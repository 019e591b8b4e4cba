#pragma once
// The shell's window for a test binary, made once: drawn in software so that
// screenshots work without a GPU, at the given size and shown.

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSize>

#include "ayar/dil/DilGenel.h"
#include "support/TestYardim.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"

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

}  // namespace test
