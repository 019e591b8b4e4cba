// The sync-now tile against the stand-in service: the kind-of-sync dialog, the
// eleven confirmations of the wipe, the settings screen's busy flag around the
// sync and the notices when it fails.

#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

#include "io/ZamanHelper.h"
#include "virelomodel/OkulFixture.h"
#include "widget/WidgetYardim.h"
#include "widget/ayar/EsitlemeDurumController.h"
#include "widget/dialog/Dialoglar.h"
#include "widget/liste/ListeControllerBase.h"

namespace {

using standin::json;

// The settings screen's controller, as far as the tile sees it: its busy flag.
class AyarlarEkraniGibi : public ListeControllerTaban {
public:
    // Each change of the busy flag is appended to degerler. One sync that sets and then clears the
    // flag leaves {true, false}, and an empty list means the flag never moved.
    AyarlarEkraniGibi() {
        connect(this, &ListeControllerTaban::isYukleniyorChanged, this,
                [this] { degerler.push_back(isYukleniyor()); });
    }
    std::vector<bool> degerler;

protected:
    void yuklendi() override {}
};

// Signs in, installs the sync callback, opens the screen and creates the tile, then waits for the
// tile to load its last-sync value, so every test starts with a loaded tile.
class EsitlemeDurumTest : public OkulServisFixture {
protected:
    void SetUp() override {
        OkulServisFixture::SetUp();
        test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"en", {}, {}}));
        oturumAc();
        // What start-up installs.
        GenelAyar::inst().esitleCallback = [](bool isBildirimGoster, int yontem) -> QCoro::Task<> {
            co_await Veritabani::inst().sunucuIleEsitle(yontem, isBildirimGoster);
        };
        test::ekranAc();
        tile = std::make_unique<EsitlemeDurumController>();
        // The tile raises and lowers this screen's busy flag, which is the flag the degerler list
        // records.
        tile->setYukleniyorSahibi(&ekran);
        ASSERT_TRUE(test::bekleKi([&] { return tile->sonEsitleme().has_value(); }));
    }
    void TearDown() override {
        // Any dialog a test leaves open is closed before the tile goes, so it cannot carry over
        // into the next test.
        test::dialoglariKapat();
        tile.reset();
        Navigasyon::inst().testIcinSifirla();
        OkulServisFixture::TearDown();
    }

    // Starts the tile's sync as a background process. bitince turns the void task into a bool
    // task, so the returned Surec can report bitti and hata.
    std::shared_ptr<test::Surec<bool>> dokun() { return test::baslat(bitince(tile->esitle())); }
    static QCoro::Task<bool> bitince(QCoro::Task<> t) {
        co_await std::move(t);
        co_return true;
    }
    // Chooses the kind of sync in its dialog and presses OK.
    void turSec(int sira) {
        // ASSERT_NE in a void helper returns only from the helper, so the calling test carries on
        // after a failure here.
        auto* d = test::ustDialog<RadioDialogIstek>();
        ASSERT_NE(d, nullptr);
        d->satirTiklandi(sira);
        d->tamamBasildi();
    }
    // Each sync that reaches the service adds one request on "esitle", so this count is the number
    // of syncs that ran.
    size_t esitlemeSayisi() { return size_t(sunucu.istekler("esitle").size()); }

    AyarlarEkraniGibi ekran;
    std::unique_ptr<EsitlemeDurumController> tile;
};

TEST_F(EsitlemeDurumTest, ModeDialogAndASyncThatHoldsTheBusyFlagUntilItEnds) {
    EXPECT_EQ(tile->baslik(), "Sync now");
    EXPECT_FALSE(tile->altBaslikVar()) << "never synced: no second line";
    // The service answers after a while, so the flag can be seen set.
    hata({{"uc", "esitle"}, {"gecikmeMs", 600}, {"kez", 1}});

    auto s = dokun();
    auto* d = test::ustDialog<RadioDialogIstek>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->baslik(), "Sync type");
    QStringList satirlar;
    for (const QVariant& v : d->satirlar()) satirlar << v.toMap().value("baslik").toString();
    EXPECT_EQ(satirlar, (QStringList{DilGenel::inst().esitleGuncelVeriler, DilGenel::inst().esitleTumVeriler,
                                     DilGenel::inst().esitleTumVerilieriSilipSunucudanIndir}));
    // The first kind is preselected, so pressing OK without choosing starts a sync of recent data.
    EXPECT_EQ(d->secimIndex(), 0);
    EXPECT_EQ(d->iptalYazi(), "Cancel");
    EXPECT_EQ(d->tamamYazi(), "OK");
    d->tamamBasildi();

    ASSERT_TRUE(test::bekleKi([&] { return ekran.isYukleniyor(); }));
    EXPECT_FALSE(s->bitti);
    ASSERT_TRUE(test::bekleKi([&] { return s->bitti; }, 5000));
    EXPECT_FALSE(s->hata);
    EXPECT_FALSE(ekran.isYukleniyor());
    // The flag changed exactly twice: it was raised while the service waited and lowered when the
    // sync ended.
    EXPECT_EQ(ekran.degerler, (std::vector<bool>{true, false}));
    ASSERT_EQ(esitlemeSayisi(), 1u);
    EXPECT_EQ(duyurular, (std::vector<Duyuru>{{Tur::olumlu, DilGenel::inst().verilerEsitlendi}}));
    // The second line appears only after a successful sync and shows the long date of simdi.
    ASSERT_TRUE(test::bekleKi([&] { return tile->altBaslikVar(); }));
    EXPECT_EQ(tile->altBaslik(), ZamanHelper::getTarihUzunFromTimeSpan(simdi));
}

