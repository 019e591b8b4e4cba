#pragma once
// Runs one program with an argument list and waits for it to end. Never goes
// through a command interpreter, so no argument is ever parsed as shell text.

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class KabukCalistirici {
public:
    virtual ~KabukCalistirici() = default;
    // The program's standard output; throws std::runtime_error when it cannot
    // start, ends with a non-zero exit code or runs past its time limit.
    virtual QCoro::Task<QString> calistir(QString program, QStringList argumanlar) = 0;

    // How long a program may run before it is killed with what it started.
    static std::chrono::milliseconds sureSiniri(const QString& program);

    // The real one, on QProcess, with the limits above.
    static std::shared_ptr<KabukCalistirici> sistem();
    // The same with one limit for every program (tests).
    static std::shared_ptr<KabukCalistirici> sistem(std::chrono::milliseconds sinir);
};
