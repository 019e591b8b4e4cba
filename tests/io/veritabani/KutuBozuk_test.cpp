// Damaged and hostile box files: whatever the bytes, opening either cuts the
// file at the last good frame or fails with a message and leaves the file as it
// was; it never crashes or hangs. Fixed seed, fixed number of files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <random>
#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

#include "ayar/Ayar.h"
#include "io/veritabani/GenelKayitlar.h"
#include "io/veritabani/Kutu.h"
#include "model/OkulKayitlari.h"
#include "support/KutuFixture.h"

namespace {

constexpr unsigned kTohum = 20261216;
constexpr int kDosyaSayisi = 400;  // per box

void u32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}
quint32 u32Oku(const QByteArray& b, qsizetype p) {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) v |= quint32(quint8(b[p + i])) << (8 * i);
    return v;
}
void f64(QByteArray& b, double d) {
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i) b.append(char((bits >> (8 * i)) & 0xFF));
}
quint32 crc(const char* p, qsizetype n) { return quint32(::crc32(0, reinterpret_cast<const Bytef*>(p), uInt(n))); }

QByteArray cerceve(const QByteArray& anahtar, const QByteArray& deger) {
    QByteArray b;
    u32(b, quint32(4 + anahtar.size() + deger.size() + 4));
    b.append(anahtar);
    b.append(deger);
    u32(b, crc(b.constData(), b.size()));
    return b;
}
QByteArray intAnahtar(quint32 k) {
    QByteArray b(1, '\0');
    u32(b, k);
    return b;
}
QByteArray tamsayi(double d) {
    QByteArray b(1, '\1');
    f64(b, d);
    return b;
}
QByteArray metin(const QByteArray& utf8, std::optional<quint32> sayi = {}) {
    QByteArray b(1, '\4');
    u32(b, sayi.value_or(quint32(utf8.size())));
    b.append(utf8);
    return b;
}

// The frames by the format's length and checksum rules alone.
std::vector<std::pair<qsizetype, quint32>> cerceveler(const QByteArray& d) {
    std::vector<std::pair<qsizetype, quint32>> v;
    qsizetype p = 0;
    while (d.size() - p >= 4) {
        const quint32 L = u32Oku(d, p);
        if (L < 8 || qint64(L) > d.size() - p) break;
        if (crc(d.constData() + p, L - 4) != u32Oku(d, p + L - 4)) break;
        v.emplace_back(p, L);
        p += L;
    }
    return v;
}
qsizetype sonIyiCerceve(const QByteArray& d) {
    const auto v = cerceveler(d);
    return v.empty() ? 0 : v.back().first + v.back().second;
}

struct KutuTuru {
    QString ad;
    int tip;
    bool tembel;
    std::function<KutuDeger(int)> kayit;       // a sound record of the box's type
    std::function<void(KutuHam*)> tipliOku;  // reads every value as the program does
};

template <typename T>
void hepsiniOku(KutuHam* k) {
    for (auto& d : Kutu<T>(k).degerler()) (void)d->tipId();
}

std::vector<KutuTuru> turler() {
    return {
        {"ay", Ayar::TIP, false,
         [](int i) {
             auto a = std::make_shared<Ayar>();
             a->anahtar = i % 24;
             a->grup = i % 3 == 0 ? 2 : -1;
             a->zaman = 1700000000 + i;
             a->deger = qint64(i);
             return KutuDeger(std::shared_ptr<KutuKaydi>(a));
         },
         hepsiniOku<Ayar>},
        {"lg", Log::TIP, false,
         [](int i) {
             auto l = std::make_shared<Log>();
             l->zaman = KutuTarih{1700000000123000LL + i, false};
             l->mesaj = QStringLiteral("hata %1 ş").arg(i);
             l->konum = "Sinif->yontem";
             if (i % 2) l->stack = "#0 main";
             return KutuDeger(std::shared_ptr<KutuKaydi>(l));
         },
         hepsiniOku<Log>},
        {"ms", Mesaj::TIP, false,
         [](int i) {
             auto m = Mesaj::mesaj(QStringLiteral("mesaj %1").arg(i));
             m->id = i;
             if (i % 3 == 0) m->dosyaAdi = "resim.png";
             if (i % 4 == 0) m->ceviri = "çeviri";
             return KutuDeger(std::shared_ptr<KutuKaydi>(m));
         },
         hepsiniOku<Mesaj>},
        {"virelo_e", OkulEntity::TIP, false,
         [](int i) {
             auto o = std::make_shared<OkulEntity>();
             o->id = 100 + i;
             o->d = "Okul";
             o->g = "KOD";
             o->l = "sır";
             if (i % 2) o->n = "{\"a\":[]}";
             return KutuDeger(std::shared_ptr<KutuKaydi>(o));
         },
         hepsiniOku<OkulEntity>},
        {"md", MesajDosya::TIP, true,
         [](int i) {
             auto m = std::make_shared<MesajDosya>();
             m->bytes = QByteArray(20 + i, char(i));
             return KutuDeger(std::shared_ptr<KutuKaydi>(m));
         },
         [](KutuHam* k) {
             // A lazy box reads its frames at get; a damaged one is an error for that get only.
             for (const auto& a : k->anahtarlar()) {
                 try {
                     auto d = test::bekle(Kutu<MesajDosya>(k).get(a));
                     EXPECT_TRUE(d);
                 } catch (const KutuHatasi&) {
                 }
             }
         }},
    };
}