TEST_F(EsitlemeDurumTest, TheChosenKindReachesTheService) {
    // Setting 8 seeds the last-sync time. Kind 0 sends it as d.a, and kind 1 sends 0 there to
    // fetch everything.
    ayar().setDeger(8, 1765000500);
    for (int sira : {0, 1}) {
        SCOPED_TRACE(sira);
        auto s = dokun();
        turSec(sira);
        // Only the third kind, the wipe, asks for confirmation before the sync starts.
        EXPECT_EQ(test::ustDialog<OnayDialogIstek>(), nullptr) << "no confirmation for modes 1 and 2";
        ASSERT_TRUE(test::bekleKi([&] { return s->bitti; }, 5000));
    }
    const auto istekler = sunucu.istekler("esitle");
    ASSERT_EQ(istekler.size(), 2);
    EXPECT_EQ(istekler[0].zarf["d"]["a"], 1765000500) << "recent data: since the last sync";
    EXPECT_EQ(istekler[1].zarf["d"]["a"], 0) << "all data";
}

TEST_F(EsitlemeDurumTest, CancelledModeDialogStartsNoSync) {
    ayar().setDeger(8, 1765000500);
    // Reloading makes the second line show the seeded value, which a cancel must leave unchanged.
    test::bekle(tile->yenileVeBekle());
    const QString once = tile->altBaslik();
    EXPECT_EQ(once, ZamanHelper::getTarihUzunFromTimeSpan(1765000500));
    // The wipe row is selected before leaving, so this checks that both the cancel button and a
    // click outside the dialog end the tap with no confirmation and no sync.
    for (bool disari : {false, true}) {
        auto s = dokun();
        auto* d = test::ustDialog<RadioDialogIstek>();
        ASSERT_NE(d, nullptr);
        d->satirTiklandi(2);
        if (disari) d->disariTiklandi();
        else d->iptalBasildi();
        ASSERT_TRUE(test::bitir(s));
        EXPECT_EQ(DialogHost::inst().sayi(), 0) << "no confirmation follows a cancel";
    }
    // Events run for a while so that a sync started late would still show up in the counts below.
    test::olaylariIsle(50);
    EXPECT_EQ(esitlemeSayisi(), 0u);
    EXPECT_TRUE(ekran.degerler.empty());
    EXPECT_EQ(tile->altBaslik(), once);
    EXPECT_EQ(ayar8(), 1765000500);
}

TEST_F(EsitlemeDurumTest, WipeAsksElevenTimesAndAnyNoStopsIt) {
    const DilGenel& d = DilGenel::inst();
    // hayir is the confirmation that gets No. With 6, five Yes answers are followed by a No,
    // sorulan ends at 6 and no sync runs. With 0 every one of the eleven gets Yes and exactly one
    // sync runs.
    for (int hayir : {1, 6, 11, 0}) {
        SCOPED_TRACE(hayir);
        auto s = dokun();
        turSec(2);
        int sorulan = 0;
        while (auto* onay = test::ustDialog<OnayDialogIstek>()) {
            ++sorulan;
            if (sorulan == 1) {
                EXPECT_EQ(onay->baslik(), d.uyari);
                EXPECT_EQ(onay->mesaj(), d.sunucudanIndirYerelSilUyari + ". " + d.devamEtmekIstediginizdenEminMisiniz);
                EXPECT_EQ(onay->olumsuzYazi(), d.iptal);
                EXPECT_EQ(onay->olumluYazi(), d.devamEt);
            }
            if (sorulan == hayir) onay->olumsuzBasildi();
            else onay->olumluBasildi();
            test::olaylariIsle(5);
            // Stops the loop if a twelfth dialog appears, so the count check fails instead of the
            // test hanging.
            if (sorulan > 11) break;
        }
        ASSERT_TRUE(test::bekleKi([&] { return s->bitti; }, 5000));
        EXPECT_EQ(sorulan, hayir ? hayir : 11);
        EXPECT_EQ(esitlemeSayisi(), hayir ? 0u : 1u);
    }
    // Of the four taps only the last one synced, so the busy flag moved just once up and once
    // down.
    EXPECT_EQ(ekran.degerler, (std::vector<bool>{true, false}));
    // After the wipe the local school table holds only the record the service sent, id 7.
    EXPECT_EQ(idler(vt().okul()), std::vector<qint64>{7}) << "wiped and fetched again";
}

