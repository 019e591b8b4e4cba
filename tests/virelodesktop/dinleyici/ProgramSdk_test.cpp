// The whole program under Xvfb against the stand-in and its database, with the
// official JS SDK as the school's control panel: what the panel writes reaches
// the running board, and what the board writes back reaches the panel.

#include <QDateTime>

#include "virelodesktop/XvfbTahta.h"
#include "virelodesktop/dinleyici/SdkSurucu.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 kOkul = 7;
const QString kTahta = QStringLiteral("7/a/70");

class ProgramSdkTest : public XvfbTahta {
protected:
    void SetUp() override {
        if (test::SdkSurucu::node().isEmpty())
            GTEST_SKIP() << "the npm peers are not installed: run tools/rtdb-peers/install.sh (scripts/test does)";
        XvfbTahta::SetUp();
    }

    static qint64 simdi() { return QDateTime::currentSecsSinceEpoch(); }

    // The eight paths the board listens to.
    static QStringList dinlenenler() {
        return {"/7/a/70/a", "/7/a/70/c", "/7/a/70/d", "/7/a/70/f", "/7/a/70/b", "/7/b", "/7/d", "/7/e"};
    }
    bool sekizAbonelik() {
        for (const QString& y : dinlenenler())
            if (veritabani->rtdb().dinlemeSayisi(y) != 1) return false;
        return true;
    }
    std::string abonelikler() {
        std::string s;
        for (const QString& y : dinlenenler())
            s += y.toStdString() + "=" + std::to_string(veritabani->rtdb().dinlemeSayisi(y)) + " ";
        return s;
    }

    // Paired, locked, listening and present; the panel signed in.
    void tahtaHazir() {
        eslesmisYap();
        programiBaslat();
        ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
        ASSERT_TRUE(test::bekleKi([&] { return sekizAbonelik(); }, 30000)) << abonelikler();
        ASSERT_TRUE(panel.baslat(sunucu->host(), kOkul)) << panel.gunluk();
        ASSERT_TRUE(panel.bekle(kTahta + "/a/c", 1)) << panel.son();
    }

    bool seritte() {
        auto g = geometri();
        return g && g->w == 94 && g->h == 190 && g->x == 1920 - 94;
    }

    // How many pixels of colour c lie in r of the screen.
    static int renkSay(const QImage& img, const QColor& c, const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2)
                if (img.pixelColor(x, y) == c) ++n;
        return n;
    }
    // A pushed screen on black that shows colour c in its middle, full screen.
    bool siyahUstundeTamEkran(const QColor& c, const QString& ad) {
        auto g = geometri();
        if (!g || g->w != 1920 || g->h != 1080 || !tamEkranda()) return false;
        const QImage img = ekranAl(ad);
        return !img.isNull() && img.pixelColor(10, 10) == QColor(Qt::black) &&
               renkSay(img, c, QRect(460, 240, 1000, 600)) > 200;
    }

    test::SdkSurucu panel;
};

TEST_F(ProgramSdkTest, RemoteStatesOpenAndLockTheBoardAndAreWrittenBack) {
    tahtaHazir();
    if (HasFatalFailure()) return;
    const qint64 t = simdi();

    // A state open until a future b: the board opens and shows the strip,
    // and writes the state back with c = 1.
    ASSERT_TRUE(panel.yaz(kTahta + "/a", {{"a", 41}, {"b", t + 600}, {"c", 0}, {"d", 0}, {"e", 1}}));
    ASSERT_TRUE(test::bekleKi([&] { return seritte(); }, 20000));
    EXPECT_TRUE(panel.bekle(kTahta + "/a", {{"a", 41}, {"b", t + 600}, {"c", 1}, {"d", 0}, {"e", 1}})) << panel.son();
    test::olaylariIsle(1000);
    const QImage serit = ekranAl(QStringLiteral("uzak-acik"));
    EXPECT_EQ(serit.pixelColor(1920 - 3, 445 + 3), QColor(Qt::white));
    const QString seritPenceresi = pencere();

    // A later b while open: the same strip, the new b adopted and written back.
    ASSERT_TRUE(panel.yaz(kTahta + "/a", {{"a", 41}, {"b", t + 1200}, {"c", 0}, {"d", 0}, {"e", 1}}));
    EXPECT_TRUE(panel.bekle(kTahta + "/a", {{"a", 41}, {"b", t + 1200}, {"c", 1}, {"d", 0}, {"e", 1}})) << panel.son();
    test::olaylariIsle(1000);
    EXPECT_TRUE(seritte());
    EXPECT_EQ(pencere(), seritPenceresi);

    // An earlier b locks it: the full-screen main screen again.
    ASSERT_TRUE(panel.yaz(kTahta + "/a", {{"a", 41}, {"b", t - 10}, {"c", 0}, {"d", 0}, {"e", 1}}));
    EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 20000)) << durum().toStdString();
}

