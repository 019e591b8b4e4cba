// Opening by USB key: key files on sticks that stand in for mounted ones, the
// board's own state machine, the dialogs and the watch's poll end to end.

#include <gtest/gtest.h>

#include <QFile>

#include "UsbFixture.h"
#include "core/sabitler/Sabitler.h"
#include "io/LogHelper.h"
#include "io/Sifreleme.h"

namespace {

class UsbHelperTest : public UsbFixture {
protected:
    // Runs a reaction to a change to its end, answering every dialog with its
    // button and noting its title and message.
    void tepki(UsbDurumData durum) {
        auto s = test::baslat([](UsbDurumData d) -> QCoro::Task<bool> {
            co_await UsbHelper::_usbKontrol(std::move(d));
            co_return true;
        }(std::move(durum)));
        while (!s->bitti) {
            if (auto* d = test::ustDialog<OnayDialogIstek>()) {
                dialoglar << d->baslik() + "|" + d->mesaj() + "|" + d->olumluYazi();
                d->olumluBasildi();
            }
            test::olaylariIsle(5);
        }
        EXPECT_FALSE(UsbHelper::isKontrolEdiliyor);
    }
    void tak(std::initializer_list<LinuxDisk> d) { tepki(UsbDurumData{QList<LinuxDisk>(d), {}}); }
    void cek(std::initializer_list<LinuxDisk> d) { tepki(UsbDurumData{{}, QList<LinuxDisk>(d)}); }

    void kilitliBasla() {
        TahtaYonetimHelper::tahtaDurumDto() = TahtaDurumDto();
        TahtaYonetimHelper::kilitEkraninaGit();
        UsbHelper::_tahtayiAcanUsb = LinuxDisk();
        dinleyici->yazilanlar.clear();
        kabuk->komutlar.clear();
        dialoglar.clear();
    }
    static QString loglar() { return QString::fromLatin1(test::bekle(LogHelper::inst().getLoglar()).bytes); }

    QStringList dialoglar;
};

const LinuxDisk sdb = cubuk("sdb", "SER-B");
const LinuxDisk sdc = cubuk("sdc", "SER-C");
const LinuxDisk sdd = cubuk("sdd", "SER-D");

}  // namespace

TEST_F(UsbHelperTest, AValidKeyOpensTheBoardForItsUserFor2400Seconds) {
    // Where the key lies and how it is named: all are found.
    const QStringList yerler{"DEMO7.vrlk", "ANAHTAR.VRLK", "a/b/c/eski.VrLk", ".gizli/DEMO7.vrlk"};
    for (const QString& yer : yerler) {
        SCOPED_TRACE(yer.toStdString());
        kilitliBasla();
        QDir(gercek(bagYeri(sdb))).removeRecursively();
        anahtarYaz(sdb, yer, anahtar(sdb));
        tak({sdb});
        EXPECT_TRUE(dialoglar.isEmpty()) << dialoglar.join("\n").toStdString();
        const TahtaDurumDto& d = TahtaYonetimHelper::tahtaDurumDto();
        EXPECT_EQ(d.a, 41);
        EXPECT_EQ(d.e, 2);
        EXPECT_EQ(d.d, 1);
        EXPECT_EQ(d.b, simdi + 2400);
        EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::kilitAcikEkran);
        ASSERT_EQ(dinleyici->yazilanlar.size(), 1u);
        EXPECT_EQ(dinleyici->yazilanlar[0], d);
        EXPECT_EQ(UsbHelper::_tahtayiAcanUsb, sdb);
        // Mounted for the search and unmounted after it.
        test::olaylariIsle(10);
        EXPECT_EQ(kabuk->komutlar, (QStringList{"mkdir -p /mnt/usbdisk_sdb", "mount -o nosuid,nodev,noexec /dev/sdb1 /mnt/usbdisk_sdb/",
                                                "umount /mnt/usbdisk_sdb/"}));
    }
}

