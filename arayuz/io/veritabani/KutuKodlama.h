#pragma once
// Reading values out of frame bytes. Every malformed value throws KutuHatasi.

#include <QByteArray>

#include "io/veritabani/KutuDeger.h"

class KutuDeposu;

namespace kutukod {

// The IEEE 802.3 CRC-32 of the bytes.
quint32 crc32(const char* veri, qsizetype uzunluk);

class Okuyucu {
public:
    Okuyucu(const char* bas, const char* son) : _p(bas), _son(son) {}
    quint8 u8();
    quint32 u32();
    double f64();
    QByteArray baytlar(quint32 n);
    QString utf8(quint32 n);
    bool bitti() const { return _p >= _son; }
    const char* konum() const { return _p; }

private:
    void _gerek(qsizetype n) const;
    const char* _p;
    const char* _son;
};

KutuAnahtar anahtarOku(Okuyucu& r);
KutuDeger degerOku(Okuyucu& r, const KutuDeposu& depo);
// A stored double as an integer: truncated, saturated, NaN as 0.
qint64 tamsayiyaCevir(double d);

void u32Yaz(QByteArray& b, quint32 v);
void f64Yaz(QByteArray& b, double v);

}  // namespace kutukod
