/*
 * Watches USB stick changes and opens or locks the board through TahtaYonetimHelper. init connects
 * once to the shared LinuxUsbHelper's change signal, and each change runs _usbKontrol unless a
 * check is already running. A check locks the board when the stick that opened it is among the
 * removed ones. On a locked board it then mounts each added stick in turn, searches its folders
 * for key files, decrypts each one and checks it against the session's board, the stick's serial
 * and the school, and finally unmounts the stick. The settings, the lazy lister, _tahtayiAcanUsb
 * and the two flags are shared state, all cleared by testIcinSifirla.
 */
#include "helper/UsbHelper.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

#include "Dil.h"
#include "Veritabani.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "extension/ListeExtension.h"
#include "helper/OturumHelper.h"
#include "helper/TahtaYonetimHelper.h"
#include "io/LogHelper.h"
#include "io/sifre/UsbData.h"
#include "widget/bildirim/Bildirim.h"
#include "widget/dialog/Dialoglar.h"

namespace {

// The lister's shell, the kernel block-device folder and a root prefix. An empty kok leaves paths
// untouched; only testIcinAyarla fills it.
struct Ayarlar {
    std::shared_ptr<KabukCalistirici> kabuk;
    QString sysBlok = QStringLiteral("/sys/block");
    QString kok;
};
Ayarlar& _ayar() {
    static Ayarlar a;
    return a;
}
// Shared, so that a key check that waits on the stick keeps the lister it started with.
std::shared_ptr<LinuxUsbHelper>& _lister() {
    static std::shared_ptr<LinuxUsbHelper> l;
    return l;
}
// Built lazily with the settings of that moment; later settings reach it only after
// testIcinSifirla drops it.
std::shared_ptr<LinuxUsbHelper> lister() {
    auto& l = _lister();
    if (!l) l = std::make_shared<LinuxUsbHelper>(_ayar().kabuk, _ayar().sysBlok);
    return l;
}

// A key file is a few hundred bytes; anything far larger is not one and is not read into memory.
constexpr qint64 kEnBuyukAnahtarBayt = 64 * 1024;

// Only regular files and folders become entries.
struct Girdi {
    QString ad;
    bool klasor = false;
};

// The folder's entries in the order the file system gives them. Symbolic links
// are passed over: the search stays on the stick and cannot run in circles.
std::vector<Girdi> listele(const QString& klasor) {
    // Goes through gercekYol so the test root prefix applies to the listed folder.
    const QByteArray yol = QFile::encodeName(UsbHelper::gercekYol(klasor));
    DIR* d = ::opendir(yol.constData());
    if (!d) throw std::runtime_error("cannot list " + klasor.toStdString() + ": " + std::strerror(errno));
    std::vector<Girdi> girdiler;
    // Cleared so that a null from readdir can be told apart: at the end of the folder errno stays
    // 0, while a read error sets it.
    errno = 0;
    while (dirent* g = ::readdir(d)) {
        const char* ad = g->d_name;
        if (std::strcmp(ad, ".") == 0 || std::strcmp(ad, "..") == 0) continue;
        struct stat st {};
        const QByteArray tam = yol + (yol.endsWith('/') ? "" : "/") + ad;
        // lstat reports a link as a link, so it matches neither branch below; an entry that
        // vanished after readdir is skipped.
        if (::lstat(tam.constData(), &st) != 0) continue;
        if (S_ISREG(st.st_mode)) girdiler.push_back({QFile::decodeName(ad), false});
        else if (S_ISDIR(st.st_mode)) girdiler.push_back({QFile::decodeName(ad), true});
        // lstat may have set errno, so it is cleared again and only readdir's own error is judged
        // after the loop.
        errno = 0;
    }
    // Saved before closedir, which may overwrite errno.
    const int hata = errno;
    ::closedir(d);
    if (hata != 0) throw std::runtime_error("cannot list " + klasor.toStdString() + ": " + std::strerror(hata));
    return girdiler;
}

// Both "/media/x/" and "/media/x" joined with "a" give "/media/x/a".
QString birlestir(const QString& klasor, const QString& ad) {
    return klasor.endsWith(QLatin1Char('/')) ? klasor + ad : klasor + QLatin1Char('/') + ad;
}

// Compares what follows the last dot: "okul.VRLK" and ".vrlk" match, while "vrlk" (no dot) and
// "a.vrlk.bak" do not.
bool isAnahtarDosyasi(const QString& ad) {
    const qsizetype nokta = ad.lastIndexOf(QLatin1Char('.'));
    return nokta >= 0 && ad.mid(nokta + 1).compare(UsbHelper::anahtarUzantisi, Qt::CaseInsensitive) == 0;
}

// The size is checked twice: before reading, and again by reading one byte past the limit. A file
// that grew or reports no size is still refused, e.g. 65537 bytes read throws.
QString dosyaOku(const QString& yol) {
    QFile f(UsbHelper::gercekYol(yol));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + yol.toStdString());
    if (f.size() > kEnBuyukAnahtarBayt) throw std::runtime_error("too large for a key file: " + yol.toStdString());
    const QByteArray veri = f.read(kEnBuyukAnahtarBayt + 1);
    if (veri.size() > kEnBuyukAnahtarBayt) throw std::runtime_error("too large for a key file: " + yol.toStdString());
    return QString::fromUtf8(veri);
}

