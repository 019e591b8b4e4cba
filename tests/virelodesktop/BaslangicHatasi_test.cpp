// Start-up that goes wrong, with the real program under Xvfb and openbox: a box
// file it cannot read is kept aside and the board locks as usual; any other
// failure holds the board under a full-screen lock window and tries again.

#include "XvfbTahta.h"

#include "helper/TahtaYonetimHelper.h"
#include "io/veritabani/GenelKutuServis.h"
#include "support/BozukKutu.h"

namespace {

using namespace bozuk;

class BaslangicHatasiTest : public XvfbTahta {
protected:
    QString veri() const { return dir.filePath(QStringLiteral("calisma/veri")); }
    QString veriYolu(const QString& ad) const { return veri() + '/' + ad; }

    // The program's windows that are mapped.
    QStringList gorunenPencereler() {
        return calistir(QStringLiteral("xdotool"),
                        {"search", "--onlyvisible", "--pid", QString::number(program.processId())})
            .split('\n', Qt::SkipEmptyParts);
    }
    bool calisiyor() { return program.state() == QProcess::Running; }

    // Full screen, on top, on the primary colour, and some white text in the middle.
    bool hataPenceresinde() {
        // The lock of its own, beside the welcome screen's window when that is made.
        bool kilit = false;
        for (const QString& w : gorunenPencereler()) {
            XBaglanti x(ekran);
            QRect alan;
            kilit = kilit || (x.gorunur(w.toUInt(), &alan) && alan == QRect(0, 0, 1920, 1080) && yoneticiDisi(w.toUInt()));
        }
        if (!kilit) return false;
        const QImage img = ekranAl(QStringLiteral("baslangic-hatasi"));
        if (img.isNull() || img.pixelColor(10, 10) != QColor(0x25, 0x68, 0x7C)) return false;
        int beyaz = 0;
        for (int y = 480; y < 600; ++y)
            for (int x = 0; x < 1920; x += 2) beyaz += img.pixelColor(x, y) == QColor(Qt::white);
        return beyaz > 20;
    }

    // The locked main screen itself: its title bar on the primary colour, and under
    // it the page (the lock window above is the primary colour all over).
    bool anaEkranda() {
        if (!anaEkranTamEkran()) return false;
        const QImage img = ekranAl(QStringLiteral("ana-govde"));
        return !img.isNull() && img.pixelColor(960, 540) != QColor(0x25, 0x68, 0x7C) && gorunenPencereler().size() == 1;
    }