class BozukKutu : public KutuFixture {
protected:
    void SetUp() override {
        KutuFixture::SetUp();
        for (auto a : {Ayar::adapter(), Log::adapter(), Mesaj::adapter(), MesajDosya::adapter(), OkulEntity::adapter(),
                       TahtaEntity::adapter()})
            KutuDeposu::inst().adapterKaydet(a);
    }
    KutuHam* ac(const KutuTuru& t) {
        return t.tembel ? test::bekle(KutuDeposu::inst().tembelKutuAc(t.ad))
                        : test::bekle(KutuDeposu::inst().kutuAc(t.ad, t.tip));
    }
    // A box written by the store: adds, rewrites, a deletion and a text key.
    QByteArray tohumDosya(const KutuTuru& t) {
        KutuHam* k = ac(t);
        for (int i = 0; i < 12; ++i) test::bekle(k->add(t.kayit(i)));
        test::bekle(k->put(KutuAnahtar(3), t.kayit(30)));
        test::bekle(k->put(KutuAnahtar("anahtar-ü"), t.kayit(31)));
        test::bekle(k->sil(KutuAnahtar(5)));
        test::bekle(k->kapat());
        const QByteArray b = oku(t.ad + ".kutu");
        QFile::remove(yol(t.ad + ".kutu"));
        return b;
    }

    // One file: the outcome is one of the two the format allows.
    void dene(const KutuTuru& t, const QByteArray& dosya) {
        const QString ad = t.ad + ".kutu";
        yaz(ad, dosya);
        KutuHam* k = nullptr;
        try {
            k = ac(t);
        } catch (const KutuHatasi& e) {
            EXPECT_STRNE(e.what(), "");
            EXPECT_EQ(oku(ad), dosya) << "a failed opening changed the file";
            // Nothing is left half-open: the lock is free again.
            const int fd = ::open(QFile::encodeName(yol(t.ad + ".lock")).constData(), O_RDWR);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
            ::close(fd);
            EXPECT_EQ(KutuDeposu::inst().acikKutu(t.ad), nullptr);
            return;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "opening failed with an error that is not the store's: " << e.what();
            return;
        }
        // Opened: cut exactly at the last good frame, everything before it kept.
        const qsizetype son = sonIyiCerceve(dosya);
        EXPECT_EQ(oku(ad), dosya.left(son));
        try {
            t.tipliOku(k);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "an opened box could not be read: " << e.what();
        }
        // Appending goes on from there, and the file opens again as it is.
        test::bekle(k->put(KutuAnahtar(quint32(4000000000u)), t.kayit(99)));
        const int n = k->uzunluk();
        test::bekle(k->kapat());
        const QByteArray yazilan = oku(ad);
        try {
            k = ac(t);
            EXPECT_EQ(k->uzunluk(), n);
            EXPECT_TRUE(k->icerir(KutuAnahtar(quint32(4000000000u))));
            EXPECT_EQ(oku(ad), yazilan);
            test::bekle(k->kapat());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "a box the store had opened and written fails to open again: " << e.what();
        }
    }
};

