#pragma once
// A board program run as the real executable under its own Xvfb and openbox,
// against an in-process stand-in (with its database) on a free port, with a
// config of its own beside a copy of the executable. The machine commands it
// runs (shutdown, pactl) are recording stand-ins first on its PATH, so no test
// ever shuts this machine down.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <iostream>
#include <QTemporaryDir>
#include <QThread>
#include <optional>
#include <unistd.h>

#include "ayar/KurulumAyar.h"
#include "support/StandinOrtami.h"
#include "support/TestYardim.h"

struct Geometri {
    int x = 0, y = 0, w = 0, h = 0;
};

class XvfbTahta : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ekran;
    QProcess xvfb, openbox, program;
    std::unique_ptr<test::StandinOrtami> ortam;
    standin::StandinSunucu* sunucu = nullptr;
    standin::StandinVeritabani* veritabani = nullptr;
    int goruntuNo = 0;
    // Written into the program's config over the defaults.
    QMap<QString, QString> ekAyarlar;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* arac : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "import", "zbarimg"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(arac)).isEmpty())
                GTEST_SKIP() << arac << " is not installed";
        _xvfbBaslat();
        openbox.setProcessEnvironment(_ortam());
        openbox.start(QStringLiteral("openbox"), {});
        ASSERT_TRUE(openbox.waitForStarted());
        QThread::msleep(500);

        ortam = std::make_unique<test::StandinOrtami>(true);
        sunucu = &ortam->sunucu;
        veritabani = &ortam->veritabani;
        ASSERT_NE(sunucu->dinle(0), 0);
        KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
    }

    void TearDown() override {
        for (QProcess* p : {&program, &openbox, &xvfb})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000)) p->kill();
                p->waitForFinished(2000);
            }
        if (HasFailure() && program.bytesAvailable() >= 0) {
            const QByteArray log = program.readAll();
            std::cerr << "--- program output ---\n" << log.right(4000).toStdString() << "\n";
        }
    }

    QProcessEnvironment _ortam() const {
        QProcessEnvironment o = QProcessEnvironment::systemEnvironment();
        o.insert(QStringLiteral("DISPLAY"), ekran);
        o.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        o.remove(QStringLiteral("WAYLAND_DISPLAY"));
        o.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bin")) + ":" + o.value(QStringLiteral("PATH")));
        return o;
    }

    void _xvfbBaslat() {
        // Parallel tests each pick their own display number.
        for (int deneme = 0; deneme < 40; ++deneme) {
            const int n = 200 + int((getpid() * 7 + deneme * 13) % 700);
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            ekran = QStringLiteral(":%1").arg(n);
            xvfb.start(QStringLiteral("Xvfb"), {ekran, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
            if (!xvfb.waitForStarted()) continue;
            bool hazir = test::bekleKi([&] {
                return xvfb.state() != QProcess::Running || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
            }, 5000);
            if (hazir && xvfb.state() == QProcess::Running) return;
            xvfb.kill();
            xvfb.waitForFinished();
        }
        FAIL() << "no free display for Xvfb";
    }

    // Each line one run: the program's name and its arguments.
    QStringList kayitliKomutlar() const {
        QFile f(dir.filePath(QStringLiteral("komutlar.txt")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    void _kayitciKomutlariYaz() {
        QDir().mkpath(dir.filePath(QStringLiteral("bin")));
        for (const char* ad : {"shutdown", "pactl"}) {
            const QString yol = dir.filePath(QStringLiteral("bin/") + QString::fromLatin1(ad));
            QFile f(yol);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n")
                        .arg(QString::fromLatin1(ad), dir.filePath(QStringLiteral("komutlar.txt")))
                        .toUtf8());
            f.close();
            QFile::setPermissions(yol, QFile::permissions(yol) | QFileDevice::ExeUser);
        }
    }

    // The program beside its own virelo.conf.
    void programiBaslat() {
        _kayitciKomutlariYaz();
        const QString calisma = dir.filePath(QStringLiteral("calisma"));
        QDir().mkpath(calisma + "/veri");
        const QString exe = calisma + "/virelodesktop";
        ASSERT_TRUE(QFile::copy(QStringLiteral(VIRELO_BINARY_DIR "/virelodesktop/virelodesktop"), exe))
            << "build the virelodesktop target first";
        QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeUser);
        {
            QSettings ini(calisma + "/virelo.conf", QSettings::IniFormat);
            const auto degerler = ortam->ayarlar(calisma + "/veri/");
            for (auto it = degerler.begin(); it != degerler.end(); ++it) ini.setValue(it.key(), it.value());
            for (auto it = ekAyarlar.begin(); it != ekAyarlar.end(); ++it) ini.setValue(it.key(), it.value());
        }
        program.setProcessEnvironment(_ortam());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setWorkingDirectory(calisma);
        program.start(exe, {});
        ASSERT_TRUE(program.waitForStarted());
    }

    QString calistir(const QString& arac, const QStringList& arg) {
        QProcess p;
        p.setProcessEnvironment(_ortam());
        p.start(arac, arg);
        if (!p.waitForFinished(10000)) return {};
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The program's top-level, mapped window.
    QString pencere() {
        const QStringList l = calistir(QStringLiteral("xdotool"),
                                       {"search", "--onlyvisible", "--pid", QString::number(program.processId())})
                                  .split('\n', Qt::SkipEmptyParts);
        return l.isEmpty() ? QString() : l.last();
    }

    std::optional<Geometri> geometri() {
        const QString w = pencere();
        if (w.isEmpty()) return std::nullopt;
        // The client's own geometry, without the frame.
        const QString cikti = calistir(QStringLiteral("xwininfo"), {"-id", w});
        Geometri g;
        for (const QString& satir : cikti.split('\n')) {
            const QString s = satir.trimmed();
            auto sayi = [&](const char* on) { return s.mid(qsizetype(strlen(on))).trimmed().toInt(); };
            if (s.startsWith("Absolute upper-left X:")) g.x = sayi("Absolute upper-left X:");
            if (s.startsWith("Absolute upper-left Y:")) g.y = sayi("Absolute upper-left Y:");
            if (s.startsWith("Width:")) g.w = sayi("Width:");
            if (s.startsWith("Height:")) g.h = sayi("Height:");
        }
        return g;
    }

    QString durum() {
        const QString w = pencere();
        return w.isEmpty() ? QString() : calistir(QStringLiteral("xprop"), {"-id", w, "_NET_WM_STATE"});
    }

    QString etkinPencere() { return calistir(QStringLiteral("xdotool"), {"getactivewindow"}); }

    QImage ekranAl(const QString& ad) {
        const QString yol = dir.filePath(QStringLiteral("%1-%2.png").arg(++goruntuNo).arg(ad));
        calistir(QStringLiteral("import"), {"-window", "root", yol});
        // Kept for a look when a test fails.
        const QString kalici = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri/uca-uc");
        QDir().mkpath(kalici);
        QFile::remove(kalici + "/" + QFileInfo(yol).fileName());
        QFile::copy(yol, kalici + "/" + QFileInfo(yol).fileName());
        return QImage(yol);
    }

    // The locked main screen: full screen, its title bar in the primary colour.
    bool anaEkranTamEkran() {
        auto g = geometri();
        if (!g || g->x != 0 || g->y != 0 || g->w != 1920 || g->h != 1080) return false;
        const QString d = durum();
        if (!d.contains("_NET_WM_STATE_FULLSCREEN") || !d.contains("_NET_WM_STATE_ABOVE")) return false;
        const QImage img = ekranAl(QStringLiteral("ana"));
        return !img.isNull() && img.pixelColor(960, 8) == QColor(0x25, 0x68, 0x7C) &&
               img.pixelColor(300, 40) == QColor(0x25, 0x68, 0x7C);
    }

    void tikla(int x, int y) {
        calistir(QStringLiteral("xdotool"), {"mousemove", QString::number(x), QString::number(y), "click", "1"});
    }
    void yaz(const QString& metin) { calistir(QStringLiteral("xdotool"), {"type", "--delay", "40", metin}); }

    // The stand-in's data: a session for the first device to register, on board 70.
    void eslesmisYap() {
        auto& v = sunucu->veri();
        v["tahtaOturumlari"] = standin::json::array({{{"a", 70}, {"b", v["sonrakiCihazId"]}, {"c", "uca-uc-oturum"}}});
    }
};
