#pragma once
// Icons shared by the screens, by their Material Design names.

#include <QString>

class IconlarGenel {
public:
    // The plain outlined back arrow; only iOS would take its own arrow.
    static const QString& geri() {
        static const QString ikon = QStringLiteral("arrow_back");
        return ikon;
    }
};
