#pragma once
// The message list's sort-key tile: 0 by name (the body), 1 by date.

#include <QObject>
#include <functional>

#include "widget/dialog/DialogTipleri.h"

class MesajSiralamaWidget {
public:
    MesajSiralamaWidget() = delete;
    static GorunumTanim olustur(QObject* sahip, int deger, std::function<void(int)> onChanged);
};