TEST_F(UsbHelperTest, RejectedKeysNameTheFileOrPassSilently) {
    const QString dosya = "/mnt/usbdisk_sdb/DEMO7.vrlk";
    const QString konum = "\n\nKonum : " + dosya + "|Tamam";
    UsbData baskaOkul = anahtar(sdb);
    baskaOkul.a = 8;
    UsbData baskaSeri = anahtar(sdc);  // copied from another stick
    UsbData eskiSifre = anahtar(sdb);
    eskiSifre.c = "eski-gizli";
    UsbData yabanci = anahtar(sdb, 99);
    UsbData digerOkulunKullanicisi = anahtar(sdb, 43);  // a user of school 8 only
    {
        auto k = std::make_shared<OkulKullaniciEntity>();
        k->id = 800, k->c = 8, k->d = 43, k->e = "Başka Okul";
        test::bekle(Veritabani::inst().okulKullanici().ekle(k));
    }
    const QByteArray cokBuyuk(2 * 1024 * 1024, 'A');
    struct Satir {
        const char* ad;
        std::function<void()> hazirla;
        QString dialog;  // "" none
    };
    const std::vector<Satir> satirlar{
        {"another school", [&] { anahtarYaz(sdb, "DEMO7.vrlk", baskaOkul); }, ""},
        {"another stick's serial", [&] { anahtarYaz(sdb, "DEMO7.vrlk", baskaSeri); },
         "anahtar-gecersiz|seri-farkli" + konum},
        {"old key secret", [&] { anahtarYaz(sdb, "DEMO7.vrlk", eskiSifre); }, "anahtar-gecersiz|sifre-farkli" + konum},
        {"unknown user", [&] { anahtarYaz(sdb, "DEMO7.vrlk", yabanci); }, "anahtar-gecersiz|kullanici-yok" + konum},
        {"user of another school", [&] { anahtarYaz(sdb, "DEMO7.vrlk", digerOkulunKullanicisi); },
         "anahtar-gecersiz|kullanici-yok" + konum},
        {"garbage", [&] { dosyaYaz(dosya, "this is no key\n"); }, ""},
        {"empty", [&] { dosyaYaz(dosya, ""); }, ""},
        {"wrong field kind", [&] {
             dosyaYaz(dosya, test::bekle(Sifreleme::sifreleAES(R"({"a":"7","b":41,"c":"gizli","f":"SER-B"})")).toUtf8());
         }, ""},
        {"huge", [&] { dosyaYaz(dosya, cokBuyuk); }, ""},
        {"no key at all", [&] { dosyaYaz("/mnt/usbdisk_sdb/DEMO7.txt", "x"); }, ""},
    };
    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.ad);
        kilitliBasla();
        QDir(gercek(bagYeri(sdb))).removeRecursively();
        QDir().mkpath(gercek(bagYeri(sdb)));
        s.hazirla();
        tak({sdb});
        EXPECT_FALSE(acik());
        EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::anaEkran);
        EXPECT_TRUE(dinleyici->yazilanlar.empty());
        EXPECT_EQ(dialoglar, s.dialog.isEmpty() ? QStringList() : QStringList{s.dialog});
        test::olaylariIsle(10);
        EXPECT_EQ(kabuk->sayi("umount"), 1);
    }
}

TEST_F(UsbHelperTest, RootKeysComeFirstAndTheSearchGoesOnAfterADialog) {
    // A valid key in the root wins over a bad one in a folder, without a dialog.
    anahtarYaz(sdb, "a/DEMO7.vrlk", anahtar(sdc));
    anahtarYaz(sdb, "DEMO7.vrlk", anahtar(sdb));
    tak({sdb});
    EXPECT_TRUE(acik());
    EXPECT_TRUE(dialoglar.isEmpty());

    // A bad key in the root: its dialog, then the folder's good key opens.
    kilitliBasla();
    QDir(gercek(bagYeri(sdb))).removeRecursively();
    anahtarYaz(sdb, "DEMO7.vrlk", anahtar(sdc));
    anahtarYaz(sdb, "alt/klasor/DEMO7.vrlk", anahtar(sdb, 42));
    tak({sdb});
    ASSERT_EQ(dialoglar.size(), 1);
    EXPECT_TRUE(dialoglar[0].contains("seri-farkli"));
    EXPECT_TRUE(acik());
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto().a, 42);
}

