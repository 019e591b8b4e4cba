#include "helper/SifreDenemeSiniri.h"

#include <QFile>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "io/FileHelper.h"
#include "io/LogHelper.h"
#include "io/Saat.h"

namespace {

constexpr const char* konum = "SifreDenemeSiniri";
// Far more than the file ever holds; anything longer is not ours.
constexpr qint64 enBuyukDosya = 4096;

SifreDenemeSiniri::AcilisSaati& testSaati() {
    static SifreDenemeSiniri::AcilisSaati s;
    return s;
}

qint64 acilisMs() {
    if (testSaati().ms) return testSaati().ms();
    timespec t{};
    ::clock_gettime(CLOCK_BOOTTIME, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The kernel's id of this boot. Without it this run stands in for a boot: the
// wait still runs by the clock since boot within the run, and a restart is
// taken as a reboot.
QString acilisKimligi() {
    if (testSaati().kimlik) return testSaati().kimlik();
    static const QString k = [] {
        QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        const QString okunan = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.read(64)).trimmed() : QString();
        if (!okunan.isEmpty()) return okunan;
        LogHelper::inst().ekle(QStringLiteral("the boot id cannot be read; a restart of the program counts as a reboot"),
                               QString::fromLatin1(konum));
        return QStringLiteral("calisma-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }();
    return k;
}

// A whole number of the file's, none below 0, and far enough from the ends of
// the type that no sum or difference of two of them overflows; else it is not
// the file that this program wrote.
qint64 tamsayi(const nlohmann::json& j, const char* ad) {
    const auto& d = j.at(ad);
    if (!d.is_number_integer() || d.get<qint64>() < 0 || d.get<quint64>() >= (quint64(1) << 62))
        throw std::runtime_error(std::string(ad) + " is not a whole number of the count's");
    return d.get<qint64>();
}

QString sistemHatasi(const QString& ne, const QString& yol) {
    return QStringLiteral("%1 %2: %3").arg(ne, yol, QString::fromLocal8Bit(std::strerror(errno)));
}

// Whole file to a temporary beside it, fsync, rename over the old one, fsync
// the folder: a power cut leaves the old count or the new one, never a torn one.
void atomikYaz(const QString& yol, const QByteArray& icerik) {
    const QString klasor = FileHelper::linuxAnaKlasor();
    const QByteArray ky = QFile::encodeName(klasor);
    if (::mkdir(ky.constData(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error(sistemHatasi(QStringLiteral("cannot create"), klasor).toStdString());
    const QString gecici = yol + QStringLiteral(".tmp");
    const QByteArray gy = QFile::encodeName(gecici);
    if (::unlink(gy.constData()) != 0 && errno != ENOENT)
        throw std::runtime_error(sistemHatasi(QStringLiteral("cannot remove"), gecici).toStdString());
    const int fd = ::open(gy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error(sistemHatasi(QStringLiteral("cannot create"), gecici).toStdString());
    auto vazgec = [&](const char* ne) {
        const QString hata = sistemHatasi(QString::fromLatin1(ne), gecici);
        ::close(fd);
        ::unlink(gy.constData());
        throw std::runtime_error(hata.toStdString());
    };
    // Whatever the umask.
    if (::fchmod(fd, 0600) != 0) vazgec("cannot set the mode of");
    for (qsizetype yazilan = 0; yazilan < icerik.size();) {
        const ssize_t n = ::write(fd, icerik.constData() + yazilan, size_t(icerik.size() - yazilan));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) vazgec("cannot write");
        yazilan += n;
    }
    if (::fsync(fd) != 0) vazgec("cannot fsync");
    ::close(fd);
    if (::rename(gy.constData(), QFile::encodeName(yol).constData()) != 0) {
        const QString hata = sistemHatasi(QStringLiteral("cannot rename to"), yol);
        ::unlink(gy.constData());
        throw std::runtime_error(hata.toStdString());
    }
    const int dfd = ::open(ky.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

QString SifreDenemeSiniri::dosyaYolu() { return FileHelper::linuxAnaKlasor() + QStringLiteral("SifreDeneme.data"); }

void SifreDenemeSiniri::testIcinAcilisSaatiAyarla(AcilisSaati saat) { testSaati() = std::move(saat); }

qint64 SifreDenemeSiniri::beklemeMs(int yanlis) {
    if (yanlis < serbestYanlis) return 0;
    // 2^5 minutes is past the cap already; the shift stays small.
    const int kat = std::min(yanlis - serbestYanlis, 5);
    return std::min(ilkBeklemeMs << kat, enUzunBeklemeMs);
}

qint64 SifreDenemeSiniri::kalanMs() {
    _yukle();
    if (_sureMs <= 0) return 0;
    const QString kimlik = acilisKimligi();
    // Never more than the whole wait, whatever the file says.
    if (kimlik == _acilisKimligi) return std::clamp<qint64>(_acilisBitisMs - acilisMs(), 0, _sureMs);
    // Booted since the wait began: the wall clock is all that links the boots.
    // A clock set back leaves at most the whole wait; from here on it runs by
    // this boot's clock.
    const qint64 kalan = std::clamp<qint64>(_duvarBitisMs - Saat::simdiMs(), 0, _sureMs);
    _acilisKimligi = kimlik;
    _acilisBitisMs = acilisMs() + kalan;
    _duvarBitisMs = Saat::simdiMs() + kalan;
    _yaz();
    return kalan;
}

int SifreDenemeSiniri::arkaArkayaYanlis() {
    _yukle();
    return _yanlis;
}

void SifreDenemeSiniri::_beklemeyiBaslat(qint64 sureMs) {
    _sureMs = sureMs;
    _duvarBitisMs = Saat::simdiMs() + sureMs;
    _acilisKimligi = acilisKimligi();
    _acilisBitisMs = acilisMs() + sureMs;
}

void SifreDenemeSiniri::denendi() {
    _yukle();
    if (_yanlis < serbestYanlis + 100) ++_yanlis;
    if (const qint64 sure = beklemeMs(_yanlis); sure > 0) _beklemeyiBaslat(sure);
    _yaz();
}

void SifreDenemeSiniri::dogru() {
    _yukle();
    _yanlis = 0;
    _sureMs = 0;
    _duvarBitisMs = 0;
    _acilisKimligi.clear();
    _acilisBitisMs = 0;
    _yaz();
}

void SifreDenemeSiniri::_yukle() {
    if (_yuklendi) return;
    _yuklendi = true;
    const QString yol = dosyaYolu();
    const QByteArray y = QFile::encodeName(yol);
    const int fd = ::open(y.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // None yet: no code has been refused on this board.
        if (errno == ENOENT) return;
        _bozukSay(sistemHatasi(QStringLiteral("cannot open"), yol));
        return;
    }
    QByteArray icerik;
    struct stat st {};
    QString hata;
    if (::fstat(fd, &st) != 0) hata = sistemHatasi(QStringLiteral("cannot stat"), yol);
    else if (!S_ISREG(st.st_mode) || st.st_size > enBuyukDosya) hata = yol + QStringLiteral(" is not a file of the count");
    else {
        icerik.resize(qsizetype(st.st_size) + 1);
        qsizetype okunan = 0;
        for (;;) {
            const ssize_t n = ::read(fd, icerik.data() + okunan, size_t(icerik.size() - okunan));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) hata = sistemHatasi(QStringLiteral("cannot read"), yol);
            if (n <= 0 || (okunan += n) == icerik.size()) break;
        }
        icerik.truncate(okunan);
    }
    ::close(fd);
    if (!hata.isEmpty()) {
        _bozukSay(hata);
        return;
    }
    try {
        const auto j = nlohmann::json::parse(icerik.toStdString());
        const qint64 yanlis = tamsayi(j, "yanlis");
        const qint64 sure = tamsayi(j, "sureMs");
        if (yanlis < 0 || yanlis > serbestYanlis + 100 || sure != beklemeMs(int(yanlis)))
            throw std::runtime_error("the count and the wait do not agree");
        _yanlis = int(yanlis);
        _sureMs = sure;
        if (sure > 0) {
            _duvarBitisMs = tamsayi(j, "duvarBitisMs");
            _acilisKimligi = QString::fromStdString(j.at("acilis").get<std::string>());
            _acilisBitisMs = tamsayi(j, "acilisBitisMs");
        }
    } catch (const std::exception& e) {
        _bozukSay(yol + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

// A file that cannot be read or makes no sense gives no fresh guesses: it is
// taken as three codes refused just now, so the first wait runs (and no
// longer, a teacher may be waiting too), and is written over.
void SifreDenemeSiniri::_bozukSay(const QString& neden) {
    LogHelper::inst().ekle(
        QStringLiteral("the refused-code count is damaged (%1); taken as %2 refused codes, the first wait from now")
            .arg(neden)
            .arg(serbestYanlis),
        QString::fromLatin1(konum));
    _yanlis = serbestYanlis;
    _beklemeyiBaslat(beklemeMs(_yanlis));
    _yaz();
}

// A failing write is logged; the count and the wait still hold for this run.
void SifreDenemeSiniri::_yaz() {
    nlohmann::ordered_json j;
    j["yanlis"] = _yanlis;
    j["sureMs"] = _sureMs;
    j["duvarBitisMs"] = _duvarBitisMs;
    j["acilis"] = _acilisKimligi.toStdString();
    j["acilisBitisMs"] = _acilisBitisMs;
    try {
        atomikYaz(dosyaYolu(), QByteArray::fromStdString(j.dump()));
    } catch (const std::exception& e) {
        LogHelper::inst().ekle(QStringLiteral("the refused-code count cannot be kept: ") + QString::fromUtf8(e.what()),
                               QString::fromLatin1(konum));
    }
}
