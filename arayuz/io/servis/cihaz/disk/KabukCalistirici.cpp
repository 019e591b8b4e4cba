#include "io/servis/cihaz/disk/KabukCalistirici.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <qcoro/qcoroprocess.h>
#include <qcoro/qcorosignal.h>
#include <stdexcept>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

// Command lines killed for running too long whose process has not gone yet (one
// stuck in the kernel on a bad device ignores even SIGKILL). The same line is not
// started again meanwhile, so a stuck device cannot pile up processes.
QHash<QString, int>& takilanlar() {
    static QHash<QString, int> t;
    return t;
}

class SistemKabugu : public KabukCalistirici {
public:
    explicit SistemKabugu(std::optional<milliseconds> sinir) : _sinir(sinir) {}

    QCoro::Task<QString> calistir(QString program, QStringList argumanlar) override {
        // A program that cannot be found fails at once instead of after the start timeout.
        const QString yol = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
        if (yol.isEmpty() || !QFileInfo(yol).isExecutable())
            throw std::runtime_error((program + QStringLiteral(": not found")).toStdString());
        const QString satir = (QStringList{program} + argumanlar).join(QLatin1Char(' '));
        if (takilanlar().value(satir) > 0)
            throw std::runtime_error((satir + QStringLiteral(": an earlier run was killed and has not ended yet")).toStdString());
        const milliseconds sinir = _sinir.value_or(sureSiniri(program));

        auto islem = std::make_unique<QProcess>();
        islem->setProgram(yol);
        islem->setArguments(argumanlar);
        // A group of its own: what it forks is killed with it.
        islem->setChildProcessModifier([] { ::setpgid(0, 0); });
        if (!co_await qCoro(islem.get()).start())
            throw std::runtime_error((program + QStringLiteral(": ") + islem->errorString()).toStdString());
        // Nobody at the board answers a question on its input.
        islem->closeWriteChannel();
        if (islem->state() != QProcess::NotRunning &&
            !(co_await qCoro(islem.get(), &QProcess::finished, sinir)).has_value()) {
            const qint64 pid = islem->processId();
            if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
            // Deleting a running QProcess blocks until it ends: it goes by itself when it does.
            QProcess* kalan = islem.release();
            if (kalan->state() == QProcess::NotRunning) {
                delete kalan;
            } else {
                ++takilanlar()[satir];
                QObject::connect(kalan, &QProcess::finished, kalan, [kalan, satir] {
                    if (--takilanlar()[satir] <= 0) takilanlar().remove(satir);
                    kalan->deleteLater();
                });
            }
            throw std::runtime_error(QStringLiteral("%1 did not end within %2 ms and was killed")
                                         .arg(program)
                                         .arg(sinir.count())
                                         .toStdString());
        }
        const QString cikti = QString::fromLocal8Bit(islem->readAllStandardOutput());
        if (islem->exitStatus() != QProcess::NormalExit || islem->exitCode() != 0) {
            const QString hata = QString::fromLocal8Bit(islem->readAllStandardError()).trimmed();
            throw std::runtime_error(QStringLiteral("%1 failed (%2): %3")
                                         .arg(program)
                                         .arg(islem->exitCode())
                                         .arg(hata)
                                         .toStdString());
        }
        co_return cikti;
    }

private:
    std::optional<milliseconds> _sinir;
};

}  // namespace

milliseconds KabukCalistirici::sureSiniri(const QString& program) {
    const QString ad = QFileInfo(program).fileName();
    // Listing and making a folder take milliseconds; a mount or an unmount may
    // have to read or flush a slow stick.
    static const QHash<QString, milliseconds> sinirlar = {
        {QStringLiteral("lsblk"), milliseconds(5000)},  {QStringLiteral("mkdir"), milliseconds(5000)},
        {QStringLiteral("mount"), milliseconds(30000)}, {QStringLiteral("umount"), milliseconds(30000)},
        {QStringLiteral("pactl"), milliseconds(5000)},  {QStringLiteral("sudo"), milliseconds(5000)},
        {QStringLiteral("sysctl"), milliseconds(5000)}, {QStringLiteral("shutdown"), milliseconds(30000)},
    };
    return sinirlar.value(ad, milliseconds(30000));
}

std::shared_ptr<KabukCalistirici> KabukCalistirici::sistem() { return std::make_shared<SistemKabugu>(std::nullopt); }

std::shared_ptr<KabukCalistirici> KabukCalistirici::sistem(milliseconds sinir) {
    return std::make_shared<SistemKabugu>(sinir);
}
