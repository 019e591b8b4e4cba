// The countdown and notice screens: duplicate prevention, the countdown's
// buttons and end, the notice's texts and repeating sound, closing back to the
// window mode the board state calls for.

#include <gtest/gtest.h>

#include "Veritabani.h"
#include "ayar/dil/DilGenel.h"
#include "io/Saat.h"
#include "io/veritabani/GenelKutuServis.h"
#include "support/KutuFixture.h"
#include "view/bildirim/BildirimController.h"
#include "view/bildirim/GeriSayimController.h"
#include "widget/Navigasyon.h"

namespace {

// Records each window mode request in call order. acik sets what kilitAcik reports, and so which
// mode closing a screen restores.
class KayitEkranOrtam : public OzelEkranOrtam {
public:
    QCoro::Task<> tamEkran() override {
        modlar << "tamEkran";
        co_return;
    }
    QCoro::Task<> kilitAcikBoyutlandir() override {
        modlar << "kilitAcik";
        co_return;
    }
    QCoro::Task<> kilitliBoyutlandir() override {
        modlar << "kilitli";
        co_return;
    }
    bool kilitAcik() const override { return acik; }
    qint64 tahtaOkulId() const override { return 42; }
    QStringList modlar;
    bool acik = false;
};

class OzelEkranTest : public GenelFixture {
protected:
    // A 20 ms tick makes each counted second take 20 ms, so a 40 second countdown ends in about
    // 0.8 s. AnaEkran is pushed first so a closed screen has a screen to go back to.
    void SetUp() override {
        GenelFixture::SetUp();
        ortam = std::make_shared<KayitEkranOrtam>();
        OzelEkranOrtam::setInst(ortam);
        SesOynatici::setFabrika([] { return std::make_unique<KayitSesOynatici>(); });
        GeriSayimController::testIcinTikMs(20);
        Navigasyon::inst().testIcinSifirla();
        Navigasyon::inst().push({"AnaEkran", {}, {}, nullptr});
    }
    // Puts the tick back to 1000 ms and clears the injections SetUp made, so later tests see the
    // normal setup.
    void TearDown() override {
        Navigasyon::inst().testIcinSifirla();
        GeriSayimController::testIcinTikMs(1000);
        SesOynatici::setFabrika(nullptr);
        OzelEkranOrtam::setInst(nullptr);
        Veritabani::inst().testIcinSifirla();
        GenelFixture::TearDown();
    }
    template <typename C>
    C* ust() {
        auto* c = qobject_cast<C*>(Navigasyon::inst().ustController());
        if (c && !hazirlananlar.contains(c)) {
            hazirlananlar << c;
            c->onReady();  // what the screen does when it is built
        }
        return c;
    }
    // Players in creation order; null when sira is past the end.
    static KayitSesOynatici* oynatici(int sira) {
        auto& h = KayitSesOynatici::hepsi();
        return sira < int(h.size()) ? h[sira] : nullptr;
    }

    std::shared_ptr<KayitEkranOrtam> ortam;
    QList<QObject*> hazirlananlar;
};

TEST_F(OzelEkranTest, ACountdownOpensOnceAndASecondOneRestartsIt) {
    // True means a new screen was pushed; 90 seconds read as 01:30.
    EXPECT_TRUE(GeriSayimController::goster(90));
    auto* c = ust<GeriSayimController>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isCalisiyor());
    EXPECT_TRUE(c->isGoster());
    EXPECT_EQ(c->ilkSaniye(), 90);
    EXPECT_EQ(c->saatMetni(), "01:30");
    EXPECT_EQ(ortam->modlar, QStringList{"tamEkran"});

    // A second countdown while it is on top: no second screen, the same one restarts.
    ASSERT_TRUE(test::bekleKi([&] { return c->kalanSaniye() < 90; }));
    EXPECT_FALSE(GeriSayimController::goster(30));
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList({"AnaEkran", "GeriSayimEkran"}));
    EXPECT_EQ(ust<GeriSayimController>(), c);
    EXPECT_EQ(c->ilkSaniye(), 30);
    EXPECT_EQ(c->kalanSaniye(), 30);
    EXPECT_TRUE(c->isCalisiyor());
}

