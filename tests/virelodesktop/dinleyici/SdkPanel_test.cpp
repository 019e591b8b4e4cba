// The official JS SDK as the school's control panel against the stand-in's
// database: it writes a command, a notice and a countdown and watches the
// board reset them; it watches presence while the board's connection drops
// and comes back. The board's reactions are checked here.

#include "virelodesktop/dinleyici/DinleyiciFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace test::dinleyici;

namespace {

const QString kPeers = QStringLiteral(VIRELO_SOURCE_DIR "/tools/rtdb-peers");

class SdkPanelTest : public DinleyiciFixture {};

TEST_F(SdkPanelTest, TheBoardReactsToThePanelAndItsPresenceFollowsTheConnection) {
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty() || !QFile::exists(kPeers + "/node_modules/firebase/package.json"))
        GTEST_SKIP() << "the npm peers are not installed: run tools/rtdb-peers/install.sh (scripts/test does)";
    baslat();

    QProcess panel;
    panel.setProgram(node);
    panel.setArguments({kPeers + "/board/panel.mjs", standin.host(), QString::number(okulId), QString::number(tahtaId)});
    panel.setProcessChannelMode(QProcess::MergedChannels);
    QStringList cikti;
    QString tampon;
    QObject::connect(&panel, &QProcess::readyRead, &baglam, [&] {
        tampon += QString::fromUtf8(panel.readAll());
        int n;
        while ((n = tampon.indexOf('\n')) >= 0) {
            const QString satir = tampon.left(n).trimmed();
            tampon.remove(0, n + 1);
            cikti << satir;
            if (!satir.startsWith("STEP ")) continue;
            const QString ad = satir.mid(5);
            if (ad == "drop") dinleyici->veritabani()->baglantiyiKes();
            if (ad == "back") dinleyici->veritabani()->baglan();
            panel.write("GO\n");
        }
    });
    panel.start();
    ASSERT_TRUE(panel.waitForStarted(5000));
    const bool bitti = test::bekleKi([&] { return panel.state() == QProcess::NotRunning; }, 90000);
    if (!bitti) panel.kill();
    tampon += QString::fromUtf8(panel.readAll());
    cikti << tampon;
    const std::string gunluk = cikti.join('\n').toStdString();
    ASSERT_TRUE(bitti) << gunluk;
    ASSERT_NE(panel.exitCode(), 77) << gunluk;
    EXPECT_EQ(panel.exitCode(), 0) << gunluk;

    // What the board did with them.
    EXPECT_EQ(ses->cagrilar, std::vector<bool>{true});
    ASSERT_EQ(ortam->bildirimler.size(), 1u) << gunluk;
    EXPECT_EQ(ortam->bildirimler[0].a, 11);
    EXPECT_EQ(ortam->bildirimler[0].b, "Toplantı 10:00");
    EXPECT_EQ(ortam->geriSayimlar, std::vector<int>{90});
    EXPECT_TRUE(ortam->komutlar.isEmpty());
    EXPECT_TRUE(test::bekleKi([&] { return abonelikSayisi() == 8; }));
}

}  // namespace
