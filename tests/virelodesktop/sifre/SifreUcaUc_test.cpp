// End to end: the real program under Xvfb and openbox against the stand-in.
// The side menu opens the code screen; a code typed into its field and sent
// with the done key opens the board, whose window becomes the unlocked strip.

#include "virelodesktop/XvfbTahta.h"

#include "tools/sifreyapici/SifreYapici.h"

namespace {

using SifreUcaUcTest = XvfbTahta;

TEST_F(SifreUcaUcTest, ACodeFromTheSideMenuOpensTheBoard) {
    // The code is made for today's shift; the local day must not change while the test runs.
    if (QTime::currentTime() > QTime(23, 58)) GTEST_SKIP() << "too close to midnight";
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    test::olaylariIsle(1000);

    // The menu button, then the fourth row of the drawer (150 title, 8 gap, rows of 52).
    tikla(32, 32);
    test::olaylariIsle(800);
    ekranAl(QStringLiteral("sifre-menu"));
    tikla(120, 150 + 8 + 3 * 52 + 26);
    test::olaylariIsle(1200);
    const QImage ekran = ekranAl(QStringLiteral("sifre-ekran"));
    // The keypad's light teal tiles around the middle of the screen.
    ASSERT_EQ(ekran.pixelColor(960 - 150, 470), QColor(0xB2, 0xDF, 0xDB));

    // A wrong code first: it stays and the board stays locked.
    std::optional<Geometri> g;
    const qint64 k = KurulumAyar::testDegerleri().value("code/day_offset").toLongLong();
    const QDateTime simdi = QDateTime::currentDateTime();
    tikla(960, 384);
    yaz(sifreyapici::sifreYap(simdi, 5, 2, 2, 99, k));
    tikla(960 + 108, 757);
    test::olaylariIsle(1500);
    ekranAl(QStringLiteral("sifre-gecersiz"));
    g = geometri();
    ASSERT_TRUE(g && g->w == 1920 && g->h == 1080);

    // Cleared with the delete key, then the good one.
    for (int i = 0; i < 16; ++i) tikla(960 - 109, 757);
    yaz(sifreyapici::sifreYap(simdi, 5, 2, 2, 41, k));
    test::olaylariIsle(300);
    ekranAl(QStringLiteral("sifre-dolu"));
    tikla(960 + 108, 757);
    ASSERT_TRUE(test::bekleKi([&] {
        g = geometri();
        return g && g->w == 94 && g->h == 190;
    }, 20000)) << (g ? g->w : -1) << "x" << (g ? g->h : -1);
    EXPECT_EQ(g->x, 1920 - 94);
    test::olaylariIsle(1000);
    ekranAl(QStringLiteral("sifre-acildi"));
}

}  // namespace
