#pragma once
// Theme colours needed outside the views, by the brightness in use.

#include <QColor>

#include "ayar/GenelAyar.h"

namespace TemaRenkleri {

// Disabled things: black at 38 % in the light theme, white at 38 % in the dark one.
inline QColor devreDisi(Parlaklik p) {
    return p == Parlaklik::koyu ? QColor::fromRgba(0x61FFFFFF) : QColor::fromRgba(0x61000000);
}

}  // namespace TemaRenkleri
