/*
 * Backs the settings screen's language tile. Its title is the loaded "dil" text, its subtitle is
 * the row title of the language in use, and a tap pushes the language screen.
 */
#include "ayar/dil/DilAyarWidgetController.h"

#include "ayar/GenelAyar.h"
#include "ayar/dil/DilAyarController.h"
#include "ayar/dil/DilData.h"
#include "ayar/dil/DilGenel.h"
#include "widget/ArayuzMetin.h"
#include "widget/Navigasyon.h"

// The texts' change signal is forwarded, so both properties are re-read after a language reload.
DilAyarWidgetController::DilAyarWidgetController(QObject* parent) : QObject(parent) {
    connect(&ArayuzMetin::inst(), &ArayuzMetin::degisti, this, &DilAyarWidgetController::degisti);
}

QString DilAyarWidgetController::baslik() const { return DilGenel::inst().dil; }

QString DilAyarWidgetController::altBaslik() const {
    const GenelAyar& g = GenelAyar::inst();
    // The subtitle stays empty until the settings are ready, and also when no language entry is in
    // use.
    if (!g.isHazir()) return {};
    const DilData* d = g.getKullanimdakiDilData();
    return d ? DilAyarController::satirBasligi(*d) : QString();
}

void DilAyarWidgetController::tiklandi() { Navigasyon::inst().push(DilAyarController::ekran()); }
