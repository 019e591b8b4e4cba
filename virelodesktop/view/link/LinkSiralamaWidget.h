#pragma once
// The link list's sort-key tile: 0 by name (the title), 1 by date.

#include <QObject>
#include <functional>

#include "widget/dialog/DialogTipleri.h"

class LinkSiralamaWidget {
public:
    LinkSiralamaWidget() = delete;
    static GorunumTanim olustur(QObject* sahip, int deger, std::function<void(int)> onChanged);
};
