// End to end: the real program under Xvfb and openbox against the stand-in.
// The side menu opens the code screen; a code typed into its field and sent
// with the done key opens the board, whose window becomes the unlocked strip.

#include "virelodesktop/XvfbTahta.h"

#include <QElapsedTimer>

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

namespace {

// Guessing by the ten shifts of one code: the board's real state, as the window
// manager and the stand-in's database have it, stays locked.
class SifreDenemeUcaUcTest : public XvfbTahta {
protected:
    void kodEkraniniAc() {
        tikla(32, 32);
        test::olaylariIsle(800);
        tikla(120, 150 + 8 + 3 * 52 + 26);
        test::olaylariIsle(1200);
    }
    // Clears the field, types the code and presses the done key.
    void dene(const QString& kod) {
        tikla(960, 384);
        calistir(QStringLiteral("xdotool"), {"key", "--delay", "30", "ctrl+a", "BackSpace"});
        yaz(kod);
        tikla(960 + 108, 757);
        test::olaylariIsle(600);
    }
    bool kilitli() {
        const auto g = geometri();
        return g && g->x == 0 && g->y == 0 && g->w == 1920 && g->h == 1080 && tamEkranda();
    }
    // The board's node as the board last wrote it.
    standin::json dugum() { return standin::json(veritabani->rtdb().deger("/7/a/70/a")); }
};

TEST_F(SifreDenemeUcaUcTest, TenShiftsTypedInARowTheRightOneLastLeaveTheBoardLocked) {
    if (QTime::currentTime() > QTime(23, 55)) GTEST_SKIP() << "too close to midnight";
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    test::olaylariIsle(1000);
    ASSERT_TRUE(test::bekleKi([&] { return dugum().is_object() && dugum().contains("e"); }, 20000)) << dugum().dump();
    ASSERT_NE(dugum()["e"], 3);
    kodEkraniniAc();
    ASSERT_EQ(ekranAl(QStringLiteral("deneme-ekran")).pixelColor(960 - 150, 470), QColor(0xB2, 0xDF, 0xDB));

    const qint64 k = KurulumAyar::testDegerleri().value("code/day_offset").toLongLong();
    const QDateTime simdi = QDateTime::currentDateTime();
    const QString acik = sifreyapici::acikMetin(sifreyapici::alanlar(simdi, 30, 2, 1, 41));
    const int dogru = int(((simdi.date().day() + k) % 10 + 10) % 10);
    ASSERT_EQ(sifreyapici::kaydir(acik, 0, dogru), sifreyapici::sifreYap(simdi, 30, 2, 1, 41, k));
    QElapsedTimer beklemeBasi;
    for (int i = 1; i <= 10; ++i) {
        dene(sifreyapici::kaydir(acik, 0, (dogru + i) % 10));
        if (i == 3) beklemeBasi.start();
        if (i == 4) ekranAl(QStringLiteral("deneme-bekle"));
        ASSERT_TRUE(kilitli()) << "after shift " << i << ": " << durum().toStdString();
    }
    // Long enough for an opening to reach the window and the database.
    test::olaylariIsle(3000);
    ekranAl(QStringLiteral("deneme-son"));
    EXPECT_TRUE(kilitli()) << durum().toStdString();
    EXPECT_NE(dugum()["e"], 3) << dugum().dump();
    EXPECT_NE(dugum().value("a", standin::json()), 41) << dugum().dump();

    // The count is the run's: back to the main screen and in again, the right
    // code is still refused while the wait lasts.
    tikla(32, 32);
    test::olaylariIsle(1000);
    kodEkraniniAc();
    if (beklemeBasi.elapsed() > 50000) {
        std::cerr << "the machine was too slow to try the reopened screen within the wait\n";
        return;
    }
    dene(sifreyapici::kaydir(acik, 0, dogru));
    test::olaylariIsle(3000);
    ekranAl(QStringLiteral("deneme-yeniden"));
    EXPECT_TRUE(kilitli()) << durum().toStdString();
    EXPECT_NE(dugum()["e"], 3) << dugum().dump();
}

}  // namespace
