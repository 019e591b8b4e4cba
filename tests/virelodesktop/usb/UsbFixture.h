#pragma once
// A board with school 7 ("DEMO7", key secret "gizli") and sticks that can be
// plugged in and pulled out: lsblk answers from the sticks plugged in, and
// each stick's mount folder is a real folder under a temporary root.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <qcoro/qcorotimer.h>
#include <stdexcept>

#include "Dil.h"
#include "helper/UsbHelper.h"
#include "io/sifre/UsbData.h"
#include "virelodesktop/TahtaEkranFixture.h"
#include "widget/dialog/Dialoglar.h"
#include "widget/WidgetYardim.h"

// The sticks plugged in. Each assignment shows in the fake device folder too, as
// the kernel shows it (the watch lists only when that folder changes): a device
// with a stick is a link to an entry of that stick, one without a plain folder.
class TakiliCubuklar : public QList<LinuxDisk> {
public:
    QString sysBlok;  // empty: no folder to show them in
    TakiliCubuklar& operator=(QList<LinuxDisk> l) {
        QList<LinuxDisk>::operator=(std::move(l));
        yansit();
        return *this;
    }
    void clear() { *this = QList<LinuxDisk>{}; }

private:
    void yansit() {
        if (sysBlok.isEmpty()) return;
        const QDir kok(sysBlok);
        for (const QString& ad : kok.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const auto it = std::find_if(begin(), end(), [&](const LinuxDisk& d) { return d.cihazAdi == ad; });
            const QString yol = kok.filePath(ad);
            const QString hedef = it == end() ? QString() : "../cihazlar/" + ad + "-" + it->serial + "-" + it->model;
            if (QFileInfo(yol).isSymLink() ? QDir::cleanPath(QFileInfo(yol).symLinkTarget()) == QDir::cleanPath(kok.filePath(hedef))
                                           : hedef.isEmpty())
                continue;
            if (QFileInfo(yol).isSymLink()) QFile::remove(yol);
            else QDir(yol).removeRecursively();
            if (hedef.isEmpty()) {
                kok.mkdir(ad);
                continue;
            }
            QDir().mkpath(kok.filePath(hedef));
            QFile rm(kok.filePath(hedef) + "/removable");
            if (rm.open(QIODevice::WriteOnly)) rm.write(it->isCikarilabilir ? "1\n" : "0\n");
            QFile::link(hedef, yol);
        }
    }
};

class SahteUsbKabuk : public KabukCalistirici {
public:
    TakiliCubuklar takili;
    QStringList komutlar;
    QStringList baglanamayan;  // device names whose mount fails
    bool lsblkHata = false;
    bool lsblkTut = false;  // lsblk does not end while this is set

    QCoro::Task<QString> calistir(QString program, QStringList argumanlar) override {
        komutlar << (QStringList{program} + argumanlar).join(' ');
        if (program == "lsblk") {
            while (lsblkTut) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            if (lsblkHata) throw std::runtime_error("lsblk failed (1)");
            co_return tablo();
        }
        if (program == "mount" && baglanamayan.contains(argumanlar.filter("/dev/").value(0).mid(5).chopped(1)))
            throw std::runtime_error("mount failed (32): wrong fs type");
        co_return QString();
    }
    int sayi(const QString& program) const {
        int n = 0;
        for (const QString& k : komutlar) n += k.startsWith(program + ' ');
        return n;
    }

private:
    static QString sutunlar(const QString& serial, const QString& rm, const QString& ad, const QString& boyut,
                            const QString& model) {
        return serial.leftJustified(20) + " " + rm.rightJustified(2) + " " + ad.leftJustified(9) + " " +
               boyut.rightJustified(13) + " " + model;
    }
    QString tablo() const {
        QStringList s{sutunlar("SERIAL", "RM", "NAME", "SIZE", "MODEL"), sutunlar("FIXED1", "0", "sda", "500107862016", "Internal SSD")};
        for (const LinuxDisk& d : takili)
            s << sutunlar(d.serial, d.isCikarilabilir ? "1" : "0", d.cihazAdi, QString::number(d.boyutBayt), d.model);
        return s.join('\n') + '\n';
    }
};

inline LinuxDisk cubuk(const QString& ad, const QString& serial, qint64 boyut = 8'000'000'000,
                       const QString& model = "Flash Disk") {
    return LinuxDisk{serial, ad, boyut, model, true};
}

class UsbFixture : public TahtaEkranFixture {
protected:
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        ASSERT_TRUE(kok.isValid());
        simdi = 1'700'000'000;
        QDir(kok.path()).mkpath("sys/block");
        for (const char* ad : {"sda", "sdb", "sdc", "sdd", "sde"}) QDir(kok.path() + "/sys/block").mkdir(ad);
        kabuk = std::make_shared<SahteUsbKabuk>();
        kabuk->takili.sysBlok = kok.path() + "/sys/block";
        UsbHelper::testIcinAyarla(kabuk, kok.path() + "/sys/block", kok.path());
        dinleyici = std::make_shared<SahteDinleyici>();
        TahtaYonetimHelper::setTahtaDinleyici(dinleyici);
        OturumHelper::okulEntity().g = "DEMO7";
        OturumHelper::okulEntity().l = "gizli";
        Dil& dil = Dil::inst();
        dil.anahtarGecersiz = "anahtar-gecersiz";
        dil.dosyaKonumu = "Konum";
        dil.usbSerialFarkliUyari = "seri-farkli";
        dil.usbSifreAnahtariFarkliUyari = "sifre-farkli";
        dil.kullaniciBulunamadi = "kullanici-yok";
        DilGenel::inst().tamam = "Tamam";
        TahtaYonetimHelper::kilitEkraninaGit();
    }
    void TearDown() override {
        test::dialoglariKapat();
        UsbHelper::testIcinSifirla();
        TahtaEkranFixture::TearDown();
    }

    // The mount folder of the device, as the board sees it ("/mnt/usbdisk_sdb/").
    static QString bagYeri(const LinuxDisk& d) { return "/mnt/usbdisk_" + d.cihazAdi + "/"; }
    QString gercek(const QString& yol) const { return kok.path() + yol; }

    // A key of this school for user 41 made for the stick.
    static UsbData anahtar(const LinuxDisk& d, qint64 kullanici = 41) {
        return UsbData{7, kullanici, "gizli", d.model, d.boyutBayt, d.serial};
    }
    void dosyaYaz(const QString& yol, const QByteArray& icerik) {
        const QString tam = gercek(yol);
        QDir().mkpath(QFileInfo(tam).path());
        QFile f(tam);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(icerik);
    }
    void anahtarYaz(const LinuxDisk& d, const QString& icYol, const UsbData& u) {
        const auto metin = test::bekle(u.sifrele());
        ASSERT_TRUE(metin.has_value());
        dosyaYaz(bagYeri(d) + icYol, metin->toUtf8());
    }

    bool acik() const { return TahtaYonetimHelper::tahtaDurumDto().isKilitAcik(); }

    QTemporaryDir kok;
    std::shared_ptr<SahteUsbKabuk> kabuk;
    std::shared_ptr<SahteDinleyici> dinleyici;
};
