// The window modes, applied through the window-manager seam.

#include <gtest/gtest.h>

#include "SahteTahta.h"
#include "core/Gorev.h"
#include "io/ZamanHelper.h"
#include "support/TestYardim.h"
#include "widget/AnaUygulama.h"

namespace {

class WindowHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        tahtayiSifirla();
        p = std::make_shared<SahtePencereYonetici>();
        WindowHelper::setYonetici(p);
    }
    void TearDown() override {
        tahtayiSifirla();
        AnaUygulama::inst().setAyriPencereSerbest(false);
    }
    std::shared_ptr<SahtePencereYonetici> p;
};

TEST_F(WindowHelperTest, LockedModeNeedsASession) {
    test::bekle(WindowHelper::kilitliBoyutlandir());
    EXPECT_TRUE(p->kayit.isEmpty());

    OturumHelper::oturumGecerli = true;
    p->tamEkran = true;
    p->buyuk = true;
    test::bekle(WindowHelper::kilitliBoyutlandir());
    // Out of the window manager's hands first, then shown, then kept by the X server's events.
    EXPECT_EQ(p->kayit.mid(0, 5), (QStringList{"yoneticiDisi=1", "hazir", "tamEkran=0", "buyutmeyiKaldir", "opaklik=1"}));
    EXPECT_EQ(p->kayit.mid(p->kayit.size() - 3), (QStringList{"goster", "odakla", "nobet"}));
    EXPECT_TRUE(p->yoneticiDisi && p->nobette && p->gorunur && p->gorevGizli && p->baslikGizli);
    // Nobody hears a window manager state out of its hands.
    EXPECT_FALSE(p->tamEkran || p->ustte);
    // Sized and placed by hand as well, for a board with no window manager.
    EXPECT_EQ(p->boyut, QSize(1920, 1080));
    EXPECT_EQ(p->konum, QPoint(0, 0));
    EXPECT_EQ(p->minimum, QSize(1920, 1080));
    EXPECT_EQ(p->maksimum, QSize(1920, 1080));
}

TEST_F(WindowHelperTest, UnlockedStripAtTheRightEdge) {
    p->tamEkran = true;
    p->ustte = true;
    test::bekle(WindowHelper::kilitAcikBoyutlandir());
    EXPECT_EQ(p->boyut, QSize(94, 190));
    EXPECT_EQ(p->konum, QPoint(1826, 445));
    EXPECT_FALSE(p->tamEkran);
    EXPECT_FALSE(p->ustte);
    EXPECT_EQ(p->arkaPlan.alpha(), 0);
    EXPECT_TRUE(p->gorevGizli);
    EXPECT_TRUE(p->baslikGizli);
    EXPECT_FALSE(p->dugmeler);
    // Moved only after it is shown.
    EXPECT_EQ(p->kayit.indexOf("goster") + 2, p->kayit.indexOf("konum=1826,445"));
}

TEST_F(WindowHelperTest, UsbScreensAreFourFifthsCentred) {
    test::bekle(WindowHelper::usbEkraniBoyutlandir());
    EXPECT_EQ(p->boyut, QSize(1536, 864));
    EXPECT_EQ(p->maksimum, QSize(1536, 864));
    EXPECT_EQ(p->konum, QPoint(192, 108));
    EXPECT_EQ(p->opaklik, 1.0);
    // The cap goes on after the size, so a larger size is not held to it.
    EXPECT_LT(p->kayit.indexOf("boyut=1536x864"), p->kayit.indexOf("maksimum=1536x864"));
}

TEST_F(WindowHelperTest, PairingWindowIsShownInTheTaskbar) {
    p->tamEkran = true;
    p->gorevGizli = true;
    test::bekle(WindowHelper::kurulumBoyutlandir());
    EXPECT_EQ(p->boyut, QSize(1100, 500));
    EXPECT_EQ(p->konum, QPoint(410, 290));
    EXPECT_FALSE(p->tamEkran);
    EXPECT_FALSE(p->gorevGizli);
    EXPECT_EQ(p->arkaPlan.alpha(), 0);
    EXPECT_TRUE(p->gorunur);
}

