/*
 * Computes the CRC-32 that guards frames, decodes the tagged values, keys and dates inside them,
 * and writes integers and doubles low byte first. Inputs under 512 bytes use slicing-by-16 tables
 * built at compile time; longer ones go to zlib. degerOku reads one type byte and dispatches on
 * it. Fixed tags cover none, numbers, booleans, text, bytes and dates. Tags from 32 up name
 * registered record types, whose fields are read recursively up to kEnDerin levels through a
 * per-thread scratch list kept for each depth.
 */
#include "io/veritabani/KutuKodlama.h"

#include <QStringDecoder>
#include <QtEndian>
#include <array>
#include <algorithm>
#include <limits>
#include <cstring>
#include <zlib.h>

#include "io/veritabani/KutuDeposu.h"

namespace kutukod {

namespace {

// Slicing-by-16 tables: row 0 is the classic byte table, row k advances a
// byte through k more zero bytes.
constexpr std::array<std::array<quint32, 256>, 16> crcTablolari() {
    std::array<std::array<quint32, 256>, 16> t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][i] = c;
    }
    for (size_t s = 1; s < 16; ++s)
        for (size_t i = 0; i < 256; ++i) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    return t;
}
// Built at compile time, so no table setup runs at startup.
constexpr auto kCrc = crcTablolari();

inline quint32 y32(const unsigned char* p) {
    quint32 v;
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}

// Four bytes taken as one word, advanced by `ileri` further zero bytes.
inline quint32 kelime(quint32 w, size_t ileri) {
    return kCrc[ileri + 3][w & 0xFF] ^ kCrc[ileri + 2][(w >> 8) & 0xFF] ^ kCrc[ileri + 1][(w >> 16) & 0xFF] ^
           kCrc[ileri][w >> 24];
}

quint32 kisaCrc(const unsigned char* p, size_t n) {
    quint32 c = 0xFFFFFFFFu;
    for (; n >= 16; p += 16, n -= 16)
        c = kelime(y32(p) ^ c, 12) ^ kelime(y32(p + 4), 8) ^ kelime(y32(p + 8), 4) ^ kelime(y32(p + 12), 0);
    if (n >= 8) {
        c = kelime(y32(p) ^ c, 4) ^ kelime(y32(p + 4), 0);
        p += 8;
        n -= 8;
    }
    if (n >= 4) {
        c = kelime(y32(p) ^ c, 0);
        p += 4;
        n -= 4;
    }
    // The last one to three bytes in one step, not one step a byte.
    switch (n) {
    case 3: {
        const quint32 w = c ^ (quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16);
        // The high byte of c is untouched by three input bytes and is shifted down; the three low
        // bytes are advanced through 2, 1 and 0 further bytes.
        c = (c >> 24) ^ kCrc[2][w & 0xFF] ^ kCrc[1][(w >> 8) & 0xFF] ^ kCrc[0][(w >> 16) & 0xFF];
        break;
    }
    case 2: {
        const quint32 w = c ^ (quint32(p[0]) | quint32(p[1]) << 8);
        c = (c >> 16) ^ kCrc[1][w & 0xFF] ^ kCrc[0][(w >> 8) & 0xFF];
        break;
    }
    case 1:
        c = (c >> 8) ^ kCrc[0][(c ^ p[0]) & 0xFF];
        break;
    default:
        break;
    }
    // The final inversion undoes the all-ones start, so an empty input gives 0.
    return c ^ 0xFFFFFFFFu;
}

// Below this zlib's setup costs more than its faster long loop gains.
constexpr qsizetype kKisaSinir = 512;

}  // namespace

quint32 crc32(const char* veri, qsizetype uzunluk) {
    // Frames are mostly a few dozen bytes: every opening checks one per record.
    if (uzunluk < kKisaSinir) return kisaCrc(reinterpret_cast<const unsigned char*>(veri), size_t(std::max<qsizetype>(uzunluk, 0)));
    uLong c = ::crc32(0L, Z_NULL, 0);
    // zlib takes at most uInt bytes per call.
    while (uzunluk > 0) {
        // Chunks of 2^30 bytes fit in zlib's uInt length on any platform.
        const uInt parca = uzunluk > 0x40000000 ? 0x40000000 : uInt(uzunluk);
        c = ::crc32(c, reinterpret_cast<const Bytef*>(veri), parca);
        veri += parca;
        uzunluk -= parca;
    }
    return quint32(c);
}

void Okuyucu::_tasti() { throw KutuHatasi(QStringLiteral("value runs past the end of its frame")); }

