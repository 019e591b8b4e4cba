#include "io/veritabani/KutuKodlama.h"

#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <cstring>
#include <zlib.h>

#include "io/veritabani/KutuDeposu.h"

namespace kutukod {

quint32 crc32(const char* veri, qsizetype uzunluk) {
    uLong c = ::crc32(0L, Z_NULL, 0);
    // zlib takes at most uInt bytes per call.
    while (uzunluk > 0) {
        const uInt parca = uzunluk > 0x40000000 ? 0x40000000 : uInt(uzunluk);
        c = ::crc32(c, reinterpret_cast<const Bytef*>(veri), parca);
        veri += parca;
        uzunluk -= parca;
    }
    return quint32(c);
}

void Okuyucu::_gerek(qsizetype n) const {
    if (n < 0 || _son - _p < n) throw KutuHatasi(QStringLiteral("value runs past the end of its frame"));
}

quint8 Okuyucu::u8() {
    _gerek(1);
    return quint8(*_p++);
}

quint32 Okuyucu::u32() {
    _gerek(4);
    quint32 v = quint8(_p[0]) | (quint32(quint8(_p[1])) << 8) | (quint32(quint8(_p[2])) << 16) |
                (quint32(quint8(_p[3])) << 24);
    _p += 4;
    return v;
}

double Okuyucu::f64() {
    _gerek(8);
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | quint8(_p[i]);
    _p += 8;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

QByteArray Okuyucu::baytlar(quint32 n) {
    _gerek(qsizetype(n));
    QByteArray b(_p, qsizetype(n));
    _p += n;
    return b;
}

QString Okuyucu::utf8(quint32 n) {
    _gerek(qsizetype(n));
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec.decode(QByteArrayView(_p, qsizetype(n)));
    if (dec.hasError()) throw KutuHatasi(QStringLiteral("malformed UTF-8 in a stored text"));
    _p += n;
    return s;
}

KutuAnahtar anahtarOku(Okuyucu& r) {
    const quint8 tur = r.u8();
    if (tur == 0) return KutuAnahtar(r.u32());
    if (tur == 1) {
        const quint8 n = r.u8();
        return KutuAnahtar(r.utf8(n));
    }
    throw KutuHatasi(QStringLiteral("impossible key kind %1").arg(tur));
}

qint64 tamsayiyaCevir(double d) {
    // Integers travel as doubles and come back truncated.
    if (!(d == d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<qint64>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<qint64>::min();
    return qint64(d);
}

static KutuTarih tarihYap(double ms, bool utc) {
    // Saturated, so that a hostile value cannot overflow.
    constexpr qint64 sinir = std::numeric_limits<qint64>::max() / 1000;
    const qint64 m = std::clamp(tamsayiyaCevir(ms), -sinir, sinir);
    return KutuTarih{m * 1000, utc};
}

// The system's records hold no records; a hostile file could nest them until
// the stack runs out.
constexpr int kEnDerin = 16;

static KutuDeger degerOku(Okuyucu& r, const KutuDeposu& depo, int derinlik) {
    const quint8 tip = r.u8();
    switch (tip) {
    case 0:
        return KutuBos{};
    case 1:
        return tamsayiyaCevir(r.f64());
    case 2:
        return r.f64();
    case 3:
        return r.u8() != 0;
    case 4: {
        const quint32 n = r.u32();
        return r.utf8(n);
    }
    case 5: {
        const quint32 n = r.u32();
        return r.baytlar(n);
    }
    case 16: {
        return tarihYap(r.f64(), false);
    }
    case 18: {
        const double ms = r.f64();
        return tarihYap(ms, r.u8() == 1);
    }
    default:
        break;
    }
    if (tip >= 32) {
        const int tipId = tip - 32;
        const KayitAdapterTemel* a = depo.adapter(tipId);
        if (!a) throw KutuHatasi(QStringLiteral("unregistered record type %1").arg(tipId));
        if (derinlik >= kEnDerin) throw KutuHatasi(QStringLiteral("records nested more than %1 deep").arg(kEnDerin));
        AlanOkuyucu alanlar;
        const quint8 sayi = r.u8();
        alanlar.alanlar.reserve(sayi);
        for (int i = 0; i < sayi; ++i) {
            const int no = r.u8();
            alanlar.alanlar[no] = degerOku(r, depo, derinlik + 1);
        }
        auto kayit = a->oku(alanlar);
        if (!kayit) throw KutuHatasi(QStringLiteral("record type %1 could not be read").arg(tipId));
        return kayit;
    }
    throw KutuHatasi(QStringLiteral("unsupported value type %1").arg(tip));
}

KutuDeger degerOku(Okuyucu& r, const KutuDeposu& depo) { return degerOku(r, depo, 0); }

void u32Yaz(QByteArray& b, quint32 v) {
    const char c[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    b.append(c, 4);
}

void f64Yaz(QByteArray& b, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char c[8];
    for (int i = 0; i < 8; ++i) c[i] = char((bits >> (8 * i)) & 0xFF);
    b.append(c, 8);
}

}  // namespace kutukod
