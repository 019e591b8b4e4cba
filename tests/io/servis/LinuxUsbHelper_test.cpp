#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <deque>
#include <qcoro/qcorotimer.h>
#include <stdexcept>

#include "core/Gorev.h"
#include "io/servis/cihaz/CihazData.h"
#include "io/servis/cihaz/disk/LinuxUsbHelper.h"
#include "support/TestYardim.h"

namespace {

// Answers lsblk with the outputs queued (the last one repeats) and records
// every program run with its arguments.
class SahteKabuk : public KabukCalistirici {
public:
    QCoro::Task<QString> calistir(QString program, QStringList argumanlar) override {
        calistirilanlar.append(QStringList{program} + argumanlar);
        while (tut.contains(program)) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (program == "lsblk") {
            if (lsblkHata) throw std::runtime_error("lsblk: not found");
            if (cikti.size() > 1) {
                QString c = cikti.front();
                cikti.pop_front();
                co_return c;
            }
            QString c = cikti.empty() ? QString() : cikti.front();
            co_return c;
        }
        if (basarisiz.contains(program)) throw std::runtime_error((program + " failed (32)").toStdString());
        co_return QString();
    }
    int sayi(const QString& program) const {
        int n = 0;
        for (const QStringList& k : calistirilanlar) n += k.value(0) == program;
        return n;
    }
    std::deque<QString> cikti;
    QList<QStringList> calistirilanlar;
    QStringList tut;  // programs that do not end while named here
    QStringList basarisiz;
    bool lsblkHata = false;
};

// lsblk's layout: text columns left-aligned, number columns right-aligned, one blank between.
QString sutunlar(const QString& serial, const QString& rm, const QString& ad, const QString& boyut, const QString& model) {
    return serial.leftJustified(20) + " " + rm.rightJustified(2) + " " + ad.leftJustified(9) + " " +
           boyut.rightJustified(13) + " " + model;
}
const QString kBaslik = sutunlar("SERIAL", "RM", "NAME", "SIZE", "MODEL");
QString satir(const QString& serial, int rm, const QString& ad, const QString& boyut, const QString& model) {
    return sutunlar(serial, QString::number(rm), ad, boyut, model);
}

class LinuxUsbHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sys.isValid());
        for (const char* ad : {"sda", "sdb", "sdc", "nvme0n1", "vda", "zram0", "loop0"}) QDir(sys.path()).mkdir(ad);
        kabuk = std::make_shared<SahteKabuk>();
        lister = std::make_unique<LinuxUsbHelper>(kabuk, sys.path());
    }
    QString tablo(const QStringList& satirlar) { return (QStringList{kBaslik} + satirlar).join('\n') + '\n'; }
    // Writes one attribute of a device in the fake device folder.
    void sysYaz(const QString& ad, const QString& ozellik, const QByteArray& deger) {
        QDir(sys.path()).mkpath(ad);
        QFile f(sys.path() + "/" + ad + "/" + ozellik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(deger + "\n");
    }
    // The kernel's view of a device changes (it came, went or changed its medium).
    void sysDegistir(const QString& ad) { sysYaz(ad, "size", QByteArray::number(++_sayac)); }
    int _sayac = 0;

    QTemporaryDir sys;
    std::shared_ptr<SahteKabuk> kabuk;
    std::unique_ptr<LinuxUsbHelper> lister;
};

}  // namespace

TEST_F(LinuxUsbHelperTest, RunsTheCommandAsAProgramWithArguments) {
    kabuk->cikti = {tablo({})};
    test::bekle(lister->getDiskler());
    ASSERT_EQ(kabuk->calistirilanlar.size(), 1);
    EXPECT_EQ(kabuk->calistirilanlar[0].join(' '), LinuxUsbHelper::kLsblkKomutu);
    EXPECT_EQ(kabuk->calistirilanlar[0].size(), 6);  // the program and five arguments
}

