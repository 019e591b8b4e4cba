#pragma once
// Reading values out of frame bytes. Every malformed value throws KutuHatasi.

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <limits>

#include "io/veritabani/KutuDeger.h"

class KutuDeposu;

namespace kutukod {

// The IEEE 802.3 CRC-32 of the bytes.
quint32 crc32(const char* veri, qsizetype uzunluk);

// Every value of an opening passes through here: the small reads are inline.
class Okuyucu {
public:
    Okuyucu(const char* bas, const char* son) : _p(bas), _son(son) {}
    quint8 u8() {
        _gerek(1);
        return quint8(*_p++);
    }
    quint32 u32() {
        _gerek(4);
        quint32 v;
        std::memcpy(&v, _p, 4);
        _p += 4;
        return qFromLittleEndian(v);
    }
    double f64() {
        _gerek(8);
        quint64 bits;
        std::memcpy(&bits, _p, 8);
        _p += 8;
        bits = qFromLittleEndian(bits);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    QByteArray baytlar(quint32 n);
    QString utf8(quint32 n);
    bool bitti() const { return _p >= _son; }
    const char* konum() const { return _p; }

private:
    void _gerek(qsizetype n) const {
        if (n < 0 || _son - _p < n) [[unlikely]]
            _tasti();
    }
    [[noreturn]] static void _tasti();
    const char* _p;
    const char* _son;
};

// The system's records hold no records; a hostile file could nest them until
// the stack runs out.
constexpr int kEnDerin = 16;

KutuAnahtar anahtarOku(Okuyucu& r);
KutuDeger degerOku(Okuyucu& r, const KutuDeposu& depo);
// A value inside a record at the given depth, its type byte read or not.
KutuDeger degerOku(Okuyucu& r, const KutuDeposu& depo, int derinlik);
KutuDeger degerOku(Okuyucu& r, const KutuDeposu& depo, quint8 tip, int derinlik);
// Type 16 or 18, after its type byte.
KutuTarih tarihOku(Okuyucu& r, quint8 tip);
// A stored double as an integer: truncated, saturated, NaN as 0.
inline qint64 tamsayiyaCevir(double d) {
    // Integers travel as doubles and come back truncated.
    if (!(d == d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<qint64>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<qint64>::min();
    return qint64(d);
}

void u32Yaz(QByteArray& b, quint32 v);
void f64Yaz(QByteArray& b, double v);

}  // namespace kutukod
