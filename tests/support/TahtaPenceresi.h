#pragma once
// The board's shell window for a test binary: made once with the board's QML
// types on an engine of its own, drawn in software so that screenshots work
// without a GPU, and kept for the whole run. After each case
// `tahtaPenceresiniBosalt` takes every screen, notice and dialog off it and
// gives the look back to the settings.

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSize>
#include <optional>

#include "support/TestYardim.h"
#include "view/MasaustuQml.h"
#include "widget/AnaUygulama.h"
#include "widget/BildirimKatmani.h"
#include "widget/Gorunum.h"
#include "widget/Navigasyon.h"
#include "widget/dialog/DialogHost.h"

namespace test {

// Resized to boyut (when given) and shown.
inline QQuickWindow* tahtaPenceresi(std::optional<QSize> boyut = QSize(1280, 800)) {
    static QQuickWindow* pencere = nullptr;
    if (!pencere) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        AnaUygulama::qmlTurleriniKaydet();
        static QQmlEngine* motor = new QQmlEngine;
        MasaustuQml::kaydet(*motor);
        pencere = AnaUygulama::inst().baslat(*motor);
    }
    if (pencere) {
        if (boyut) pencere->resize(*boyut);
        pencere->show();
    }
    return pencere;
}

inline void tahtaPenceresiniBosalt() {
    while (DialogHost::inst().enUstunuKapat()) olaylariIsle(5);
    BildirimKatmani::inst().hepsiniKapat();
    Navigasyon::inst().testIcinSifirla();
    olaylariIsle(700);
    Gorunum::inst().testIcinAyarla(std::nullopt);
}

}  // namespace test