// The message is the warning, a blank line, then the file's location.
QCoro::Task<> gecersizDialog(QString uyari, QString yol) {
    OnayParam p;
    p.baslik = Dil::inst().anahtarGecersiz;
    p.mesaj = uyari + QStringLiteral("\n\n") +
              ListeExtension::toDizDil({Dil::inst().dosyaKonumu, QStringLiteral(":"), yol});
    p.olumluYazi = DilGenel::inst().tamam;
    co_await Dialoglar::goster(std::move(p));
}

}  // namespace

LinuxUsbHelper& UsbHelper::linuxUsbHelper() { return *lister(); }

// Not shared: the caller owns it, and resetting the shared lister leaves it alone.
std::unique_ptr<LinuxUsbHelper> UsbHelper::yeniLister() {
    return std::make_unique<LinuxUsbHelper>(_ayar().kabuk, _ayar().sysBlok);
}

// mkstemp puts a hidden temporary in the same folder so the rename stays on one file system. The
// loop resumes after short writes and EINTR, and a zero-byte write counts as failure so it cannot
// spin. Each error is built before close/unlink so it reports errno from the failing call, and the
// temporary is removed on every failure path.
void UsbHelper::kaliciYaz(const QString& yol, const QString& metin) {
    const QFileInfo hedef(yol);
    const QByteArray klasor = QFile::encodeName(hedef.absolutePath());
    const QByteArray son = QFile::encodeName(hedef.absoluteFilePath());
    QByteArray gecici = klasor + "/." + QFile::encodeName(hedef.fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(gecici.data());
    auto hata = [&](const char* ne) {
        return std::runtime_error(std::string(ne) + " " + yol.toStdString() + ": " + std::strerror(errno));
    };
    if (fd < 0) throw hata("cannot write");
    const QByteArray veri = metin.toUtf8();
    qsizetype yazilan = 0;
    while (yazilan < veri.size()) {
        const ssize_t n = ::write(fd, veri.constData() + yazilan, size_t(veri.size() - yazilan));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const auto e = hata("cannot write");
            ::close(fd);
            ::unlink(gecici.constData());
            throw e;
        }
        yazilan += n;
    }
    if (::fsync(fd) != 0) {
        const auto e = hata("cannot flush");
        ::close(fd);
        ::unlink(gecici.constData());
        throw e;
    }
    ::close(fd);
    if (::rename(gecici.constData(), son.constData()) != 0) {
        const auto e = hata("cannot write");
        ::unlink(gecici.constData());
        throw e;
    }
    // Flushing the folder makes the rename itself durable; a failure here is ignored.
    if (const int kfd = ::open(klasor.constData(), O_RDONLY | O_DIRECTORY); kfd >= 0) {
        ::fsync(kfd);
        ::close(kfd);
    }
}

// With kok "/tmp/t", "/media/a" becomes "/tmp/t/media/a".
QString UsbHelper::gercekYol(const QString& yol) { return _ayar().kok.isEmpty() ? yol : _ayar().kok + yol; }

