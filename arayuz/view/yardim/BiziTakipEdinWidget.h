#pragma once
// The follow-us menu: a bottom sheet of the maker's contact links. The
// addresses are installation settings ([contact] in virelo.conf).

#include <QString>
#include <vector>

#include "widget/dialog/DialogTipleri.h"

struct TakipSatiri {
    QString baslik;       // "E-Mail", "Youtube", ...
    QString gorsel;       // the leading picture's resource path
    int boyut;            // the leading picture's size in logical pixels
    QString ayarAnahtari; // its address in the installation settings
    bool eposta = false;  // the support e-mail row
};

class BiziTakipEdinWidget {
public:
    BiziTakipEdinWidget() = delete;

    // Opens the sheet and returns at once.
    static void dialog();

    static const std::vector<TakipSatiri>& satirlar();
    // The sheet's rows; each closes the sheet, then opens its link.
    static std::vector<BottomDialogItem> itemler();
    static void satiriAc(const TakipSatiri& satir);
};