    // The program stopped, its error log read through the store.
    QStringList loglar(const QString& konum) {
        auto a = KurulumAyar::testDegerleri();
        a["store/data_folder"] = veri();
        KurulumAyar::testIcinAyarla(a);
        GenelKutuServis::testIcinSifirla();
        test::bekle(GenelKutuServis::init());
        QStringList l;
        for (const auto& k : GenelKutuServis::lg().degerler())
            if (k->konum == konum) l << k->mesaj;
        GenelKutuServis::testIcinSifirla();
        return l;
    }
    void durdur() {
        program.terminate();
        program.waitForFinished(5000);
    }
};

TEST_F(BaslangicHatasiTest, BoxFilesItCannotReadAreKeptAsideAndTheBoardLocksAsUsual) {
    eslesmisYap();
    ASSERT_TRUE(QDir().mkpath(veri()));
    // The settings: a big integer, a type the store does not read. The schools: a
    // real number where a school record belongs. Both with right checksums.
    const QByteArray ay = cerceve(intAnahtar(0), buyukTamsayi("17"));
    const QByteArray okul = cerceve(intAnahtar(7), reelSayi(7.5));
    ASSERT_TRUE(bozuk::yaz(veriYolu("ay.kutu"), ay));
    ASSERT_TRUE(bozuk::yaz(veriYolu("virelo_e.kutu"), okul));

    programiBaslat();
    // The school comes back with the full sync the routing runs.
    ASSERT_TRUE(test::bekleKi([&] { return !calisiyor() || anaEkranda(); }, 60000)) << durum().toStdString();
    ASSERT_TRUE(calisiyor()) << "exit code " << program.exitCode();

    for (const auto& [kutu, bayt] : {std::pair{"ay", ay}, {"virelo_e", okul}}) {
        SCOPED_TRACE(kutu);
        const QStringList kenar = kenaraAlinanlar(veri(), kutu);
        ASSERT_EQ(kenar.size(), 1) << QDir(veri()).entryList().join(' ').toStdString();
        EXPECT_EQ(bozuk::oku(veriYolu(kenar[0])), bayt);
    }
    durdur();
    const QStringList log = loglar(QStringLiteral("GenelKutuServis->kutulariAc"));
    ASSERT_EQ(log.size(), 2) << log.join('\n').toStdString();
    EXPECT_TRUE(log.filter("unsupported value type 17").size() == 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log.filter("virelo_e").size() == 1) << log.join('\n').toStdString();
}

// Another process holds a box: the settings, opened before the shell's window
// exists, or the school's, opened by the welcome screen in its small window.
class BaslangicHatasiKutuTest : public BaslangicHatasiTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BaslangicHatasiKutuTest, AStartUpThatFailsHoldsTheBoardUnderALockWindowAndTriesAgain) {
    const QString kutu = QString::fromLatin1(GetParam());
    eslesmisYap();
    ASSERT_TRUE(QDir().mkpath(veri()));
    KilitTutucu kilit(veriYolu(kutu + ".lock"));
    ASSERT_TRUE(kilit.tutuyor());
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return !calisiyor() || hataPenceresinde(); }, 30000))
        << durum().toStdString();
    ASSERT_TRUE(calisiyor()) << "exit code " << program.exitCode();

    // It stays through more than one try, and Alt+F4 does not close it.
    calistir(QStringLiteral("xdotool"), {"windowactivate", "--sync", pencere()});
    calistir(QStringLiteral("xdotool"), {"key", "alt+F4"});
    test::olaylariIsle(12000);
    ASSERT_TRUE(calisiyor()) << "exit code " << program.exitCode();
    EXPECT_TRUE(hataPenceresinde());
    EXPECT_TRUE(QDir(veri()).entryList({"*.damaged-*"}).isEmpty()) << "a busy box is no damaged box";

    // Once the box is free the next try starts the board, and the lock window goes.
    kilit.birak();
    ASSERT_TRUE(test::bekleKi([&] { return !calisiyor() || anaEkranda(); }, 60000)) << durum().toStdString();
    ASSERT_TRUE(calisiyor());
    const QByteArray cikti = program.readAll();
    EXPECT_TRUE(cikti.contains(("box " + kutu + " is locked by another process").toUtf8())) << cikti.right(2000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kutular, BaslangicHatasiKutuTest, ::testing::Values("ay", "virelo_e"));

// The same window with no window manager (a kiosk session), and under openbox
// with its own keys: it covers the screen, on top, with the keyboard, as the X
// server has it, and is back whole within one front-keeping tick.
class BaslangicHatasiYoneticiTest : public BaslangicHatasiTest, public ::testing::WithParamInterface<const char*> {
protected:
    BaslangicHatasiYoneticiTest() { yoneticiAdi = QString::fromLatin1(GetParam()); }
};

TEST_P(BaslangicHatasiYoneticiTest, TheErrorWindowHoldsTheWholeScreenWhateverTheWindowManagerDoes) {
    eslesmisYap();
    ASSERT_TRUE(QDir().mkpath(veri()));
    KilitTutucu kilit(veriYolu("ay.lock"));
    ASSERT_TRUE(kilit.tutuyor());
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return !calisiyor() || hataPenceresinde(); }, 30000)) << durum().toStdString();
    const xcb_window_t w = pencere().toUInt();
    ASSERT_NE(w, 0u);
    QStringList eksik;
    ASSERT_TRUE(test::bekleKi([&] { return (eksik = kilitEksikleri(w)).isEmpty(); }, 10000))
        << eksik.join(", ").toStdString();
    if (yoneticiAdi.isEmpty()) return;

    const int sinir = TahtaYonetimHelper::oneAlmaAraligiMs + 4000;
    const QList<QStringList> eylemler{{"key", "--clearmodifiers", "ctrl+alt+Right"},
                                      {"key", "--clearmodifiers", "super+d"},
                                      {"mousemove", "700", "500", "click", "3"}};
    for (const QStringList& e : eylemler) {
        SCOPED_TRACE(e.join(' ').toStdString());
        calistir(QStringLiteral("xdotool"), e);
        const bool geri = test::bekleKi([&] { return (eksik = kilitEksikleri(w)).isEmpty(); }, sinir);
        if (!geri) ekranAl(QStringLiteral("hata-penceresi"));
        EXPECT_TRUE(geri) << eksik.join(", ").toStdString();
        ASSERT_TRUE(calisiyor());
    }
}

INSTANTIATE_TEST_SUITE_P(Yoneticiler, BaslangicHatasiYoneticiTest, ::testing::Values("", "openbox"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return std::string(*i.param ? i.param : "none");
                         });

}  // namespace