// Refuses names that could leave the target folder or carry control characters; "okul1" gives
// "okul1.vrlk".
std::optional<QString> UsbHelper::anahtarDosyaAdi(const QString& okulKodu) {
    if (okulKodu.isEmpty() || okulKodu == QLatin1String(".") || okulKodu == QLatin1String("..")) return std::nullopt;
    for (const QChar c : okulKodu)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20) return std::nullopt;
    return okulKodu + QLatin1Char('.') + anahtarUzantisi;
}

QCoro::Task<> UsbHelper::init() {
    if (isDinlemeBasladi) co_return;
    // Set before connecting, so a second call returns even while the first is still starting.
    isDinlemeBasladi = true;
    LinuxUsbHelper& l = linuxUsbHelper();
    QObject::connect(&l, &LinuxUsbHelper::scUsbDurum, [](const UsbDurumData& durum) {
        // A change that arrives during a check is dropped, not queued.
        if (isKontrolEdiliyor) return;
        gorev::baslat(_usbKontrol(durum), QStringLiteral("UsbHelper->_usbKontrol"));
    });
    gorev::baslat(l.initOlayDinleme(), QStringLiteral("UsbHelper->init"));
}

QCoro::Task<> UsbHelper::_usbKontrol(UsbDurumData durum) {
    isKontrolEdiliyor = true;
    try {
        TahtaDurumDto& canli = TahtaYonetimHelper::tahtaDurumDto();
        // The opening stick is recognised by serial alone.
        if (canli.isKilitAcik()) {
            for (const LinuxDisk& d : durum.cikarilanlar)
                if (d.serial == _tahtayiAcanUsb.serial) {
                    co_await _kilitleKontrol();
                    break;
                }
        }
        // Checked again rather than using else: if the pull above locked the board, a stick added
        // in the same change can open it straight away.
        if (!canli.isKilitAcik()) {
            std::optional<LinuxDisk> acan;
            qint64 kullaniciId = 0;
            // The first stick that yields a positive id wins; the remaining added sticks are not
            // read.
            for (const LinuxDisk& d : durum.eklenenler) {
                const std::optional<qint64> id = co_await _getAnahtarKullaniciId(d);
                if (id && *id > 0) {
                    acan = d;
                    kullaniciId = *id;
                    break;
                }
            }
            if (acan) {
                auto kullanici = co_await Veritabani::inst().okulKullanici().getirOkulKullanici(
                    kullaniciId, OturumHelper::okulEntity().id);
                // The user is looked up again here; if none is found the board stays locked and no
                // opening stick is remembered.
                if (!kullanici) {
                    Bildirim::uyari(DilGenel::inst().islemIcinYetkinizYok);
                } else {
                    // Remembered before opening, so a later pull of this stick can be matched.
                    _tahtayiAcanUsb = *acan;
                    co_await _tahtayiAc(kullaniciId);
                }
            }
        }
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), QStringLiteral("UsbHelper->_usbKontrol"));
    }
    // Reached after the catch as well, so a failed check does not block later ones.
    isKontrolEdiliyor = false;
}

QCoro::Task<> UsbHelper::_tahtayiAc(qint64 kullaniciId) {
    TahtaYonetimHelper::usbIleAc(kullaniciId);
    co_return;
}

QCoro::Task<> UsbHelper::_kilitleKontrol() {
    // usbCikarildi is false when the board was not open by USB key; the remembered stick is kept
    // then.
    if (TahtaYonetimHelper::usbCikarildi()) _tahtayiAcanUsb = LinuxDisk();
    co_return;
}

