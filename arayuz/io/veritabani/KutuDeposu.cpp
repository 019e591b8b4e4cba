/*
 * Implements the process-wide store. init makes the data folder and narrows it and everything
 * under it to owner-only modes. adapterKaydet files each record adapter by type id, in a map that
 * owns it and in a 224-slot array for fast lookup. _ac opens each box at most once per lowercased
 * name and keeps it in _kutular until KutuHam::kapat hands it back through _kapandi. anahtarKodla
 * and degerKodla build the bytes of a key and a value inside a frame, encoding records field by
 * field through their adapters.
 */
#include "io/veritabani/KutuDeposu.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/veritabani/KutuKodlama.h"

namespace {

// Reads errno, so it must run right after the call that failed.
void kipUyarisi(const QString& yol) {
    qWarning().noquote() << "KutuDeposu: cannot narrow the mode of" << yol << ":" << std::strerror(errno);
}

// Files and folders under the open folder `d`, depth first. Links are left
// alone: they are not followed, and their own mode means nothing.
void iceridekileriDaralt(int d, const QString& yol, int derinlik) {
    // fdopendir takes over the descriptor; on success closedir below closes it, and on failure it
    // is closed here, so each level of the walk owns exactly its own descriptor.
    DIR* dizin = ::fdopendir(d);
    if (!dizin) {
        ::close(d);
        return;
    }
    while (const dirent* g = ::readdir(dizin)) {
        const char* ad = g->d_name;
        if (!std::strcmp(ad, ".") || !std::strcmp(ad, "..")) continue;
        const QString altYol = yol + '/' + QFile::decodeName(ad);
        struct stat st;
        // With AT_SYMLINK_NOFOLLOW a link reports itself as a link, so it matches neither branch
        // below and is skipped.
        if (::fstatat(::dirfd(dizin), ad, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode)) {
            // Only a regular file is changed, and only when its permission bits differ from
            // DOSYA_KIPI.
            if ((st.st_mode & 07777) != KutuDeposu::DOSYA_KIPI && ::fchmodat(::dirfd(dizin), ad, KutuDeposu::DOSYA_KIPI, 0) != 0)
                kipUyarisi(altYol);
        } else if (S_ISDIR(st.st_mode) && derinlik < 32) {
            // Narrowed before its entries are walked.
            const int alt = ::openat(::dirfd(dizin), ad, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // O_NOFOLLOW makes the open fail if the entry has become a link since fstatat; such an
            // entry is skipped.
            if (alt < 0) continue;
            // fchmod acts on the descriptor just opened, so the mode goes to the folder actually
            // walked, not to whatever the name points at now.
            if ((st.st_mode & 07777) != KutuDeposu::KLASOR_KIPI && ::fchmod(alt, KutuDeposu::KLASOR_KIPI) != 0) kipUyarisi(altYol);
            // The recursive call owns alt and closes it. Folders found at depth 32 are neither
            // opened nor narrowed.
            iceridekileriDaralt(alt, altYol, derinlik + 1);
        }
    }
    ::closedir(dizin);
}

// Made with the folder's mode, or narrowed to it with all it holds: a folder
// made by an older build (or by hand) may be open to every user.
void klasoruHazirla(const QString& k) {
    const QByteArray y = QFile::encodeName(k);
    const QString ust = QFileInfo(k).absolutePath();
    // Parents are made by mkpath with ordinary modes; only the store folder itself gets
    // KLASOR_KIPI. The ust != k test covers a path such as "/", whose parent is itself.
    if (ust != k && !QDir().mkpath(ust)) throw KutuHatasi(QStringLiteral("cannot create the store folder ") + k);
    // EEXIST is accepted; if the name is a file rather than a folder, the O_DIRECTORY open below
    // fails and throws. mkdir's mode passes through the umask, so the fchmod below still sets it.
    if (::mkdir(y.constData(), KutuDeposu::KLASOR_KIPI) != 0 && errno != EEXIST)
        throw KutuHatasi(QStringLiteral("cannot create the store folder %1: %2").arg(k, QString::fromLocal8Bit(std::strerror(errno))));
    const int d = ::open(y.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) throw KutuHatasi(QStringLiteral("cannot open the store folder %1: %2").arg(k, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st;
    // The folder first, so that nobody else can reach in while its files are narrowed.
    if (::fstat(d, &st) == 0 && (st.st_mode & 07777) != KutuDeposu::KLASOR_KIPI && ::fchmod(d, KutuDeposu::KLASOR_KIPI) != 0)
        kipUyarisi(k);
    // Ownership of d passes to the walk, which closes it.
    iceridekileriDaralt(d, k, 0);
}

}  // namespace

KutuDeposu& KutuDeposu::inst() {
    static KutuDeposu d;
    return d;
}

void KutuDeposu::init(const QString& klasor) {
    // The loop keeps a lone "/": "/data//" becomes "/data", while "/" stays "/".
    QString k = klasor;
    while (k.size() > 1 && k.endsWith('/')) k.chop(1);
    // _klasor is set only once the folder is ready; if preparation throws, the folder stays as it
    // was, and an empty one makes _ac refuse.
    klasoruHazirla(k);
    _klasor = k;
}

void KutuDeposu::adapterKaydet(std::shared_ptr<KayitAdapterTemel> adapter) {
    const int tip = adapter->tipId();
    // A record is written with the tag byte 32 + type id, so 223 is the largest id that fits: 32 +
    // 223 = 255.
    if (tip < 0 || tip > 223) throw KutuHatasi(QStringLiteral("record type id %1 is outside 0 to 223").arg(tip));
    if (_adapterler.count(tip)) throw KutuHatasi(QStringLiteral("record type id %1 is already registered").arg(tip));
    // The array holds a raw pointer; the shared_ptr in the map keeps the adapter alive until
    // testIcinSifirla clears both.
    _adapterDizisi[size_t(tip)] = adapter.get();
    _adapterler[tip] = std::move(adapter);
}

const KayitAdapterTemel* KutuDeposu::adapter(int tipId) const {
    // Ids outside the array give nullptr, the same answer as an unregistered id.
    return tipId >= 0 && tipId < int(_adapterDizisi.size()) ? _adapterDizisi[size_t(tipId)] : nullptr;
}

KutuHam* KutuDeposu::_ac(QString ad, bool tembel, int tipId) {
    // Lowercasing makes "Okul" and "okul" the same box and the same file.
    ad = ad.toLower();
    if (_klasor.isEmpty()) throw KutuHatasi(QStringLiteral("the store has no folder"));
    auto it = _kutular.find(ad);
    if (it != _kutular.end()) {
        // Reopening returns the box already open; the tipId of a second opening is not compared.
        if (it->second->isTembel() != tembel)
            throw KutuHatasi(QStringLiteral("box %1 is already open as another kind").arg(ad));
        return it->second.get();
    }
    // _tipId is set before _ac because replaying the frames checks it. If _ac throws, the
    // unique_ptr deletes the box and _kutular never sees it.
    std::unique_ptr<KutuHam> kutu(new KutuHam(*this, ad, _klasor, tembel));
    kutu->_tipId = tipId;
    kutu->_ac();
    KutuHam* p = kutu.get();
    _kutular[ad] = std::move(kutu);
    return p;
}

// The work is done before the first suspension, so an error from _ac is stored in the task and
// rethrown when it is awaited.
QCoro::Task<KutuHam*> KutuDeposu::kutuAc(QString ad, int tipId) { co_return _ac(std::move(ad), false, tipId); }
QCoro::Task<KutuHam*> KutuDeposu::tembelKutuAc(QString ad) { co_return _ac(std::move(ad), true, -1); }

KutuHam* KutuDeposu::acikKutu(const QString& ad) const {
    auto it = _kutular.find(ad.toLower());
    return it == _kutular.end() ? nullptr : it->second.get();
}

// Deletes the box only if it is the one filed under its name. release comes before erase so the
// map does not delete it, and the explicit delete then runs the destructor.
void KutuDeposu::_kapandi(KutuHam* kutu) {
    auto it = _kutular.find(kutu->ad());
    if (it != _kutular.end() && it->second.get() == kutu) {
        it->second.release();
        _kutular.erase(it);
        delete kutu;
    }
}

// Each box is taken out of the map before it is closed. Its destructor runs _kapatSenkron again
// when k goes out of scope, and that second run finds nothing left to close.
void KutuDeposu::testIcinSifirla() {
    while (!_kutular.empty()) {
        auto it = _kutular.begin();
        std::unique_ptr<KutuHam> k = std::move(it->second);
        _kutular.erase(it);
        k->_kapatSenkron();
    }
    _adapterler.clear();
    _adapterDizisi.fill(nullptr);
}

// A number key is the tag 0 followed by the u32 (5 bytes). A text key is the tag 1, one length
// byte, then the UTF-8: "ab" gives 4 bytes.
QByteArray KutuDeposu::anahtarKodla(const KutuAnahtar& k) {
    QByteArray b;
    if (k.isSayi()) {
        b.append(char(0));
        kutukod::u32Yaz(b, k.sayi());
    } else {
        const QByteArray u = k.metin().toUtf8();
        // The limit comes from the single length byte.
        if (u.size() > 255) throw KutuHatasi(QStringLiteral("a text key has more than 255 bytes"));
        b.append(char(1));
        b.append(char(quint8(u.size())));
        b.append(u);
    }
    return b;
}

QByteArray KutuDeposu::degerKodla(const KutuDeger& d) const {
    QByteArray b;
    _degerYaz(b, d);
    return b;
}

// Each value starts with one tag byte: 0 none, 1 integer, 2 real, 3 truth, 4 text, 5 bytes, 18
// date-time, 32 + type id for a record.
void KutuDeposu::_degerYaz(QByteArray& b, const KutuDeger& d) const {
    using namespace kutukod;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, KutuBos>) {
                b.append(char(0));
            } else if constexpr (std::is_same_v<V, qint64>) {
                b.append(char(1));
                // An integer is converted to double and written through f64Yaz like a real; only
                // the tag byte differs.
                f64Yaz(b, double(v));
            } else if constexpr (std::is_same_v<V, double>) {
                b.append(char(2));
                f64Yaz(b, v);
            } else if constexpr (std::is_same_v<V, bool>) {
                b.append(char(3));
                b.append(char(v ? 1 : 0));
            } else if constexpr (std::is_same_v<V, QString>) {
                const QByteArray u = v.toUtf8();
                b.append(char(4));
                u32Yaz(b, quint32(u.size()));
                b.append(u);
            } else if constexpr (std::is_same_v<V, QByteArray>) {
                b.append(char(5));
                u32Yaz(b, quint32(v.size()));
                b.append(v);
            } else if constexpr (std::is_same_v<V, KutuTarih>) {
                b.append(char(18));
                // Integer division truncates toward zero: 1500 µs is stored as 1 ms, and -1500 µs
                // as -1 ms.
                f64Yaz(b, double(v.mikrosaniye / 1000));
                b.append(char(v.utc ? 1 : 0));
            } else if constexpr (std::is_same_v<V, std::shared_ptr<KutuKaydi>>) {
                if (!v) throw KutuHatasi(QStringLiteral("cannot store an empty record"));
                const KayitAdapterTemel* a = adapter(v->tipId());
                if (!a) throw KutuHatasi(QStringLiteral("unregistered record type %1").arg(v->tipId()));
                AlanYazici y;
                a->yaz(*v, y);
                // The field count must fit in one byte.
                if (y.alanlar.size() > 255) throw KutuHatasi(QStringLiteral("a record has more than 255 fields"));
                b.append(char(quint8(32 + v->tipId())));
                b.append(char(quint8(y.alanlar.size())));
                // Fields go in the order the adapter left them in AlanYazici, each value encoded
                // by a recursive call, so nested records are written inline.
                for (const auto& [no, deger] : y.alanlar) {
                    // An error here leaves earlier fields appended to b; degerKodla throws away
                    // its local buffer, so the caller gets no bytes.
                    if (no < 0 || no > 255) throw KutuHatasi(QStringLiteral("field number %1 out of range").arg(no));
                    b.append(char(quint8(no)));
                    _degerYaz(b, deger);
                }
            }
        },
        d);
}
