// End to end: the real program under Xvfb and openbox against the stand-in.

#include "XvfbTahta.h"

#include <QRegularExpression>

#include "io/Sifreleme.h"

namespace {

using UcaUcTest = XvfbTahta;

TEST_F(UcaUcTest, PairedBoardReachesTheLockedMainScreenAndKeepsTheFront) {
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    const QString w = pencere();
    // Out of the window manager's hands: no taskbar or pager knows of it.
    EXPECT_TRUE(yoneticiDisi(w.toUInt())) << durum().toStdString();
    // Start-up switches the assistant off: no handle at the right edge's middle.
    {
        const QImage img = ekranAl(QStringLiteral("ana-kenar"));
        int tutamak = 0;
        for (int y = 500; y < 620; ++y)
            for (int x = 1906; x < 1920; ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.blue() - c.red() > 40) ++tutamak;
            }
        EXPECT_EQ(tutamak, 0);
    }

    // Taken from the front: minimised, then back within the front-keeping period.
    // --sync returns once the window is iconified; the board may take the front back
    // at once, so the hidden state itself can be gone before anyone looks.
    {
        QProcess p;
        p.setProcessEnvironment(_ortam());
        p.start(QStringLiteral("xdotool"), {"windowminimize", "--sync", w});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0);
    }
    ASSERT_TRUE(test::bekleKi([&] { return tamEkranda() && !durum().contains("HIDDEN"); }, 12000))
        << durum().toStdString();
    EXPECT_TRUE(test::bekleKi([&] { return etkinPencere() == w; }, 6000));
    // Read from the screen, so looked at for a while rather than once.
    EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 10000)) << durum().toStdString();
}

TEST_F(UcaUcTest, UnpairedBoardShowsThePairingWindowWhoseQrCodeCarriesTheSentCode) {
    // The service holds the pairing request, as it does until a teacher takes the code up.
    sunucu->hataEkle(standin::Hata::jsondan(
        {{"kok", "virelo"}, {"uc", "islem"}, {"s", 4}, {"i", 3}, {"gecikmeMs", 8000}, {"kez", 1}}));
    programiBaslat();
    std::optional<Geometri> g;
    ASSERT_TRUE(test::bekleKi([&] {
        g = geometri();
        return g && g->w == 1100 && g->h == 500;
    }, 60000));
    EXPECT_EQ(g->x, (1920 - 1100) / 2);
    EXPECT_FALSE(durum().contains("_NET_WM_STATE_FULLSCREEN"));
    EXPECT_FALSE(durum().contains("_NET_WM_STATE_SKIP_TASKBAR"));
    test::olaylariIsle(1500);
    {
        // The cover hides the whole code: the code, faded under it, fills 300 x 300.
        const QImage img = ekranAl(QStringLiteral("kurulum"));
        QRect soluk;
        // Under the name field, inside the card's edge.
        for (int y = g->y + 140; y < g->y + g->h - 8; ++y)
            for (int x = g->x + g->w * 2 / 3; x < g->x + g->w - 8; ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() >= 200 && c.red() <= 235 && qAbs(c.red() - c.green()) < 4 && qAbs(c.red() - c.blue()) < 4)
                    soluk |= QRect(x, y, 1, 1);
            }
        EXPECT_EQ(soluk.width(), 300);
        EXPECT_EQ(soluk.height(), 300);
    }

    // The name, then the cover.
    calistir(QStringLiteral("xdotool"), {"windowactivate", "--sync", pencere()});
    tikla(g->x + 916, g->y + 104);
    yaz(QStringLiteral("Lab 1"));
    tikla(g->x + 916, g->y + 300);

    QString kod;
    ASSERT_TRUE(test::bekleKi([&] {
        for (const standin::Istek& r : sunucu->istekler())
            if (r.s == 4 && r.i == 3 && r.d.is_object() && r.d.contains("b")) kod = QString::fromStdString(r.d["b"].get<std::string>());
        return !kod.isEmpty();
    }, 15000));
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$").match(kod).hasMatch())
        << kod.toStdString();

    // Read back from the screen while the request waits.
    test::olaylariIsle(800);
    const QImage img = ekranAl(QStringLiteral("kurulum-qr"));
    ASSERT_FALSE(img.isNull());
    const QString okunan = calistir(QStringLiteral("zbarimg"),
                                    {"--quiet", "--raw", dir.filePath(QStringLiteral("%1-kurulum-qr.png").arg(goruntuNo))});
    ASSERT_FALSE(okunan.isEmpty());
    EXPECT_NE(okunan, kod);
    EXPECT_EQ(Sifreleme::sifreCoz(okunan), kod);

    // The teacher takes it up: the board pairs, loads the school and locks.
    sunucu->veri()["bekleyenEslesmeler"] = standin::json{{kod.toStdString(), 70}};
    EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
}

}  // namespace

namespace {

TEST_F(UcaUcTest, TheScheduleOpensTheBoardInsideAWindowAndTheStripLocksItWhenTimeRunsOut) {
    // Start early in a minute, so that the first tick falls in the same minute.
    QTime simdi = QTime::currentTime();
    if (simdi.second() >= 25) {
        test::olaylariIsle((61 - simdi.second()) * 1000);
        simdi = QTime::currentTime();
    }
    const QTime bitis = QTime(simdi.hour(), simdi.minute()).addSecs(60);
    const QTime baslangic = QTime(simdi.hour(), simdi.minute()).addSecs(-600);
    if (bitis < simdi || baslangic > simdi) GTEST_SKIP() << "too close to midnight";
    const standin::json takvim = {
        {"a", -1},
        {"b", -1},
        {"c",
         {{"a",
           standin::json::array({{{"a", standin::json::array({{{"a", {{"a", baslangic.hour()}, {"b", baslangic.minute()}}},
                                                               {"b", {{"a", bitis.hour()}, {"b", bitis.minute()}}}}})},
                                  {"b", standin::json::array()},
                                  {"c", QDate::currentDate().dayOfWeek()}}})}}}};
    for (auto& okul : sunucu->veri()["tablolar"]["e"])
        if (okul["a"] == 7) okul["n"] = takvim.dump();
    eslesmisYap();
    programiBaslat();

    // Locked first, then the tick opens it: the strip at the right edge.
    std::optional<Geometri> g;
    // The size and the place can reach the window manager one after the other.
    ASSERT_TRUE(test::bekleKi([&] {
        g = geometri();
        return g && g->w == 94 && g->h == 190 && g->x == 1920 - 94 && g->y == (1080 - 190) / 2;
    }, 60000)) << (g ? g->w : -1) << "x" << (g ? g->h : -1) << "+" << (g ? g->x : -1) << "+" << (g ? g->y : -1);
    EXPECT_FALSE(durum().contains("_NET_WM_STATE_FULLSCREEN"));
    test::olaylariIsle(1500);
    const QImage serit = ekranAl(QStringLiteral("kilit-acik"));
    // The strip is white with red icons.
    EXPECT_EQ(serit.pixelColor(1920 - 3, 445 + 3), QColor(Qt::white));

    // About a minute later the time is up and the board locks by itself.
    EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 90000)) << durum().toStdString();
}

}  // namespace
