#pragma once
// Runs one program with an argument list and waits for it to end. Never goes
// through a command interpreter, so no argument is ever parsed as shell text.

#include <QString>
#include <QStringList>
#include <memory>
#include <qcoro/qcorotask.h>

class KabukCalistirici {
public:
    virtual ~KabukCalistirici() = default;
    // The program's standard output; throws std::runtime_error when it cannot
    // start or ends with a non-zero exit code.
    virtual QCoro::Task<QString> calistir(QString program, QStringList argumanlar) = 0;

    // The real one, on QProcess.
    static std::shared_ptr<KabukCalistirici> sistem();
};