QCoro::Task<std::optional<qint64>> UsbHelper::_getAnahtarKullaniciId(LinuxDisk disk) {
    // A key names its stick by serial; a stick without one would match every other such stick.
    if (disk.serial.isEmpty()) {
        LogHelper::inst().ekle(QStringLiteral("a USB stick without a serial number is not read: ") + disk.cihazAdi,
                               QStringLiteral("UsbHelper->_getAnahtarKullaniciId"));
        co_return std::nullopt;
    }
    const std::shared_ptr<LinuxUsbHelper> l = lister();
    const std::optional<QString> klasor = co_await l->getDiskAnaKlasorYol(disk);
    if (!klasor) co_return std::nullopt;
    // The error is held rather than rethrown at once, so the unmount below starts whether or not
    // the search threw.
    std::optional<qint64> sonuc;
    std::exception_ptr hata;
    try {
        sonuc = co_await _getKlasorAnahtarKullaniciId(disk.serial, *klasor, true);
    } catch (...) {
        hata = std::current_exception();
    }
    gorev::baslat(l->diskiKaldir(disk), QStringLiteral("UsbHelper->diskiKaldir"));
    if (hata) std::rethrow_exception(hata);
    co_return sonuc;
}

// Searches depth-first and returns the first match. At the root, key files come first and then
// folders; below the root, files and folders are taken in listing order. A listing error
// propagates to the caller.
QCoro::Task<std::optional<qint64>> UsbHelper::_getKlasorAnahtarKullaniciId(QString serial, QString klasor,
                                                                           bool isAnaDizin) {
    const std::vector<Girdi> girdiler = listele(klasor);
    if (isAnaDizin) {
        // The root's key files come before anything in its folders.
        for (const Girdi& g : girdiler)
            if (!g.klasor && isAnahtarDosyasi(g.ad))
                if (auto id = co_await _getDosyaAnahtarKullaniciId(birlestir(klasor, g.ad), serial)) co_return id;
    }
    for (const Girdi& g : girdiler) {
        const QString yol = birlestir(klasor, g.ad);
        if (g.klasor) {
            if (auto id = co_await _getKlasorAnahtarKullaniciId(serial, yol)) co_return id;
        } else if (!isAnaDizin && isAnahtarDosyasi(g.ad)) {
            if (auto id = co_await _getDosyaAnahtarKullaniciId(yol, serial)) co_return id;
        }
    }
    co_return std::nullopt;
}

// A read or decrypt error is logged and only skips this file. The checks run in order: a different
// board is skipped silently; a serial, school or user mismatch shows a dialog and waits for it
// before the search goes on.
QCoro::Task<std::optional<qint64>> UsbHelper::_getDosyaAnahtarKullaniciId(QString yol, QString serial) {
    UsbData anahtar;
    try {
        anahtar = co_await UsbData::sifreCoz(dosyaOku(yol));
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()),
                               QStringLiteral("UsbHelper->_getAnahtarKullaniciId"));
        co_return std::nullopt;
    }
    // Another school's key: passed over without a word.
    if (anahtar.a != OturumHelper::tahtaEntity().d) co_return std::nullopt;
    if (anahtar.f != serial) {
        co_await gecersizDialog(Dil::inst().usbSerialFarkliUyari, yol);
        co_return std::nullopt;
    }
    if (anahtar.c != OturumHelper::okulEntity().l) {
        co_await gecersizDialog(Dil::inst().usbSifreAnahtariFarkliUyari, yol);
        co_return std::nullopt;
    }
    auto kullanici =
        co_await Veritabani::inst().okulKullanici().getirOkulKullanici(anahtar.b, OturumHelper::okulEntity().id);
    // Returns the stored user's d, not the id written in the key.
    if (kullanici) co_return kullanici->d;
    co_await gecersizDialog(Dil::inst().kullaniciBulunamadi, yol);
    co_return std::nullopt;
}

void UsbHelper::testIcinAyarla(std::shared_ptr<KabukCalistirici> kabuk, QString sysBlokKlasoru, QString kokKlasor) {
    // Resets first, so the old lister is disposed before the new settings take effect.
    testIcinSifirla();
    _ayar() = Ayarlar{std::move(kabuk), std::move(sysBlokKlasoru), std::move(kokKlasor)};
}

void UsbHelper::testIcinSifirla() {
    if (auto& l = _lister()) {
        // Disposed before it is dropped; the next lister() builds a fresh one with the current
        // settings.
        l->dispose();
        l.reset();
    }
    _ayar() = Ayarlar();
    _tahtayiAcanUsb = LinuxDisk();
    isKontrolEdiliyor = false;
    isDinlemeBasladi = false;
}