// Values built to hurt a reader: nesting, huge counts, bad numbers, bad text.
std::vector<QByteArray> saldirganDegerler(int tip, std::mt19937& rng) {
    std::vector<QByteArray> v;
    const char kayitBayti = char(32 + tip);
    {
        // Records nested far deeper than the stack allows, through a field nobody reads.
        QByteArray b;
        for (int i = 0; i < 200000; ++i) {
            b.append(kayitBayti);
            b.append(char(1));
            b.append(char(200));
        }
        b.append(char(0));
        v.push_back(b);
    }
    for (quint32 sayi : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 1000u}) {
        QByteArray b;
        b.append(kayitBayti);
        b.append(char(1));
        b.append(char(1));
        b.append(metin("kisa", sayi));
        v.push_back(b);
    }
    for (double d : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     1e300, -1e300, 9.3e18, -9.3e18}) {
        // Every field number a record of the system uses, each such a number.
        QByteArray b;
        b.append(kayitBayti);
        b.append(char(12));
        for (int no = 0; no < 12; ++no) {
            b.append(char(no));
            if (no == 0 && tip == Log::TIP) {
                b.append(char(18));
                f64(b, d);
                b.append(char(1));
            } else {
                b.append(tamsayi(d));
            }
        }
        v.push_back(b);
    }
    for (QByteArray bozuk : {QByteArray("\xC3\x28"), QByteArray("\xED\xA0\x80"), QByteArray("\xFF\xFE"),
                             QByteArray("a\0b", 3), QByteArray("\xF4\x90\x80\x80")}) {
        QByteArray b;
        b.append(kayitBayti);
        b.append(char(2));
        b.append(char(0));
        b.append(metin(bozuk));
        b.append(char(1));
        b.append(metin(bozuk));
        v.push_back(b);
    }
    {
        // 255 fields, all number 0, of every kind the reader knows.
        QByteArray b;
        b.append(kayitBayti);
        b.append(char(255));
        for (int i = 0; i < 255; ++i) {
            b.append(char(0));
            const int tur = i % 7;
            if (tur == 0) b.append(char(0));
            if (tur == 1) b.append(tamsayi(i));
            if (tur == 2) b.append(metin("x"));
            if (tur == 3) { b.append(char(5)); u32(b, 2); b.append("ab"); }
            if (tur == 4) { b.append(char(3)); b.append(char(7)); }
            if (tur == 5) { b.append(char(2)); f64(b, 0.5); }
            if (tur == 6) { b.append(char(16)); f64(b, 1e15); }
        }
        v.push_back(b);
    }
    // Every type byte, each followed by a few random bytes.
    for (int t = 0; t < 256; ++t) {
        QByteArray b(1, char(t));
        const int n = int(rng() % 24);
        for (int i = 0; i < n; ++i) b.append(char(rng()));
        v.push_back(b);
    }
    // A record whose field count runs past its frame.
    v.push_back(QByteArray(1, kayitBayti) + QByteArray(1, char(200)));
    v.push_back(QByteArray());
    return v;
}

std::vector<QByteArray> saldirganAnahtarlar(std::mt19937& rng) {
    std::vector<QByteArray> v = {intAnahtar(0xFFFFFFFFu), intAnahtar(0), QByteArray(1, '\1') + QByteArray(1, '\0')};
    for (int tur = 2; tur < 256; tur += 37) v.push_back(QByteArray(1, char(tur)) + QByteArray(4, char(rng())));
    v.push_back(QByteArray(1, '\1') + QByteArray(1, char(255)) + QByteArray(10, 'a'));  // runs past the frame
    v.push_back(QByteArray(1, '\1') + QByteArray(1, char(2)) + QByteArray("\xC0\xAF"));
    v.push_back(QByteArray(1, '\1') + QByteArray(1, char(255)) + QByteArray(255, 'k'));
    v.push_back(QByteArray(1, '\0') + QByteArray(2, '\0'));  // integer key cut short
    return v;
}

QByteArray rastgele(std::mt19937& rng, int n) {
    QByteArray b(n, '\0');
    for (auto& c : b) c = char(rng());
    return b;
}

// The same frame with a new checksum, so that the change reaches the value reader.
void crcDuzelt(QByteArray& d, qsizetype p, quint32 L) {
    const quint32 c = crc(d.constData() + p, L - 4);
    for (int i = 0; i < 4; ++i) d[p + L - 4 + i] = char((c >> (8 * i)) & 0xFF);
}

}  // namespace

