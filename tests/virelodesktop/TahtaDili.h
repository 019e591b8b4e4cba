#pragma once
// The board's texts in one language: the shared table, the program's own, and
// the views' copy of them.

#include <QString>

#include "Dil.h"
#include "ayar/dil/DilGenel.h"
#include "support/TestYardim.h"
#include "widget/ArayuzMetin.h"

namespace test {

inline void tahtaDili(const QString& kod) {
    bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{kod, {}, {}}));
    bekle(Dil::inst().diliYukleFromLocale(DilEtiketi{kod, {}, {}}));
    ArayuzMetin::inst().yenile();
}

}  // namespace test