TEST_F(OzelEkranTest, StopStartAndTheEnd) {
    GeriSayimController::goster(40);
    auto* c = ust<GeriSayimController>();
    ASSERT_NE(c, nullptr);
    // 38 or less means at least two ticks passed before the pause.
    ASSERT_TRUE(test::bekleKi([&] { return c->kalanSaniye() <= 38; }));
    c->durdur();
    const int kalan = c->kalanSaniye();
    EXPECT_FALSE(c->isCalisiyor());
    // 100 ms is about five ticks at 20 ms, so an unchanged count shows the pause held.
    test::olaylariIsle(100);
    EXPECT_EQ(c->kalanSaniye(), kalan) << "paused";

    c->baslat();  // goes on from where it stopped
    EXPECT_TRUE(c->isCalisiyor());
    EXPECT_EQ(c->kalanSaniye(), kalan);
    // ilkSaniye takes the remaining value, so the next start counts from there.
    EXPECT_EQ(c->ilkSaniye(), kalan);

    // The first player created is the countdown's own.
    KayitSesOynatici* ses = oynatici(0);
    ASSERT_NE(ses, nullptr);
    ASSERT_TRUE(test::bekleKi([&] { return !c->isCalisiyor(); }, 5000));
    EXPECT_EQ(ses->calinanlar, QStringList{"ses/bildirim.mp3"}) << "played once at the end";
    EXPECT_FALSE(c->sayacVar());
    EXPECT_EQ(Navigasyon::inst().ustTur(), "GeriSayimEkran") << "the screen stays open";

    // Start counts the last time again.
    c->baslat();
    EXPECT_EQ(c->kalanSaniye(), kalan);
    EXPECT_TRUE(c->isCalisiyor());
}

TEST_F(OzelEkranTest, TheSideMenusEmptyCountdown) {
    // bosGoster opens the screen with no time shown and nothing running.
    EXPECT_TRUE(GeriSayimController::bosGoster());
    auto* c = ust<GeriSayimController>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isGoster());
    EXPECT_FALSE(c->isCalisiyor());
    // Start with nothing set: a countdown of 0 seconds, over at once.
    c->baslat();
    ASSERT_TRUE(test::bekleKi([&] { return !c->isCalisiyor(); }));
    EXPECT_TRUE(c->isGoster());
    // The end sound plays once even for a zero-second countdown.
    EXPECT_EQ(oynatici(0)->calinanlar.size(), 1);
    // A countdown from the database while it is on top starts it.
    EXPECT_FALSE(GeriSayimController::goster(15));
    // goster returned false because the screen is reused, and the new value starts it running.
    EXPECT_EQ(c->ilkSaniye(), 15);
    EXPECT_TRUE(c->isCalisiyor());
}

TEST_F(OzelEkranTest, ClosingGoesBackAndRestoresTheBoardsWindowMode) {
    struct Durum {
        bool acik;
        const char* mod;
    };
    // The unlocked state restores kilitAcik and the locked one kilitli, each after the tamEkran of
    // opening.
    for (const Durum d : {Durum{true, "kilitAcik"}, Durum{false, "kilitli"}}) {
        SCOPED_TRACE(d.mod);
        ortam->modlar.clear();
        ortam->acik = d.acik;
        GeriSayimController::goster(10);
        auto* c = ust<GeriSayimController>();
        ASSERT_NE(c, nullptr);
        c->onClose();
        test::olaylariIsle(20);
        EXPECT_EQ(Navigasyon::inst().turler(), QStringList{"AnaEkran"});
        EXPECT_EQ(ortam->modlar, QStringList({"tamEkran", d.mod}));

        ortam->modlar.clear();
        BildirimController::goster(BildirimDto{1, "x", 0});
        auto* b = ust<BildirimController>();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(test::bekleKi([&] { return b->yuklemeBitti(); }));
        // The notice's player is the last one created.
        KayitSesOynatici* ses = KayitSesOynatici::hepsi().back();
        b->onKapat();
        test::olaylariIsle(20);
        EXPECT_EQ(Navigasyon::inst().turler(), QStringList{"AnaEkran"});
        EXPECT_EQ(ortam->modlar, QStringList({"tamEkran", d.mod}));
        EXPECT_GE(ses->durdurmaSayisi, 1);
        // Cleared so the next round's controllers are readied again, even one created at a freed
        // address.
        hazirlananlar.clear();
    }
}