TEST_F(BozukKutu, AnyBytesEndInTruncationOrAClearOpeningError) {
    std::mt19937 rng(kTohum);
    const auto kutular = turler();
    std::vector<QByteArray> tohumlar;
    for (const auto& t : kutular) tohumlar.push_back(tohumDosya(t));

    for (size_t ki = 0; ki < kutular.size(); ++ki) {
        const KutuTuru& t = kutular[ki];
        const QByteArray& tohum = tohumlar[ki];
        const auto tc = cerceveler(tohum);
        ASSERT_EQ(sonIyiCerceve(tohum), tohum.size());
        ASSERT_GE(tc.size(), 10u);
        const auto degerler = saldirganDegerler(t.tip, rng);
        const auto anahtarlar = saldirganAnahtarlar(rng);
        auto sinir = [&] { return tc[rng() % tc.size()].first; };  // a frame boundary

        for (int i = 0; i < kDosyaSayisi && !HasFailure(); ++i) {
            QByteArray d = tohum;
            const int tur = i % 10;
            switch (tur) {
            case 0:  // a few flipped bits anywhere
                for (int n = 1 + int(rng() % 4); n > 0; --n) d[rng() % d.size()] ^= char(1 << (rng() % 8));
                break;
            case 1: {  // bytes changed inside one frame, checksum made right again
                auto [p, L] = tc[rng() % tc.size()];
                for (int n = 1 + int(rng() % 3); n > 0; --n) d[p + 4 + rng() % (L - 8)] = char(rng());
                crcDuzelt(d, p, L);
                break;
            }
            case 2:  // cut anywhere
                d.truncate(rng() % d.size());
                break;
            case 3:  // random bytes put in anywhere
                d.insert(rng() % d.size(), rastgele(rng, 1 + int(rng() % 20)));
                break;
            case 4: {  // a sound frame of another box (another record type)
                const auto& baska = tohumlar[(ki + 1 + rng() % (kutular.size() - 1)) % kutular.size()];
                const auto bc = cerceveler(baska);
                auto [p, L] = bc[rng() % bc.size()];
                d.insert(sinir(), baska.mid(p, L));
                break;
            }
            case 5: {  // a frame's length field changed, its checksum made right where it can be
                auto [p, L] = tc[rng() % tc.size()];
                const quint32 yeniL = rng() % 2 ? quint32(rng()) : quint32(std::max<int>(0, int(L) + int(rng() % 17) - 8));
                for (int b = 0; b < 4; ++b) d[p + b] = char((yeniL >> (8 * b)) & 0xFF);
                if (yeniL >= 8 && qint64(p) + yeniL <= d.size()) crcDuzelt(d, p, yeniL);
                break;
            }
            case 6:  // a hostile value with a sound checksum
                d.insert(sinir(), cerceve(intAnahtar(rng() % 40), degerler[rng() % degerler.size()]));
                break;
            case 7:  // a hostile key with a sound checksum, with or without a value
                d.insert(sinir(), cerceve(anahtarlar[rng() % anahtarlar.size()],
                                          rng() % 2 ? QByteArray() : t.tembel ? QByteArray("\5\1\0\0\0x", 6) : tamsayi(1)));
                break;
            case 8:  // nothing but random bytes
                d = rastgele(rng, int(rng() % 600));
                break;
            case 9: {  // random frames with sound checksums
                d.clear();
                for (int n = 1 + int(rng() % 8); n > 0; --n) {
                    QByteArray deger(1, char(rng() % 3 ? 32 + t.tip : rng() % 40));
                    deger += rastgele(rng, int(rng() % 40));
                    d += cerceve(rng() % 4 ? intAnahtar(rng() % 50) : anahtarlar[rng() % anahtarlar.size()], deger);
                }
                break;
            }
            }
            SCOPED_TRACE(QStringLiteral("box %1, file %2, kind %3").arg(t.ad).arg(i).arg(tur).toStdString());
            dene(t, d);
        }
    }
}

