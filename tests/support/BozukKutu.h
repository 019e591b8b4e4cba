#pragma once
// Box-file frames made by hand from the format's tables, with a right checksum:
// the damage they carry is in the content, never a torn tail.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

namespace bozuk {

inline void u32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}
inline QByteArray f64(double d) {
    QByteArray b;
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i) b.append(char((bits >> (8 * i)) & 0xFF));
    return b;
}
inline QByteArray intAnahtar(quint32 k) {
    QByteArray b(1, '\0');
    u32(b, k);
    return b;
}
inline QByteArray cerceve(const QByteArray& anahtar, const QByteArray& deger) {
    QByteArray b;
    u32(b, quint32(4 + anahtar.size() + deger.size() + 4));
    b.append(anahtar);
    b.append(deger);
    u32(b, quint32(::crc32(0, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size()))));
    return b;
}
// A big integer (type 17): a type the store does not read.
inline QByteArray buyukTamsayi(const QByteArray& ondalik) {
    return QByteArray(1, char(17)) + char(ondalik.size()) + ondalik;
}
// A real number (type 2): read by the store, but no record.
inline QByteArray reelSayi(double d) { return QByteArray(1, char(2)) + f64(d); }

inline QByteArray oku(const QString& yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline bool yaz(const QString& yol, const QByteArray& b) {
    QFile f(yol);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}
// The files a box was moved aside to, "<box>.kutu.damaged-…".
inline QStringList kenaraAlinanlar(const QString& klasor, const QString& kutu) {
    return QDir(klasor).entryList({kutu + QStringLiteral(".kutu.damaged-*")}, QDir::Files, QDir::Name);
}

// Holds a box's lock as another process would (flock conflicts across open file
// descriptions, also within one process).
class KilitTutucu {
public:
    explicit KilitTutucu(const QString& kilitDosyasi) {
        _fd = ::open(QFile::encodeName(kilitDosyasi).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (_fd >= 0 && ::flock(_fd, LOCK_EX | LOCK_NB) != 0) birak();
    }
    ~KilitTutucu() { birak(); }
    bool tutuyor() const { return _fd >= 0; }
    void birak() {
        if (_fd < 0) return;
        ::flock(_fd, LOCK_UN);
        ::close(_fd);
        _fd = -1;
    }

private:
    int _fd = -1;
};

}  // namespace bozuk