TEST_F(WindowHelperTest, NoticeOverTheStripThenBackToTheStrip) {
    test::bekle(WindowHelper::kilitAcikBoyutlandir());
    test::bekle(WindowHelper::bildirimBoyutlandir(QColor(0, 0, 0, 97)));
    EXPECT_TRUE(p->tamEkran);
    EXPECT_TRUE(p->ustte);
    EXPECT_EQ(p->maksimum, QSize(1920, 1080));
    EXPECT_EQ(p->kayit.last(), "tamEkran=1");
    test::bekle(WindowHelper::kilitAcikBoyutlandir());
    EXPECT_FALSE(p->tamEkran);
    EXPECT_EQ(p->boyut, QSize(94, 190));
    EXPECT_EQ(p->konum, QPoint(1826, 445));
}

TEST_F(WindowHelperTest, SeeThroughKeepsTheWindowOnTop) {
    WindowHelper::saydamYap(true, Qt::white);
    EXPECT_EQ(p->opaklik, 0.0);
    EXPECT_EQ(p->arkaPlan.alpha(), 0);
    WindowHelper::saydamYap(false, QColor(0xF5, 0xF4, 0xFB));
    EXPECT_EQ(p->opaklik, 1.0);
    EXPECT_EQ(p->arkaPlan, QColor(0xF5, 0xF4, 0xFB));
    EXPECT_EQ(p->kayit.filter("ustte").size(), 0);
    EXPECT_EQ(p->kayit.filter("tamEkran").size(), 0);
}

// Whatever the last screen left, each mode starts opaque; a see-through that a
// mode ends gives back the page colour and tells the screen that set it.
TEST_F(WindowHelperTest, EveryModeStartsOpaqueAndEndsTheSeeThrough) {
    OturumHelper::oturumGecerli = true;
    const QColor sayfa(0xF5, 0xF4, 0xFB);
    const std::pair<const char*, std::function<QCoro::Task<>()>> kipler[] = {
        {"locked", [] { return WindowHelper::kilitliBoyutlandir(); }},
        {"strip", [] { return WindowHelper::kilitAcikBoyutlandir(); }},
        {"usb", [] { return WindowHelper::usbEkraniBoyutlandir(); }},
        {"pairing", [] { return WindowHelper::kurulumBoyutlandir(); }},
        {"notice", [] { return WindowHelper::bildirimBoyutlandir(QColor(0, 0, 0, 97)); }},
    };
    for (const auto& [ad, kip] : kipler) {
        SCOPED_TRACE(ad);
        p->opaklik = 0.0;
        test::bekle(kip());
        EXPECT_EQ(p->opaklik, 1.0);

        QObject ekran;
        int bitti = 0;
        WindowHelper::saydamYap(true, sayfa, &ekran, [&] { ++bitti; });
        ASSERT_TRUE(WindowHelper::isSaydam());
        p->kayit.clear();
        test::bekle(kip());
        EXPECT_EQ(p->opaklik, 1.0);
        EXPECT_EQ(bitti, 1);
        EXPECT_FALSE(WindowHelper::isSaydam());
        // The page colour comes back before the mode sets its own.
        EXPECT_TRUE(p->kayit.contains(QStringLiteral("arkaPlan=%1").arg(sayfa.name(QColor::HexArgb))))
            << p->kayit.join(' ').toStdString();
    }
}

TEST_F(WindowHelperTest, TheSeeThroughEndsWithItsScreenAndOutlastsTheFrontKeeping) {
    OturumHelper::oturumGecerli = true;
    test::bekle(WindowHelper::kilitliBoyutlandir());
    auto ekran = std::make_unique<QObject>();
    int bitti = 0;
    WindowHelper::saydamYap(true, Qt::white, ekran.get(), [&] { ++bitti; });
    // The 5-second step keeps the window in front, and see-through.
    test::bekle(WindowHelper::kilitliGizliIseGorunurYap());
    EXPECT_EQ(p->opaklik, 0.0);
    EXPECT_TRUE(WindowHelper::isSaydam());
    ekran.reset();
    EXPECT_EQ(p->opaklik, 1.0);
    EXPECT_EQ(p->arkaPlan, QColor(Qt::white));
    EXPECT_FALSE(WindowHelper::isSaydam());
    EXPECT_EQ(bitti, 0);
}

