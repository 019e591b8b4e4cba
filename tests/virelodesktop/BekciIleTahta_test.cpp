// The board started as an installed board starts it, through its watcher, the
// real program under Xvfb and openbox: killed with kill -9, and its X
// connection cut by another client (XKillClient, what xkill does), the X
// server shows its lock window again, mapped and covering the screen, within
// 3 s.

#include "XvfbTahta.h"

#include <QElapsedTimer>
#include <csignal>

namespace {

const QString kDurum = QStringLiteral("/7/a/70/a");
const QRect kEkran(0, 0, 1920, 1080);

class BekciIleTahtaTest : public XvfbTahta {
protected:
    // How long the first start took to show the lock, for a failure's message.
    qint64 ilkBaslangicMs = -1;

    // The watcher and the program side by side with the program's config, as
    // in the installed folder; the watcher in `program`.
    void bekciIleBaslat() {
        _kayitciKomutlariYaz();
        const QString calisma = dir.filePath(QStringLiteral("calisma"));
        QDir().mkpath(calisma + "/veri");
        for (const char* ad : {"virelodesktop", "virelo-bekci"}) {
            const QString hedef = calisma + "/" + QString::fromLatin1(ad);
            ASSERT_TRUE(QFile::copy(QStringLiteral(VIRELO_BINARY_DIR "/virelodesktop/") + QString::fromLatin1(ad), hedef))
                << "build the " << ad << " target first";
            QFile::setPermissions(hedef, QFile::permissions(hedef) | QFileDevice::ExeUser);
        }
        {
            QSettings ini(calisma + "/virelo.conf", QSettings::IniFormat);
            const auto degerler = ortam->ayarlar(calisma + "/veri/");
            for (auto it = degerler.begin(); it != degerler.end(); ++it) ini.setValue(it.key(), it.value());
        }
        program.setProcessEnvironment(_ortam());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setWorkingDirectory(calisma);
        program.start(calisma + "/virelo-bekci", {});
        ASSERT_TRUE(program.waitForStarted());
    }

    // The board program the watcher runs now, from /proc: its live child.
    pid_t tahta() {
        const qint64 bekci = program.processId();
        QFile cocuklar(QStringLiteral("/proc/%1/task/%1/children").arg(bekci));
        if (!cocuklar.open(QIODevice::ReadOnly)) return 0;
        for (const QByteArray& c : cocuklar.readAll().split(' ')) {
            QFile f(QStringLiteral("/proc/%1/stat").arg(c.trimmed().toInt()));
            if (c.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) continue;
            const QByteArray st = f.readAll();
            const QByteArray durum = st.mid(st.lastIndexOf(')') + 2, 1);
            if (st.contains("(virelodesktop)") && durum != "Z" && durum != "X") return pid_t(c.trimmed().toInt());
        }
        return 0;
    }