TEST_F(UsbHelperTest, TheSearchStaysOnTheStick) {
    // A key reachable only through links (one out of the stick, one in a circle) is not read.
    const QString disari = kok.path() + "/baska-yer";
    QDir().mkpath(disari);
    QDir().mkpath(gercek(bagYeri(sdb)));
    {
        QFile f(disari + "/DEMO7.vrlk");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(test::bekle(anahtar(sdb).sifrele())->toUtf8());
    }
    ASSERT_TRUE(QFile::link(disari, gercek(bagYeri(sdb)) + "disari"));
    ASSERT_TRUE(QFile::link(disari + "/DEMO7.vrlk", gercek(bagYeri(sdb)) + "bag.vrlk"));
    ASSERT_TRUE(QFile::link(gercek(bagYeri(sdb)), gercek(bagYeri(sdb)) + "daire"));
    tak({sdb});
    EXPECT_FALSE(acik());
    EXPECT_TRUE(dialoglar.isEmpty());
}

TEST_F(UsbHelperTest, FirstStickThatGivesAUserOpensAndTheRestAreNotRead) {
    QDir().mkpath(gercek(bagYeri(sdb)));  // no key
    anahtarYaz(sdc, "DEMO7.vrlk", anahtar(sdc, 41));
    anahtarYaz(sdd, "DEMO7.vrlk", anahtar(sdd, 42));
    tak({sdb, sdc, sdd});
    EXPECT_TRUE(acik());
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto().a, 41);
    EXPECT_EQ(UsbHelper::_tahtayiAcanUsb, sdc);
    EXPECT_FALSE(kabuk->komutlar.join('\n').contains("sdd"));
}

TEST_F(UsbHelperTest, AStickWithoutASerialNeverOpens) {
    // A key made for a stick without a serial would fit every other such stick.
    const LinuxDisk seriYok = cubuk("sdb", "");
    anahtarYaz(seriYok, "DEMO7.vrlk", anahtar(seriYok));
    tak({seriYok});
    EXPECT_FALSE(acik());
    EXPECT_TRUE(dialoglar.isEmpty());
    EXPECT_EQ(kabuk->sayi("mount"), 0);

    // A stick with a serial in the same change still opens.
    anahtarYaz(sdc, "DEMO7.vrlk", anahtar(sdc));
    tak({seriYok, sdc});
    EXPECT_TRUE(acik());
    EXPECT_EQ(UsbHelper::_tahtayiAcanUsb, sdc);
    EXPECT_FALSE(kabuk->komutlar.join('\n').contains("sdb"));
}

TEST_F(UsbHelperTest, MountAndListingFailures) {
    // A stick that cannot be mounted gives nothing; the next one is still read.
    kabuk->baglanamayan = {"sdb"};
    anahtarYaz(sdb, "DEMO7.vrlk", anahtar(sdb));
    anahtarYaz(sdc, "DEMO7.vrlk", anahtar(sdc));
    tak({sdb, sdc});
    EXPECT_TRUE(acik());
    EXPECT_EQ(UsbHelper::_tahtayiAcanUsb, sdc);
    EXPECT_EQ(kabuk->sayi("umount"), 1);

    // A mount folder that cannot be listed ends the reaction; the stick is unmounted all the same.
    kilitliBasla();
    kabuk->baglanamayan.clear();
    tak({cubuk("sdd", "SER-D")});  // sdd's folder does not exist
    EXPECT_FALSE(acik());
    test::olaylariIsle(10);
    EXPECT_EQ(kabuk->sayi("umount"), 1);
    EXPECT_TRUE(loglar().contains("UsbHelper->_usbKontrol"));
}

