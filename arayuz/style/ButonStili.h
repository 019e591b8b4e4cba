#pragma once
// The busy overlay's button: white, red text and border, fully rounded at its height.

#include <QColor>
#include <QObject>

struct ButonStili {
    Q_GADGET
    Q_PROPERTY(QColor arkaPlan MEMBER arkaPlan CONSTANT)
    Q_PROPERTY(QColor yaziRengi MEMBER yaziRengi CONSTANT)
    Q_PROPERTY(QColor kenarRengi MEMBER kenarRengi CONSTANT)
    Q_PROPERTY(int icBosluk MEMBER icBosluk CONSTANT)
    Q_PROPERTY(int koseYaricapi MEMBER koseYaricapi CONSTANT)
public:
    QColor arkaPlan = Qt::white;
    QColor yaziRengi = QColor::fromRgba(0xFFFF0000);
    QColor kenarRengi = QColor::fromRgba(0xFFFF0000);
    // On every side.
    int icBosluk = 4;
    int koseYaricapi = 21;
};

inline ButonStili getButtonStyle() { return {}; }