QByteArray Okuyucu::baytlar(quint32 n) {
    _gerek(qsizetype(n));
    QByteArray b(_p, qsizetype(n));
    _p += n;
    return b;
}

QString Okuyucu::utf8(quint32 n) {
    _gerek(qsizetype(n));
    // Stateless decoding keeps nothing between calls; the pointer moves only after a successful
    // decode, so a throw leaves it at the start of the text.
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
        // A text key's length is one byte, so its UTF-8 form is at most 255 bytes.
        return KutuAnahtar(r.utf8(n));
    }
    throw KutuHatasi(QStringLiteral("impossible key kind %1").arg(tur));
}

static KutuTarih tarihYap(double ms, bool utc) {
    // Saturated, so that a hostile value cannot overflow.
    constexpr qint64 sinir = std::numeric_limits<qint64>::max() / 1000;
    // Clamping to a thousandth of the qint64 maximum keeps the multiplication by 1000 below inside
    // qint64.
    const qint64 m = std::clamp(tamsayiyaCevir(ms), -sinir, sinir);
    return KutuTarih{m * 1000, utc};
}

KutuTarih tarihOku(Okuyucu& r, quint8 tip) {
    const double ms = r.f64();
    // Only tag 18 carries a UTC byte; the short-circuit keeps tag 16 from consuming a byte that
    // belongs to the next value.
    const bool utc = tip == 18 && r.u8() == 1;
    return tarihYap(ms, utc);
}

KutuDeger degerOku(Okuyucu& r, const KutuDeposu& depo, quint8 tip, int derinlik) {
    switch (tip) {
    case 0:
        return KutuBos{};
    case 1:
        // Integers are stored as doubles and converted back.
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
    case 16:
    case 18:
        return tarihOku(r, tip);
    default:
        break;
    }
    if (tip >= 32) {
        // For example, tag 35 names record type 3.
        const int tipId = tip - 32;
        const KayitAdapterTemel* a = depo.adapter(tipId);
        if (!a) throw KutuHatasi(QStringLiteral("unregistered record type %1").arg(tipId));
        // The depth is checked before it indexes the scratch array below, so the index stays
        // inside kEnDerin.
        if (derinlik >= kEnDerin) throw KutuHatasi(QStringLiteral("records nested more than %1 deep").arg(kEnDerin));
        const quint8 sayi = r.u8();
        std::shared_ptr<KutuKaydi> kayit;
        if (a->alanlariKendiOkur()) {
            kayit = a->alanlariOku(r, sayi, depo, derinlik + 1);
        } else {
            // One field list per depth, emptied after each record: reading a
            // record allocates nothing for its fields.
            static thread_local std::array<AlanOkuyucu, kEnDerin> karalama;
            // Nested records read their fields at derinlik + 1 and so use another slot, leaving
            // this record's list untouched.
            AlanOkuyucu& alanlar = karalama[size_t(derinlik)];
            struct Bosalt {
                AlanListesi& l;
                // Clearing in a destructor also empties the list when a nested read or the adapter
                // throws, so the next record at this depth starts empty.
                ~Bosalt() { l.temizle(); }
            } bosalt{alanlar.alanlar};
            for (int i = 0; i < sayi; ++i) {
                const int no = r.u8();
                // koy overwrites, so a repeated field number keeps its last value; a one-byte
                // number always fits the 256-slot table.
                alanlar.alanlar.koy(no, degerOku(r, depo, derinlik + 1));
            }
            kayit = a->oku(alanlar);
        }
        // An adapter that returns null counts as a read failure.
        if (!kayit) throw KutuHatasi(QStringLiteral("record type %1 could not be read").arg(tipId));
        return kayit;
    }
    throw KutuHatasi(QStringLiteral("unsupported value type %1").arg(tip));
}

KutuDeger degerOku(Okuyucu& r, const KutuDeposu& depo, int derinlik) {
    const quint8 tip = r.u8();
    return degerOku(r, depo, tip, derinlik);
}

KutuDeger degerOku(Okuyucu& r, const KutuDeposu& depo) { return degerOku(r, depo, 0); }

void u32Yaz(QByteArray& b, quint32 v) {
    // Low byte first, independent of the host's byte order.
    const char c[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    b.append(c, 4);
}

void f64Yaz(QByteArray& b, double v) {
    quint64 bits;
    // The raw bits of the double are copied and written low byte first.
    std::memcpy(&bits, &v, 8);
    char c[8];
    for (int i = 0; i < 8; ++i) c[i] = char((bits >> (8 * i)) & 0xFF);
    b.append(c, 8);
}

}  // namespace kutukod
