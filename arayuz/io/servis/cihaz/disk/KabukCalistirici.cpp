#include "io/servis/cihaz/disk/KabukCalistirici.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <qcoro/qcoroprocess.h>
#include <qcoro/qcorosignal.h>
#include <stdexcept>

namespace {

class SistemKabugu : public KabukCalistirici {
public:
    QCoro::Task<QString> calistir(QString program, QStringList argumanlar) override {
        // A program that cannot be found fails at once instead of after the start timeout.
        const QString yol = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
        if (yol.isEmpty() || !QFileInfo(yol).isExecutable())
            throw std::runtime_error((program + QStringLiteral(": not found")).toStdString());
        QProcess islem;
        islem.setProgram(yol);
        islem.setArguments(argumanlar);
        if (!co_await qCoro(islem).start())
            throw std::runtime_error((program + QStringLiteral(": ") + islem.errorString()).toStdString());
        if (islem.state() != QProcess::NotRunning) co_await qCoro(&islem, &QProcess::finished);
        const QString cikti = QString::fromLocal8Bit(islem.readAllStandardOutput());
        if (islem.exitStatus() != QProcess::NormalExit || islem.exitCode() != 0) {
            const QString hata = QString::fromLocal8Bit(islem.readAllStandardError()).trimmed();
            throw std::runtime_error(QStringLiteral("%1 failed (%2): %3")
                                         .arg(program)
                                         .arg(islem.exitCode())
                                         .arg(hata)
                                         .toStdString());
        }
        co_return cikti;
    }
};

}  // namespace

std::shared_ptr<KabukCalistirici> KabukCalistirici::sistem() { return std::make_shared<SistemKabugu>(); }
