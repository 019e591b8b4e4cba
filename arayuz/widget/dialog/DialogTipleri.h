#pragma once
// The rows and results of the common dialogs.

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

// A view given to a dialog: a QML file and the properties it is made with.
struct GorunumTanim {
    QUrl kaynak;
    QVariantMap ozellikler;
    QVariantMap harita() const { return {{QStringLiteral("kaynak"), kaynak}, {QStringLiteral("ozellikler"), ozellikler}}; }
};

// One row of a choice list; the radio list knows the preselected row by address.
struct MenuEleman {
    int deger = 0;
    QString baslik;
    std::optional<QString> altBaslik;
};

// One row of a bottom-sheet menu.
struct BottomDialogItem {
    std::optional<GorunumTanim> leading;
    // An icon name, drawn when no leading view is given.
    std::optional<QString> ikon;
    QString baslik;
    std::function<void()> onTap;
};

// The duration picker's result. tur: 1 second, 2 minute, 3 hour, 4 day (5 month, 6 year).
struct SureData {
    int miktar = 0;
    int tur = 1;
    qint64 getSaniye() const;
    bool operator==(const SureData&) const = default;
};

// A labelled choice of a drop-down field.
struct AdDeger {
    QString ad;
    int deger = 0;
};