TEST_F(EsitlemeDurumTest, AFailingSyncShowsItsNoticeAndClearsTheBusyFlag) {
    struct Durum {
        const char* ad;
        json hata;
    };
    // The service answers with an error body in the first case and drops the connection in the
    // second.
    const std::vector<Durum> durumlar{
        {"refused", {{"uc", "esitle"}, {"m", 2}, {"d", "no"}, {"kez", 1}}},
        {"dropped", {{"uc", "esitle"}, {"tur", "kopar"}, {"kez", 1}}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        duyurular.clear();
        ekran.degerler.clear();
        hata(d.hata);
        auto s = dokun();
        turSec(0);
        ASSERT_TRUE(test::bekleKi([&] { return s->bitti; }, 5000));
        // A failed sync does not make the tap fail; the failure is shown as a notice instead.
        EXPECT_FALSE(s->hata);
        EXPECT_EQ(ekran.degerler, (std::vector<bool>{true, false}));
        ASSERT_FALSE(duyurular.empty());
        EXPECT_EQ(duyurular.back().metin, DilGenel::inst().verilerEsitlenemedi);
        // No sync succeeded, so setting 8 stays 0 and the tile gets no second line.
        EXPECT_EQ(ayar8(), 0);
        test::olaylariIsle(50);
        EXPECT_FALSE(tile->altBaslikVar());
    }
}

TEST_F(EsitlemeDurumTest, WithoutTheManualSyncAnErrorNoticeAndNoDialog) {
    // With no callback the tap opens no dialog, never touches the busy flag and shows an error
    // notice with a fixed text.
    GenelAyar::inst().esitleCallback = {};
    auto s = dokun();
    ASSERT_TRUE(test::bitir(s));
    EXPECT_FALSE(s->hata);
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
    EXPECT_EQ(duyurular, (std::vector<Duyuru>{{Tur::hata, "Eşitleme işlemi tanımlı değil"}}));
    EXPECT_TRUE(ekran.degerler.empty());
}

TEST_F(EsitlemeDurumTest, ACallbackThatThrowsStillClearsTheBusyFlag) {
    // The co_return makes the lambda a coroutine, so the throw is stored in the task and raised
    // when the tile awaits it.
    GenelAyar::inst().esitleCallback = [](bool, int) -> QCoro::Task<> {
        throw std::runtime_error("sync broke");
        co_return;
    };
    auto s = dokun();
    turSec(0);
    ASSERT_TRUE(test::bitir(s));
    // The exception reaches the process started by the tap, yet the busy flag was still lowered.
    ASSERT_TRUE(s->hata) << "the failure goes on to whoever started the tap";
    EXPECT_EQ(ekran.degerler, (std::vector<bool>{true, false}));
}

// Mid-sync the test destroys the tile in one pass and the flag's owner in the other. The sync must
// still finish cleanly, and a surviving owner must end up not busy.
TEST_F(EsitlemeDurumTest, TileOrScreenGoneWhileTheSyncRuns) {
    hata({{"uc", "esitle"}, {"gecikmeMs", 400}});
    for (bool ekranGider : {false, true}) {
        SCOPED_TRACE(ekranGider);
        auto sahip = std::make_unique<AyarlarEkraniGibi>();
        tile = std::make_unique<EsitlemeDurumController>();
        tile->setYukleniyorSahibi(sahip.get());
        auto s = dokun();
        turSec(1);
        ASSERT_TRUE(test::bekleKi([&] { return sahip->isYukleniyor(); }));
        if (ekranGider) sahip.reset();
        else tile.reset();
        ASSERT_TRUE(test::bekleKi([&] { return s->bitti; }, 5000));
        EXPECT_FALSE(s->hata);
        if (sahip) {
            EXPECT_FALSE(sahip->isYukleniyor());
        }
    }
    // After both passes the sync service reports that it is idle.
    EXPECT_FALSE(AppEsitlemeServis::isCalisiyor());
}

}  // namespace
