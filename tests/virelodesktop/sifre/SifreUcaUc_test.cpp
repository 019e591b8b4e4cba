// End to end: the real program under Xvfb and openbox against the stand-in.
// The side menu opens the code screen; a code typed into its field and sent
// with the done key opens the board, whose window becomes the unlocked strip.

#include "virelodesktop/XvfbTahta.h"

#include <QElapsedTimer>
#include <sys/stat.h>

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
    // Around the notice bar, which is at most 720 wide, centred, 10 from the top.
    static constexpr QRect kUst{560, 0, 800, 160};

    // The menu button, then the drawer's fourth row once the drawer is all out
    // (white to its right edge, the page beside it dimmed; the page's own card
    // is white there too); true once the keypad's teal tiles show. A tap lost
    // on a loaded machine is tried again.
    bool kodEkraniniAc() {
        for (int deneme = 0; deneme < 3; ++deneme) {
            tikla(32, 32);
            if (!test::bekleKi([&] {
                    const QImage img = ekranAl(QStringLiteral("menu"));
                    return img.pixelColor(350, 700) == QColor(Qt::white) && img.pixelColor(1000, 700).lightness() < 160;
                }, 10000))
                continue;
            test::olaylariIsle(300);
            tikla(120, 150 + 8 + 3 * 52 + 26);
            if (test::bekleKi([&] {
                    return ekranAl(QStringLiteral("kod-ekrani")).pixelColor(960 - 150, 470) == QColor(0xB2, 0xDF, 0xDB);
                }, 10000))
                return true;
        }
        ekranAl(QStringLiteral("kod-ekrani-acilmadi"));
        return false;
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

    // The warning notice's see-through amber, over the white page or over the
    // title bar's primary colour.
    static bool kehribar(const QColor& c) {
        const bool beyazUstunde = c.red() > 220 && c.green() > 160 && c.green() < 215 && c.blue() > 80 && c.blue() < 140;
        const bool basligaUstunde =
            std::abs(c.red() - 161) < 14 && std::abs(c.green() - 134) < 14 && std::abs(c.blue() - 64) < 14;
        return beyazUstunde || basligaUstunde;
    }
    // The top of the screen, where the notice bar slides in, straight from the
    // X server: quick enough to catch a notice of three seconds on a loaded machine.
    QImage ustBolge() {
        XBaglanti x(ekran);
        if (xcb_connection_has_error(x.c)) return {};
        auto* r = xcb_get_image_reply(
            x.c, xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.kok, kUst.x(), kUst.y(), kUst.width(), kUst.height(), ~0u),
            nullptr);
        if (!r) return {};
        QImage img;
        if (r->depth == 24 && xcb_get_image_data_length(r) == kUst.width() * kUst.height() * 4)
            img = QImage(xcb_get_image_data(r), kUst.width(), kUst.height(), QImage::Format_RGB32).copy();
        free(r);
        return img;
    }
    // The notice bar: the rows with a run of 300 amber pixels, their bounds;
    // empty when none shows.
    static QRect bildirimAlani(const QImage& img) {
        QRect r;
        for (int y = 0; y < img.height(); ++y) {
            int bas = -1;
            for (int x = 0; x <= img.width(); ++x) {
                const bool tutar = x < img.width() && kehribar(img.pixelColor(x, y));
                if (tutar && bas < 0) bas = x;
                if (!tutar && bas >= 0) {
                    if (x - bas >= 300) r |= QRect(bas, y, x - bas, 1);
                    bas = -1;
                }
            }
        }
        return r;
    }
    // The next notice as drawn, once it has slid into place (the same bounds
    // twice running); a null image when none comes.
    QImage bildirim(const QString& ad) {
        QImage bulunan;
        QRect onceki;
        test::bekleKi([&] {
            const QImage img = ustBolge();
            const QRect a = bildirimAlani(img);
            const bool yerinde = a.width() >= 300 && a.height() >= 20 && a == onceki;
            onceki = a;
            if (yerinde) bulunan = img.copy(a);
            return yerinde;
        }, 15000);
        // Kept for a look when a test fails.
        const QString kalici = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri/uca-uc");
        QDir().mkpath(kalici);
        if (!bulunan.isNull()) bulunan.save(kalici + '/' + ad + QStringLiteral(".png"));
        return bulunan;
    }
    // Gone, so that the next one is not queued behind it.
    bool bildirimGitti() {
        return test::bekleKi([&] { return bildirimAlani(ustBolge()).isEmpty(); }, 15000);
    }
    // The share of pixels in which two notices differ, as far as both reach.
    static double fark(const QImage& a, const QImage& b) {
        const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
        if (w <= 0 || h <= 0) return 1;
        qint64 farkli = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) farkli += a.pixel(x, y) != b.pixel(x, y);
        return double(farkli) / (double(w) * h);
    }
    // Ended at once, as by a crash or a power cut, and started again over the same data folder.
    void yenidenBaslat() {
        program.kill();
        program.waitForFinished(5000);
        QFile::remove(dir.filePath(QStringLiteral("calisma/virelodesktop")));
        programiBaslat();
    }
    QString sayimDosyasi() const { return dir.filePath(QStringLiteral("calisma/veri/SifreDeneme.data")); }
    static mode_t kip(const QString& yol) {
        struct stat st {};
        return ::lstat(QFile::encodeName(yol).constData(), &st) == 0 ? st.st_mode : 0;
    }
};