TEST_F(OzelEkranTest, ANoticeShowsItsSenderTextAndTimeAndRepeatsItsSound) {
    // The sender is looked up in the database, so it is opened and a user stored first. The notice
    // carries 11, the value in d, and shows that user's name upper-cased.
    test::bekle(Veritabani::inst().init());
    auto k = std::make_shared<OkulKullaniciEntity>();
    k->id = 5;
    k->c = 42;
    k->d = 11;
    k->e = "Ayşe Yılmaz";
    test::bekle(Veritabani::inst().okulKullanici().ekle(k));

    // simdi minus 120 seconds is two minutes ago, so the time text holds the minute and ago words
    // and a 2.
    EXPECT_TRUE(BildirimController::goster(BildirimDto{11, "Toplantı", simdi - 120}));
    auto* b = ust<BildirimController>();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(test::bekleKi([&] { return b->yuklemeBitti(); }));
    EXPECT_EQ(b->gonderen(), QString("Ayşe Yılmaz").toUpper());
    EXPECT_EQ(b->metin(), "Toplantı");
    EXPECT_TRUE(b->zaman().contains(DilGenel::inst().dakika)) << b->zaman().toStdString();
    EXPECT_TRUE(b->zaman().contains(DilGenel::inst().once));
    EXPECT_TRUE(b->zaman().contains("2"));

    KayitSesOynatici* ses = KayitSesOynatici::hepsi().back();
    EXPECT_EQ(ses->calinanlar, QStringList{"ses/bildirim.mp3"});
    // Each end of the sound starts it again: one play plus two ends gives three plays.
    ses->bitir();
    test::olaylariIsle(10);
    ses->bitir();
    test::olaylariIsle(10);
    EXPECT_EQ(ses->calinanlar.size(), 3) << "played again each time it ends";

    // A second notice while this one is on top is not shown.
    EXPECT_FALSE(BildirimController::goster(BildirimDto{11, "ikinci", 0}));
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList({"AnaEkran", "BildirimEkran"}));
    EXPECT_EQ(ust<BildirimController>()->metin(), "Toplantı");

    b->onKapat();
    ses->bitir();  // an end after closing plays nothing more
    test::olaylariIsle(10);
    EXPECT_EQ(ses->calinanlar.size(), 3);
}

TEST_F(OzelEkranTest, AnUnknownSenderAndNoTime) {
    test::bekle(Veritabani::inst().init());
    // Sender 999 has no stored user, so the warning word is shown as sender; a time of 0 gives an
    // empty time text.
    BildirimController::goster(BildirimDto{999, "metin", 0});
    auto* b = ust<BildirimController>();
    ASSERT_TRUE(test::bekleKi([&] { return b->yuklemeBitti(); }));
    EXPECT_EQ(b->gonderen(), DilGenel::inst().uyari);
    EXPECT_EQ(b->zaman(), "");
    EXPECT_EQ(b->metin(), "metin");
}

TEST_F(OzelEkranTest, ASoundThatCannotPlayIsLoggedAndTheScreenWorks) {
    // Every player made here fails. The failure must be logged under BildirimController->yuklendi
    // while the screen still opens and closes.
    SesOynatici::setFabrika([] {
        auto o = std::make_unique<KayitSesOynatici>();
        o->hataVer = true;
        return o;
    });
    BildirimController::goster(BildirimDto{1, "x", simdi});
    auto* b = ust<BildirimController>();
    ASSERT_TRUE(test::bekleKi([&] { return b->yuklemeBitti(); }));
    // A time equal to simdi reads as the word for now.
    EXPECT_EQ(b->zaman(), DilGenel::inst().simdi);
    test::olaylariIsle(20);
    bool kayitli = false;
    for (const auto& l : GenelKutuServis::lg().degerler()) kayitli = kayitli || l->konum == "BildirimController->yuklendi";
    EXPECT_TRUE(kayitli);
    b->onKapat();
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList{"AnaEkran"});
}