TEST_F(LinuxUsbHelperTest, ReadsColumnsByTheHeaderPositions) {
    kabuk->cikti = {tablo({
        satir("AB12", 1, "sdb", "512", "Flash   Disk"),
        satir("", 0, "sda", "500107862016", "Samsung SSD 860"),  // no serial
        satir("XY99", 1, "sdc", "16008609792", ""),              // no model
        satir("", 0, "vda", "274877906944", ""),                  // neither
        satir("S1", 0, "nvme0n1", "12x", "Bad Size"),
    })};
    const auto d = test::bekle(lister->getDiskler());
    ASSERT_EQ(d.size(), 5);
    EXPECT_EQ(d[0], (LinuxDisk{"AB12", "sdb", 512, "Flash Disk", true}));
    EXPECT_EQ(d[1], (LinuxDisk{"", "sda", 500107862016, "Samsung SSD 860", false}));
    EXPECT_EQ(d[2], (LinuxDisk{"XY99", "sdc", 16008609792, "", true}));
    EXPECT_EQ(d[3], (LinuxDisk{"", "vda", 274877906944, "", false}));
    EXPECT_EQ(d[4].boyutBayt, 0);  // a size that is not a number

    const auto usb = test::bekle(lister->getDiskler(true));
    ASSERT_EQ(usb.size(), 2);
    EXPECT_EQ(usb[0].cihazAdi, "sdb");
    EXPECT_EQ(usb[1].cihazAdi, "sdc");
}

TEST_F(LinuxUsbHelperTest, RecordedOutputOfAMachineWithoutSerialsOrModels) {
    // As lsblk printed it on a virtual machine.
    kabuk->cikti = {"SERIAL RM NAME          SIZE MODEL\n"
                    "        0 zram0            0 \n"
                    "        0 vda   274877906944 \n"};
    const auto d = test::bekle(lister->getDiskler());
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0], (LinuxDisk{"", "zram0", 0, "", false}));
    EXPECT_EQ(d[1], (LinuxDisk{"", "vda", 274877906944, "", false}));
}

// The device uid of machines whose disks lack serial numbers.
TEST_F(LinuxUsbHelperTest, TheUidComesFromTheFirstFixedDiskWithASerial) {
    const QString makine = "8" + CihazData::makineKimligi();
    struct Makine {
        const char* ad;
        QString lsblk;
        QString uid;
    };
    const std::vector<Makine> makineler{
        {"a virtual machine, as lsblk printed it",
         "SERIAL RM NAME          SIZE MODEL\n"
         "        0 zram0            0 \n"
         "        0 vda   274877906944 \n",
         makine},
        {"zram and a loop device before the disk",
         tablo({satir("", 0, "loop0", "4096", ""), satir("", 0, "zram0", "8589934592", ""),
                satir("S3Z9NB0K123456A", 0, "sda", "500107862016", "Samsung SSD 860")}),
         "8S3Z9NB0K123456A"},
        {"a virtual disk without a serial before one with a serial",
         tablo({satir("", 0, "vda", "274877906944", ""), satir("QM00001", 0, "sda", "107374182400", "QEMU HARDDISK")}),
         "8QM00001"},
        {"a stick first, with and without a serial",
         tablo({satir("", 1, "sdb", "16008609792", "Flash Disk"), satir("AA00000000000489", 1, "sdc", "8004304896", "Stick"),
                satir("", 0, "zram0", "0", ""), satir("2145E4426A09", 0, "nvme0n1", "512110190592", "WD SN740")}),
         "82145E4426A09"},
        {"only sticks and zram", tablo({satir("", 1, "sdb", "16008609792", "Flash Disk"), satir("", 0, "zram0", "0", "")}),
         makine},
    };
    for (const Makine& m : makineler) {
        SCOPED_TRACE(m.ad);
        kabuk->cikti = {m.lsblk};
        EXPECT_EQ(test::bekle(CihazData::getCihazId(8, kabuk, sys.path())).toStdString(), m.uid.toStdString());
    }
}

TEST_F(LinuxUsbHelperTest, DeviceNamesThatAreNoPlainBlockDeviceAreSkipped) {
    kabuk->cikti = {tablo({
        satir("A", 1, "sdb", "1", "ok"),
        satir("B", 1, "../sda", "1", "path"),
        satir("C", 1, "sd;rm", "1", "shell"),
        satir("D", 1, "sdz", "1", "not in sysfs"),
        satir("E", 1, "-rf", "1", "option"),
    })};
    const auto d = test::bekle(lister->getDiskler());
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(d[0].cihazAdi, "sdb");

    // And a disk made up by a caller is refused before any command runs.
    kabuk->calistirilanlar.clear();
    EXPECT_FALSE(test::bekle(lister->getDiskAnaKlasorYol(LinuxDisk{"X", "sdb1 /etc", 0, "", true})).has_value());
    EXPECT_FALSE(test::bekle(lister->diskiKaldir(LinuxDisk{"X", "../../etc", 0, "", true})));
    EXPECT_TRUE(kabuk->calistirilanlar.isEmpty());
}

