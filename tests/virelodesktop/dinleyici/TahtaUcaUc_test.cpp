// The listener plugged into the real board management against the stand-in's
// database: remote states open and lock the board and are written back,
// commands reach the shell, notices and countdowns take the screen.

#include "io/SesHelper.h"
#include "io/SesSeviyesi.h"
#include "view/bildirim/BildirimController.h"
#include "view/bildirim/GeriSayimController.h"
#include "view/bildirim/OzelEkranOrtam.h"
#include "virelodesktop/TahtaEkranFixture.h"

namespace {

using Json = nlohmann::ordered_json;

class TahtaUcaUcTest : public TahtaEkranFixture {
protected:
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        ASSERT_TRUE(ortam.baslat(dir.path()));
        kabuk = std::make_shared<SahteKabuk>();
        TahtaYonetimHelper::setKabuk(kabuk);
        ses = std::make_shared<KayitSesSeviyesi>();
        SesSeviyesi::setInst(ses);
        SesHelper::setCalici(std::make_shared<KayitSesCalici>());
        SesOynatici::setFabrika([] { return std::make_unique<KayitSesOynatici>(); });
        tahtaDinleyicisiniBaslat(ortam, dinleyici);
    }
    void TearDown() override {
        TahtaYonetimHelper::setTahtaDinleyici(nullptr);
        test::olaylariIsle(20);
        SesOynatici::setFabrika(nullptr);
        SesSeviyesi::setInst(nullptr);
        SesHelper::setCalici(nullptr);
        ortam.bitir();
        TahtaEkranFixture::TearDown();
    }
    RtdbSunucu& rtdb() { return ortam.rtdb(); }
    static QString tahta(const QString& c) { return "/7/a/70/" + c; }
    static QString durum(const QString& c) { return "/7/a/70/a/" + c; }
    // A state as the school's panel writes it.
    void durumYaz(qint64 b, qint64 e = 1, qint64 a = 41) {
        rtdb().yaz(tahta("a"), Json{{"a", a}, {"b", b}, {"c", 0}, {"d", 0}, {"e", e}});
    }

    test::StandinOrtami ortam;
    std::shared_ptr<SahteKabuk> kabuk;
    std::shared_ptr<KayitSesSeviyesi> ses;
    TahtaDinleyici* dinleyici = nullptr;
};

TEST_F(TahtaUcaUcTest, RemoteStatesOpenAndLockTheBoardAndAreWrittenBack) {
    // Before any remote state the board is locked.
    EXPECT_FALSE(TahtaYonetimHelper::tahtaDurumDto().isKilitAcik());

    durumYaz(simdi + 600);
    ASSERT_TRUE(test::bekleKi([&] { return Navigasyon::inst().ustTur() == "KilitAcikEkran"; }));
    // Written back with c = 1; its echo changes nothing.
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().deger(durum("c")) == Json(1); }));
    EXPECT_EQ(rtdb().deger(tahta("a")), (Json{{"a", 41}, {"b", simdi + 600}, {"c", 1}, {"d", 0}, {"e", 1}}));

    // A later b while open: no screen change, adopted and written back.
    const int derinlik = Navigasyon::inst().derinlik();
    QObject baglam;
    int degisim = 0;
    QObject::connect(&Navigasyon::inst(), &Navigasyon::tumuDegistirildi, &baglam, [&] { ++degisim; });
    durumYaz(simdi + 1200);
    ASSERT_TRUE(test::bekleKi([&] { return TahtaYonetimHelper::tahtaDurumDto().b == simdi + 1200; }));
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().deger(durum("c")) == Json(1); }));
    test::olaylariIsle(100);
    EXPECT_EQ(degisim, 0);
    EXPECT_EQ(Navigasyon::inst().derinlik(), derinlik);

    // An earlier b locks it.
    durumYaz(simdi - 10);
    ASSERT_TRUE(test::bekleKi([&] { return Navigasyon::inst().ustTur() == "AnaEkran"; }));
    EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(durum("c")) == Json(1); }));

    // The board's own change is written to the node.
    TahtaYonetimHelper::kodIleAc(42, 3, 300);
    EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("a")) == Json{{"a", 42}, {"b", simdi + 300}, {"c", 1}, {"d", 3}, {"e", 3}}; }))
        << rtdb().deger(tahta("a")).dump();
}

TEST_F(TahtaUcaUcTest, CommandsReachTheShellAndTheVolume) {
    const std::vector<std::pair<int, QStringList>> durumlar = {
        {1, {"shutdown -h now"}}, {2, {"shutdown -r now"}}, {3, {}}, {4, {}}};
    for (const auto& [komut, beklenen] : durumlar) {
        SCOPED_TRACE(komut);
        kabuk->komutlar.clear();
        rtdb().yaz(tahta("c"), komut);
        ASSERT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("c")) == Json(0); }));
        EXPECT_TRUE(test::bekleKi([&] { return kabuk->komutlar == beklenen; }));
    }
    EXPECT_EQ(ses->cagrilar, (std::vector<bool>{true, false}));
}

TEST_F(TahtaUcaUcTest, ANoticeAndACountdownTakeTheScreen) {
    rtdb().yaz(tahta("e"), Json{{"a", 41}, {"b", "Toplantı"}, {"c", simdi - 120}});
    rtdb().yaz(tahta("d"), 1);
    ASSERT_TRUE(test::bekleKi([&] { return Navigasyon::inst().ustTur() == BildirimController::tur; }));
    auto* b = qobject_cast<BildirimController*>(Navigasyon::inst().ustController());
    ASSERT_NE(b, nullptr);
    b->onReady();
    ASSERT_TRUE(test::bekleKi([&] { return b->yuklemeBitti(); }));
    EXPECT_EQ(b->gonderen(), QString::fromUtf8("Ayşe Öğretmen").toUpper());
    // Over a locked board the notice is the lock: out of the window manager's hands, full size.
    EXPECT_TRUE(pencere->yoneticiDisi && pencere->nobette);
    EXPECT_EQ(pencere->boyut, QSize(1920, 1080));

    // A second notice while it is shown: not displayed, the trigger still reset.
    rtdb().yaz(tahta("d"), 1);
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("d")) == Json(0); }));
    test::olaylariIsle(100);
    EXPECT_EQ(Navigasyon::inst().turler().count(BildirimController::tur), 1);
    b->onKapat();

    rtdb().yaz(tahta("f"), 90);
    ASSERT_TRUE(test::bekleKi([&] { return Navigasyon::inst().ustTur() == GeriSayimController::tur; }));
    auto* g = qobject_cast<GeriSayimController*>(Navigasyon::inst().ustController());
    ASSERT_NE(g, nullptr);
    g->onReady();
    EXPECT_EQ(g->ilkSaniye(), 90);
    rtdb().yaz(tahta("f"), 30);
    ASSERT_TRUE(test::bekleKi([&] { return g->ilkSaniye() == 30; }));
    EXPECT_EQ(Navigasyon::inst().turler().count(GeriSayimController::tur), 1);
}

}  // namespace