// The board's own player, handed a resource that is there but is no sound.
class SesOlmayanOynatici : public SesOynatici {
public:
    // Forwards the wrapped player's end and failure signals as its own, so the screen hears them
    // from this player.
    explicit SesOlmayanOynatici(std::unique_ptr<SesOynatici> gercek) : _gercek(std::move(gercek)) {
        connect(_gercek.get(), &SesOynatici::bitti, this, &SesOynatici::bitti);
        connect(_gercek.get(), &SesOynatici::hataOldu, this, &SesOynatici::hataOldu);
    }
    // Ignores the requested sound and plays an SVG resource instead.
    QCoro::Task<> cal(QString) override { co_await _gercek->cal(QStringLiteral("svg/gorunur.svg")); }
    void durdur() override { _gercek->durdur(); }

private:
    std::unique_ptr<SesOynatici> _gercek;
};

TEST_F(OzelEkranTest, TheRealPlayersFailureIsLoggedWhenItComes) {
    // The player tells that the file is no sound only after it was asked to play it.
    SesOynatici::setFabrika(nullptr);
    // The real player is made while no factory is set. Holding its unique_ptr in a shared_ptr lets
    // the copyable factory lambda move it out, which it can do once.
    auto gercek = std::make_shared<std::unique_ptr<SesOynatici>>(SesOynatici::olustur());
    SesOynatici::setFabrika([gercek] { return std::make_unique<SesOlmayanOynatici>(std::move(*gercek)); });
    BildirimController::goster(BildirimDto{1, "x", 0});
    auto* b = ust<BildirimController>();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(test::bekleKi([&] { return b->yuklemeBitti(); }));
    auto kayit = [] {
        QStringList l;
        for (const auto& k : GenelKutuServis::lg().degerler()) l << k->konum + ": " + k->mesaj;
        return l.filter("BildirimController->yuklendi: ");
    };
    // Up to 20 s, since the failure comes some time after the call to play.
    EXPECT_TRUE(test::bekleKi([&] { return !kayit().filter("svg/gorunur.svg").isEmpty(); }, 20000))
        << kayit().join('\n').toStdString();
    b->onKapat();
}

TEST_F(OzelEkranTest, AFailureWhileTheSoundPlaysIsLoggedByEachScreen) {
    auto kayit = [](const QString& konum) {
        QStringList l;
        for (const auto& k : GenelKutuServis::lg().degerler())
            if (k->konum == konum) l << k->mesaj;
        return l;
    };
    BildirimController::goster(BildirimDto{1, "x", 0});
    auto* b = ust<BildirimController>();
    ASSERT_TRUE(test::bekleKi([&] { return b->yuklemeBitti(); }));
    // bozul makes the player report a failure mid-play; each screen logs it under its own
    // location.
    KayitSesOynatici::hepsi().back()->bozul("the sound device went away");
    EXPECT_TRUE(test::bekleKi([&] { return kayit("BildirimController->yuklendi").contains("the sound device went away"); }));
    b->onKapat();

    // Zero seconds ends at once, so the end sound is already playing when the failure is raised.
    GeriSayimController::goster(0);
    auto* c = ust<GeriSayimController>();
    ASSERT_TRUE(test::bekleKi([&] { return !c->isCalisiyor(); }));
    KayitSesOynatici::hepsi().back()->bozul("the sound device went away");
    EXPECT_TRUE(test::bekleKi([&] { return kayit("GeriSayimController->onSureBitti").contains("the sound device went away"); }));
    c->onClose();
}