TEST_F(LinuxUsbHelperTest, UnreadableOutputGivesNoDisks) {
    kabuk->lsblkHata = true;
    EXPECT_TRUE(test::bekle(lister->getDiskler()).isEmpty());
    kabuk->lsblkHata = false;
    kabuk->cikti = {"NAME SIZE\nsda 1\n"};
    EXPECT_TRUE(test::bekle(lister->getDiskler()).isEmpty());
    kabuk->cikti = {tablo({"   ", satir("A", 1, "", "", "")})};
    EXPECT_TRUE(test::bekle(lister->getDiskler()).isEmpty());
}

TEST_F(LinuxUsbHelperTest, MountsTheFirstPartitionAndUnmounts) {
    const LinuxDisk d{"AB12", "sdb", 512, "Flash", true};
    EXPECT_EQ(test::bekle(lister->getDiskAnaKlasorYol(d)), QString("/mnt/usbdisk_sdb/"));
    ASSERT_EQ(kabuk->calistirilanlar.size(), 2);
    EXPECT_EQ(kabuk->calistirilanlar[0], (QStringList{"mkdir", "-p", "/mnt/usbdisk_sdb"}));
    // Nothing on a stick runs: no programs, set-id programs or device nodes.
    EXPECT_EQ(kabuk->calistirilanlar[1],
              (QStringList{"mount", "-o", "nosuid,nodev,noexec", "/dev/sdb1", "/mnt/usbdisk_sdb/"}));
    EXPECT_TRUE(test::bekle(lister->diskiKaldir(d)));
    EXPECT_EQ(kabuk->calistirilanlar[2], (QStringList{"umount", "/mnt/usbdisk_sdb/"}));

    kabuk->basarisiz = {"mount", "umount"};
    EXPECT_FALSE(test::bekle(lister->getDiskAnaKlasorYol(d)).has_value());
    EXPECT_FALSE(test::bekle(lister->diskiKaldir(d)));
}

TEST_F(LinuxUsbHelperTest, WatchReportsChangesBySerial) {
    const QString sabit = satir("FIX", 0, "sda", "1000", "Disk");
    const QString a = satir("AAA", 1, "sdb", "10", "Stick A");
    const QString b = satir("BBB", 1, "sdc", "20", "Stick B");
    const QString aBaskaAdla = satir("AAA", 1, "sdc", "10", "Stick A");
    kabuk->cikti = {tablo({sabit, a}),  // at start: A is in already
                    tablo({sabit}),        // A out
                    tablo({sabit, a, b}),  // A and B in, between two ticks
                    tablo({sabit, aBaskaAdla})};  // B out; A under another name is still A
    QList<UsbDurumData> gelen;
    QObject::connect(lister.get(), &LinuxUsbHelper::scUsbDurum, [&](const UsbDurumData& d) { gelen.append(d); });
    test::bekle(lister->initOlayDinleme());
    test::bekle(lister->initOlayDinleme());  // a second start does nothing
    EXPECT_EQ(lister->usbDiskler().size(), 1);
    EXPECT_EQ(kabuk->sayi("lsblk"), 1);

    sysDegistir("sdb");
    ASSERT_TRUE(test::bekleKi([&] { return gelen.size() == 1; }, 8000));
    sysDegistir("sdb");
    sysDegistir("sdc");
    ASSERT_TRUE(test::bekleKi([&] { return gelen.size() == 2; }, 8000));
    sysDegistir("sdc");
    ASSERT_TRUE(test::bekleKi([&] { return gelen.size() == 3; }, 8000));
    EXPECT_TRUE(gelen[0].eklenenler.isEmpty());
    ASSERT_EQ(gelen[0].cikarilanlar.size(), 1);
    EXPECT_EQ(gelen[0].cikarilanlar[0].serial, "AAA");
    ASSERT_EQ(gelen[1].eklenenler.size(), 2);
    EXPECT_EQ(gelen[1].eklenenler[0].serial, "AAA");
    EXPECT_EQ(gelen[1].eklenenler[1].serial, "BBB");
    ASSERT_EQ(gelen[2].cikarilanlar.size(), 1);
    EXPECT_EQ(gelen[2].cikarilanlar[0].serial, "BBB");
    EXPECT_TRUE(gelen[2].eklenenler.isEmpty());

    bool kapandi = false;
    QObject::connect(lister.get(), &LinuxUsbHelper::scUsbDurumKapandi, [&] { kapandi = true; });
    lister->dispose();
    EXPECT_TRUE(kapandi);
    kabuk->cikti = {tablo({})};
    sysDegistir("sdb");
    test::olaylariIsle(1300);
    EXPECT_EQ(gelen.size(), 3);  // nothing after dispose
}

