/*
 * Keeps one box as an append-only file of frames: a 4-byte little-endian length, an encoded key,
 * an optional value, and a CRC32 of everything before it; a frame without a value removes its key.
 * _ac takes an exclusive flock on the box's .lock file, settles any leftover compaction file, and
 * replays the frames into _girisler up to the first unsound one, cutting off the rest. _yaz
 * encodes a batch, updates the entries and the record bindings in memory, writes at _yazmaKonumu,
 * and restores memory if the write fails. Counting obsolete frames triggers _sikistir, which
 * copies the live frames into a ".kutuc" file and renames it over the box file. Ordinary boxes
 * keep decoded values; lazy boxes keep only frame positions and decode at get.
 */
#include "io/veritabani/KutuHam.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/veritabani/KayitBloklari.h"
#include "io/veritabani/KutuDeposu.h"
#include "io/veritabani/KutuKodlama.h"

namespace {

// Size of the lazy reader's window and of the compaction copy buffer.
constexpr qint64 kParca = 64000;

QString sistemHatasi(const QString& ne) { return ne + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)); }

QByteArray yerel(const QString& yol) { return QFile::encodeName(yol); }

// Reads exactly n bytes at the offset, fewer only at the end of the file.
qint64 tamOku(int fd, char* hedef, qint64 n, qint64 konum) {
    qint64 okunan = 0;
    while (okunan < n) {
        // pread leaves the file offset alone, so reads at explicit offsets do not disturb one
        // another.
        const ssize_t r = ::pread(fd, hedef + okunan, size_t(n - okunan), off_t(konum + okunan));
        if (r < 0) {
            if (errno == EINTR) continue;
            throw KutuHatasi(sistemHatasi(QStringLiteral("read failed")));
        }
        // End of file stops the loop; callers compare the returned count with what they asked for.
        if (r == 0) break;
        okunan += r;
    }
    return okunan;
}

void tamYaz(int fd, const char* veri, qint64 n, qint64 konum) {
    qint64 yazilan = 0;
    while (yazilan < n) {
        const ssize_t r = ::pwrite(fd, veri + yazilan, size_t(n - yazilan), off_t(konum + yazilan));
        if (r < 0) {
            if (errno == EINTR) continue;
            throw KutuHatasi(sistemHatasi(QStringLiteral("write failed")));
        }
        yazilan += r;
    }
}

qint64 dosyaBoyu(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) throw KutuHatasi(sistemHatasi(QStringLiteral("stat failed")));
    return st.st_size;
}

// The mode given at creation passes through the umask, and a file made by an
// older build keeps its own: both are set here, whatever they were.
void kipiDaralt(int fd) {
    struct stat st;
    // A failing fchmod is not reported here.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 07777) != KutuDeposu::DOSYA_KIPI) ::fchmod(fd, KutuDeposu::DOSYA_KIPI);
}

