/*
 * Builds the assistant dialog request with its own controller. The destructor first tells the
 * controller it is closing, then deletes it, so the controller's life ends with the dialog's.
 */
#include "view/yuzenDugme/AsistanDialogIstek.h"

#include "view/yardim/OgreticiAsistanController.h"

AsistanDialogIstek::AsistanDialogIstek(int ekranDerinligi) : DialogIstek(QStringLiteral("asistan"), false) {
    _ekranDerinligi = ekranDerinligi;
    _barrierRengi = QColor::fromRgba(0xB3000000);
    _kaynak = QUrl(QStringLiteral("qrc:/arayuz/view/yuzenDugme/AsistanDialog.qml"));
    _controller = new OgreticiAsistanController;
}

AsistanDialogIstek::~AsistanDialogIstek() {
    if (auto* c = qobject_cast<OgreticiAsistanController*>(_controller.data())) c->onClose();
    delete _controller.data();
}
