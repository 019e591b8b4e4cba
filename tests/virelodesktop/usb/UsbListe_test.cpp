// The USB-key area: the live stick list, its order, search and close count;
// the web login against the stand-in service; writing the key file onto a
// stick (a real folder standing in for the mount) or into a chosen folder.

#include <gtest/gtest.h>

#include "UsbFixture.h"
#include "core/sabitler/Sabitler.h"
#include "io/Sifreleme.h"
#include "io/servis/kullanici/KullaniciData.h"
#include "io/servis/kullanici/KullaniciServis.h"
#include "view/usb/KullaniciUsbGirisController.h"
#include "view/usb/UsbKlasorSecici.h"
#include "view/usb/UsbListeController.h"

namespace {

// Declared before the fixture because girisEkraninaKadar's captureless coroutine uses it directly.
// Its capital "B" sorts before the small "a" of alfa. At 16 GB its size lies between alfa's and
// gama's.
const LinuxDisk beta = cubuk("sdb", "SER-B", 16'000'000'000, "Beta");

class UsbListeTest : public UsbFixture {
protected:
    void SetUp() override {
        UsbFixture::SetUp();
        ASSERT_TRUE(ortam.baslat(dir.path()));
        Dil& dil = Dil::inst();
        // The strings are short so expected texts can be written out. "_item" in the general
        // strings takes the term, e.g. itemOlusturuldu with flashBellekAnahtari gives "stick key
        // created", and itemSec with klasor gives "Choose folder".
        dil.flashBellek = "Stick";
        dil.flashBellekler = "Sticks";
        dil.flashBellekAnahtari = "stick key";
        dil.klasor = "folder";
        dil.anahtarOlustur = "Create key";
        dil.flashTakAnahtarOlustur = "Plug in a stick";
        DilGenel& g = DilGenel::inst();
        g.saniye = "s";
        g.itemOlusturuldu = "_item created";
        g.itemSecmediniz = "no _item chosen";
        g.itemSec = "Choose _item";
        // Lets usbEkraninaGit in listeAc reach the real list controller.
        TahtaYonetimHelper::usbListeEkraniOlustur = [] { return UsbListeController::ekran(); };
        // The picker only records the folder it would start in and answers secilecek. Here
        // std::nullopt stands for a cancelled choice.
        UsbKlasorSecici::setSecici([this](QString baslangic) -> QCoro::Task<std::optional<QString>> {
            seciciBaslangic = baslangic;
            co_return secilecek;
        });
    }
    void TearDown() override {
        // Undone in roughly the reverse order of SetUp, so the base teardown, which resets
        // UsbHelper, runs last.
        UsbKlasorSecici::setSecici(nullptr);
        test::dialoglariKapat();
        Navigasyon::inst().testIcinSifirla();
        ortam.bitir();
        UsbFixture::TearDown();
    }

    // The list screen as the unlocked strip opens it, with a list mounted.
    UsbListeController* listeAc() {
        test::bekle(TahtaYonetimHelper::usbEkraninaGit());
        // nullptr when the top screen is another kind; callers assert on that.
        auto* c = qobject_cast<UsbListeController*>(Navigasyon::inst().ustController());
        if (!c) return nullptr;
        // The list is parented to the controller, so it goes when the controller is deleted.
        c->listeyiBagla(new AnimasyonluListe(c));
        test::bekle(c->yukle());
        test::olaylariIsle(20);
        // Only one confirm dialog on top is answered. Its "title|message" is kept in bilgi, e.g.
        // "Stick Create key|Plug in a stick" with no sticks but the fixed one.
        if (auto* d = test::ustDialog<OnayDialogIstek>()) {
            bilgi = d->baslik() + "|" + d->mesaj();
            d->olumluBasildi();
        }
        return c;
    }
    // The rows shown, as "model size device".
    static QStringList satirlar(UsbListeController* c) {
        test::olaylariIsle(30);
        // The wait's result is ignored: if count and rows still differ after a second, the
        // caller's comparison shows it.
        test::bekleKi([&] { return c->liste()->sayi() == c->liste()->satirlar().size(); }, 1000);
        QStringList s;
        for (const QVariant& v : c->liste()->satirlar()) {
            const QVariantMap m = v.toMap();
            // Each row becomes model and device name, e.g. "Beta sdb".
            s << m["model"].toString() + " " + m["cihazAdi"].toString();
        }
        return s;
    }
    QStringList duyuruMetinleri() const {
        QStringList s;
        for (const Duyuru& d : duyurular) s << d.metin;
        return s;
    }
    KullaniciUsbGirisController* giris() {
        return qobject_cast<KullaniciUsbGirisController*>(Navigasyon::inst().ustController());
    }
    // Taps the cover and answers the login with the web user of that e-mail.
    void girisYap(KullaniciUsbGirisController* g, const QString& eposta) {
        // Each login needs a request newer than the last one seen. longSayisi counts the "Long"
        // requests already used, so a test that starts a request itself must raise it.
        g->kodAlBaslat();
        ASSERT_TRUE(test::bekleKi([&] { return sunucu.istekler("Long").size() > longSayisi; }, 3000));
        longSayisi = sunucu.istekler("Long").size();
        const QString kod = Sifreleme::sifreCoz(g->qrMetni());
        EXPECT_EQ(sunucu.istekler("Long").last().d.value("e", ""), kod.toStdString());
        sunucu.webGirisYap(kod, eposta);
    }
    std::shared_ptr<KullaniciData> kullanici(qint64 id) {
        // Only the id is set, which is all the write steps below are given.
        auto k = std::make_shared<KullaniciData>();
        k->kullaniciId = id;
        return k;
    }
    UsbData okunan(const QString& yol) {
        QFile f(gercek(yol));
        // A missing file is a non-fatal failure, so the decrypt still runs on the empty text.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << yol.toStdString();
        return test::bekle(UsbData::sifreCoz(QString::fromUtf8(f.readAll())));
    }
    // Runs the write steps for a signed-in user to their end, answering dialogs.
    void yaz(UsbListeController* c, const LinuxDisk& d, bool isFlash) {
        // Captureless and taking its values as parameters: captures of a lambda temporary die at
        // the end of this statement while the coroutine may still be suspended, but parameters
        // live in the coroutine frame.
        auto s = test::baslat([](UsbListeController* c, UsbEntity k, bool f, std::shared_ptr<KullaniciData> u)
                                  -> QCoro::Task<bool> {
            try {
                // Calls the write steps directly with user 41, skipping the login.
                co_await c->_anahtariKaydet(std::move(k), f, std::move(u));
            } catch (const std::exception& e) {
                // A thrown failure becomes an error notice, so tests see it in duyurular with
                // Tur::hata.
                Bildirim::hata(QString::fromUtf8(e.what()));
            }
            co_return true;
        }(c, UsbEntity(d), isFlash, kullanici(41)));
        while (!s->bitti) {
            // Each confirm dialog that comes up is noted and answered positively until the steps
            // end.
            if (auto* dl = test::ustDialog<OnayDialogIstek>()) {
                dialoglar << dl->baslik() + "|" + dl->mesaj();
                dl->olumluBasildi();
            }
            test::olaylariIsle(5);
        }
    }

    // The list with stick "beta" plugged in, a key creation begun on it, and its
    // login screen ready with a first code.
    std::pair<std::shared_ptr<test::Surec<bool>>, KullaniciUsbGirisController*> girisEkraninaKadar(bool isFlash) {
        // beta plugged in with a real mount folder, so a flash write has somewhere to land.
        kabuk->takili = {beta};
        QDir().mkpath(gercek(bagYeri(beta)));
        auto* c = listeAc();
        // Returns {nullptr, nullptr} if the list did not open, and {process, nullptr} if no login
        // screen came on top.
        if (!c) return {nullptr, nullptr};
        auto s = test::baslat([](UsbListeController* c, bool f) -> QCoro::Task<bool> {
            co_await c->anahtariKaydet(UsbEntity(beta), f);
            co_return true;
        }(c, isFlash));
        auto* g = giris();
        if (!g) return {s, nullptr};
        // onReady requests the first code. The wait's result is ignored; the caller's next step
        // fails if no code came.
        g->onReady();
        test::bekleKi([&] { return !g->qrMetni().isEmpty(); }, 2000);
        return {s, g};
    }

    test::StandinOrtami ortam;
    // Declared after ortam, so the reference binds to an already constructed member.
    standin::StandinSunucu& sunucu = ortam.sunucu;
    qsizetype longSayisi = 0;
    QString bilgi;
    QStringList dialoglar;
    QString seciciBaslangic;
    // Empty by default, so an unset test sees a cancelled choice.
    std::optional<QString> secilecek;
};

// With sizes of 8, 16 and 32 GB, sort kind 1 orders by size: ascending gives alpha, Beta, Gamma.
// Gamma's model holds "Stick" for the search.
const LinuxDisk alfa = cubuk("sdc", "SER-C", 8'000'000'000, "alpha");
const LinuxDisk gama = cubuk("sdd", "SER-D", 32'000'000'000, "Gamma Stick");

}  // namespace

TEST_F(UsbListeTest, TheListFollowsTheSticksLive) {
    // The third stick is not removable and gets no row. Neither does the fixed sda that lsblk
    // always lists.
    kabuk->takili = {beta, alfa, LinuxDisk{"FIX2", "sdd", 1000, "Fixed", false}};
    auto* c = listeAc();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(bilgi, "Stick Create key|Plug in a stick");
    // Character codes: a capital letter comes before a small one.
    EXPECT_EQ(satirlar(c), (QStringList{"Beta sdb", "alpha sdc"}));
    // The count in the title is the number of rows.
    EXPECT_EQ(c->baslikMetni(), "Sticks (2)");
    EXPECT_EQ(c->kapanmaSayaci(), 120);

    kabuk->takili = {beta, alfa, gama};
    // Waits for the watch's poll, which runs once the fake device folder changes.
    ASSERT_TRUE(test::bekleKi([&] { return satirlar(c).size() == 3; }, 4000));
    EXPECT_EQ(satirlar(c), (QStringList{"Beta sdb", "Gamma Stick sdd", "alpha sdc"}));
    kabuk->takili = {alfa, gama};
    ASSERT_TRUE(test::bekleKi([&] { return satirlar(c).size() == 2; }, 4000));
    kabuk->takili = {alfa, gama, beta};
    ASSERT_TRUE(test::bekleKi([&] { return satirlar(c).size() == 3; }, 4000));
    // Extra time to show that beta, though listed last by lsblk, settles back into its sorted
    // place.
    test::olaylariIsle(1200);
    EXPECT_EQ(satirlar(c), (QStringList{"Beta sdb", "Gamma Stick sdd", "alpha sdc"}));

    // Two sticks of one serial make one row.
    c->diskleriGoster(UsbDurumData{{cubuk("sde", "SER-C", 1, "Clone")}, {}});
    EXPECT_EQ(satirlar(c).size(), 3);

    // The area leaves: the lister stops polling.
    c->onClose();
    EXPECT_TRUE(c->lister()->isKapali());
}

// Also run under valgrind (see tests/CMakeLists.txt): the poll that outlives
// its list must not touch the deleted lister.
TEST_F(UsbListeTest, TheListClosedWhileItsPollWaitsOnLsblk) {
    kabuk->takili = {beta};
    auto* c = listeAc();
    ASSERT_NE(c, nullptr);
    // QPointer turns null when its object is deleted, so the check below needs no access to freed
    // memory.
    QPointer<UsbListeController> liste(c);
    QPointer<LinuxUsbHelper> lister(c->lister());
    ASSERT_TRUE(test::bekleKi([&] { return lister && lister->isBasladi(); }, 3000));
    // The next lsblk call loops inside calistir until this flag clears.
    kabuk->lsblkTut = true;
    const int once = kabuk->sayi("lsblk");
    // Clearing changes the fake device folder, which makes the next poll run lsblk.
    kabuk->takili.clear();  // pulled: the next poll lists
    ASSERT_TRUE(test::bekleKi([&] { return kabuk->sayi("lsblk") > once; }, 3000));  // a poll waits

    // Closing while that lsblk is held; deferred deletions are flushed so both controller and
    // lister are gone.
    c->onKapat();
    test::olaylariIsle(700);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(liste.isNull());
    ASSERT_TRUE(lister.isNull());
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::anaEkran);

    // lsblk ends, with the stick pulled meanwhile: the poll's change has nobody to go to.
    kabuk->takili.clear();
    // Only the held call returns, so the count rises by exactly one.
    kabuk->lsblkTut = false;
    test::olaylariIsle(1300);
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::anaEkran);
    EXPECT_EQ(kabuk->sayi("lsblk"), once + 1);  // and no lister polls any more
}

TEST_F(UsbListeTest, AStickWithoutASerialSaysWhyAndMakesNoKey) {
    Dil::inst().usbSerialYokUyari = "no-serial";
    // An empty serial marks the stick that cannot hold a key.
    const LinuxDisk seriYok = cubuk("sdc", "", 8'000'000'000, "NoName");
    kabuk->takili = {beta, seriYok};
    QDir().mkpath(gercek(bagYeri(seriYok)));
    auto* c = listeAc();
    ASSERT_NE(c, nullptr);
    QMap<QString, QString> neden;
    // Rows carry a "neden" field: empty for a usable stick, the reason text otherwise.
    for (const QVariant& v : c->liste()->satirlar()) neden[v.toMap()["model"].toString()] = v.toMap()["neden"].toString();
    EXPECT_EQ(neden, (QMap<QString, QString>{{"Beta", ""}, {"NoName", "no-serial"}}));

    // A tap gives the reason instead of the menu.
    c->onItemTiklandi("");
    EXPECT_EQ(test::ustDialog<AltMenuIstek>(), nullptr);
    EXPECT_EQ(duyuruMetinleri(), QStringList{"no-serial"});
    c->onItemTiklandi("SER-B");
    EXPECT_NE(test::ustDialog<AltMenuIstek>(), nullptr);
    test::dialoglariKapat();

    // Neither way asks for a login or writes a key.
    for (bool isFlash : {true, false}) {
        SCOPED_TRACE(isFlash);
        duyurular.clear();
        // The picker would answer the stick's folder, so a refusal cannot come from a cancelled
        // choice.
        secilecek = gercek(bagYeri(seriYok));
        auto s = test::baslat([](UsbListeController* c, UsbEntity k, bool f) -> QCoro::Task<bool> {
            co_await c->anahtariKaydet(std::move(k), f);
            co_return true;
        }(c, UsbEntity(seriYok), isFlash));
        ASSERT_TRUE(test::bitir(s));
        // Still on the list: no login screen was pushed.
        EXPECT_EQ(Navigasyon::inst().ustTur(), UsbListeController::ekranTuru);
        EXPECT_EQ(duyuruMetinleri(), QStringList{"no-serial"});
        duyurular.clear();
        yaz(c, seriYok, isFlash);  // the write steps on their own refuse it too
        EXPECT_EQ(duyuruMetinleri(), QStringList{"no-serial"});
    }
    // Neither way mounted the stick or left a file in its folder.
    EXPECT_TRUE(QDir(gercek(bagYeri(seriYok))).isEmpty());
    EXPECT_EQ(kabuk->sayi("mount"), 0);
}

TEST_F(UsbListeTest, NoStickShowsThePlaceholderAndAZeroCount) {
    auto* c = listeAc();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->liste()->bos());
    EXPECT_EQ(c->baslikMetni(), "Sticks (0)");
    // With this setting at 1 the title drops the count.
    UsbAyar().setKayitSayisiniGoster(1);
    EXPECT_EQ(c->baslikMetni(), "Sticks");
}

TEST_F(UsbListeTest, SortingAndSearch) {
    kabuk->takili = {beta, alfa, gama};
    auto* c = listeAc();
    ASSERT_NE(c, nullptr);
    struct Satir {
        int tur, yon;
        QString arama;
        QStringList beklenen;
    };
    const std::vector<Satir> satirlarTablo{
        {1, 1, "", {"Gamma Stick sdd", "Beta sdb", "alpha sdc"}},
        {1, 0, "", {"alpha sdc", "Beta sdb", "Gamma Stick sdd"}},
        {0, 1, "", {"alpha sdc", "Gamma Stick sdd", "Beta sdb"}},
        {0, 0, "ALP", {"alpha sdc"}},
        {0, 0, "stick", {"Gamma Stick sdd"}},
        {0, 0, "sdb", {}},  // the device name is not searched
        {0, 0, "", {"Beta sdb", "Gamma Stick sdd", "alpha sdc"}},
    };
    for (const Satir& s : satirlarTablo) {
        SCOPED_TRACE(s.arama.toStdString() + " " + std::to_string(s.tur) + std::to_string(s.yon));
        // A fresh UsbAyar writes the sort kind and direction that the controller reads on the next
        // search.
        UsbAyar a;
        a.setSiralamaType(s.tur);
        a.setSiralamaYonType(s.yon);
        // "ALP" finds "alpha" regardless of case. "sdb" finds nothing because only models are
        // searched.
        test::bekle(c->onTextDegisti(s.arama));
        EXPECT_EQ(satirlar(c), s.beklenen);
    }
    EXPECT_EQ(UsbAyar().grup(), 4);
}

TEST_F(UsbListeTest, TheCloseCountLeavesTheAreaOnThe121stTick) {
    for (bool acikken : {false, true}) {
        SCOPED_TRACE(acikken);
        TahtaYonetimHelper::tahtaDurumDto() = TahtaDurumDto();
        // An end time in the future makes the board open, which changes where the list returns to.
        if (acikken) TahtaYonetimHelper::tahtaDurumDto().b = simdi + 600;
        auto* c = listeAc();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->kapanma().calisiyor());
        for (int i = 0; i < 50; ++i) c->kapanma().tik();
        // Back to 120 as at the start of a key creation, after 50 ticks had run.
        c->kapanma().sifirla();  // a key creation begins
        EXPECT_EQ(c->kapanmaMetni(), "120 s");
        EXPECT_TRUE(c->kapanma().calisiyor());
        // After 120 ticks the count reads 0 and the screen still stays.
        for (int i = 0; i < 120; ++i) c->kapanma().tik();
        EXPECT_EQ(c->kapanmaSayaci(), 0);
        EXPECT_EQ(Navigasyon::inst().ustTur(), UsbListeController::ekranTuru);
        // The 121st tick stops the count and leaves to the screen the board's state calls for.
        c->kapanma().tik();
        EXPECT_FALSE(c->kapanma().calisiyor());
        EXPECT_EQ(Navigasyon::inst().ustTur(), acikken ? sabitler::kilitAcikEkran : sabitler::anaEkran);
    }
}