// Each hostile value and key, with a sound checksum, in each box.
TEST_F(BozukKutu, EveryHostileFrameEndsInAnAllowedOutcome) {
    std::mt19937 rng(kTohum + 2);
    for (const auto& t : turler()) {
        const QByteArray tohum = tohumDosya(t);
        const auto tc = cerceveler(tohum);
        const auto degerler = saldirganDegerler(t.tip, rng);
        const auto anahtarlar = saldirganAnahtarlar(rng);
        for (size_t i = 0; i < degerler.size() + anahtarlar.size() && !HasFailure(); ++i) {
            const QByteArray c = i < degerler.size()
                                     ? cerceve(intAnahtar(quint32(rng() % 40)), degerler[i])
                                     : cerceve(anahtarlar[i - degerler.size()], i % 2 ? QByteArray() : tamsayi(1));
            QByteArray d = tohum;
            d.insert(tc[rng() % tc.size()].first, c);
            SCOPED_TRACE(QStringLiteral("box %1, hostile frame %2").arg(t.ad).arg(i).toStdString());
            dene(t, d);
        }
    }
}

// Sound frames in any order and with repeats, deletions among them, always open whole.
TEST_F(BozukKutu, SoundFramesInAnyOrderOpenWithoutLoss) {
    std::mt19937 rng(kTohum + 1);
    for (const auto& t : turler()) {
        const QByteArray tohum = tohumDosya(t);
        auto tc = cerceveler(tohum);
        for (int i = 0; i < 40 && !HasFailure(); ++i) {
            std::shuffle(tc.begin(), tc.end(), rng);
            QByteArray d;
            for (auto [p, L] : tc) {
                d += tohum.mid(p, L);
                if (rng() % 4 == 0) d += tohum.mid(p, L);
            }
            SCOPED_TRACE(QStringLiteral("box %1, file %2").arg(t.ad).arg(i).toStdString());
            yaz(t.ad + ".kutu", d);
            KutuHam* k = ac(t);
            EXPECT_EQ(oku(t.ad + ".kutu"), d);
            t.tipliOku(k);
            test::bekle(k->kapat());
        }
    }
}

namespace {

// What an opening left: the error, or the entries; and the file.
struct Sonuc {
    std::string hata;
    std::vector<std::pair<QByteArray, QByteArray>> girisler;  // key and value as the store writes them
    QByteArray dosya;
    bool operator==(const Sonuc&) const = default;
};

}  // namespace

// A large file is read and checked on a second thread while the entries are
// built: whatever the bytes, the outcome is the one of reading frame after
// frame. Pieces of a few bytes put frame and piece edges everywhere.
TEST_F(BozukKutu, ReadingAheadOnASecondThreadEndsAsReadingFrameAfterFrame) {
    std::mt19937 rng(kTohum + 3);
    struct Geri {
        ~Geri() { KutuHam::testIcinOnOkuma(-1); }
    } geri;
    auto sonuc = [&](const KutuTuru& t, const QByteArray& d, qint64 esik, qint64 parca) {
        KutuHam::testIcinOnOkuma(esik, parca);
        yaz(t.ad + ".kutu", d);
        Sonuc s;
        try {
            KutuHam* k = ac(t);
            for (const auto& [a, v] : k->girisler())
                s.girisler.emplace_back(KutuDeposu::anahtarKodla(a), KutuDeposu::inst().degerKodla(v));
            test::bekle(k->kapat());
        } catch (const KutuHatasi& e) {
            s.hata = e.what();
        }
        s.dosya = oku(t.ad + ".kutu");
        return s;
    };
    int acilan = 0, hatali = 0, kesilen = 0;
    for (const auto& t : turler()) {
        if (t.tembel) continue;  // a lazy box reads a window at a time, never the whole file
        const QByteArray tohum = tohumDosya(t);
        const auto tc = cerceveler(tohum);
        const auto degerler = saldirganDegerler(t.tip, rng);
        for (int i = 0; i < 150 && !HasFailure(); ++i) {
            // Up to some hundred frames, then the kinds of damage above.
            QByteArray d;
            for (int n = 1 + int(rng() % 30); n > 0; --n) d += tohum;
            const auto dc = cerceveler(d);
            auto [p, L] = dc[rng() % dc.size()];
            switch (i % 6) {
            case 0:
                break;
            case 1:
                d[p + rng() % L] ^= char(1 << (rng() % 8));
                break;
            case 2:
                d.truncate(p + qsizetype(rng() % L));
                break;
            case 3:
                d[p + 4 + rng() % (L - 8)] = char(rng());
                crcDuzelt(d, p, L);
                break;
            case 4:
                d.insert(p, cerceve(intAnahtar(rng() % 40), degerler[rng() % degerler.size()]));
                break;
            case 5:
                d.insert(p, rastgele(rng, 1 + int(rng() % 9)));
                break;
            }
            SCOPED_TRACE(QStringLiteral("box %1, file %2, kind %3").arg(t.ad).arg(i).arg(i % 6).toStdString());
            const Sonuc sirayla = sonuc(t, d, std::numeric_limits<qint64>::max(), 0);
            const qint64 parca = qint64(1 + rng() % 97);
            const Sonuc onden = sonuc(t, d, 0, parca);
            EXPECT_TRUE(onden == sirayla) << "pieces of " << parca << " bytes: " << onden.hata << " / " << sirayla.hata
                                          << ", " << onden.girisler.size() << " / " << sirayla.girisler.size()
                                          << " entries, " << onden.dosya.size() << " / " << sirayla.dosya.size() << " bytes";
            if (!sirayla.hata.empty()) ++hatali;
            else if (sirayla.dosya.size() < d.size()) ++kesilen;
            else ++acilan;
        }
    }
    // All three outcomes were met, so each was compared.
    EXPECT_GT(acilan, 20);
    EXPECT_GT(hatali, 20);
    EXPECT_GT(kesilen, 20);
}

