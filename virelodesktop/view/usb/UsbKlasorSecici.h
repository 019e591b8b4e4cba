#pragma once
// The folder chooser of the key creation: Qt Quick's folder dialog over the
// program's window, opened in the stick's folder. Tests put their own in.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class UsbKlasorSecici {
public:
    using Secici = std::function<QCoro::Task<std::optional<QString>>(QString baslangic)>;
    // The chosen folder, or none when cancelled.
    static QCoro::Task<std::optional<QString>> sec(QString baslangic);
    static void setSecici(Secici s);
};

namespace usbklasor {
// Turns the dialog's accepted/rejected into one signal a coroutine can await.
class Bekci : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool kabul = false;
public slots:
    void kabulEdildi() {
        kabul = true;
        emit bitti();
    }
    void reddedildi() { emit bitti(); }
signals:
    void bitti();
};
}  // namespace usbklasor