TEST_F(UsbHelperTest, PullingLocksOnlyWhileOpenByUsbKey) {
    anahtarYaz(sdb, "DEMO7.vrlk", anahtar(sdb));
    auto usbIleAcildi = [&] {
        kilitliBasla();
        tak({sdb});
        ASSERT_TRUE(acik());
        dinleyici->yazilanlar.clear();
        kabuk->komutlar.clear();
    };

    usbIleAcildi();
    simdi += 60;
    cek({sdc});  // another stick
    EXPECT_TRUE(acik());
    tak({sdc});  // plugging in while open reads nothing
    EXPECT_TRUE(kabuk->komutlar.isEmpty());
    cek({sdc, sdb});
    EXPECT_FALSE(acik());
    const TahtaDurumDto& d = TahtaYonetimHelper::tahtaDurumDto();
    EXPECT_EQ(d.e, 2);
    EXPECT_EQ(d.d, 0);
    EXPECT_EQ(d.b, simdi);
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::anaEkran);
    ASSERT_EQ(dinleyici->yazilanlar.size(), 1u);
    EXPECT_EQ(dinleyici->yazilanlar[0], d);
    EXPECT_EQ(UsbHelper::_tahtayiAcanUsb, LinuxDisk());

    // Opened again by code: pulling the stick that opened it before does nothing.
    usbIleAcildi();
    TahtaYonetimHelper::kodIleAc(42, 1, 600);
    dinleyici->yazilanlar.clear();
    cek({sdb});
    EXPECT_TRUE(acik());
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto().e, 3);
    EXPECT_TRUE(dinleyici->yazilanlar.empty());

    // Locked by the lock button: pulling it does nothing either, and the stick is still named.
    usbIleAcildi();
    TahtaYonetimHelper::kilitle();
    dinleyici->yazilanlar.clear();
    kabuk->komutlar.clear();
    cek({sdb});
    EXPECT_FALSE(acik());
    EXPECT_TRUE(dinleyici->yazilanlar.empty());
    EXPECT_EQ(UsbHelper::_tahtayiAcanUsb, sdb);
    // Pulled and plugged in again together while locked: it opens again.
    tepki(UsbDurumData{{sdb}, {sdb}});
    EXPECT_TRUE(acik());
}

// The watch's own one-second poll against the fake lsblk: plug, pull, and a
// stick plugged in during a check is dropped, not queued.
TEST_F(UsbHelperTest, EndToEndThroughTheWatch) {
    test::bekle(UsbHelper::init());
    test::bekle(UsbHelper::init());
    ASSERT_TRUE(test::bekleKi([&] { return UsbHelper::linuxUsbHelper().isBasladi() && kabuk->sayi("lsblk") >= 1; }, 3000));
    EXPECT_TRUE(UsbHelper::isDinlemeBasladi);

    anahtarYaz(sdb, "DEMO7.vrlk", anahtar(sdb));
    kabuk->takili = {sdb};
    ASSERT_TRUE(test::bekleKi([&] { return acik(); }, 5000));
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto().b, simdi + 2400);
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::kilitAcikEkran);

    kabuk->takili.clear();
    ASSERT_TRUE(test::bekleKi([&] { return !acik(); }, 5000));
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::anaEkran);
    EXPECT_EQ(dinleyici->yazilanlar.size(), 2u);

    // A stick whose key names another stick holds the check on its dialog.
    anahtarYaz(sdc, "DEMO7.vrlk", anahtar(sdd));
    kabuk->takili = {sdc};
    OnayDialogIstek* d = nullptr;
    ASSERT_TRUE(test::bekleKi([&] { return (d = test::ustDialog<OnayDialogIstek>()) != nullptr; }, 5000));
    EXPECT_TRUE(UsbHelper::isKontrolEdiliyor);
    kabuk->takili = {sdc, sdb};  // a good stick meanwhile
    test::olaylariIsle(2200);
    d->olumluBasildi();
    ASSERT_TRUE(test::bekleKi([&] { return !UsbHelper::isKontrolEdiliyor; }, 2000));
    test::olaylariIsle(2200);
    EXPECT_FALSE(acik());
    // Out and in again: now it is read.
    kabuk->takili = {sdc};
    test::olaylariIsle(1500);
    kabuk->takili = {sdc, sdb};
    ASSERT_TRUE(test::bekleKi([&] { return acik(); }, 5000));
    EXPECT_EQ(UsbHelper::_tahtayiAcanUsb, sdb);
}