TEST_F(LinuxUsbHelperTest, TheWatchListsOnlyWhenTheDeviceFolderChanges) {
    const QString sabit = satir("FIX", 0, "sda", "1000", "Disk");
    kabuk->cikti = {tablo({sabit})};
    QList<UsbDurumData> gelen;
    QObject::connect(lister.get(), &LinuxUsbHelper::scUsbDurum, [&](const UsbDurumData& d) { gelen.append(d); });
    test::bekle(lister->initOlayDinleme());
    EXPECT_EQ(kabuk->sayi("lsblk"), 1);  // once at start
    test::olaylariIsle(3500);
    EXPECT_EQ(kabuk->sayi("lsblk"), 1);  // and not again while nothing changes

    // A device the folder did not have appears.
    kabuk->cikti = {tablo({sabit, satir("NEW", 1, "sdk", "4096", "New Stick")})};
    sysYaz("sdk", "removable", "1");
    ASSERT_TRUE(test::bekleKi([&] { return gelen.size() == 1; }, 5000));
    ASSERT_EQ(gelen[0].eklenenler.size(), 1);
    EXPECT_EQ(gelen[0].eklenenler[0].serial, "NEW");
    EXPECT_EQ(kabuk->sayi("lsblk"), 2);
    test::olaylariIsle(2500);
    EXPECT_EQ(kabuk->sayi("lsblk"), 2);

    // Only its removable flag changes.
    kabuk->cikti = {tablo({sabit, satir("NEW", 0, "sdk", "4096", "New Stick")})};
    sysYaz("sdk", "removable", "0");
    ASSERT_TRUE(test::bekleKi([&] { return gelen.size() == 2; }, 5000));
    ASSERT_EQ(gelen[1].cikarilanlar.size(), 1);
    EXPECT_EQ(kabuk->sayi("lsblk"), 3);
}

TEST_F(LinuxUsbHelperTest, TheDeviceFolderReadsAsItsDevicesFlagsSizesAndEntries) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString kok = d.path() + "/block";
    QDir(d.path()).mkpath("block");
    QDir(d.path()).mkpath("devices/usb1/host3/sdb");
    QDir(d.path()).mkpath("devices/usb1/host4/sdb");
    auto yaz = [&](const QString& yol, const QByteArray& deger) {
        QFile f(d.path() + "/" + yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(deger);
    };
    for (const char* host : {"host3", "host4"}) {
        yaz(QString("devices/usb1/%1/sdb/removable").arg(host), "1\n");
        yaz(QString("devices/usb1/%1/sdb/size").arg(host), "15633408\n");
    }
    QDir(d.path()).mkpath("block/sda");
    yaz("block/sda/removable", "0\n");
    yaz("block/sda/size", "976773168\n");
    const QString bos = LinuxUsbHelper::sysBlokDurumu(kok);
    EXPECT_EQ(bos, LinuxUsbHelper::sysBlokDurumu(kok));  // read twice, nothing changed
    ASSERT_TRUE(QFile::link("../devices/usb1/host3/sdb", kok + "/sdb"));
    const QString takili = LinuxUsbHelper::sysBlokDurumu(kok);
    EXPECT_NE(takili, bos);
    EXPECT_TRUE(takili.contains("sdb 1 15633408 ../devices/usb1/host3/sdb")) << takili.toStdString();
    // Pulled and plugged in again between two ticks: the same name under another USB path.
    QFile::remove(kok + "/sdb");
    ASSERT_TRUE(QFile::link("../devices/usb1/host4/sdb", kok + "/sdb"));
    EXPECT_NE(LinuxUsbHelper::sysBlokDurumu(kok), takili);
    // A card taken out of a reader: the size.
    const QString kartli = LinuxUsbHelper::sysBlokDurumu(kok);
    yaz("devices/usb1/host4/sdb/size", "0\n");
    EXPECT_NE(LinuxUsbHelper::sysBlokDurumu(kok), kartli);
    // A missing folder reads as empty, whatever happens in it.
    EXPECT_EQ(LinuxUsbHelper::sysBlokDurumu(d.path() + "/yok"), QString());
}