// Syncing the folder makes a rename in it durable; if the folder cannot be opened, this step is
// skipped without error.
void klasoruEsitle(const QString& klasor) {
    const int d = ::open(yerel(klasor).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

// The frames of one file, read forwards; a lazy box keeps a 64,000-byte window.
class CerceveOkuyucu {
public:
    // With hepsi the whole file is read once; otherwise the buffer starts empty and the first al
    // fills it.
    CerceveOkuyucu(int fd, qint64 boy, bool hepsi) : _fd(fd), _boy(boy) {
        if (hepsi) {
            _tampon.resize(boy);
            if (tamOku(fd, _tampon.data(), boy, 0) != boy) throw KutuHatasi(QStringLiteral("short read of a box file"));
            _tamponBas = 0;
        }
    }
    // Bytes [konum, konum + n); nullptr past the end of the file.
    const char* al(qint64 konum, qint64 n) {
        // A negative size or a range running past the end gives nullptr.
        if (n < 0 || konum + n > _boy) return nullptr;
        if (konum >= _tamponBas && konum + n <= _tamponBas + _tampon.size()) return _tampon.constData() + (konum - _tamponBas);
        // A refill takes at least kParca bytes (or n if larger) but never past the end: with boy
        // 100000, konum 90000 and n 4, it reads 10000 bytes.
        const qint64 istek = std::min(_boy - konum, std::max(n, kParca));
        _tampon.resize(istek);
        if (tamOku(_fd, _tampon.data(), istek, konum) != istek) return nullptr;
        _tamponBas = konum;
        // The pointer lasts only until the next al that refills the buffer, so callers read what
        // they need before asking again.
        return _tampon.constData();
    }

private:
    int _fd;
    qint64 _boy;
    QByteArray _tampon;
    qint64 _tamponBas = 0;
};

quint32 le32(const char* p) {
    quint32 v;
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}

// A frame's length, read at p, fits the file: a frame is at least its length and checksum.
bool uzunlukSigar(quint32 L, qint64 p, qint64 boy) { return L >= 8 && qint64(L) - 4 <= boy - p - 4; }
// The stored checksum is the last 4 bytes and covers the first L - 4, length field included.
bool crcTutar(const char* cerceve, quint32 L) { return kutukod::crc32(cerceve, L - 4) == le32(cerceve + L - 4); }

// Files from this size on are read and checked on a thread of their own.
constexpr qint64 kOnOkumaEsigi = qint64(1) << 20;
constexpr qint64 kOnOkumaParcasi = qint64(1) << 20;
// A negative value means the built-in threshold and core check apply; testIcinOnOkuma sets it.
qint64 onOkumaEsigi = -1;  // tests: any size, on any machine
qint64 onOkumaParcasi = kOnOkumaParcasi;

// Reads a whole file and checks its frames' lengths and checksums in file
// order on a thread of its own, publishing how far the frames are sound, while
// the opening builds entries from the frames checked so far. It ends where
// reading frame after frame would: at the first frame whose length or checksum
// fails. It reads the file to its end in any case, so a read error fails the
// opening as reading the whole file first does.
class OnOkuyucu {
public:
    // _is is the last member, so every other member, _veri included, is ready before the thread
    // starts.
    OnOkuyucu(int fd, qint64 boy) : _fd(fd), _boy(boy), _tampon(boy, Qt::Uninitialized) {
        _veri = _tampon.data();
        _is = std::thread([this] { _calis(); });
    }
    // The thread checks _dur only between chunks, so destruction waits for the chunk in hand; this
    // also stops the read early when the opening fails midway.
    ~OnOkuyucu() {
        _dur.store(true, std::memory_order_relaxed);
        _is.join();
    }
    OnOkuyucu(const OnOkuyucu&) = delete;
    OnOkuyucu& operator=(const OnOkuyucu&) = delete;

    const char* veri() const { return _veri; }
    // The end of the frames found sound: past `konum`, or `konum` itself when
    // the sound frames end there. Throws what the read threw.
    qint64 bekle(qint64 konum) {
        for (;;) {
            // The version is read before the sound end: a publish between the two reads changes
            // _surum, so the wait below returns at once instead of missing it.
            const quint32 surum = _surum.load(std::memory_order_acquire);
            qint64 s = _saglam.load(std::memory_order_acquire);
            // A value above konum means at least one more sound frame starts at konum.
            if (s > konum) return s;
            const int b = _bitti.load(std::memory_order_acquire);
            // Frames already published as sound are handed out before a read error is rethrown.
            // After a clean finish the final end may equal konum, which tells the caller to stop.
            if (b != 0) {
                if (b == 2) std::rethrow_exception(_hata);
                return _saglam.load(std::memory_order_acquire);
            }
            // Blocks until _surum differs from the value read above.
            _surum.wait(surum, std::memory_order_acquire);
        }
    }

private:
    // The end is stored before the version is bumped, both with release, so a waiter that sees the
    // new version also sees the new end.
    void _yayinla(qint64 p) noexcept {
        _saglam.store(p, std::memory_order_release);
        _surum.fetch_add(1, std::memory_order_release);
        _surum.notify_one();
    }
    void _calis() noexcept {
        try {
            qint64 okunan = 0;
            qint64 p = 0;
            bool sonu = false;  // the end of the sound frames is found
            int sayac = 0;
            while (!_dur.load(std::memory_order_relaxed)) {
                if (okunan < _boy) {
                    // Chunks of onOkumaParcasi: a 2.5 MiB file with 1 MiB chunks takes three
                    // reads.
                    const qint64 n = std::min(onOkumaParcasi, _boy - okunan);
                    if (tamOku(_fd, _veri + okunan, n, okunan) != n) throw KutuHatasi(QStringLiteral("short read of a box file"));
                    okunan += n;
                }
                while (!sonu) {
                    // Fewer than 4 bytes left cannot hold a length, so the sound frames end here.
                    if (_boy - p < 4) {
                        sonu = true;
                        break;
                    }
                    // The length is not read yet: wait for the next chunk.
                    if (p + 4 > okunan) break;
                    const quint32 L = le32(_veri + p);
                    // The length must be at least 8 and must fit the file: with boy 100, p 90 and
                    // L 12, 8 <= 6 fails and checking stops.
                    if (!uzunlukSigar(L, p, _boy)) {
                        sonu = true;
                        break;
                    }
                    // The frame is not fully read yet; the next chunk may complete it.
                    if (p + L > okunan) break;
                    if (!crcTutar(_veri + p, L)) {
                        sonu = true;
                        break;
                    }
                    p += L;
                    // Now and then, not at every frame: the opening reads this line.
                    if (++sayac % 256 == 0) _yayinla(p);
                }
                // Completion is marked before the final publish, so a waiter woken by it sees that
                // nothing more will come.
                if (okunan == _boy) _bitti.store(1, std::memory_order_release);
                _yayinla(p);
                if (okunan == _boy) return;
            }
        } catch (...) {
            // _hata is written before the release store of 2, and bekle reads _bitti with acquire
            // before rethrowing, so the exception is visible there.
            _hata = std::current_exception();
            _bitti.store(2, std::memory_order_release);
            _yayinla(_saglam.load(std::memory_order_relaxed));
        }
    }

    int _fd;
    qint64 _boy;
    QByteArray _tampon;
    char* _veri;
    std::atomic<qint64> _saglam{0};
    std::atomic<quint32> _surum{0};
    std::atomic<int> _bitti{0};  // 1: read to the end, 2: the read failed
    std::atomic<bool> _dur{false};
    std::exception_ptr _hata;
    std::thread _is;
};

bool onOkunsun(qint64 boy) {
    if (onOkumaEsigi >= 0) return boy >= onOkumaEsigi;
    // hardware_concurrency may report 0 when unknown, which also keeps the read on this thread.
    return boy >= kOnOkumaEsigi && std::thread::hardware_concurrency() > 1;
}

}  // namespace

KutuHam::KutuHam(KutuDeposu& depo, QString ad, QString klasor, bool tembel)
    : _depo(depo), _ad(std::move(ad)), _klasor(std::move(klasor)), _tembel(tembel) {}

// Closing here also unbinds the records and releases the lock.
KutuHam::~KutuHam() { _kapatSenkron(); }

QString KutuHam::dosyaYolu() const { return _klasor + '/' + _ad + QStringLiteral(".kutu"); }

void KutuHam::_acikMi() const {
    if (_fd < 0) throw KutuHatasi(QStringLiteral("box %1 is closed").arg(_ad));
}

// Order: lock, settle the compaction file, open the box file, replay the frames.
void KutuHam::_ac() {
    const QString kutuYolu = dosyaYolu();
    const QString sikistirmaYolu = kutuYolu + 'c';
    const QString kilitYolu = _klasor + '/' + _ad + QStringLiteral(".lock");

    // The lock first, so that a second process never touches the files.
    _kilitFd = ::open(yerel(kilitYolu).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, KutuDeposu::DOSYA_KIPI);
    if (_kilitFd < 0) throw KutuHatasi(sistemHatasi(QStringLiteral("cannot open the lock file of box ") + _ad));
    kipiDaralt(_kilitFd);
    // LOCK_NB makes a held lock fail at once instead of waiting.
    if (::flock(_kilitFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(_kilitFd);
        _kilitFd = -1;
        throw KutuHatasi(QStringLiteral("box %1 is locked by another process").arg(_ad));
    }
    // The lock file carries no content of its own.
    if (::ftruncate(_kilitFd, 0) != 0) { /* an unemptied lock file does no harm */ }

    try {
        const bool kutuVar = QFileInfo::exists(kutuYolu);
        const bool sikistirmaVar = QFileInfo::exists(sikistirmaYolu);
        // Both files present means the rename never happened: the box file still holds everything,
        // and the compaction copy is dropped.
        if (kutuVar && sikistirmaVar) {
            QFile::remove(sikistirmaYolu);
        } else if (!kutuVar && sikistirmaVar) {
            // An interrupted compaction had finished writing it.
            qInfo().noquote() << "Restoring compacted file.";
            // The folder is synced after the rename so the restored name survives a crash.
            if (::rename(yerel(sikistirmaYolu).constData(), yerel(kutuYolu).constData()) != 0)
                throw KutuHatasi(sistemHatasi(QStringLiteral("cannot restore the compacted file of box ") + _ad));
            klasoruEsitle(_klasor);
        }
        // O_CREAT lets a missing box start empty.
        _fd = ::open(yerel(kutuYolu).constData(), O_RDWR | O_CREAT | O_CLOEXEC, KutuDeposu::DOSYA_KIPI);
        if (_fd < 0) throw KutuHatasi(sistemHatasi(QStringLiteral("cannot open box file ") + kutuYolu));
        // Before the first read: a copy set aside for damage keeps this mode.
        kipiDaralt(_fd);
        _cerceveleriOku();
    } catch (...) {
        // A failed opening closes both descriptors, unlocks and forgets any entries read; the lock
        // file stays on disk.
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
        ::flock(_kilitFd, LOCK_UN);
        ::close(_kilitFd);
        _kilitFd = -1;
        _girisler.clear();
        throw;
    }
}

namespace {

// The frame at p when its length and checksum hold (its length in L), else nullptr.
const char* saglamCerceve(CerceveOkuyucu& okuyucu, qint64 p, qint64 boy, quint32& L) {
    if (boy - p < 4) return nullptr;
    const char* bas = okuyucu.al(p, 4);
    if (!bas) return nullptr;
    L = le32(bas);
    if (!uzunlukSigar(L, p, boy)) return nullptr;
    const char* cerceve = okuyucu.al(p, L);
    return cerceve && crcTutar(cerceve, L) ? cerceve : nullptr;
}

}  // namespace

void KutuHam::testIcinOnOkuma(qint64 esik, qint64 parca) {
    onOkumaEsigi = esik;
    // A size of zero or less restores the default chunk.
    onOkumaParcasi = parca > 0 ? parca : kOnOkumaParcasi;
}

// Replays every sound frame into memory, then cuts off whatever follows the last of them.
void KutuHam::_cerceveleriOku() {
    const qint64 boy = dosyaBoyu(_fd);
    // The checksum is right: anything wrong from here on is not a torn frame.
    auto isle = [&](const char* cerceve, qint64 p, quint32 L) {
        try {
            _cerceveyiIsle(cerceve, p, L);
        } catch (const std::bad_alloc&) {
            throw;  // the machine, not the file
        } catch (const std::exception& e) {
            throw KutuBozukHatasi(QStringLiteral("box %1, frame at byte %2: %3").arg(_ad).arg(p).arg(QString::fromUtf8(e.what())));
        }
    };
    qint64 son = 0;  // the end of the last sound frame
    // The records of this opening come from blocks of their own.
    std::optional<kayitblok::Acilis> bloklar;
    // A lazy box keeps no decoded records, so it needs no blocks.
    if (!_tembel) bloklar.emplace();
    std::optional<OnOkuyucu> on;
    if (!_tembel && onOkunsun(boy)) {
        // Starting the thread throws system_error when none is available; the sequential reader
        // below is used then.
        try {
            on.emplace(_fd, boy);
        } catch (const std::system_error&) {
            // no thread to spare: read it here
        }
    }
    if (on) {
        const char* v = on->veri();
        for (qint64 saglam = 0;;) {
            // When son reaches the known sound end, wait for more; a returned end no further than
            // son means no more frames. From saglam 0, bekle(0) might return 4096, and frames are
            // handled until son reaches 4096 before waiting again.
            if (son >= saglam && (saglam = on->bekle(son)) <= son) break;
            // The reader thread has already checked this length and checksum.
            const quint32 L = le32(v + son);
            // The frames were written on the other core: asked for ahead of use, they are here when needed.
            __builtin_prefetch(v + std::min(son + 1024, saglam - 1));
            __builtin_prefetch(v + std::min(son + 1088, saglam - 1));
            isle(v + son, son, L);
            son += L;
        }
        // Joins the reader thread before the ftruncate below changes the file it reads.
        on.reset();
    } else {
        // An ordinary box reads the whole file at once; a lazy one reads through the window.
        CerceveOkuyucu okuyucu(_fd, boy, !_tembel);
        quint32 L = 0;
        while (son < boy) {
            const char* cerceve = saglamCerceve(okuyucu, son, boy, L);
            if (!cerceve) break;
            isle(cerceve, son, L);
            son += L;
        }
    }
    // Everything from the first unsound frame on is dropped, including any sound frames after it,
    // so the next append follows the last frame kept.
    if (son < boy) {
        qInfo().noquote() << "Recovering corrupted box.";
        if (::ftruncate(_fd, off_t(son)) != 0) throw KutuHatasi(sistemHatasi(QStringLiteral("cannot truncate box ") + _ad));
    }
    _yazmaKonumu = son;
}

void KutuHam::_cerceveyiIsle(const char* cerceve, qint64 p, quint32 L) {
    // The key and value lie between the length field and the checksum.
    kutukod::Okuyucu r(cerceve + 4, cerceve + L - 4);
    KutuAnahtar anahtar = kutukod::anahtarOku(r);
    // A key with no value is a removal: erasing counts as one obsolete frame, and removing an
    // absent key counts nothing.
    if (r.bitti()) {
        if (_girisler.erase(anahtar)) ++_eskimis;
        return;
    }
    // A lazy box skips decoding; its entry keeps only the frame's position for get.
    KutuDeger deger = _tembel ? KutuDeger{} : kutukod::degerOku(r, _depo);
    if (!_tembel) {
        if (!r.bitti()) throw KutuHatasi(QStringLiteral("trailing bytes after a value in box %1").arg(_ad));
        auto* k = std::get_if<std::shared_ptr<KutuKaydi>>(&deger);
        // A box opened with a type id accepts only records of exactly that type.
        if (_tipId >= 0 && !(k && (*k)->tipId() == _tipId))
            throw KutuHatasi(QStringLiteral("box %1 holds a value that is not a record of type %2").arg(_ad).arg(_tipId));
        // Binding the record to this box and key is what _tutucu and _yaz later check.
        if (k) {
            (*k)->_kutu = this;
            (*k)->_anahtar = anahtar;
        }
    }
    // The highest integer key is never lowered when keys are removed, so within one opening add
    // does not reuse a removed integer key.
    if (anahtar.isSayi() && qint64(anahtar.sayi()) > _otomatikAnahtar) _otomatikAnahtar = anahtar.sayi();
    auto [it, yeni] = _girisler.try_emplace(std::move(anahtar), std::move(deger), p, L);
    // Overwriting unbinds the old record and makes the earlier frame obsolete.
    if (!yeni) {
        _baglantiyiKopar(it->second.deger);
        it->second.deger = std::move(deger);
        it->second.konum = p;
        it->second.uzunluk = L;
        ++_eskimis;
    }
}

void KutuHam::_baglantiyiKopar(const KutuDeger& d) {
    if (auto* k = std::get_if<std::shared_ptr<KutuKaydi>>(&d)) {
        // Only a record bound to this box is touched; one held by another box keeps its binding.
        if (*k && (*k)->_kutu == this) {
            (*k)->_kutu = nullptr;
            (*k)->_anahtar = KutuAnahtar();
        }
    }
}

std::shared_ptr<KutuKaydi> KutuHam::_tutucu(KutuKaydi& kayit) const {
    _acikMi();
    // A lazy box keeps no values: the record is only written, within the call.
    if (_tembel) return std::shared_ptr<KutuKaydi>(std::shared_ptr<KutuKaydi>(), &kayit);
    // An ordinary box holds each record bound to it in that record's entry.
    auto it = _girisler.find(kayit._anahtar);
    if (it != _girisler.end())
        if (auto* r = std::get_if<std::shared_ptr<KutuKaydi>>(&it->second.deger); r && r->get() == &kayit) return *r;
    throw KutuHatasi(QStringLiteral("a record bound to box %1 is not in it").arg(_ad));
}

std::vector<KutuDeger> KutuHam::degerler() const {
    _acikMi();
    if (_tembel) throw KutuHatasi(QStringLiteral("a lazy box has no values in memory"));
    std::vector<KutuDeger> v;
    v.reserve(_girisler.size());
    // Values are copied; the records in them are shared, not duplicated.
    for (const auto& [k, g] : _girisler) v.push_back(g.deger);
    return v;
}

std::vector<std::pair<KutuAnahtar, KutuDeger>> KutuHam::girisler() const {
    _acikMi();
    if (_tembel) throw KutuHatasi(QStringLiteral("a lazy box has no values in memory"));
    std::vector<std::pair<KutuAnahtar, KutuDeger>> v;
    v.reserve(_girisler.size());
    for (const auto& [k, g] : _girisler) v.emplace_back(k, g.deger);
    return v;
}

// Works on lazy boxes too, since their keys stay in memory.
std::vector<KutuAnahtar> KutuHam::anahtarlar() const {
    _acikMi();
    std::vector<KutuAnahtar> v;
    v.reserve(_girisler.size());
    for (const auto& [k, g] : _girisler) v.push_back(k);
    return v;
}

std::optional<KutuDeger> KutuHam::getSenkron(const KutuAnahtar& k) const {
    _acikMi();
    if (_tembel) throw KutuHatasi(QStringLiteral("a lazy box is read with get"));
    auto it = _girisler.find(k);
    if (it == _girisler.end()) return std::nullopt;
    return it->second.deger;
}

// Reads the frame again and checks its length and checksum on every call before decoding.
KutuDeger KutuHam::_cerceveOku(const Giris& g) const {
    QByteArray b(g.uzunluk, Qt::Uninitialized);
    if (tamOku(_fd, b.data(), g.uzunluk, g.konum) != g.uzunluk)
        throw KutuHatasi(QStringLiteral("a frame of box %1 runs past the end of the file").arg(_ad));
    kutukod::Okuyucu lr(b.constData(), b.constData() + 4);
    if (lr.u32() != g.uzunluk) throw KutuHatasi(QStringLiteral("a frame of box %1 is damaged").arg(_ad));
    kutukod::Okuyucu cr(b.constData() + g.uzunluk - 4, b.constData() + g.uzunluk);
    if (kutukod::crc32(b.constData(), g.uzunluk - 4) != cr.u32())
        throw KutuHatasi(QStringLiteral("a frame of box %1 fails its checksum").arg(_ad));
    kutukod::Okuyucu r(b.constData() + 4, b.constData() + g.uzunluk - 4);
    // The key is skipped; the entry's own key is used.
    kutukod::anahtarOku(r);
    if (r.bitti()) throw KutuHatasi(QStringLiteral("a frame of box %1 holds no value").arg(_ad));
    return kutukod::degerOku(r, _depo);
}

QCoro::Task<std::optional<KutuDeger>> KutuHam::get(KutuAnahtar k) {
    _acikMi();
    auto it = _girisler.find(k);
    if (it == _girisler.end()) co_return std::nullopt;
    // A copy: co_return of an lvalue would move the stored value out of the box.
    if (!_tembel) co_return KutuDeger(it->second.deger);
    KutuDeger d = _cerceveOku(it->second);
    // A record decoded here is bound to this box and key like one found when the box opened.
    if (auto* r = std::get_if<std::shared_ptr<KutuKaydi>>(&d)) {
        (*r)->_kutu = this;
        (*r)->_anahtar = k;
    }
    co_return d;
}

QCoro::Task<quint32> KutuHam::add(KutuDeger deger) {
    _acikMi();
    // The largest key is 0xFFFFFFFF. After temizle sets -1, the first add gets key 0.
    if (_otomatikAnahtar >= 0xFFFFFFFFLL) throw KutuHatasi(QStringLiteral("box %1 has no automatic key left").arg(_ad));
    const quint32 anahtar = quint32(_otomatikAnahtar + 1);
    // The key is returned only if _yaz succeeded; otherwise the task carries the exception.
    _yaz({Yazim{KutuAnahtar(anahtar), std::move(deger)}});
    co_return anahtar;
}

QCoro::Task<> KutuHam::put(KutuAnahtar k, KutuDeger deger) {
    _yaz({Yazim{std::move(k), std::move(deger)}});
    co_return;
}

QCoro::Task<> KutuHam::putHepsi(std::vector<std::pair<KutuAnahtar, KutuDeger>> girisler) {
    std::vector<Yazim> y;
    y.reserve(girisler.size());
    // The key is copied out of the pair and the value moved.
    for (auto& [k, d] : girisler) y.push_back(Yazim{k, std::move(d)});
    _yaz(std::move(y));
    co_return;
}

QCoro::Task<> KutuHam::sil(KutuAnahtar k) {
    _acikMi();
    // Removing an absent key writes nothing.
    if (_girisler.count(k)) _yaz({Yazim{std::move(k), std::nullopt}});
    co_return;
}

QCoro::Task<> KutuHam::silHepsi(std::vector<KutuAnahtar> anahtarlar) {
    _acikMi();
    std::vector<Yazim> y;
    std::set<KutuAnahtar> goruldu;
    for (auto& k : anahtarlar) {
        // Absent keys and repeats are skipped, so each key present gives exactly one removal
        // frame.
        if (!_girisler.count(k) || !goruldu.insert(k).second) continue;
        y.push_back(Yazim{std::move(k), std::nullopt});
    }
    _yaz(std::move(y));
    co_return;
}

// Three steps: encode every frame, change memory, then write; a failed write undoes the memory
// step.
void KutuHam::_yaz(std::vector<Yazim> yazimlar) {
    _acikMi();
    if (yazimlar.empty()) return;

    // Encode first: a value that cannot be stored changes nothing.
    struct Hazir {
        KutuAnahtar anahtar;
        std::optional<KutuDeger> deger;
        qint64 bas;
        quint32 uzunluk;
    };
    std::vector<Hazir> hazir;
    QByteArray tampon;
    tampon.reserve(4096);
    for (auto& y : yazimlar) {
        if (y.deger) {
            if (auto* r = std::get_if<std::shared_ptr<KutuKaydi>>(&*y.deger)) {
                if (!*r) throw KutuHatasi(QStringLiteral("cannot store an empty record"));
                // A record bound to another box, or to this box under another key, is refused;
                // putting it again under its own key is allowed.
                if ((*r)->_kutu && (*r)->_kutu != this)
                    throw KutuHatasi(QStringLiteral("the record is already stored in box %1").arg((*r)->_kutu->ad()));
                if ((*r)->_kutu == this && !((*r)->_anahtar == y.anahtar))
                    throw KutuHatasi(QStringLiteral("the same record cannot be stored under two keys"));
            }
        }
        // Each frame gets a placeholder length, the key and the value, then its real length and a
        // checksum. Number key 5 with no value: 9 bytes after bas, L = 9 + 4 = 13.
        const qint64 bas = tampon.size();
        tampon.append(4, '\0');
        tampon.append(KutuDeposu::anahtarKodla(y.anahtar));
        if (y.deger) tampon.append(_depo.degerKodla(*y.deger));
        const quint32 L = quint32(tampon.size() - bas + 4);
        // The length is patched in little-endian, before the checksum that covers it.
        for (int i = 0; i < 4; ++i) tampon[bas + i] = char((L >> (8 * i)) & 0xFF);
        kutukod::u32Yaz(tampon, kutukod::crc32(tampon.constData() + bas, L - 4));
        // Capacity grows in powers of two from 4096 up to at least twice the size: at 5000 bytes
        // it becomes 16384.
        if (tampon.capacity() < tampon.size() * 2) {
            qsizetype c = 4096;
            while (c < tampon.size() * 2) c *= 2;
            tampon.reserve(c);
        }
        hazir.push_back(Hazir{y.anahtar, std::move(y.deger), bas, L});
    }

    // Memory changes at the call; undone if the file write fails.
    struct Eski {
        KutuAnahtar anahtar;
        std::optional<Giris> giris;
        std::shared_ptr<KutuKaydi> yeniKayit;
    };
    std::vector<Eski> eskiler;
    const qint64 eskiOtomatik = _otomatikAnahtar;
    const int eskiEskimis = _eskimis;
    // The batch lands at _yazmaKonumu, so each entry's position is baslangic plus its frame's
    // offset in the buffer.
    const qint64 baslangic = _yazmaKonumu;

    for (auto& h : hazir) {
        auto it = _girisler.find(h.anahtar);
        // Keeps the previous entry, or none, so a failed write can restore it.
        Eski e{h.anahtar, std::nullopt, nullptr};
        if (it != _girisler.end()) e.giris = it->second;
        if (h.deger) {
            Giris g;
            g.konum = baslangic + h.bas;
            g.uzunluk = h.uzunluk;
            // A lazy box keeps only the position of the frame.
            if (!_tembel) g.deger = *h.deger;
            if (auto* r = std::get_if<std::shared_ptr<KutuKaydi>>(&*h.deger)) {
                e.yeniKayit = *r;
                // Variant equality compares the record pointers, so putting the same record again
                // under its key does not unbind it.
                if (it != _girisler.end() && !(it->second.deger == *h.deger)) _baglantiyiKopar(it->second.deger);
                (*r)->_kutu = this;
                (*r)->_anahtar = h.anahtar;
            } else if (it != _girisler.end()) {
                _baglantiyiKopar(it->second.deger);
            }
            if (it != _girisler.end()) {
                it->second = std::move(g);
                // An overwrite makes the earlier frame obsolete.
                ++_eskimis;
            } else {
                _girisler.try_emplace(h.anahtar, std::move(g));
            }
            if (h.anahtar.isSayi() && qint64(h.anahtar.sayi()) > _otomatikAnahtar) _otomatikAnahtar = h.anahtar.sayi();
        } else if (it != _girisler.end()) {
            // A removal unbinds and erases the entry and counts it as obsolete.
            _baglantiyiKopar(it->second.deger);
            _girisler.erase(it);
            ++_eskimis;
        }
        eskiler.push_back(std::move(e));
    }

    try {
        // The whole batch is written in one pass at baslangic, without fsync.
        tamYaz(_fd, tampon.constData(), tampon.size(), baslangic);
    } catch (...) {
        // Cutting back to baslangic drops any part of the batch already written; if that fails,
        // the partial frame fails its checksum at the next opening.
        if (::ftruncate(_fd, off_t(baslangic)) != 0) { /* the next opening cuts a torn tail anyway */ }
        _yazmaKonumu = baslangic;
        // Undone in reverse, so a key touched twice in one batch ends as it was before the first
        // change.
        for (auto it = eskiler.rbegin(); it != eskiler.rend(); ++it) {
            if (it->yeniKayit) {
                it->yeniKayit->_kutu = nullptr;
                it->yeniKayit->_anahtar = KutuAnahtar();
            }
            if (it->giris) {
                if (auto* r = std::get_if<std::shared_ptr<KutuKaydi>>(&it->giris->deger)) {
                    (*r)->_kutu = this;
                    (*r)->_anahtar = it->anahtar;
                }
                _girisler[it->anahtar] = *it->giris;
            } else {
                _girisler.erase(it->anahtar);
            }
        }
        _otomatikAnahtar = eskiOtomatik;
        _eskimis = eskiEskimis;
        throw;
    }
    _yazmaKonumu = baslangic + tampon.size();
    // Runs only after a successful write; its failures are logged, not thrown.
    _sikistirGerekirse();
}

void KutuHam::_sikistirGerekirse() {
    // Needs more than 60 obsolete frames and more than 15% of the live entries: 61 obsolete over
    // 100 entries compacts, 100 over 1000 (0.10) does not.
    if (_sikistiriliyor || _eskimis <= 60) return;
    // An emptied box has no live entries: every frame in it is obsolete.
    const bool gerekli = _girisler.empty() || double(_eskimis) / double(_girisler.size()) > 0.15;
    if (!gerekli) return;
    try {
        _sikistir();
    } catch (const std::exception& e) {
        // The box file is untouched; the next write tries again.
        qWarning().noquote() << "Compaction of box" << _ad << "failed:" << e.what();
    }
}

QCoro::Task<> KutuHam::sikistir() {
    _acikMi();
    // Unlike the automatic call, errors reach the caller here.
    _sikistir();
    co_return;
}

void KutuHam::_sikistir() {
    _acikMi();
    // Guards against reentry; Bayrak clears the flag on every way out.
    if (_sikistiriliyor) return;
    _sikistiriliyor = true;
    struct Bayrak {
        bool& b;
        ~Bayrak() { b = false; }
    } bayrak{_sikistiriliyor};

    const QString kutuYolu = dosyaYolu();
    const QString sikistirmaYolu = kutuYolu + 'c';
    std::vector<std::pair<KutuAnahtar, Giris*>> sirali;
    sirali.reserve(_girisler.size());
    for (auto& [k, g] : _girisler) sirali.emplace_back(k, &g);
    // Sorting by position keeps the frames in file order and lets neighbours merge into one copy.
    std::sort(sirali.begin(), sirali.end(), [](const auto& a, const auto& b) { return a.second->konum < b.second->konum; });

    // O_TRUNC discards any leftover compaction file.
    const int cfd = ::open(yerel(sikistirmaYolu).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, KutuDeposu::DOSYA_KIPI);
    if (cfd < 0) throw KutuHatasi(sistemHatasi(QStringLiteral("cannot create the compaction file of box ") + _ad));
    kipiDaralt(cfd);
    const qint64 boy = dosyaBoyu(_fd);
    std::vector<qint64> yeniKonumlar;
    yeniKonumlar.reserve(sirali.size());
    qint64 hedef = 0;
    try {
        QByteArray tampon(kParca, Qt::Uninitialized);
        // Frames that lie side by side are copied together, a buffer at a time.
        qint64 dizi = 0, diziBoyu = 0;
        // Copies the current run in kParca pieces and advances hedef past it.
        auto kopyala = [&] {
            qint64 kaynak = dizi;
            while (diziBoyu > 0) {
                const qint64 n = std::min(diziBoyu, kParca);
                if (tamOku(_fd, tampon.data(), n, kaynak) != n) throw KutuHatasi(QStringLiteral("short read during compaction"));
                tamYaz(cfd, tampon.constData(), n, hedef);
                kaynak += n;
                hedef += n;
                diziBoyu -= n;
            }
        };
        for (auto& [k, g] : sirali) {
            // An entry past the end of the file stops the compaction before the box file is
            // touched.
            if (g->konum + g->uzunluk > boy)
                throw KutuHatasi(QStringLiteral("a frame of box %1 runs past the end of the file").arg(_ad));
            // A frame extends the run when it starts where the run ends and the run still fits one
            // buffer: frames at 0 (length 100) and 100 (length 50) form one run, at new positions
            // hedef and hedef + 100.
            if (diziBoyu > 0 && dizi + diziBoyu == g->konum && diziBoyu + g->uzunluk <= kParca) {
                yeniKonumlar.push_back(hedef + diziBoyu);
                diziBoyu += g->uzunluk;
            } else {
                kopyala();
                dizi = g->konum;
                diziBoyu = g->uzunluk;
                yeniKonumlar.push_back(hedef);
            }
        }
        kopyala();
        // The compaction file must be whole on disk before it takes the box file's place.
        if (::fsync(cfd) != 0) throw KutuHatasi(sistemHatasi(QStringLiteral("fsync of the compaction file failed")));
    } catch (...) {
        ::close(cfd);
        throw;
    }
    ::close(cfd);
    ::close(_fd);
    _fd = -1;
    // If the rename fails, the old box file is reopened; the compaction copy stays and is removed
    // at the next opening because the box file exists.
    if (::rename(yerel(sikistirmaYolu).constData(), yerel(kutuYolu).constData()) != 0) {
        const QString hata = sistemHatasi(QStringLiteral("cannot move the compaction file of box ") + _ad);
        _fd = ::open(yerel(kutuYolu).constData(), O_RDWR | O_CLOEXEC);
        throw KutuHatasi(hata);
    }
    // Syncs the folder so the rename survives a crash.
    klasoruEsitle(_klasor);
    _fd = ::open(yerel(kutuYolu).constData(), O_RDWR | O_CLOEXEC);
    // If reopening fails, the box is left closed and later calls throw.
    if (_fd < 0) throw KutuHatasi(sistemHatasi(QStringLiteral("cannot reopen box file ") + kutuYolu));
    // New positions are applied only once the new file is in place.
    for (size_t i = 0; i < sirali.size(); ++i) sirali[i].second->konum = yeniKonumlar[i];
    _yazmaKonumu = hedef;
    _eskimis = 0;
}

QCoro::Task<int> KutuHam::temizle() {
    _acikMi();
    // The file is emptied first; if that fails, memory is left untouched.
    if (::ftruncate(_fd, 0) != 0) throw KutuHatasi(sistemHatasi(QStringLiteral("cannot clear box ") + _ad));
    const int n = int(_girisler.size());
    for (auto& [k, g] : _girisler) _baglantiyiKopar(g.deger);
    _girisler.clear();
    _yazmaKonumu = 0;
    // With -1 the next add gets key 0.
    _otomatikAnahtar = -1;
    _eskimis = 0;
    co_return n;
}

// Unbinds the records and closes both descriptors; a second call finds nothing left to do.
void KutuHam::_kapatSenkron() {
    for (auto& [k, g] : _girisler) _baglantiyiKopar(g.deger);
    _girisler.clear();
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
    if (_kilitFd >= 0) {
        // The lock file is removed while the lock is still held, before it is released.
        QFile::remove(_klasor + '/' + _ad + QStringLiteral(".lock"));
        ::flock(_kilitFd, LOCK_UN);
        ::close(_kilitFd);
        _kilitFd = -1;
    }
}

QCoro::Task<> KutuHam::kapat() {
    _kapatSenkron();
    // _kapandi deletes this box, so it comes last.
    _depo._kapandi(this);
    co_return;
}