TEST_F(SifreDenemeUcaUcTest, TenShiftsTypedInARowTheRightOneLastLeaveTheBoardLocked) {
    if (QTime::currentTime() > QTime(23, 55)) GTEST_SKIP() << "too close to midnight";
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    test::olaylariIsle(1000);
    // Listening: its presence is in the board's state.
    ASSERT_TRUE(test::bekleKi([&] { return dugum().is_object() && dugum().value("c", 0) == 1; }, 20000)) << dugum().dump();
    ASSERT_NE(dugum().value("e", 0), 3);
    ASSERT_TRUE(kodEkraniniAc());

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
    EXPECT_NE(dugum().value("e", 0), 3) << dugum().dump();
    EXPECT_NE(dugum().value("a", standin::json()), 41) << dugum().dump();

    // The count outlives the screen: back to the main screen and in again, the
    // right code is still refused while the wait lasts.
    tikla(32, 32);
    test::olaylariIsle(1000);
    ASSERT_TRUE(kodEkraniniAc());
    if (beklemeBasi.elapsed() > 50000) {
        std::cerr << "the machine was too slow to try the reopened screen within the wait\n";
        return;
    }
    dene(sifreyapici::kaydir(acik, 0, dogru));
    test::olaylariIsle(3000);
    ekranAl(QStringLiteral("deneme-yeniden"));
    EXPECT_TRUE(kilitli()) << durum().toStdString();
    EXPECT_NE(dugum().value("e", 0), 3) << dugum().dump();
}

}  // namespace

namespace {

// A restart brings no fresh guesses: three wrong codes, the program ended at
// once and started again over the same data folder, and the right code is
// refused with the wait's notice while the board stays locked.
TEST_F(SifreDenemeUcaUcTest, ThreeWrongCodesThenARestartTheRightCodeIsStillRefusedWithTheWaitShown) {
    if (QTime::currentTime() > QTime(23, 50)) GTEST_SKIP() << "too close to midnight";
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    test::olaylariIsle(1000);
    // Listening: its presence is in the board's state.
    ASSERT_TRUE(test::bekleKi([&] { return dugum().is_object() && dugum().value("c", 0) == 1; }, 20000)) << dugum().dump();
    ASSERT_TRUE(kodEkraniniAc());

    const qint64 k = KurulumAyar::testDegerleri().value("code/day_offset").toLongLong();
    const QDateTime simdi = QDateTime::currentDateTime();
    const QString acik = sifreyapici::acikMetin(sifreyapici::alanlar(simdi, 30, 2, 1, 41));
    const int dogru = int(((simdi.date().day() + k) % 10 + 10) % 10);
    // The first wrong code's notice and the third's, which tells the wait.
    QImage gecersiz, bekleme;
    QElapsedTimer beklemeBasi;
    for (int i = 1; i <= 3; ++i) {
        dene(sifreyapici::kaydir(acik, 0, (dogru + i) % 10));
        if (i == 3) beklemeBasi.start();
        const QImage b = bildirim(QStringLiteral("yeniden-bildirim-%1").arg(i));
        ASSERT_FALSE(b.isNull()) << "no notice for wrong code " << i;
        if (i == 1) gecersiz = b;
        if (i == 3) bekleme = b;
        ASSERT_TRUE(bildirimGitti());
    }
    // Two different notices, or the comparison below tells nothing.
    ASSERT_GT(fark(gecersiz, bekleme), 0.02);
    // Kept in the data folder, the owner's alone, as the program wrote it.
    ASSERT_TRUE(QFile::exists(sayimDosyasi()));
    EXPECT_EQ(kip(sayimDosyasi()) & 07777, 0600u);
    EXPECT_TRUE(S_ISREG(kip(sayimDosyasi())));

    yenidenBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    test::olaylariIsle(1000);
    ASSERT_TRUE(kodEkraniniAc());
    // The wait is a minute from the third code; a machine too slow to be back
    // within it cannot show it.
    if (beklemeBasi.elapsed() > 45000) GTEST_SKIP() << "the restart took " << beklemeBasi.elapsed() << " ms, past the wait";
    dene(sifreyapici::kaydir(acik, 0, dogru));
    const QImage sonra = bildirim(QStringLiteral("yeniden-dogru"));
    EXPECT_FALSE(sonra.isNull()) << "no notice for the right code";
    if (!sonra.isNull()) {
        // Not the one for a wrong code. (The wait's own text differs with its
        // time left, in seconds now rather than a clock time, so it is no
        // closer to the first run's wait notice than to any other.)
        EXPECT_GT(fark(sonra, gecersiz), 0.0) << "the notice for a wrong code, not the wait's";
        EXPECT_EQ(sonra.size(), bekleme.size());
    }
    // Long enough for an opening to reach the window and the database.
    test::olaylariIsle(3000);
    ekranAl(QStringLiteral("yeniden-son"));
    EXPECT_TRUE(kilitli()) << durum().toStdString();
    EXPECT_NE(dugum().value("e", 0), 3) << dugum().dump();
    EXPECT_NE(dugum().value("a", standin::json()), 41) << dugum().dump();
}

}  // namespace
