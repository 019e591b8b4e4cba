#pragma once
// The stick list's sort-key tile: 0 by name (the model), 1 by size.

#include <QObject>
#include <functional>

#include "widget/dialog/DialogTipleri.h"

class UsbSiralamaWidget {
public:
    UsbSiralamaWidget() = delete;
    static GorunumTanim olustur(QObject* sahip, int deger, std::function<void(int)> onChanged);
};