TEST_F(UsbListeTest, AKeyWrittenOntoTheStickOpensTheBoardWithIt) {
    kabuk->takili = {beta};
    QDir().mkpath(gercek(bagYeri(beta)));
    // An older file under the key's name, which the write replaces.
    dosyaYaz(bagYeri(beta) + "DEMO7.vrlk", "an older key");
    auto* c = listeAc();
    ASSERT_NE(c, nullptr);
    // Ticks run so that the count check below shows the reset done by starting a key creation.
    for (int i = 0; i < 30; ++i) c->kapanma().tik();

    auto s = test::baslat([](UsbListeController* c) -> QCoro::Task<bool> {
        co_await c->anahtariKaydet(UsbEntity(beta), true);
        co_return true;
    }(c));
    EXPECT_EQ(c->kapanmaSayaci(), 120);
    ASSERT_EQ(Navigasyon::inst().ustTur(), KullaniciUsbGirisController::ekranTuru);
    auto* g = giris();
    g->onReady();
    ASSERT_TRUE(test::bekleKi([&] { return !g->qrMetni().isEmpty(); }, 2000));
    // The code is fetched but not shown yet.
    EXPECT_FALSE(g->gosteriliyor());
    girisYap(g, "ogretmen@okul.example");
    ASSERT_TRUE(test::bitir(s));
    EXPECT_EQ(Navigasyon::inst().ustTur(), UsbListeController::ekranTuru);
    EXPECT_EQ(duyuruMetinleri(), QStringList{"stick key created"});

    // The file decrypts to school 7, user 41, the key secret and beta's model, size and serial.
    EXPECT_EQ(okunan(bagYeri(beta) + "DEMO7.vrlk"), (UsbData{7, 41, "gizli", "Beta", 16'000'000'000, "SER-B"}));
    // The stick is mounted for the write and unmounted after it.
    EXPECT_EQ(kabuk->komutlar.filter("mount").filter("sdb"),
              (QStringList{"mount -o nosuid,nodev,noexec /dev/sdb1 /mnt/usbdisk_sdb/", "umount /mnt/usbdisk_sdb/"}));
    // The signed-in teacher does not become the board's user.
    EXPECT_EQ(test::bekle(KullaniciServis::inst().getKullaniciData())->kullaniciId, 0);

    // The key just written opens the board from that stick.
    Navigasyon::inst().testIcinSifirla();
    // Back on the lock screen, the same plug reaction the watch would run.
    TahtaYonetimHelper::kilitEkraninaGit();
    UsbDurumData takildi;
    takildi.eklenenler.append(beta);
    test::bekle([](UsbDurumData d) -> QCoro::Task<bool> {
        co_await UsbHelper::_usbKontrol(std::move(d));
        co_return true;
    }(takildi));
    EXPECT_TRUE(acik());
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto().a, 41);
}

TEST_F(UsbListeTest, ALoginOfAnotherSchoolsUserWritesNothingAndANewTapTriesAgain) {
    // A web user with no school part; its login is refused with "yetki-yok".
    sunucu.veri()["webKullanicilari"].push_back(
        {{"a", 99}, {"b", "t-99"}, {"c", ""}, {"d", "yabanci@okul.example"}, {"e", "Yabancı"}});
    auto [s, g] = girisEkraninaKadar(true);
    ASSERT_NE(g, nullptr);
    girisYap(g, "yabanci@okul.example");
    ASSERT_TRUE(test::bekleKi([&] { return !duyurular.empty(); }, 3000));
    EXPECT_EQ(duyuruMetinleri(), QStringList{"yetki-yok"});
    // The login screen stays and the key creation is still waiting.
    EXPECT_EQ(giris(), g);
    EXPECT_FALSE(g->gosteriliyor());
    EXPECT_FALSE(s->bitti);

    // A refused login (code 0) shows the failure notice; then the school's user signs in.
    const QString onceki = g->qrMetni();
    // A new tap sends a second "Long" request with a new code.
    g->kodAlBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.istekler("Long").size() == 2; }, 3000));
    EXPECT_NE(g->qrMetni(), onceki);
    // A reply with code 0 is a refusal: a failure notice and still no file.
    sunucu.webGirisYap(Sifreleme::sifreCoz(g->qrMetni()), "", 0);
    ASSERT_TRUE(test::bekleKi([&] { return duyurular.size() == 2; }, 3000));
    EXPECT_EQ(duyurular.back().metin, "gerceklestirilemedi");
    EXPECT_FALSE(QFile::exists(gercek(bagYeri(beta) + "DEMO7.vrlk")));
    // The second request was started here, so girisYap must wait for a third.
    longSayisi = 2;
    girisYap(g, "mudur@okul.example");
    ASSERT_TRUE(test::bitir(s));
    // The school's manager is user 42, and that id is written in the key.
    EXPECT_EQ(okunan(bagYeri(beta) + "DEMO7.vrlk").b, 42);
}

