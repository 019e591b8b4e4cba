#pragma once
// One setting: {group, key, change time, value} in box "ay" (record type 0).

#include <memory>

#include "io/veritabani/KutuKaydi.h"

class Ayar : public KutuKaydi {
public:
    static constexpr int TIP = 0;
    int tipId() const override { return TIP; }

    qint64 grup = -1;
    qint64 anahtar = 0;
    qint64 zaman = 0;
    KutuDeger deger = KutuBos{};

    static std::shared_ptr<KayitAdapterTemel> adapter();
};
