#pragma once
// The list screens' settings-sheet tiles, on the generic picker tile: record
// count (0 show, 1 hide), the screen's own sort keys, and the direction
// (0 ascending, 1 descending). Each tile lives until its owner goes.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "widget/dialog/DialogTipleri.h"

class ListeAyarTile {
public:
    ListeAyarTile() = delete;

    static GorunumTanim gorunurluk(QObject* sahip, const QString& baslik, int deger, std::function<void(int)> onChanged);
    static GorunumTanim siralamaYon(QObject* sahip, int deger, std::function<void(int)> onChanged);
    // Titled with the sort-key text, with the sort icon.
    static GorunumTanim siralamaTuru(QObject* sahip, std::vector<MenuEleman> elemanlar, int deger,
                                     std::function<void(int)> onChanged);
};
