#pragma once
// The folder chooser of the key creation: Qt Quick's folder dialog over the
// program's window, opened in the stick's folder (or where it likes when the
// stick is not mounted). Tests put their own in.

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