// A box past the size at which the read goes to a second thread, on the
// machine's own choice: a frame torn in the middle cuts the file there, and
// a sound frame that cannot be read fails the opening, naming it.
TEST_F(BozukKutu, ALargeBoxIsCutAtItsFirstTornFrameOrFailsAtItsFirstUnreadableOne) {
    const int kAdet = 40000;
    KutuHam* k = test::bekle(KutuDeposu::inst().kutuAc("ay", Ayar::TIP));
    std::vector<std::pair<KutuAnahtar, KutuDeger>> g;
    const auto ay = turler()[0];
    for (int i = 0; i < kAdet; ++i) g.emplace_back(KutuAnahtar(quint32(i)), ay.kayit(i));
    test::bekle(k->putHepsi(std::move(g)));
    test::bekle(k->kapat());
    const QByteArray tam = oku("ay.kutu");
    ASSERT_GT(tam.size(), 2 << 20);
    const auto c = cerceveler(tam);
    ASSERT_EQ(c.size(), size_t(kAdet));

    // The frame across the first megabyte's edge, where the second thread's first read ends.
    int kenar = 0;
    while (c[size_t(kenar)].first + c[size_t(kenar)].second <= (1 << 20)) ++kenar;
    for (const int i : {0, 1, kenar, kenar + 1, kAdet / 2, kAdet - 1}) {
        SCOPED_TRACE(i);
        auto [p, L] = c[size_t(i)];
        {
            QByteArray d = tam;
            d[p + L - 5] ^= 0x10;  // its checksum fails
            yaz("ay.kutu", d);
            KutuHam* b = test::bekle(KutuDeposu::inst().kutuAc("ay", Ayar::TIP));
            EXPECT_EQ(b->uzunluk(), i);
            EXPECT_EQ(oku("ay.kutu"), tam.left(p));
            test::bekle(b->kapat());
        }
        {
            QByteArray d = tam;
            d[p + 9] = char(17);  // the record's type byte: a value type the store does not read
            crcDuzelt(d, p, L);
            yaz("ay.kutu", d);
            try {
                test::bekle(KutuDeposu::inst().kutuAc("ay", Ayar::TIP));
                ADD_FAILURE() << "opened";
            } catch (const KutuBozukHatasi& e) {
                EXPECT_NE(std::string(e.what()).find("frame at byte " + std::to_string(p) + ":"), std::string::npos) << e.what();
            }
            EXPECT_EQ(oku("ay.kutu"), d);
            EXPECT_EQ(KutuDeposu::inst().acikKutu("ay"), nullptr);
        }
    }
    yaz("ay.kutu", tam);
    KutuHam* b = test::bekle(KutuDeposu::inst().kutuAc("ay", Ayar::TIP));
    EXPECT_EQ(b->uzunluk(), kAdet);
    EXPECT_EQ(oku("ay.kutu"), tam);
    test::bekle(b->kapat());
}