TEST_F(ProgramSdkTest, CommandsReachTheMachineOnlyOnceTheirResetIsOnTheServer) {
    tahtaHazir();
    if (HasFatalFailure()) return;
    const std::vector<std::pair<int, QString>> komutlar = {{1, "shutdown -h now"},
                                                           {2, "shutdown -r now"},
                                                           {3, "pactl set-sink-mute @DEFAULT_SINK@ 1"},
                                                           {4, "pactl set-sink-mute @DEFAULT_SINK@ 0"}};
    QStringList beklenen;
    for (const auto& [komut, satir] : komutlar) {
        SCOPED_TRACE(komut);
        ASSERT_TRUE(panel.yaz(kTahta + "/c", komut));
        EXPECT_TRUE(panel.bekle(kTahta + "/c", 0)) << panel.son();
        beklenen << satir;
        EXPECT_TRUE(test::bekleKi([&] { return kayitliKomutlar() == beklenen; }, 10000))
            << kayitliKomutlar().join(" | ").toStdString();
    }
    // The board is still there after its (recorded) shutdown and restart:
    // read from the screen, so looked at for a while rather than once.
    EXPECT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 10000)) << durum().toStdString();
}

TEST_F(ProgramSdkTest, ANoticeAndACountdownTakeTheScreen) {
    tahtaHazir();
    if (HasFatalFailure()) return;

    ASSERT_TRUE(panel.yaz(kTahta + "/e", {{"a", 41}, {"b", "Toplantı 10:00"}, {"c", simdi() - 120}}));
    ASSERT_TRUE(panel.yaz(kTahta + "/d", 1));
    EXPECT_TRUE(panel.bekle(kTahta + "/d", 0)) << panel.son();
    EXPECT_TRUE(test::bekleKi([&] { return siyahUstundeTamEkran(QColor(0xE5, 0x39, 0x35), "bildirim"); }, 20000));

    ASSERT_TRUE(panel.yaz(kTahta + "/f", 90));
    EXPECT_TRUE(panel.bekle(kTahta + "/f", 0)) << panel.son();
    EXPECT_TRUE(test::bekleKi([&] { return siyahUstundeTamEkran(QColor(0xF2, 0x33, 0x33), "geri-sayim"); }, 20000));
}

TEST_F(ProgramSdkTest, AStampLaterThanTheLastSyncRunsThePartialSync) {
    tahtaHazir();
    if (HasFatalFailure()) return;
    auto linkEsitlemeleri = [&] {
        int n = 0;
        for (const standin::Istek& r : sunucu->istekler("kismiesitle"))
            if (r.s == 2) ++n;
        return n;
    };
    const int once = linkEsitlemeleri();
    // The links' stamp, far later than any sync of this run.
    ASSERT_TRUE(panel.yaz(QStringLiteral("7/b"), Json(4102444800000LL)));
    EXPECT_TRUE(test::bekleKi([&] { return linkEsitlemeleri() == once + 1; }, 20000)) << linkEsitlemeleri();
    for (const standin::Istek& r : sunucu->istekler("kismiesitle"))
        if (r.s == 2) EXPECT_EQ(r.d.value("a", Json()), Json(kOkul)) << r.d.dump();
}

TEST_F(ProgramSdkTest, KillingTheProgramSetsItsPresenceToZero) {
    tahtaHazir();
    if (HasFatalFailure()) return;
    program.kill();
    program.waitForFinished(5000);
    EXPECT_TRUE(panel.bekle(kTahta + "/a/c", 0, 15000)) << panel.son();
}

TEST_F(ProgramSdkTest, FiftyDropsLeaveEightSubscriptionsAndPresenceOne) {
    eslesmisYap();
    // A short reconnect wait: fifty drops in a row would otherwise grow it to
    // its half-minute cap.
    ekAyarlar = {{"database/reconnect_min_ms", "50"}, {"database/reconnect_max_ms", "300"}};
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    ASSERT_TRUE(test::bekleKi([&] { return sekizAbonelik(); }, 30000)) << abonelikler();

    auto& rtdb = veritabani->rtdb();
    int baglanti = 0;
    QObject baglam;
    QObject::connect(&rtdb, &RtdbSunucu::istemciBaglandi, &baglam, [&] { ++baglanti; });
    for (int k = 0; k < 50; ++k) {
        SCOPED_TRACE(k);
        const int once = baglanti;
        rtdb.baglantilariKopar();
        ASSERT_TRUE(test::bekleKi([&] {
            return baglanti > once && sekizAbonelik() && rtdb.deger(QStringLiteral("/7/a/70/a/c")) == Json(1);
        }, 30000)) << abonelikler() << " presence " << rtdb.deger(QStringLiteral("/7/a/70/a/c")).dump();
    }
    test::olaylariIsle(1000);
    EXPECT_TRUE(sekizAbonelik()) << abonelikler();
    EXPECT_EQ(rtdb.istemciSayisi(), 1);

    // The panel sees the board present.
    ASSERT_TRUE(panel.baslat(sunucu->host(), kOkul)) << panel.gunluk();
    EXPECT_TRUE(panel.bekle(kTahta + "/a/c", 1)) << panel.son();
    EXPECT_TRUE(anaEkranTamEkran());
}

}  // namespace
