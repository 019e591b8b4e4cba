// The system runner with stand-in programs: one past its time limit is killed
// with what it started, and none waits for input.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <stdexcept>

#include "io/servis/cihaz/disk/KabukCalistirici.h"
#include "support/TestYardim.h"

namespace {

QString betikYaz(const QTemporaryDir& d, const QString& ad, const QByteArray& govde) {
    const QString yol = d.path() + "/" + ad;
    QFile f(yol);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + govde);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return yol;
}

bool yasiyor(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray s = f.readAll();
    const qsizetype p = s.lastIndexOf(')');
    return p >= 0 && s.mid(p + 2, 1) != "Z";  // a zombie has ended
}

}  // namespace

TEST(KabukCalistiriciSiniri, AProgramPastItsLimitIsKilledWithWhatItStarted) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString program = betikYaz(d, "asili", "sleep 300 &\necho $! > \"$1\"\nwait\n");
    const QString pidDosyasi = d.path() + "/pid";
    auto k = KabukCalistirici::sistem(std::chrono::milliseconds(500));
    try {
        test::bekle(k->calistir(program, {pidDosyasi}), 30000);
        FAIL() << "a hung program gave a result";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString(e.what()).contains("did not end")) << e.what();
    }
    QFile f(pidDosyasi);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t cocuk = f.readAll().trimmed().toInt();
    ASSERT_GT(cocuk, 0);
    EXPECT_TRUE(test::bekleKi([&] { return !yasiyor(cocuk); }, 10000)) << "the program's child lives on";
    if (yasiyor(cocuk)) ::kill(cocuk, SIGKILL);

    // The same runner runs the next program as usual.
    EXPECT_EQ(test::bekle(k->calistir("echo", {"sonra"})), "sonra\n");
}

TEST(KabukCalistiriciSiniri, AProgramReadingItsInputEndsAtOnce) {
    // cat reads its input until it ends: with nobody to type, it must end at once
    // rather than at its limit.
    EXPECT_EQ(test::bekle(KabukCalistirici::sistem()->calistir("cat", {}), 60000), QString());
}