TEST_F(UsbListeTest, LeavingTheLoginWritesNothingAndALateReplyIsDropped) {
    auto [s, g] = girisEkraninaKadar(false);
    ASSERT_NE(g, nullptr);
    g->kodAlBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.istekler("Long").size() == 1; }, 3000));
    const QString kod = Sifreleme::sifreCoz(g->qrMetni());
    // 121 ticks of the login's own count leave to the main screen, since the board here is locked.
    for (int i = 0; i < 121; ++i) g->kapanma().tik();  // the login's own count runs out
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::anaEkran);
    // The key creation ends without writing and notes "oturum-acin".
    ASSERT_TRUE(test::bitir(s));
    // The screens that went are deleted a moment later.
    test::olaylariIsle(700);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(duyuruMetinleri(), QStringList{"oturum-acin"});
    // The reply comes after the screen went: nothing shows, nothing moves.
    sunucu.webGirisYap(kod, "ogretmen@okul.example");
    test::olaylariIsle(300);
    EXPECT_EQ(duyuruMetinleri(), QStringList{"oturum-acin"});
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::anaEkran);
    EXPECT_TRUE(QDir(gercek(bagYeri(beta))).isEmpty());
}

TEST_F(UsbListeTest, TheFolderWaySavesInAnyChosenFolder) {
    kabuk->takili = {beta};
    // Shadows the fixture's temporary root, which is reached as this->kok below.
    const QString kok = gercek(bagYeri(beta));
    QDir().mkpath(kok + "anahtarlar/2026");
    const QString disari = this->kok.path() + "/masaustu";
    QDir().mkpath(disari);
    // A link from the stick to a folder outside it; a choice through it writes to the real folder.
    ASSERT_TRUE(QFile::link(disari, kok + "kisayol"));
    auto* c = listeAc();
    ASSERT_NE(c, nullptr);
    struct Satir {
        const char* ad;
        std::optional<QString> secim;
        bool baglanmaz;
        QString duyuru;
        QString yazilan;  // "" nothing
    };
    const std::vector<Satir> satirlarTablo{
        {"a folder on the stick", kok + "anahtarlar/2026", false, "stick key created", kok + "anahtarlar/2026/DEMO7.vrlk"},
        {"the stick's root", kok.chopped(1), false, "stick key created", kok + "DEMO7.vrlk"},
        {"a folder elsewhere", disari, false, "stick key created", disari + "/DEMO7.vrlk"},
        {"through a link", kok + "kisayol", false, "stick key created", disari + "/DEMO7.vrlk"},
        {"the stick cannot be mounted", disari, true, "stick key created", disari + "/DEMO7.vrlk"},
        {"cancelled", std::nullopt, false, "no folder chosen", ""},
        {"cancelled, not mounted", std::nullopt, true, "no folder chosen", ""},
    };
    for (const Satir& s : satirlarTablo) {
        SCOPED_TRACE(s.ad);
        duyurular.clear();
        dialoglar.clear();
        kabuk->komutlar.clear();
        // When set, mount fails for sdb, but the folder way still asks and writes.
        kabuk->baglanamayan = s.baglanmaz ? QStringList{"sdb"} : QStringList{};
        // Leftovers from earlier rows would make the existence checks pass wrongly.
        for (const QString& k : {kok, kok + "anahtarlar/2026/", disari + "/"}) QFile::remove(k + "DEMO7.vrlk");
        secilecek = s.secim;
        // A sentinel to tell whether the picker was asked at all.
        seciciBaslangic = "not asked";
        yaz(c, beta, false);
        // The folder way prompts with a dialog before the picker.
        EXPECT_EQ(dialoglar, QStringList{"Choose folder|" + Dil::inst().klasorSecUyari});
        // The picker starts in the stick's mount folder, or with no folder when the mount failed.
        EXPECT_EQ(seciciBaslangic, s.baglanmaz ? QString() : kok);
        EXPECT_EQ(duyuruMetinleri(), QStringList{s.duyuru});
        // Unmounted only after a mount that succeeded.
        EXPECT_EQ(kabuk->sayi("umount"), s.baglanmaz ? 0 : 1);
        EXPECT_EQ(QFile::exists(s.yazilan), !s.yazilan.isEmpty()) << s.yazilan.toStdString();
        if (QFile::exists(s.yazilan)) {
            // The path relative to the temporary root is what okunan expects.
            EXPECT_EQ(okunan(s.yazilan.mid(this->kok.path().size())).f, "SER-B");
            // Written whole and renamed into place: no temporary file is left.
            EXPECT_EQ(QDir(QFileInfo(s.yazilan).path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"DEMO7.vrlk"});
        } else {
            for (const QString& k : {kok, kok + "anahtarlar/2026/", disari + "/"}) EXPECT_FALSE(QFile::exists(k + "DEMO7.vrlk"));
        }
    }
}

