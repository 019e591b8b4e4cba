#pragma once
// Short messages to the user: a notice bar of one of three kinds for three
// seconds, with its sound unless notice sounds are off. Never fails to the caller.

#include <QColor>
#include <QString>

#include "widget/bildirim/BildirimKanal.h"

class Bildirim {
public:
    static constexpr int sureMs = 3000;
    static constexpr QRgb uyariRengi = 0x9CF09919;
    static constexpr QRgb hataRengi = 0x9CE53535;
    static constexpr QRgb olumluRengi = 0x9C4CAF50;

    static void uyari(const QString& mesaj);
    // Errors use the warning sound.
    static void hata(const QString& mesaj);
    static void olumlu(const QString& mesaj);
    static void goster(const QColor& renk, const QString& baslik, const QString& ikon, const QString& mesaj,
                       const QString& sesYolu);
};