// The whole state a mode leaves, as the fake window manager keeps it.
struct Durum {
    bool tamEkran, ustte, gorunur, gorevGizli, baslikGizli, dugmeler;
    QSize boyut, minimum, maksimum;
    QPoint konum;
    QColor arkaPlan;
    double opaklik;
    bool operator==(const Durum&) const = default;
};
Durum durumu(const SahtePencereYonetici& p) {
    return {p.tamEkran, p.ustte,   p.gorunur,  p.gorevGizli, p.baslikGizli, p.dugmeler,
            p.boyut,    p.minimum, p.maksimum, p.konum,      p.arkaPlan,    p.opaklik};
}
std::ostream& operator<<(std::ostream& o, const Durum& d) {
    return o << "tamEkran " << d.tamEkran << " ustte " << d.ustte << " gorunur " << d.gorunur << " gorevGizli "
             << d.gorevGizli << " baslik " << d.baslikGizli << "/" << d.dugmeler << " boyut " << d.boyut.width() << "x"
             << d.boyut.height() << " min " << d.minimum.width() << "x" << d.minimum.height() << " max "
             << d.maksimum.width() << "x" << d.maksimum.height() << " konum " << d.konum.x() << "," << d.konum.y()
             << " renk " << d.arkaPlan.name(QColor::HexArgb).toStdString() << " opaklik " << d.opaklik;
}

const std::pair<const char*, std::function<QCoro::Task<>()>> kKipler[] = {
    {"locked", [] { return WindowHelper::kilitliBoyutlandir(); }},
    {"strip", [] { return WindowHelper::kilitAcikBoyutlandir(); }},
    {"usb", [] { return WindowHelper::usbEkraniBoyutlandir(); }},
    {"pairing", [] { return WindowHelper::kurulumBoyutlandir(); }},
    {"notice", [] { return WindowHelper::bildirimBoyutlandir(QColor(0, 0, 0, 97)); }},
};

// Each mode after each other mode leaves the window as that mode alone does on
// a fresh window: nothing of the mode before is kept (the USB screens' size cap
// under the lock, the strip's transparency under the USB screens).
TEST_F(WindowHelperTest, EachModeAfterEachOtherLeavesTheSameWindow) {
    OturumHelper::oturumGecerli = true;
    for (const auto& [ad, kip] : kKipler) {
        SCOPED_TRACE(ad);
        auto yalniz = std::make_shared<SahtePencereYonetici>();
        WindowHelper::setYonetici(yalniz);
        test::bekle(kip());
        const Durum beklenen = durumu(*yalniz);
        for (const auto& [onceAd, once] : kKipler) {
            SCOPED_TRACE(onceAd);
            auto q = std::make_shared<SahtePencereYonetici>();
            WindowHelper::setYonetici(q);
            test::bekle(once());
            WindowHelper::saydamYap(true, Qt::white);
            test::bekle(kip());
            EXPECT_EQ(durumu(*q), beklenen);
        }
    }
}

// A window manager that takes a while: the X server shows a mode only after a
// number of looks.
class GecikenPencere : public SahtePencereYonetici {
public:
    int gecikme = 3;
    int kalan = 0;
    QStringList hedeftenFarklar(const PencereHedefi& h, bool) override {
        kayit << QStringLiteral("denetle=%1x%2").arg(h.boyut.width()).arg(h.boyut.height());
        if (kalan-- > 0) return {"bekliyor"};
        kalan = gecikme;
        return {};
    }
};

