#pragma once
// Two colours of a theme; the second fills input fields.

#include <QColor>

struct TemaData {
    QColor renk = Qt::white;
    QColor dolguRengi = Qt::white;
};
