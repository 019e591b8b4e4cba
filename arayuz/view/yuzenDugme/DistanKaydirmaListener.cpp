/*
 * Detects an edge swipe from pointer moves kept in one shared static list.
 */
#include "view/yuzenDugme/DistanKaydirmaListener.h"

#include <cstdlib>

#include "ayar/GenelAyar.h"
#include "helpers/MatematikHelper.h"

QCoro::Task<bool> DistanKaydirmaListener::isIkiParmakKaydirildi(double genislik, IsaretciOlayi olay) {
    // The first six moves of a burst are kept; later moves are measured against them.
    if (_liste.size() < tutulanOlay) {
        _liste.push_back(olay);
        co_return false;
    }
    std::vector<IsaretciOlayi> yakinlar;
    for (const IsaretciOlayi& e : _liste)
        if (std::llabs(olay.zamanMs - e.zamanMs) <= pencereMs) yakinlar.push_back(e);
    if (yakinlar.empty()) {
        _liste.clear();
        co_return false;
    }
    QList<double> xler, yler;
    for (const IsaretciOlayi& e : yakinlar) {
        xler << e.konum.x();
        yler << e.konum.y();
    }
    const double yatay = MatematikHelper::getMaxItem(xler) - MatematikHelper::getMinItem(xler);
    const double dikey = MatematikHelper::getMaxItem(yler) - MatematikHelper::getMinItem(yler);
    const double baslangicX = yakinlar.front().konum.x();
    GenelAyar& g = GenelAyar::inst();
    const bool rtl = g.isHazir() && g.isRtl();
    // The swipe must start within 8 of the trailing edge, which is the left edge in right-to-left
    // layout. On a 400-wide screen a start at x 395 qualifies, and the horizontal spread must be
    // over 12 and under 100.
    const bool kenardan = rtl ? baslangicX < kenarMesafesi : genislik - baslangicX < kenarMesafesi;
    co_return kenardan && yatay > enAzYatay && yatay < genislik / 4 && dikey < enFazlaDikey;
}
