/*
 * Checks the floating-button service: showing and hiding the message and tutorial buttons with
 * their sound, what a tap on each opens, and when the assistant handle layer shows. It also covers
 * how the assistant card opens and closes with navigation, where a dropped button rests, and the
 * edge swipe that opens the assistant. The service, the swipe listener, the navigator and the
 * dialog host are single instances shared by every test. SetUp and TearDown therefore reset them
 * and clear the screen hooks and the two-finger hook that tests install. The shell holds a
 * button's or the handle's source only while that part shows, and its pointer listener passes
 * moves to the swipe listener at setting 1 but not at 0 or 2.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ayar/AyarTestFixture.h"
#include "data/OgreticiKayitlari.h"
#include "io/SesHelper.h"
#include "view/yardim/MesajController.h"
#include "view/yardim/OgreticiDetayController.h"
#include "view/yardim/YardimEkranlari.h"
#include "view/yuzenDugme/AsistanDialogIstek.h"
#include "view/yuzenDugme/DistanKaydirmaListener.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"
#include "widget/AnaUygulama.h"
#include "widget/IsaretciDinleyici.h"
#include "widget/WidgetYardim.h"
#include "widget/dialog/Dialoglar.h"

namespace {

class YuzenDugmeServisTest : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        // The recorder takes every sound the service plays.
        SesHelper::setCalici(ses);
        // Reset before each test, since flags from an earlier test would carry over in these
        // single instances.
        s().testIcinSifirla();
        DistanKaydirmaListener::testIcinSifirla();
        test::ekranAc();
    }
    void TearDown() override {
        test::dialoglariKapat();
        // Hooks are cleared so that later tests open the real screens.
        YardimEkranlari::mesajEkrani = {};
        YardimEkranlari::ogreticiDetayEkrani = {};
        IsaretciDinleyici::inst().ikiParmak = {};
        s().testIcinSifirla();
        Navigasyon::inst().testIcinSifirla();
        SesHelper::setCalici(nullptr);
        AyarTestFixture::TearDown();
    }
    static YuzenDugmeServis& s() { return YuzenDugmeServis::inst(); }
    static AnaUygulama& shell() { return AnaUygulama::inst(); }
    // Keeps the path of each sound played.
    std::shared_ptr<KayitSesCalici> ses = std::make_shared<KayitSesCalici>();
};

TEST_F(YuzenDugmeServisTest, ButtonsShowWithTheirSoundAndTheLayersFollow) {
    QSignalSpy degisiklik(&s(), &YuzenDugmeServis::degisiklik);
    test::bekle(s().mesajDugmeGoster());
    EXPECT_TRUE(s().isMesajDugmeGorunur);
    // The shell's message source is the service's own, and the tutorial source stays empty until
    // that button shows.
    EXPECT_EQ(shell().mesajDugmeKaynak(), YuzenDugmeServis::mesajDugmeKaynak());
    EXPECT_TRUE(shell().ogreticiDugmeKaynak().isEmpty());

    test::bekle(s().ogreticiDugmeGoster());
    EXPECT_EQ(shell().ogreticiDugmeKaynak(), YuzenDugmeServis::ogreticiDugmeKaynak());
    // Each showing plays the same sound once.
    EXPECT_EQ(ses->calinanlar, (QStringList{"_standart/ses/yuzen_dugme.mp3", "_standart/ses/yuzen_dugme.mp3"}));

    test::bekle(s().mesajDugmeKapat());
    test::bekle(s().ogreticiDugmeKapat());
    EXPECT_TRUE(shell().mesajDugmeKaynak().isEmpty());
    EXPECT_TRUE(shell().ogreticiDugmeKaynak().isEmpty());
    // Two shows and two closes give four notices, each carrying true.
    EXPECT_EQ(degisiklik.count(), 4);
    for (const auto& e : degisiklik) EXPECT_TRUE(e.at(0).toBool());

    // The scroll offset is kept without a notice.
    test::bekle(s().mesajEkraniKaydirildi(312.5));
    EXPECT_EQ(s().mesajEkraniKaydirma, 312.5);
    EXPECT_EQ(degisiklik.count(), 4);

    // Notice sounds off: the button shows silently.
    ayar().setDeger(3, 1);
    test::bekle(s().mesajDugmeGoster());
    // Still two sounds are recorded, yet the button shows.
    EXPECT_EQ(ses->calinanlar.size(), 2);
    EXPECT_TRUE(s().isMesajDugmeGorunur);
}

TEST_F(YuzenDugmeServisTest, MessageButtonReopensTheChatAtTheSavedOffset) {
    // The chat reports its scroll and its minimising through its hooks.
    ASSERT_TRUE(MesajEkraniKancalari::mesajEkraniKaydirildi && MesajEkraniKancalari::mesajDugmeGoster);
    // The hook stores 640 as the offset before the button is shown.
    test::bekle(MesajEkraniKancalari::mesajEkraniKaydirildi(640));
    MesajEkraniKancalari::mesajDugmeGoster();
    test::olaylariIsle(10);
    EXPECT_TRUE(s().isMesajDugmeGorunur);

    // The tap opens MesajEkran with the saved offset 640 in its argument and hides the button.
    test::bekle(s().mesajDugmeTiklandi());
    EXPECT_EQ(Navigasyon::inst().ustTur(), "MesajEkran");
    auto* sohbet = qobject_cast<MesajController*>(Navigasyon::inst().ustController());
    ASSERT_NE(sohbet, nullptr);
    ASSERT_TRUE(sohbet->arguman().has_value());
    EXPECT_EQ(sohbet->arguman()->kaydirmaKonumu, 640);
    EXPECT_FALSE(s().isMesajDugmeGorunur);

    // The red mark only hides it.
    test::bekle(s().mesajDugmeGoster());
    // Value 1 is the message button here, as 2 is the tutorial button further down; the red mark
    // only hides it.
    s().dugmeKapatildi(1);
    test::olaylariIsle(10);
    EXPECT_FALSE(s().isMesajDugmeGorunur);
    // Depth stays at 2, the test screen and the chat, so the mark neither opens nor closes a
    // screen.
    EXPECT_EQ(Navigasyon::inst().derinlik(), 2);
}

TEST_F(YuzenDugmeServisTest, TutorialButtonResumesTheKeptPageElseOpensTheBrowser) {
    std::vector<std::pair<OgreticiEntity*, int>> detay;
    // The hook records the tutorial and the page it was asked for and gives a screen named
    // OgreticiDetayEkran.
    YardimEkranlari::ogreticiDetayEkrani = [&](std::shared_ptr<OgreticiEntity> o, int sayfa) {
        detay.emplace_back(o.get(), sayfa);
        return EkranTanim{QStringLiteral("OgreticiDetayEkran"), {}, {}, nullptr};
    };

    test::bekle(s().ogreticiDugmeGoster());
    // With no resume point, the tap opens the browser and not the viewer.
    test::bekle(s().ogreticiDugmeTiklandi());
    EXPECT_EQ(Navigasyon::inst().ustTur(), "OgreticilerEkran");
    EXPECT_TRUE(detay.empty());
    EXPECT_FALSE(s().isOgreticiDugmeGorunur);

    // A tutorial minimised at page 3.
    auto kayit = std::make_shared<OgreticiEntity>();
    kayit->uid = 7;
    s().devamOgretici = kayit;
    s().devamSayfa = 3;
    test::bekle(s().ogreticiDugmeGoster());
    // The tap goes to the kept tutorial at page 3, passing the same object.
    s().dugmeTiklandi(2);
    test::olaylariIsle(10);
    ASSERT_EQ(detay.size(), 1u);
    EXPECT_EQ(detay[0].first, kayit.get());
    EXPECT_EQ(detay[0].second, 3);
    EXPECT_FALSE(s().isOgreticiDugmeGorunur);
    // The resume point stays after the tap.
    EXPECT_EQ(s().devamOgretici, kayit);
    EXPECT_EQ(s().devamSayfa, 3);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "OgreticiDetayEkran");

    // Without a screen of the test's own, the real viewer opens.
    YardimEkranlari::ogreticiDetayEkrani = {};
    // Back pops the hook's screen so that the next tap opens over the browser.
    Navigasyon::inst().geri();
    test::bekle(s().ogreticiDugmeTiklandi());
    // With no hook, the real viewer's controller is on top.
    EXPECT_NE(qobject_cast<OgreticiDetayController*>(Navigasyon::inst().ustController()), nullptr);
}

TEST_F(YuzenDugmeServisTest, HandleLayerFollowsSetting22TheTutorialScreensAndTheFlag) {
    struct Durum {
        qint64 ayar22;
        bool gorunur, tarayici, grup, detay;
        bool beklenen;
    };
    // Only setting 0, with the visible flag on and no tutorial screen open, shows the layer.
    // Setting 1 or 2, the flag off, or any of the three screens open hides it.
    const Durum durumlar[] = {
        {0, true, false, false, false, true},   {1, true, false, false, false, false},
        {2, true, false, false, false, false},  {0, false, false, false, false, false},
        {0, true, true, false, false, false},   {0, true, false, true, false, false},
        {0, true, false, false, true, false},
    };
    for (const Durum& d : durumlar) {
        ayar().setAsistan(d.ayar22);
        s().isAsistanGorunur = d.gorunur;
        s().isOgreticilerEkraniAcik = d.tarayici;
        s().isGrupOgreticileriEkraniAcik = d.grup;
        s().isOgreticiDetayEkraniAcik = d.detay;
        // The fields take effect through durumDegisti.
        test::bekle(s().durumDegisti());
        EXPECT_EQ(s().asistanKatmaniGorunur(), d.beklenen) << d.ayar22 << d.gorunur << d.tarayici << d.grup << d.detay;
        // The shell holds the layer's source exactly when the layer shows.
        EXPECT_EQ(shell().asistanKaynak().isEmpty(), !d.beklenen);
    }
}

TEST_F(YuzenDugmeServisTest, AssistantDialogHidesTheHandleRefusesASecondAndBackShowsIt) {
    ayar().setAsistan(0);
    test::bekle(s().durumDegisti());
    test::bekle(s().ogreticiAsistanGoster());
    auto* d = qobject_cast<AsistanDialogIstek*>(DialogHost::inst().enUstteki());
    ASSERT_NE(d, nullptr);
    // A tap outside does not close the card.
    EXPECT_FALSE(d->disariKapatir());
    EXPECT_EQ(d->barrierRengi(), QColor::fromRgba(0xB3000000));
    // Opening hides the handle, and the shell drops its source.
    EXPECT_FALSE(s().isAsistanGorunur);
    EXPECT_TRUE(shell().asistanKaynak().isEmpty());

    // A tap on the barrier does not close it.
    d->disariTiklandi();
    EXPECT_EQ(DialogHost::inst().sayi(), 1);

    // A second opening is refused; the flag goes off again with a notice.
    QSignalSpy degisiklik(&s(), &YuzenDugmeServis::degisiklik);
    test::bekle(s().ogreticiAsistanGoster());
    EXPECT_EQ(DialogHost::inst().sayi(), 1);
    EXPECT_FALSE(s().isAsistanGorunur);
    // The refused opening still sends one notice, with the flag off.
    EXPECT_EQ(degisiklik.count(), 1);

    // Any navigation back closes it and shows the handle again.
    EXPECT_TRUE(Navigasyon::inst().geri());
    EXPECT_TRUE(test::bekleKi([] { return YuzenDugmeServis::inst().isAsistanGorunur; }));
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
    EXPECT_FALSE(shell().asistanKaynak().isEmpty());

    // The card's own close does the same.
    Navigasyon::inst().push({QStringLiteral("ikinci"), {}, {}, nullptr});
    test::bekle(s().ogreticiAsistanGoster());
    ASSERT_EQ(DialogHost::inst().sayi(), 1);
    test::bekle(s().ogreticiAsistanKapat());
    test::olaylariIsle(10);
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
    EXPECT_TRUE(s().isAsistanGorunur);
    // A second close, as from a second tap while the card goes, leaves the screens alone.
    test::bekle(s().ogreticiAsistanKapat());
    // Depth stays at 2, so the second close popped nothing.
    EXPECT_EQ(Navigasyon::inst().derinlik(), 2);
}

TEST_F(YuzenDugmeServisTest, ScreensPushedOverTheCardGoBackBeforeIt) {
    test::bekle(s().ogreticiAsistanGoster());
    ASSERT_EQ(DialogHost::inst().sayi(), 1);
    Navigasyon::inst().push({QStringLiteral("ogreticiler"), {}, {}, nullptr});
    // An ordinary dialog over that screen still closes first.
    auto onay = test::baslat(Dialoglar::goster(OnayParam{}));
    EXPECT_EQ(DialogHost::inst().sayi(), 2);
    // The first back closes the confirm, the top dialog, and keeps both the screen and the card.
    EXPECT_TRUE(Navigasyon::inst().geri());
    ASSERT_TRUE(test::bitir(onay));
    EXPECT_EQ(DialogHost::inst().sayi(), 1);
    EXPECT_EQ(Navigasyon::inst().derinlik(), 2);

    // The second back pops the screen pushed after the card, while the card stays open and the
    // handle stays hidden.
    EXPECT_TRUE(Navigasyon::inst().geri());
    EXPECT_EQ(Navigasyon::inst().derinlik(), 1);
    EXPECT_EQ(DialogHost::inst().sayi(), 1) << "the card stays open beneath the screen";
    EXPECT_FALSE(s().isAsistanGorunur);

    // The third back closes the card, and the handle returns.
    EXPECT_TRUE(Navigasyon::inst().geri());
    EXPECT_TRUE(test::bekleKi([] { return DialogHost::inst().sayi() == 0; }));
    EXPECT_TRUE(test::bekleKi([] { return YuzenDugmeServis::inst().isAsistanGorunur; }));
}

TEST(YuzenDugmeKonum, ADroppedButtonRestsTwentyInsideTheScreen) {
    struct Durum {
        double deger, ekran, beklenen;
    };
    // In a 1920 wide screen, values below 20 become 20 and values above 1840 become 1840; both
    // bounds are kept as they are.
    const Durum yatay[] = {{5, 1920, 20}, {1900, 1920, 1840}, {-300, 1920, 20}, {700, 1920, 700},
                           {20, 1920, 20}, {1840, 1920, 1840}, {1841, 1920, 1840}};
    for (const Durum& d : yatay) EXPECT_EQ(YuzenDugmeServis::getX(d.deger, d.ekran), d.beklenen) << d.deger;
    // Vertically the bounds are 20 and 1000 for a 1080 high screen.
    const Durum dikey[] = {{5, 1080, 20}, {1075, 1080, 1000}, {500, 1080, 500}};
    for (const Durum& d : dikey) EXPECT_EQ(YuzenDugmeServis::getY(d.deger, d.ekran), d.beklenen) << d.deger;
}

// Six moves of a drag, from (x0, y0) spread evenly over dx and dy, 20 ms apart from t0.
std::vector<IsaretciOlayi> surukleme(double x0, double y0, double dx, double dy, qint64 t0 = 1000) {
    std::vector<IsaretciOlayi> l;
    for (int i = 0; i < 6; ++i) {
        const QPointF p(x0 + dx * i / 5, y0 + dy * i / 5);
        // The first move has no delta, and each later move carries a fifth of the drag. For (1915,
        // 400, -100, 10) the x values are 1915, 1895 … 1815, at t0, t0 + 20 … t0 + 100.
        l.push_back({1, t0 + 20 * i, p, i ? QPointF(dx / 5, dy / 5) : QPointF()});
    }
    return l;
}

class DistanKaydirmaTest : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        DistanKaydirmaListener::testIcinSifirla();
    }
    // Expects each of the six moves alone to give no swipe, then returns the answer for the
    // seventh.
    bool yedinci(const std::vector<IsaretciOlayi>& alti, IsaretciOlayi son, double genislik = 1920) {
        for (const auto& e : alti) EXPECT_FALSE(test::bekle(DistanKaydirmaListener::isIkiParmakKaydirildi(genislik, e)));
        return test::bekle(DistanKaydirmaListener::isIkiParmakKaydirildi(genislik, son));
    }
};

TEST_F(DistanKaydirmaTest, SwipeInFromTheTrailingEdge) {
    struct Durum {
        const char* ad;
        qint64 metinYonu;  // setting 1: 1 left to right, 2 right to left
        double x0, dx, dy;
        qint64 gecikme;    // of the seventh move after the last held one
        bool beklenen;
    };
    const Durum durumlar[] = {
        {"from the right edge", 1, 1915, -100, 10, 100, true},
        {"horizontal spread 500 is not below 480", 1, 1915, -500, 10, 100, false},
        {"vertical spread 30", 1, 1915, -100, 30, 100, false},
        {"horizontal spread 12 is not above 12", 1, 1915, -12, 0, 100, false},
        {"starts 8 from the edge", 1, 1912, -100, 0, 100, false},
        {"the seventh move comes late", 1, 1915, -100, 10, 600, false},
        {"right to left: from the left edge", 2, 5, 100, 10, 100, true},
        {"right to left: the right edge does not count", 2, 1915, -100, 10, 100, false},
    };
    for (const Durum& d : durumlar) {
        // Reset for each row so that held moves do not carry over.
        DistanKaydirmaListener::testIcinSifirla();
        ayar().setMetinYonu(d.metinYonu);
        const auto alti = surukleme(d.x0, 400, d.dx, d.dy);
        // The seventh move repeats the last position, with no delta, gecikme ms after it.
        const IsaretciOlayi son{1, alti.back().zamanMs + d.gecikme, alti.back().konum, {}};
        EXPECT_EQ(yedinci(alti, son), d.beklenen) << d.ad;
    }
}

TEST_F(DistanKaydirmaTest, OnlyTheHeldMovesWithinHalfASecondCount) {
    // A move later than all six held ones only empties the list; the next moves fill it again.
    const auto alti = surukleme(1915, 400, -100, 10);
    // 5000 ms is 3900 after the last held move at 1100.
    EXPECT_FALSE(yedinci(alti, {1, 5000, {1800, 400}, {}}));
    EXPECT_TRUE(DistanKaydirmaListener::liste().empty());

    // The next six are held again; a move within reach of all of them makes the swipe.
    const auto ikinci = surukleme(1915, 400, -100, 10, 10000);
    // The seventh move comes 100 ms after the last one at 10100, at the far side x 0, and
    // completes the swipe.
    EXPECT_TRUE(yedinci(ikinci, {1, ikinci.back().zamanMs + 100, {0, 0}, {}}));
    EXPECT_EQ(DistanKaydirmaListener::liste().size(), 6u) << "the event itself is not kept";

    // 500 ms after the fourth held move only the last three count: their first lies
    // 65 from the edge.
    EXPECT_FALSE(test::bekle(DistanKaydirmaListener::isIkiParmakKaydirildi(1920, {1, ikinci[3].zamanMs + 500, {}, {}})));
    // Some held moves are still within reach, so the list is kept whole.
    EXPECT_EQ(DistanKaydirmaListener::liste().size(), 6u);
}

TEST_F(DistanKaydirmaTest, TheShellTestsTheEdgeSwipeOnlyWithSetting22AtOne) {
    YuzenDugmeServis::inst().testIcinSifirla();
    // The shell screen is opened so that a swipe can open the assistant card.
    test::ekranAc();
    const auto alti = surukleme(1915, 400, -100, 10);
    const IsaretciOlayi son{1, alti.back().zamanMs + 50, alti.back().konum, {}};
    // Clears the held moves and sends the seven moves through the shell's pointer listener with
    // width 1920.
    auto calistir = [&] {
        DistanKaydirmaListener::testIcinSifirla();
        for (const auto& e : alti) test::bekle(IsaretciDinleyici::inst().hareket(e, 1920));
        test::bekle(IsaretciDinleyici::inst().hareket(son, 1920));
        test::olaylariIsle(10);
    };

    for (qint64 a : {0, 2}) {
        ayar().setAsistan(a);
        calistir();
        // At 0 and 2 the moves never reach the edge listener, so none are held and no card opens.
        EXPECT_TRUE(DistanKaydirmaListener::liste().empty()) << "not tested at " << a;
        EXPECT_EQ(DialogHost::inst().sayi(), 0);
    }

    // A move that completes the two-finger gesture is not an edge move.
    ayar().setAsistan(1);
    // The two-finger hook claims every move, so none reach the edge listener.
    IsaretciDinleyici::inst().ikiParmak = [](IsaretciOlayi) -> QCoro::Task<bool> { co_return true; };
    calistir();
    EXPECT_TRUE(DistanKaydirmaListener::liste().empty());
    EXPECT_EQ(DialogHost::inst().sayi(), 0);

    IsaretciDinleyici::inst().ikiParmak = {};
    calistir();
    EXPECT_EQ(DialogHost::inst().sayi(), 1) << "the seventh move opened the assistant";
    // Opening the card hides the handle.
    EXPECT_FALSE(YuzenDugmeServis::inst().isAsistanGorunur);
    test::dialoglariKapat();
    EXPECT_TRUE(test::bekleKi([] { return YuzenDugmeServis::inst().isAsistanGorunur; }));
    // Resets the navigator, which the shell screen and the card used.
    Navigasyon::inst().testIcinSifirla();
}

}  // namespace