TEST(OzelEkranSesi, TheBoardsPlayerRepeatsStopsAndFailsForWhatCannotPlay) {
    SesOynatici::setFabrika(nullptr);
    // With the factory cleared, olustur builds the board's own player.
    std::unique_ptr<SesOynatici> o = SesOynatici::olustur();
    // Missing, and there but no sound (that one fails only after playing was asked for).
    for (const char* kaynak : {"ses/olmayan.mp3", "svg/gorunur.svg"}) {
        SCOPED_TRACE(kaynak);
        // Both throw std::runtime_error; for the SVG the throw comes only once playing was asked
        // for.
        EXPECT_THROW(test::bekle(o->cal(QString::fromLatin1(kaynak)), 20000), std::runtime_error);
    }
    int bitti = 0;
    // bitti counts finished plays: one for the first play, a second for the repeat.
    QObject::connect(o.get(), &SesOynatici::bitti, [&] { ++bitti; });
    test::bekle(o->cal(QStringLiteral("ses/bildirim.mp3")), 20000);
    ASSERT_TRUE(test::bekleKi([&] { return bitti == 1; }, 20000));
    test::bekle(o->cal(QStringLiteral("ses/bildirim.mp3")), 20000);  // the notice's repeat
    ASSERT_TRUE(test::bekleKi([&] { return bitti == 2; }, 20000));
    test::bekle(o->cal(QStringLiteral("ses/bildirim.mp3")), 20000);
    // Stopped before its end, so no third bitti may come.
    o->durdur();
    test::olaylariIsle(6000);  // longer than the sound
    EXPECT_EQ(bitti, 2) << "a stopped sound does not end";
}

TEST(GeriSayimSaat, ClockTexts) {
    const std::vector<std::pair<int, QString>> durumlar = {
        {0, "00:00"}, {9, "00:09"}, {90, "01:30"}, {3599, "59:59"}, {3600, "1:00:00"}, {3723, "1:02:03"}, {-4, "00:00"}};
    for (const auto& [s, metin] : durumlar) EXPECT_EQ(GeriSayimController::saatMetniOlustur(s), metin) << s;
}

}  // namespace

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include "widget/AnaUygulama.h"

namespace {

// The two screens build with their controllers and show what they hold.
TEST_F(OzelEkranTest, TheScreensBuild) {
    AnaUygulama::qmlTurleriniKaydet();  // the screens read the shared look
    QQmlEngine engine;
    GeriSayimController::goster(75);
    auto* g = qobject_cast<GeriSayimController*>(Navigasyon::inst().ustController());
    ASSERT_NE(g, nullptr);
    QQmlComponent c1(&engine, QUrl("qrc:/virelodesktop/view/bildirim/GeriSayimEkran.qml"));
    // The controller is set as an initial property while the screen builds; a null result fails
    // with the component's error text.
    std::unique_ptr<QObject> e1(c1.createWithInitialProperties({{"controller", QVariant::fromValue<QObject*>(g)}}));
    ASSERT_TRUE(e1) << c1.errorString().toStdString();
    EXPECT_EQ(ortam->modlar, QStringList{"tamEkran"}) << "onReady ran when the screen was built";
    auto* saat = e1->findChild<QQuickItem*>("geriSayimSaat");
    ASSERT_NE(saat, nullptr);
    EXPECT_TRUE(saat->isVisible());
    // While it runs, stop is visible and start hidden; after durdur, start shows.
    EXPECT_TRUE(e1->findChild<QObject*>("geriSayimDurdur")->property("visible").toBool());
    EXPECT_FALSE(e1->findChild<QObject*>("geriSayimBaslat")->property("visible").toBool());
    g->durdur();
    EXPECT_TRUE(e1->findChild<QObject*>("geriSayimBaslat")->property("visible").toBool());
    g->onClose();

    BildirimController::goster(BildirimDto{1, "Merhaba", 0});
    auto* b = qobject_cast<BildirimController*>(Navigasyon::inst().ustController());
    ASSERT_NE(b, nullptr);
    QQmlComponent c2(&engine, QUrl("qrc:/virelodesktop/view/bildirim/BildirimEkran.qml"));
    std::unique_ptr<QObject> e2(c2.createWithInitialProperties({{"controller", QVariant::fromValue<QObject*>(b)}}));
    ASSERT_TRUE(e2) << c2.errorString().toStdString();
    ASSERT_TRUE(test::bekleKi([&] { return b->yuklemeBitti(); }));
    EXPECT_EQ(e2->findChild<QObject*>("bildirimMetin")->property("text").toString(), "Merhaba");
    EXPECT_EQ(e2->findChild<QObject*>("bildirimGonderen")->property("text").toString(), DilGenel::inst().uyari);
    b->onKapat();
    // The screens are freed before the components and engine that made them.
    e2.reset();
    e1.reset();
}

}  // namespace