// Modes that come in while one is being applied wait for it; of those waiting
// only the latest is applied, whole, after it.
TEST_F(WindowHelperTest, ModesComingInTogetherAreAppliedOneAfterTheOtherAndTheLatestWins) {
    OturumHelper::oturumGecerli = true;
    auto g = std::make_shared<GecikenPencere>();
    g->kalan = g->gecikme;
    WindowHelper::setYonetici(g);
    int biten = 0;
    auto sayarak = [&](QCoro::Task<> t) -> QCoro::Task<> {
        co_await std::move(t);
        ++biten;
    };
    gorev::baslat(sayarak(WindowHelper::bildirimBoyutlandir(QColor(0, 0, 0, 97))));
    gorev::baslat(sayarak(WindowHelper::kilitAcikBoyutlandir()));
    gorev::baslat(sayarak(WindowHelper::kilitliBoyutlandir()));
    ASSERT_TRUE(test::bekleKi([&] { return biten == 3; }, 10000));

    // The notice whole, confirmed; the strip never; then the lock whole.
    const QStringList& k = g->kayit;
    const int ikinciHazir = int(k.indexOf("hazir", k.indexOf("hazir") + 1));
    const int bildirimSonu = int(k.lastIndexOf("denetle=1920x1080", ikinciHazir - 1));
    ASSERT_GT(k.count("hazir"), 1);
    EXPECT_EQ(k.count("hazir"), 2) << k.join(' ').toStdString();
    EXPECT_FALSE(k.contains("boyut=94x190")) << k.join(' ').toStdString();
    EXPECT_GT(bildirimSonu, 0);
    EXPECT_LT(bildirimSonu, ikinciHazir);
    EXPECT_TRUE(g->yoneticiDisi && g->nobette);
    EXPECT_EQ(g->minimum, QSize(1920, 1080));
}

// Dialogs and notices get windows of their own only in the strip of an open
// board. Every other mode, every lock and the locked front-keeping step take
// them away at once, before waiting for their turn: none stands in front of a
// locked board, not even for the time a mode takes.
TEST_F(WindowHelperTest, WindowsOfTheirOwnOnlyInTheStripOfAnOpenBoard) {
    OturumHelper::oturumGecerli = true;
    AnaUygulama& a = AnaUygulama::inst();
    auto ac = [] {
        TahtaDurumDto& d = TahtaYonetimHelper::tahtaDurumDto();
        d.b = ZamanHelper::getTimeStamp() + 600;
        d.e = TahtaDurumDto::yontemUzak;
    };

    // The strip of a locked board (a notice closed after the time ran out) allows none.
    test::bekle(WindowHelper::kilitAcikBoyutlandir());
    test::olaylariIsle(50);
    EXPECT_FALSE(a.ayriPencereSerbest());

    const std::pair<const char*, std::function<void()>> sonrakiler[] = {
        {"locked", [] { gorev::baslat(WindowHelper::kilitliBoyutlandir()); }},
        {"notice", [] { gorev::baslat(WindowHelper::bildirimBoyutlandir(Qt::black)); }},
        {"usb", [] { gorev::baslat(WindowHelper::usbEkraniBoyutlandir()); }},
        {"pairing", [] { gorev::baslat(WindowHelper::kurulumBoyutlandir()); }},
        {"lock button", [] { TahtaYonetimHelper::kilitle(); }},
        {"time out", [] { TahtaYonetimHelper::sureDoldu(); }},
        {"front-keeping", [] { gorev::baslat(WindowHelper::kilitliGizliIseGorunurYap()); }},
    };
    for (const auto& [ad, yap] : sonrakiler) {
        SCOPED_TRACE(ad);
        ac();
        test::bekle(WindowHelper::kilitAcikBoyutlandir());
        ASSERT_TRUE(test::bekleKi([&] { return a.ayriPencereSerbest(); }, 1000));
        yap();
        EXPECT_FALSE(a.ayriPencereSerbest());
        test::olaylariIsle(100);
        EXPECT_FALSE(a.ayriPencereSerbest());
    }

    // A strip waiting behind a slow mode, overtaken by a lock: never allowed.
    auto g = std::make_shared<GecikenPencere>();
    g->kalan = g->gecikme;
    WindowHelper::setYonetici(g);
    ac();
    bool acildi = false;
    const auto baglanti =
        QObject::connect(&a, &AnaUygulama::ayriPencereSerbestDegisti, &a, [&] { acildi |= a.ayriPencereSerbest(); });
    gorev::baslat(WindowHelper::bildirimBoyutlandir(Qt::black));
    gorev::baslat(WindowHelper::kilitAcikBoyutlandir());
    TahtaYonetimHelper::kilitle();
    gorev::baslat(WindowHelper::kilitliBoyutlandir());
    test::olaylariIsle(1500);
    QObject::disconnect(baglanti);
    EXPECT_FALSE(acildi);
}

}  // namespace
