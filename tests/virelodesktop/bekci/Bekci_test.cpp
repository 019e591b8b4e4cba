// The watcher, run as the real executable beside a stand-in of the board
// program (DenemeCocugu.cpp, copied as "virelodesktop"): whatever ends the
// program, it is started again; one that keeps failing is started again after
// a growing wait, which a long run resets; a stop ends the program's whole
// process group and the watcher, and leaves no process behind.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <ctime>
#include <iostream>
#include <optional>
#include <sys/types.h>

#include "support/TestYardim.h"

namespace {

struct Baslama {
    int no = 0;
    pid_t pid = 0, grup = 0;
    qint64 ms = 0;
    int argc = 0;
    QString giris, deneme, sinyaller;
};

qint64 simdiMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// State letter of a live process, or 0 for none (a zombie counts as none).
char surecDurumu(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray s = f.readAll();
    const qsizetype kapa = s.lastIndexOf(')');
    const char d = kapa > 0 && kapa + 2 < s.size() ? s[kapa + 2] : 0;
    return d == 'Z' || d == 'X' ? 0 : d;
}

// The live processes of a process group, from /proc.
QList<pid_t> grubunSurecleri(pid_t grup) {
    QList<pid_t> l;
    for (const QString& ad : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool sayi = false;
        const pid_t pid = pid_t(ad.toInt(&sayi));
        if (!sayi) continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray s = f.readAll();
        const QList<QByteArray> alan = s.mid(s.lastIndexOf(')') + 2).split(' ');
        // state ppid pgrp ...
        if (alan.size() > 2 && alan[2].toInt() == grup && alan[0] != "Z" && alan[0] != "X") l << pid;
    }
    return l;
}

class BekciTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QProcess bekci;
    QByteArray gunluk;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(BEKCI), dir.filePath(QStringLiteral("virelo-bekci"))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(BEKCI_COCUK), dir.filePath(QStringLiteral("virelodesktop"))));
        for (const char* ad : {"virelo-bekci", "virelodesktop"}) {
            const QString yol = dir.filePath(QString::fromLatin1(ad));
            QFile::setPermissions(yol, QFile::permissions(yol) | QFileDevice::ExeUser);
        }
    }

    void TearDown() override {
        if (bekci.state() != QProcess::NotRunning) {
            bekci.kill();
            bekci.waitForFinished(5000);
        }
        for (const Baslama& b : baslamalar())
            if (b.grup > 1 && b.grup != ::getpgrp()) ::kill(-b.grup, SIGKILL);
        if (HasFailure()) std::cerr << "--- watcher's output ---\n" << cikti().toStdString() << "\n";
    }

    void davranis(const QStringList& satirlar) {
        QFile f(dir.filePath(QStringLiteral("davranis.tmp")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(satirlar.join('\n').toUtf8() + '\n');
        f.close();
        ASSERT_TRUE(::rename(qPrintable(f.fileName()), qPrintable(dir.filePath(QStringLiteral("davranis")))) == 0);
    }

    // Started from a folder of its own, not its own one, with no arguments: it
    // finds the program beside itself.
    void baslat() {
        QProcessEnvironment o = QProcessEnvironment::systemEnvironment();
        o.insert(QStringLiteral("BEKCI_DENEME"), QStringLiteral("gecti"));
        bekci.setProcessEnvironment(o);
        bekci.setWorkingDirectory(QDir::tempPath());
        bekci.setProcessChannelMode(QProcess::SeparateChannels);
        bekci.start(dir.filePath(QStringLiteral("virelo-bekci")), {});
        ASSERT_TRUE(bekci.waitForStarted());
    }

    QString cikti() {
        gunluk += bekci.readAllStandardError();
        return QString::fromUtf8(gunluk);
    }

    QList<Baslama> baslamalar() {
        QList<Baslama> l;
        QFile f(dir.filePath(QStringLiteral("baslamalar")));
        if (!f.open(QIODevice::ReadOnly)) return l;
        for (const QByteArray& satir : f.readAll().split('\n')) {
            const QList<QByteArray> a = satir.split(' ');
            if (a.size() < 8) continue;
            l << Baslama{a[0].toInt(), pid_t(a[1].toInt()), pid_t(a[2].toInt()), a[3].toLongLong(), a[4].toInt(),
                         QString::fromLatin1(a[5]), QString::fromLatin1(a[6]), QString::fromLatin1(a[7])};
        }
        return l;
    }

    // The n-th start, once it has come (generous: a loaded machine).
    std::optional<Baslama> baslamayiBekle(int n, int sinirMs = 30000) {
        QList<Baslama> l;
        if (!test::bekleKi([&] { return (l = baslamalar()).size() >= n; }, sinirMs)) return std::nullopt;
        return l[n - 1];
    }
};

// Each way the program may end, with what the watcher must log it as; each
// is followed by a new start.
struct Bitis {
    const char* ad;
    int sinyal;     // sent to the running program; 0: it exits by itself
    int durum;      // its exit status when sinyal is 0
    const char* sebep;
};

void PrintTo(const Bitis& b, std::ostream* os) { *os << b.ad; }

class BekciBitisTest : public BekciTest, public ::testing::WithParamInterface<Bitis> {};

TEST_P(BekciBitisTest, EveryEndIsLoggedWithItsCauseAndTheProgramStartsAgain) {
    const Bitis& b = GetParam();
    davranis(b.sinyal ? QStringList{"bekle"} : QStringList{QStringLiteral("cik %1").arg(b.durum), "bekle"});
    baslat();
    const auto ilk = baslamayiBekle(1);
    ASSERT_TRUE(ilk) << "the program was never started";
    if (b.sinyal) {
        ASSERT_EQ(::kill(ilk->pid, b.sinyal), 0);
    }
    const auto ikinci = baslamayiBekle(2);
    ASSERT_TRUE(ikinci) << "not started again after it was " << b.sebep;
    EXPECT_NE(ikinci->pid, ilk->pid);
    EXPECT_TRUE(test::bekleKi([&] { return cikti().contains(QStringLiteral("virelodesktop ended: ") + b.sebep); }, 10000))
        << "expected the cause '" << b.sebep << "'";
    EXPECT_EQ(bekci.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Bitisler, BekciBitisTest,
    ::testing::Values(
        // kill -9, and the out-of-memory killer
        Bitis{"Kill", SIGKILL, 0, "killed by SIGKILL"},
        Bitis{"Segv", SIGSEGV, 0, "killed by SIGSEGV"},
        Bitis{"Abort", SIGABRT, 0, "killed by SIGABRT"},
        Bitis{"Bus", SIGBUS, 0, "killed by SIGBUS"},
        // Sent to the program itself, not to the watcher: no stop.
        Bitis{"Term", SIGTERM, 0, "killed by SIGTERM"},
        Bitis{"Int", SIGINT, 0, "killed by SIGINT"},
        Bitis{"Hup", SIGHUP, 0, "killed by SIGHUP"},
        Bitis{"Pipe", SIGPIPE, 0, "killed by SIGPIPE"},
        Bitis{"Usr1", SIGUSR1, 0, "killed by SIGUSR1"},
        // An X connection cut by another client ends the toolkit's program so.
        Bitis{"Status1", 0, 1, "exited with status 1"},
        // A program that ends by itself leaves the board open just the same.
        Bitis{"Status0", 0, 0, "exited with status 0"},
        Bitis{"Status2", 0, 2, "exited with status 2"},
        Bitis{"Status127", 0, 127, "exited with status 127"},
        Bitis{"Status255", 0, 255, "exited with status 255"}),
    [](const ::testing::TestParamInfo<Bitis>& i) { return std::string(i.param.ad); });

TEST_F(BekciTest, TheProgramBesideItGetsNoArgumentsNoInputItsEnvironmentAGroupOfItsOwnAndNoSignalsHeld) {
    davranis({"bekle"});
    baslat();
    const auto b = baslamayiBekle(1);
    ASSERT_TRUE(b) << "the program beside the watcher was never started";
    EXPECT_EQ(b->argc, 1);
    EXPECT_EQ(b->giris.toStdString(), "null");
    EXPECT_EQ(b->deneme.toStdString(), "gecti");
    EXPECT_EQ(b->grup, b->pid) << "the program is not the leader of a group of its own";
    EXPECT_NE(b->grup, ::getpgrp());
    EXPECT_EQ(b->sinyaller.toStdString(), "-") << "b: blocked, i: ignored";
}

// At every start the X server is not up yet: the program ends at once, again
// and again. Each wait is at least the one before it doubled (never less;
// on a loaded machine it may be more), and the starts go on. Each cause is
// logged once while it repeats.
TEST_F(BekciTest, AProgramThatKeepsFailingIsStartedAgainAfterAGrowingWait) {
    davranis({"cik 1"});
    baslat();
    ASSERT_TRUE(baslamayiBekle(6, 60000)) << "fewer than six starts";
    const QList<Baslama> l = baslamalar();
    QList<qint64> ara;
    for (int i = 1; i < 6; ++i) ara << l[i].ms - l[i - 1].ms;
    // First at once, then 0.5 s, 1 s, 2 s, 4 s.
    const QList<qint64> enAz{0, 450, 950, 1950, 3950};
    for (int i = 0; i < 5; ++i) EXPECT_GE(ara[i], enAz[i]) << "wait " << i + 1;
    EXPECT_LT(ara[1], ara[4]) << "the waits do not grow";
    EXPECT_EQ(cikti().count(QStringLiteral("virelodesktop ended: exited with status 1")), 1) << "logged more than once in a row";

    // Another cause is logged, with how often the one before came.
    davranis({"cik 3"});
    ASSERT_TRUE(test::bekleKi([&] { return cikti().contains(QStringLiteral("virelodesktop ended: exited with status 3")); },
                              60000));
    EXPECT_TRUE(cikti().contains(QStringLiteral("more time(s) in a row")));
    EXPECT_EQ(bekci.state(), QProcess::Running);
}

// Four early ends build the wait up to 4 s; then a run long past its start,
// killed, is started again at once.
TEST_F(BekciTest, ALongRunResetsTheWait) {
    davranis({"cik 1", "cik 1", "cik 1", "cik 1", "bekle"});
    baslat();
    const auto uzun = baslamayiBekle(5, 60000);
    ASSERT_TRUE(uzun);
    // Past what counts as a long run (10 s).
    while (simdiMs() - uzun->ms < 11000) test::olaylariIsle(200);
    const qint64 olduruldu = simdiMs();
    ASSERT_EQ(::kill(uzun->pid, SIGKILL), 0);
    const auto sonraki = baslamayiBekle(6);
    ASSERT_TRUE(sonraki);
    EXPECT_LT(sonraki->ms - olduruldu, 2500) << "the wait after the early ends was kept";
}

class BekciDurmaTest : public BekciTest, public ::testing::WithParamInterface<int> {};

// A service stop: the program and every process of its group end (one of
// them ignores SIGTERM), then the watcher, with status 0, without starting
// the program again.
TEST_P(BekciDurmaTest, AStopEndsTheProgramsGroupAndTheWatcherAndLeavesNoProcess) {
    davranis({"cocuklu"});
    baslat();
    const auto b = baslamayiBekle(1);
    ASSERT_TRUE(b);
    QFile torunDosyasi(dir.filePath(QStringLiteral("torun")));
    ASSERT_TRUE(torunDosyasi.open(QIODevice::ReadOnly));
    const pid_t torun = pid_t(torunDosyasi.readAll().trimmed().toInt());
    ASSERT_GT(torun, 0);
    ASSERT_NE(surecDurumu(torun), 0);
    ASSERT_EQ(grubunSurecleri(b->grup).size(), 2);

    ASSERT_EQ(::kill(pid_t(bekci.processId()), GetParam()), 0);
    ASSERT_TRUE(bekci.waitForFinished(20000)) << "the watcher did not end";
    EXPECT_EQ(bekci.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(bekci.exitCode(), 0);
    // A SIGKILL sent is not yet a process gone: wait for it, generously.
    EXPECT_TRUE(test::bekleKi([&] { return surecDurumu(b->pid) == 0; }, 10000)) << "the program is left";
    EXPECT_TRUE(test::bekleKi([&] { return surecDurumu(torun) == 0; }, 10000)) << "a process of its group is left";
    EXPECT_TRUE(grubunSurecleri(b->grup).isEmpty());
    EXPECT_EQ(baslamalar().size(), 1) << "started again on a stop";
}

INSTANTIATE_TEST_SUITE_P(Durmalar, BekciDurmaTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == SIGTERM ? "Term" : "Int");
                         });

}  // namespace
