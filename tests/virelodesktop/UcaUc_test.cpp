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
    EXPECT_TRUE(durum().contains("_NET_WM_STATE_SKIP_TASKBAR")) << durum().toStdString();

    // Taken from the front: minimised, then back within the front-keeping period.
    calistir(QStringLiteral("xdotool"), {"windowminimize", "--sync", w});
    ASSERT_TRUE(test::bekleKi([&] { return !durum().contains("_NET_WM_STATE_FULLSCREEN") || durum().contains("HIDDEN"); }, 5000));
    ASSERT_TRUE(test::bekleKi([&] { return durum().contains("_NET_WM_STATE_FULLSCREEN") && !durum().contains("HIDDEN"); }, 12000))
        << durum().toStdString();
    EXPECT_TRUE(test::bekleKi([&] { return etkinPencere() == w; }, 6000));
    EXPECT_TRUE(anaEkranTamEkran());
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
    ekranAl(QStringLiteral("kurulum"));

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