    // The window of process pid that the X server shows covering the screen
    // with nothing mapped above it (its own, not a frame); 0 for none.
    xcb_window_t kilitPenceresi(pid_t pid) {
        if (!pid) return 0;
        XBaglanti x(ekran);
        if (xcb_connection_has_error(x.c)) return 0;
        std::function<xcb_window_t(xcb_window_t, int)> bul = [&](xcb_window_t w, int derinlik) -> xcb_window_t {
            const auto p = x.ozellik(w, "_NET_WM_PID");
            if (!p.empty() && pid_t(p[0]) == pid) return w;
            if (derinlik == 0) return 0;
            xcb_window_t sonuc = 0;
            if (auto* r = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, w), nullptr)) {
                const xcb_window_t* c = xcb_query_tree_children(r);
                for (int i = 0; i < xcb_query_tree_children_length(r) && !sonuc; ++i) sonuc = bul(c[i], derinlik - 1);
                free(r);
            }
            return sonuc;
        };
        auto* r = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.kok), nullptr);
        if (!r) return 0;
        const xcb_window_t* cocuk = xcb_query_tree_children(r);
        const int n = xcb_query_tree_children_length(r);
        xcb_window_t kilit = 0;
        // Bottom to top: the last one that covers the screen counts, and then
        // nothing mapped may lie above it.
        for (int i = 0; i < n; ++i) {
            QRect alan;
            const bool gorunur = x.gorunur(cocuk[i], &alan);
            if (!gorunur || !alan.intersects(kEkran)) continue;
            const xcb_window_t w = bul(cocuk[i], 3);
            QRect kendi;
            kilit = w && alan.contains(kEkran) && x.gorunur(w, &kendi) && kendi.contains(kEkran) ? w : 0;
        }
        free(r);
        return kilit;
    }

    // The locked main screen in a screenshot: its title bar in the primary colour.
    bool anaEkranda() {
        const QImage img = ekranAl(QStringLiteral("bekci"));
        return !img.isNull() && img.pixelColor(960, 8) == QColor(0x25, 0x68, 0x7C) &&
               img.pixelColor(300, 40) == QColor(0x25, 0x68, 0x7C);
    }

    // After an end of the program before: a new one, its lock shown.
    void geriGelir(pid_t once, const char* ne) {
        QElapsedTimer t;
        t.start();
        pid_t yeni = 0;
        qint64 pidMs = -1;
        auto geldi = [&] {
            yeni = tahta();
            if (yeni && yeni != once && pidMs < 0) pidMs = t.elapsed();
            return yeni && yeni != once && kilitPenceresi(yeni);
        };
        const bool zamaninda = test::bekleKi(geldi, 3000);
        if (!zamaninda) {
            const bool sonunda = test::bekleKi(geldi, 60000);
            ekranAl(QStringLiteral("gelmedi"));
            FAIL() << "after " << ne << " the lock " << (sonunda ? "came back only after " : "did not come back in ")
                   << t.elapsed() << " ms (the program was started again after " << pidMs
                   << " ms; its first start showed the lock after " << ilkBaslangicMs << " ms)";
        }
    }
};

TEST_F(BekciIleTahtaTest, KilledOrCutOffFromTheXServerTheLockIsBackWithin3s) {
    eslesmisYap();
    bekciIleBaslat();
    if (HasFatalFailure()) return;
    pid_t birinci = 0;
    QElapsedTimer ilk;
    ilk.start();
    ASSERT_TRUE(test::bekleKi([&] { return kilitPenceresi(birinci = tahta()) != 0; }, 60000)) << "no lock at start";
    ilkBaslangicMs = ilk.elapsed();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranda(); }, 60000));
    ASSERT_TRUE(test::bekleKi([&] { return veritabani->rtdb().dinlemeSayisi(kDurum) == 1; }, 30000));

    ASSERT_EQ(::kill(birinci, SIGKILL), 0);
    geriGelir(birinci, "kill -9");
    if (HasFatalFailure()) return;
    const pid_t ikinci = tahta();
    QElapsedTimer calisiyor;
    calisiyor.start();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranda(); }, 60000)) << "the restarted board is not on its locked main screen";
    // A board up a while, as the first: an end soon after a start counts as
    // a failing start, which the watcher starts again only after a wait.
    while (calisiyor.elapsed() < 10500) test::olaylariIsle(200);

    // What xkill does, from a client of the test's own.
    const xcb_window_t w = kilitPenceresi(ikinci);
    ASSERT_NE(w, 0u);
    {
        XBaglanti x(ekran);
        ASSERT_FALSE(xcb_connection_has_error(x.c));
        ASSERT_EQ(xcb_request_check(x.c, xcb_kill_client_checked(x.c, w)), nullptr);
    }
    geriGelir(ikinci, "XKillClient");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(test::bekleKi([&] { return anaEkranda(); }, 60000));

    // Cut off, the toolkit ends the program with status 1, or now and then a
    // crash on the way out: either is an end, logged.
    const QString log = QString::fromUtf8(program.peek(program.bytesAvailable()));
    EXPECT_TRUE(log.contains(QStringLiteral("virelodesktop ended: killed by SIGKILL"))) << log.right(2000).toStdString();
    EXPECT_EQ(log.count(QStringLiteral("virelodesktop ended: ")), 2) << log.right(2000).toStdString();
}

}  // namespace
