#pragma once
// The assistant card as a modal dialog over the screen it was opened on: a
// barrier of black at 70 %, no close by a tap on the barrier. The browser and
// the what's-new screen open over it, and it shows again when they go back.

#include <QPointer>

#include "widget/dialog/DialogHost.h"

class AsistanDialogIstek : public DialogIstek {
    Q_OBJECT
    // The card's controller; it lives as long as the dialog.
    Q_PROPERTY(QObject* controller READ controller CONSTANT)
public:
    explicit AsistanDialogIstek(int ekranDerinligi);
    ~AsistanDialogIstek() override;

    QObject* controller() const { return _controller.data(); }

private:
    QPointer<QObject> _controller;
};
