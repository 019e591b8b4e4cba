/*
 * Chooses a folder. A chooser set through setSecici is used when present; otherwise a Qt Quick
 * FolderDialog is built at run time over the main window and awaited.
 */
#include "view/usb/UsbKlasorSecici.h"

#include "io/DialogBekci.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>
#include <memory>
#include <qcoro/qcorosignal.h>
#include <stdexcept>

#include "widget/AnaUygulama.h"

namespace {
// A function-local static, so the hook exists on first use.
UsbKlasorSecici::Secici& _secici() {
    static UsbKlasorSecici::Secici s;
    return s;
}

QCoro::Task<std::optional<QString>> quickSec(QString baslangic) {
    QQuickWindow* pencere = AnaUygulama::inst().pencere();
    QQmlEngine* motor = pencere ? qmlEngine(pencere) : nullptr;
    if (!motor) throw std::runtime_error("no window for the folder dialog");
    QQmlComponent bilesen(motor);
    bilesen.setData("import QtQuick\nimport QtQuick.Dialogs\nFolderDialog {}\n", QUrl());
    QPointer<QObject> dialog = bilesen.create();
    if (!dialog) throw std::runtime_error("folder dialog could not be made: " + bilesen.errorString().toStdString());
    // Owns the dialog, so it is deleted however the coroutine ends.
    std::unique_ptr<QObject> sahip(dialog.data());
    dialog->setProperty("parentWindow", QVariant::fromValue(static_cast<QWindow*>(pencere)));
    // An empty start leaves the dialog's own starting folder.
    if (!baslangic.isEmpty()) dialog->setProperty("currentFolder", QUrl::fromLocalFile(baslangic));
    auto* bekci = new DialogBekci(dialog);
    QObject::connect(dialog, SIGNAL(accepted()), bekci, SLOT(kabulEdildi()));
    QObject::connect(dialog, SIGNAL(rejected()), bekci, SLOT(reddedildi()));
    QMetaObject::invokeMethod(dialog, "open");
    // Resumes on accept and reject alike; kabul tells them apart.
    co_await qCoro(bekci, &DialogBekci::bitti);
    if (!dialog || !bekci->kabul) co_return std::nullopt;
    const QUrl secilen = dialog->property("selectedFolder").toUrl();
    // A pick that is no local path counts as no choice.
    if (!secilen.isLocalFile()) co_return std::nullopt;
    co_return secilen.toLocalFile();
}
}  // namespace

QCoro::Task<std::optional<QString>> UsbKlasorSecici::sec(QString baslangic) {
    // An empty hook falls back to the real dialog.
    if (_secici()) return _secici()(std::move(baslangic));
    return quickSec(std::move(baslangic));
}

void UsbKlasorSecici::setSecici(Secici s) { _secici() = std::move(s); }