TEST_F(LinuxUsbHelperTest, ShortInOutAndAFailingListing) {
    const QString a = satir("AAA", 1, "sdb", "10", "Stick A");
    kabuk->cikti = {tablo({})};
    QList<UsbDurumData> gelen;
    QObject::connect(lister.get(), &LinuxUsbHelper::scUsbDurum, [&](const UsbDurumData& d) { gelen.append(d); });
    test::bekle(lister->initOlayDinleme());
    EXPECT_EQ(kabuk->sayi("lsblk"), 1);

    // A stick goes in and comes out again a third of a second later, between two ticks.
    QDir(sys.path()).mkdir("sdx");
    test::olaylariIsle(300);
    QDir(sys.path()).rmdir("sdx");
    test::olaylariIsle(2500);
    EXPECT_EQ(kabuk->sayi("lsblk"), 1);  // no tick saw it...
    EXPECT_TRUE(gelen.isEmpty());         // ...so it was never reported

    kabuk->cikti = {tablo({a})};
    sysDegistir("sdb");
    ASSERT_TRUE(test::bekleKi([&] { return gelen.size() == 1; }, 3000));
    ASSERT_EQ(gelen[0].eklenenler.size(), 1);
    EXPECT_EQ(gelen[0].eklenenler[0].serial, "AAA");
    kabuk->lsblkHata = true;  // every known stick counts as removed...
    sysDegistir("sdc");
    ASSERT_TRUE(test::bekleKi([&] { return gelen.size() == 2; }, 3000));
    EXPECT_TRUE(gelen[1].eklenenler.isEmpty());
    ASSERT_EQ(gelen[1].cikarilanlar.size(), 1);
    EXPECT_EQ(gelen[1].cikarilanlar[0].serial, "AAA");
    // A failed listing is tried again at the next ticks, with nothing changed in the folder...
    const int basarisiz = kabuk->sayi("lsblk");
    ASSERT_TRUE(test::bekleKi([&] { return kabuk->sayi("lsblk") > basarisiz; }, 3000));
    kabuk->lsblkHata = false;  // ...and the stick comes back at the next good one
    ASSERT_TRUE(test::bekleKi([&] { return gelen.size() == 3; }, 3000));
    ASSERT_EQ(gelen[2].eklenenler.size(), 1);
    EXPECT_EQ(gelen[2].eklenenler[0].serial, "AAA");
    EXPECT_TRUE(gelen[2].cikarilanlar.isEmpty());
    const int iyi = kabuk->sayi("lsblk");
    test::olaylariIsle(2500);
    EXPECT_EQ(kabuk->sayi("lsblk"), iyi);
}

// Also run under valgrind (see tests/CMakeLists.txt): the owner deletes the
// lister while lsblk or mkdir still runs, and nothing of it is read afterwards.
TEST_F(LinuxUsbHelperTest, AListerDeletedWhileItWaitsIsNotTouchedAgain) {
    struct Sonuc {
        bool bitti = false;
        QList<LinuxDisk> diskler;
        std::optional<QString> klasor = QString("not given");
    };
    kabuk->cikti = {tablo({satir("AAA", 1, "sdb", "10", "Stick A")})};
    test::bekle(lister->initOlayDinleme());

    // A listing of its own and a poll of the watch, both waiting on lsblk.
    kabuk->tut = {"lsblk"};
    sysDegistir("sdb");
    auto liste = std::make_shared<Sonuc>();
    gorev::baslat([](LinuxUsbHelper* l, std::shared_ptr<Sonuc> s) -> QCoro::Task<> {
        s->diskler = co_await l->getDiskler();
        s->bitti = true;
    }(lister.get(), liste));
    ASSERT_TRUE(test::bekleKi([&] { return kabuk->sayi("lsblk") == 3; }, 3000));
    lister.reset();
    kabuk->tut.clear();
    ASSERT_TRUE(test::bekleKi([&] { return liste->bitti; }, 3000));
    EXPECT_EQ(liste->diskler.size(), 1);  // the caller still gets what lsblk printed
    sysDegistir("sdb");
    test::olaylariIsle(1200);
    EXPECT_EQ(kabuk->sayi("lsblk"), 3);  // and the watch went with the lister

    // A mount whose lister goes between mkdir and mount mounts nothing: nobody would unmount it.
    lister = std::make_unique<LinuxUsbHelper>(kabuk, sys.path());
    kabuk->tut = {"mkdir"};
    auto bag = std::make_shared<Sonuc>();
    gorev::baslat([](LinuxUsbHelper* l, LinuxDisk d, std::shared_ptr<Sonuc> s) -> QCoro::Task<> {
        s->klasor = co_await l->getDiskAnaKlasorYol(d);
        s->bitti = true;
    }(lister.get(), LinuxDisk{"AAA", "sdb", 10, "Stick A", true}, bag));
    ASSERT_TRUE(test::bekleKi([&] { return kabuk->sayi("mkdir") == 1; }, 3000));
    lister.reset();
    kabuk->tut.clear();
    ASSERT_TRUE(test::bekleKi([&] { return bag->bitti; }, 3000));
    EXPECT_FALSE(bag->klasor.has_value());
    EXPECT_EQ(kabuk->sayi("mount"), 0);
}

