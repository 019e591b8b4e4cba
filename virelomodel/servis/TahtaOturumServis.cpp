/*
 * Keeps the board session in a process-wide slot and in an encrypted JSON file. getOturum serves
 * the slot, else reads and decrypts the file, filling the slot only when that succeeds. setOturum
 * fills the slot first, then encrypts and writes the file through a temporary and a rename. Read
 * failures are logged and give none; write failures throw to the caller.
 */
#include "servis/TahtaOturumServis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "io/FileHelper.h"
#include "core/Gorev.h"
#include "io/LogHelper.h"
#include "io/Sifreleme.h"

namespace {

// A function-local static, built on first use and shared by all calls.
std::optional<TahtaOturumCevapDto>& slot() {
    static std::optional<TahtaOturumCevapDto> s;
    return s;
}

// Builds the message from errno, so it reports the error of the last failing system call.
[[noreturn]] void sistemHatasi(const QString& ne, const QString& yol) {
    throw std::runtime_error(QStringLiteral("%1 %2: %3").arg(ne, yol, QString::fromLocal8Bit(std::strerror(errno))).toStdString());
}

}  // namespace

QString TahtaOturumServis::dosyaYolu() { return FileHelper::linuxAnaKlasor() + QStringLiteral("Oturum.data"); }

QCoro::Task<std::optional<TahtaOturumCevapDto>> TahtaOturumServis::getOturum() {
    // A copy: co_return of an lvalue would move out of the slot.
    if (slot()) co_return std::optional<TahtaOturumCevapDto>(*slot());
    // When the file is missing or unreadable, the slot stays empty and the next call tries the
    // file again.
    auto okunan = co_await _oturumuDosyadanOku();
    if (okunan) slot() = okunan;
    co_return okunan;
}

QCoro::Task<bool> TahtaOturumServis::setOturum(TahtaOturumCevapDto oturum) {
    // The slot is set before the write, so a write that throws still leaves the new session in
    // memory.
    slot() = oturum;
    const QString sifreli = co_await Sifreleme::sifreleAES(QString::fromStdString(oturum.toJson().dump()));
    _dosyayaYaz(sifreli.toUtf8());
    co_return true;
}

QCoro::Task<std::optional<TahtaOturumCevapDto>> TahtaOturumServis::_oturumuDosyadanOku() {
    try {
        QFile f(dosyaYolu());
        // A missing file, as before the first setOturum, is logged here and gives none.
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + dosyaYolu().toStdString());
        const QString sifreli = QString::fromUtf8(f.readAll());
        const QString metin = co_await Sifreleme::sifreCozAES(sifreli);
        const auto j = nlohmann::ordered_json::parse(metin.toStdString());
        if (!j.is_object()) throw std::runtime_error("the session is not a JSON object");
        co_return TahtaOturumCevapDto::fromJson(j);
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()),
                               QStringLiteral("TahtaOturumServis->_oturumuDosyadanOku"));
    }
    co_return std::nullopt;
}

// Whole file to a temporary beside it, fsync, rename over the old one, fsync
// the folder: a power cut leaves the old session or the new one, never a torn one.
void TahtaOturumServis::_dosyayaYaz(const QByteArray& icerik) {
    const QString yol = dosyaYolu();
    const QString klasor = QFileInfo(yol).absolutePath();
    QDir().mkpath(klasor);
    const QString gecici = yol + QStringLiteral(".tmp");
    const QByteArray gy = QFile::encodeName(gecici);
    // O_TRUNC empties a temporary left behind by an earlier failed write; 0600 keeps the file to
    // its owner.
    const int fd = ::open(gy.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) sistemHatasi(QStringLiteral("cannot create"), gecici);
    qint64 yazilan = 0;
    // write may store fewer bytes than asked, so the loop goes on from the count written, and
    // retries after EINTR.
    while (yazilan < icerik.size()) {
        const ssize_t n = ::write(fd, icerik.constData() + yazilan, size_t(icerik.size() - yazilan));
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(gy.constData());
            sistemHatasi(QStringLiteral("cannot write"), gecici);
        }
        yazilan += n;
    }
    // Data reaches the disk before the rename, so the new name never points at unwritten content.
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(gy.constData());
        sistemHatasi(QStringLiteral("cannot fsync"), gecici);
    }
    ::close(fd);
    if (::rename(gy.constData(), QFile::encodeName(yol).constData()) != 0) {
        ::unlink(gy.constData());
        sistemHatasi(QStringLiteral("cannot rename to"), yol);
    }
    // Syncing the folder makes the rename itself durable; if the folder cannot be opened, this
    // step is skipped.
    const int dfd = ::open(QFile::encodeName(klasor).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void TahtaOturumServis::testIcinSifirla() { slot().reset(); }