TEST_F(UsbListeTest, WriteFailures) {
    kabuk->takili = {beta};
    auto* c = listeAc();
    ASSERT_NE(c, nullptr);
    // A stick that cannot be mounted: the error notice with the failure's text.
    kabuk->baglanamayan = {"sdb"};
    yaz(c, beta, true);
    ASSERT_EQ(duyurular.size(), 1u);
    EXPECT_EQ(duyurular[0].tur, Tur::hata);
    EXPECT_TRUE(duyurular[0].metin.contains("could not be mounted")) << duyurular[0].metin.toStdString();
    EXPECT_EQ(kabuk->sayi("umount"), 0);

    // A school code that is not a plain file name writes nothing anywhere.
    kabuk->baglanamayan.clear();
    QDir().mkpath(gercek(bagYeri(beta)));
    // Each code would leave the chosen folder or name no file: a path up two levels, a parent
    // reference, and an empty code.
    for (const QString& kod : {QString("../../DEMO7"), QString(".."), QString()}) {
        duyurular.clear();
        OturumHelper::okulEntity().g = kod;
        yaz(c, beta, true);
        ASSERT_EQ(duyurular.size(), 1u) << kod.toStdString();
        EXPECT_EQ(duyurular[0].tur, Tur::hata);
    }
    // Nothing landed on the stick, in the temporary root, or in its /mnt folder.
    EXPECT_TRUE(QDir(gercek(bagYeri(beta))).isEmpty());
    EXPECT_FALSE(QFile::exists(gercek("/DEMO7.vrlk")));
    EXPECT_FALSE(QFile::exists(kok.path() + "/mnt/DEMO7.vrlk"));

    // A folder that cannot be written: the error notice, and the stick is unmounted.
    duyurular.clear();
    kabuk->komutlar.clear();
    OturumHelper::okulEntity().g = "DEMO7";
    // With the mount folder gone the write cannot open its file.
    QDir(gercek(bagYeri(beta))).removeRecursively();
    yaz(c, beta, true);
    ASSERT_EQ(duyurular.size(), 1u);
    EXPECT_EQ(duyurular[0].tur, Tur::hata);
    // The mount succeeded, so the stick is still unmounted after the failed write.
    EXPECT_EQ(kabuk->sayi("umount"), 1);
}