// The real runner, with a stand-in lsblk first on the test's PATH (the runner
// looks programs up there): a poll whose lsblk hangs is killed at lsblk's limit,
// and the watch sees the next stick.
TEST_F(LinuxUsbHelperTest, AHungLsblkIsKilledAndTheWatchGoesOn) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    auto yaz = [&](const QString& ad, const QByteArray& icerik) {
        QFile f(bin.path() + "/" + ad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(icerik);
    };
    yaz("lsblk", "#!/bin/sh\nd=$(dirname \"$0\")\nif [ -e \"$d/asili\" ]; then sleep 300; fi\ncat \"$d/tablo\"\n");
    QFile(bin.path() + "/lsblk").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString sabit = satir("FIX", 0, "sda", "1000", "Disk");
    yaz("tablo", tablo({sabit}).toUtf8());
    const QByteArray eskiPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + eskiPath);
    struct PathGeri {
        QByteArray p;
        ~PathGeri() { qputenv("PATH", p); }
    } geri{eskiPath};

    lister = std::make_unique<LinuxUsbHelper>(KabukCalistirici::sistem(), sys.path());
    QList<UsbDurumData> gelen;
    QObject::connect(lister.get(), &LinuxUsbHelper::scUsbDurum, [&](const UsbDurumData& d) { gelen.append(d); });
    test::bekle(lister->initOlayDinleme(), 20000);

    // A stuck device: the next poll's lsblk never ends by itself.
    yaz("asili", "");
    sysDegistir("sdb");
    test::olaylariIsle(1500);
    QFile::remove(bin.path() + "/asili");
    yaz("tablo", tablo({sabit, satir("AAA", 1, "sdb", "10", "Stick A")}).toUtf8());
    sysDegistir("sdb");
    ASSERT_TRUE(test::bekleKi([&] { return !gelen.isEmpty(); }, 30000)) << "the watch stayed busy";
    ASSERT_EQ(gelen[0].eklenenler.size(), 1);
    EXPECT_EQ(gelen[0].eklenenler[0].serial, "AAA");
}

TEST_F(LinuxUsbHelperTest, DisposeWithoutWatchingOnlyClosesTheChannel) {
    bool kapandi = false;
    QObject::connect(lister.get(), &LinuxUsbHelper::scUsbDurumKapandi, [&] { kapandi = true; });
    lister->dispose();
    EXPECT_TRUE(kapandi);
    EXPECT_TRUE(kabuk->calistirilanlar.isEmpty());
    test::bekle(lister->initOlayDinleme());  // not started again
    EXPECT_FALSE(lister->isBasladi());
}

TEST(KabukCalistirici, RunsWithoutAShell) {
    auto k = KabukCalistirici::sistem();
    // A ";" in an argument is only text: no second command runs.
    EXPECT_EQ(test::bekle(k->calistir("echo", {"a;", "echo", "b"})), "a; echo b\n");
    EXPECT_THROW(test::bekle(k->calistir("false", {})), std::runtime_error);
    EXPECT_THROW(test::bekle(k->calistir("/yok/boyle/bir/program", {})), std::runtime_error);
}
