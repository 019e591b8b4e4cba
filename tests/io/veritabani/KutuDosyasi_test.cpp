// The box file format, byte for byte, and the store's behaviour over it.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <map>
#include <random>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <zlib.h>

#include "support/BozukKutu.h"
#include "io/veritabani/Kutu.h"
#include "io/veritabani/KutuKodlama.h"
#include "support/KutuFixture.h"

namespace {

// Frames built from the format tables alone, independent of the store's writer.
using bozuk::cerceve;
using bozuk::intAnahtar;
using bozuk::u32;
// Appends the format helper's encoding of a double; numbers in values are stored as doubles, which
// is why KeysAndNumbersAtTheirLimits reads a large integer back rounded.
void f64(QByteArray& b, double d) { b.append(bozuk::f64(d)); }
// A text key is kind byte 1, then one length byte, then the UTF-8 bytes. A single length byte
// holds at most 255, so callers keep keys at or below that size.
QByteArray metinAnahtar(const QByteArray& utf8) {
    QByteArray b(1, '\1');
    b.append(char(utf8.size()));
    b.append(utf8);
    return b;
}
QByteArray tamsayiDeger(double d) {
    QByteArray b(1, '\1');
    f64(b, d);
    return b;
}
// A text value is tag 4, then a four-byte length from u32, then the UTF-8 bytes; an empty string
// is the tag plus a zero length.
QByteArray metinDeger(const QByteArray& utf8) {
    QByteArray b(1, '\4');
    u32(b, quint32(utf8.size()));
    b.append(utf8);
    return b;
}
// DenemeKayit as the store writes it: type byte 232, 3 fields.
QByteArray kayitDeger(double sayi, const QByteArray& metin, bool notVar = false) {
    // Each field is its index byte followed by a tagged value: index 0 is the number, 1 the text,
    // and 2 the optional note. The note is a lone 0 byte when absent, or a text value when
    // present.
    QByteArray b;
    b.append(char(32 + 200));
    b.append(char(3));
    b.append(char(0));
    b.append(tamsayiDeger(sayi));
    b.append(char(1));
    b.append(metinDeger(metin));
    b.append(char(2));
    if (notVar) b.append(metinDeger("n"));
    else b.append(char(0));
    return b;
}

// One frame as cozumle sees it. anahtarTuru 0 means a four-byte integer key; any other kind has a
// length byte followed by the text. silme marks a frame with no value bytes.
struct Cerceve {
    quint32 uzunluk;
    int anahtarTuru;
    QByteArray anahtar;
    bool silme;
};
// Splits a file into frames by the tables and checks every checksum.
std::vector<Cerceve> cozumle(const QByteArray& d) {
    // Layout read here: a four-byte little-endian total length L, the key kind at +4, the key, the
    // value, and then a four-byte CRC-32 of the first L-4 bytes. For example, an integer-key
    // deletion is 4+1+4+4 = 13 bytes. The final check that p lands exactly on the file's end
    // catches a trailing partial frame.
    std::vector<Cerceve> v;
    qsizetype p = 0;
    while (p < d.size()) {
        quint32 L = 0;
        // Little-endian: byte i is shifted left by 8*i.
        for (int i = 0; i < 4; ++i) L |= quint32(quint8(d[p + i])) << (8 * i);
        // Eight is the smallest length that still holds the length field and the checksum.
        EXPECT_GE(L, 8u);
        quint32 crc = 0;
        for (int i = 0; i < 4; ++i) crc |= quint32(quint8(d[p + L - 4 + i])) << (8 * i);
        EXPECT_EQ(crc, quint32(::crc32(0, reinterpret_cast<const Bytef*>(d.constData() + p), L - 4)));
        Cerceve c{L, quint8(d[p + 4]), {}, false};
        qsizetype anahtarSonu;
        if (c.anahtarTuru == 0) {
            c.anahtar = d.mid(p + 5, 4);
            anahtarSonu = p + 9;
        } else {
            const int n = quint8(d[p + 5]);
            c.anahtar = d.mid(p + 6, n);
            anahtarSonu = p + 6 + n;
        }
        // A deletion frame has its checksum right after the key, with nothing in between.
        c.silme = anahtarSonu == p + L - 4;
        v.push_back(c);
        p += L;
    }
    EXPECT_EQ(p, d.size());
    return v;
}

// Collects the sayi of each value in the box's own order. Every value must be a DenemeKayit
// record, or std::get throws.
std::vector<qint64> sayilar(KutuHam* k) {
    std::vector<qint64> v;
    for (auto& d : k->degerler()) v.push_back(std::static_pointer_cast<DenemeKayit>(std::get<std::shared_ptr<KutuKaydi>>(d))->sayi);
    return v;
}

}  // namespace

using KutuDosyasi = KutuFixture;

TEST_F(KutuDosyasi, HandMadeFileOpensAndStoreWritesTheSameBytes) {
    QByteArray dosya;
    // Key 0 is what the store's first add in an empty box will pick, so the store-written file
    // below can match this one.
    dosya += cerceve(intAnahtar(0), kayitDeger(7, "yedi"));
    dosya += cerceve(metinAnahtar("ş"), kayitDeger(-3, "eksi", true));
    dosya += cerceve(intAnahtar(5), kayitDeger(5, ""));
    yaz("elle.kutu", dosya);

    KutuHam* k = ac("elle");
    ASSERT_EQ(k->uzunluk(), 3);
    EXPECT_EQ(sayilar(k), (std::vector<qint64>{7, 5, -3}));  // integer keys first
    auto s = std::static_pointer_cast<DenemeKayit>(std::get<std::shared_ptr<KutuKaydi>>(*k->getSenkron("ş")));
    EXPECT_EQ(s->metin, "eksi");
    EXPECT_EQ(s->not_, std::optional<QString>("n"));
    // After integer keys 0 and 5 the automatic key is 5, the highest integer key in the file; text
    // keys do not count.
    EXPECT_EQ(k->otomatikAnahtar(), 5);

    // The store's own frames are byte for byte the hand-made ones.
    KutuHam* y = ac("yazilan");
    // The empty box's first add takes key 0, matching the hand-made first frame.
    EXPECT_EQ(test::bekle(y->add(DenemeKayit::yeni(7, "yedi"))), 0u);
    auto eksi = DenemeKayit::yeni(-3, "eksi");
    eksi->not_ = "n";
    // Frames are appended in write order, so the puts follow the hand-made order rather than the
    // box's key order.
    test::bekle(y->put(KutuAnahtar("ş"), eksi));
    test::bekle(y->put(KutuAnahtar(5), DenemeKayit::yeni(5, "")));
    EXPECT_EQ(oku("yazilan.kutu"), dosya);
}

TEST_F(KutuDosyasi, EmptyBoxGivesKeysFromZeroAndFileParsesByTheTables) {
    KutuHam* k = ac("bos");
    EXPECT_TRUE(k->bosMu());
    EXPECT_EQ(oku("bos.kutu").size(), 0);
    // An empty box numbers from 0, then goes to 1.
    EXPECT_EQ(test::bekle(k->add(DenemeKayit::yeni(1))), 0u);
    EXPECT_EQ(test::bekle(k->add(DenemeKayit::yeni(2))), 1u);
    // The deletion is appended as a frame rather than rewriting the file, which gives two record
    // frames plus one deletion.
    test::bekle(k->sil(KutuAnahtar(0)));
    auto cerceveler = cozumle(oku("bos.kutu"));
    ASSERT_EQ(cerceveler.size(), 3u);
    EXPECT_FALSE(cerceveler[0].silme);
    EXPECT_TRUE(cerceveler[2].silme);
    EXPECT_EQ(cerceveler[2].uzunluk, 13u);  // 4 length + 1 kind + 4 key + 4 checksum
}

TEST_F(KutuDosyasi, TornOrDamagedTailIsCutAtTheLastGoodFrame) {
    // iyi is the sound prefix that every case below must be cut back to.
    const QByteArray iyi = cerceve(intAnahtar(0), kayitDeger(1, "a")) + cerceve(intAnahtar(1), kayitDeger(2, "b"));
    QByteArray bozuk = cerceve(intAnahtar(2), kayitDeger(3, "c"));
    // XOR 0x55 changes the last byte, which is part of the checksum, so this frame fails its check
    // even though its length is right.
    bozuk[bozuk.size() - 1] = char(bozuk[bozuk.size() - 1] ^ 0x55);
    const QByteArray sonra = cerceve(intAnahtar(3), kayitDeger(4, "d"));

    struct Durum {
        const char* ad;
        QByteArray kuyruk;
    } durumlar[] = {
        {"one stray byte", QByteArray(1, '\x01')},
        {"three stray bytes", QByteArray(3, '\x01')},
        {"half a frame", sonra.left(sonra.size() / 2)},
        {"length below 8", QByteArray("\x05\0\0\0\0\0\0\0", 8)},
        {"bad checksum, sound frames after it", bozuk + sonra},
    };
    int i = 0;
    // Each case uses its own box name, so an earlier box left open does not collide with the next.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString ad = QStringLiteral("kuyruk%1").arg(i++);
        yaz(ad + ".kutu", iyi + d.kuyruk);
        KutuHam* k = ac(ad);
        EXPECT_EQ(sayilar(k), (std::vector<qint64>{1, 2}));
        // Opening truncates the file to the sound prefix. In the last case the sound frame after
        // the damaged one goes too, because reading stops at the first bad frame.
        EXPECT_EQ(oku(ad + ".kutu"), iyi);
        // Appends go on normally after the cut.
        EXPECT_EQ(test::bekle(k->add(DenemeKayit::yeni(9))), 2u);
        EXPECT_EQ(sayilar(yenidenAc(ad)), (std::vector<qint64>{1, 2, 9}));
    }
}

// Unlike a torn tail, a frame whose checksum is right but whose content cannot be decoded makes
// opening throw. The file is not cut and the box is not registered as open.
TEST_F(KutuDosyasi, SoundChecksumWithImpossibleContentFailsTheOpeningAndLeavesTheFile) {
    struct Durum {
        const char* ad;
        QByteArray cerceve;
    } durumlar[] = {
        {"key kind 2", cerceve(QByteArray("\x02\0\0\0\0", 5), tamsayiDeger(1))},
        {"unregistered type", cerceve(intAnahtar(0), QByteArray("\xC8\x00", 2))},  // type 168
        {"malformed UTF-8", cerceve(intAnahtar(0), metinDeger("\xC3\x28"))},
        {"value runs past the frame", cerceve(intAnahtar(0), QByteArray("\x04\xFF\0\0\0ab", 7))},
        {"missing required field", cerceve(intAnahtar(0), QByteArray("\xE8\x01\x00\x01\0\0\0\0\0\0\xF0\x3F", 12))},
    };
    int i = 0;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString ad = QStringLiteral("fatal%1").arg(i++);
        // A valid frame comes first, so the failure comes from the second frame and not from an
        // empty file.
        const QByteArray icerik = cerceve(intAnahtar(7), kayitDeger(1, "ok")) + d.cerceve;
        yaz(ad + ".kutu", icerik);
        EXPECT_THROW(ac(ad), KutuHatasi);
        EXPECT_EQ(oku(ad + ".kutu"), icerik);
        EXPECT_EQ(KutuDeposu::inst().acikKutu(ad), nullptr);
    }
}

// Trace: the adds take 0, 1 and 2, and 2 is then deleted. Its frames remain in the file, so the
// reopened box still reports 2 and the next add takes 3. Compaction drops the frames of the
// deleted keys 2 and 3, so after reopening the highest key is 1 and the add takes 2.
TEST_F(KutuDosyasi, AutomaticKeySurvivesDeletionUntilCompaction) {
    KutuHam* k = ac("oto");
    for (int i = 0; i < 3; ++i) test::bekle(k->add(DenemeKayit::yeni(i)));
    test::bekle(k->sil(KutuAnahtar(2)));
    k = yenidenAc("oto");
    EXPECT_EQ(k->otomatikAnahtar(), 2);
    EXPECT_EQ(test::bekle(k->add(DenemeKayit::yeni(9))), 3u);
    test::bekle(k->sil(KutuAnahtar(3)));
    test::bekle(k->sikistir());
    k = yenidenAc("oto");
    EXPECT_EQ(k->otomatikAnahtar(), 1);
    EXPECT_EQ(test::bekle(k->add(DenemeKayit::yeni(9))), 2u);
}

TEST_F(KutuDosyasi, SixtySecondWriteOfOneKeyCompactsToOneFrame) {
    KutuHam* k = ac("sik");
    // Sixty-one puts to one key leave 60 obsolete frames. That is not yet more than 60, so nothing
    // is compacted.
    for (int i = 0; i < 61; ++i) test::bekle(k->put(KutuAnahtar(0), DenemeKayit::yeni(i)));
    EXPECT_EQ(k->eskimisSayisi(), 60);
    EXPECT_EQ(cozumle(oku("sik.kutu")).size(), 61u);
    // The 62nd put pushes the obsolete count past 60, so the box compacts itself down to the
    // single live frame.
    test::bekle(k->put(KutuAnahtar(0), DenemeKayit::yeni(61)));
    EXPECT_EQ(k->eskimisSayisi(), 0);
    EXPECT_EQ(cozumle(oku("sik.kutu")).size(), 1u);
    EXPECT_EQ(sayilar(yenidenAc("sik")), (std::vector<qint64>{61}));
}

TEST_F(KutuDosyasi, BoxEmptiedByDeletionsCompactsWithoutDividingByZero) {
    KutuHam* k = ac("bosalan");
    // 61 deletions of 61 records: the last one finds more than 60 obsolete frames and no live entry.
    for (int i = 0; i < 61; ++i) test::bekle(k->add(DenemeKayit::yeni(i)));
    for (int i = 0; i < 61; ++i) test::bekle(k->sil(KutuAnahtar(i)));
    EXPECT_TRUE(k->bosMu());
    // The last deletion compacted the box, leaving no obsolete frames and an empty file.
    EXPECT_EQ(k->eskimisSayisi(), 0);
    EXPECT_EQ(oku("bosalan.kutu").size(), 0);
    EXPECT_TRUE(yenidenAc("bosalan")->bosMu());
}

TEST_F(KutuDosyasi, CompactionKeepsLiveFramesInOldOrderAndLeftoverFilesAreHandled) {
    KutuHam* k = ac("sira");
    // Key 5 is written, then key 1, then key 5 again. The live frames in file order are therefore
    // key 1 and then the newer key 5.
    test::bekle(k->put(KutuAnahtar(5), DenemeKayit::yeni(5)));
    test::bekle(k->put(KutuAnahtar(1), DenemeKayit::yeni(1)));
    test::bekle(k->put(KutuAnahtar(5), DenemeKayit::yeni(55)));
    test::bekle(k->sikistir());
    auto c = cozumle(oku("sira.kutu"));
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].anahtar, intAnahtar(1).mid(1));  // key 1 was written before the new 5
    // The .kutuc compaction file does not outlive a finished compaction.
    EXPECT_FALSE(QFile::exists(yol("sira.kutuc")));

    // Box file present: a half-written compaction file is dropped.
    KutuDeposu::inst().testIcinSifirla();
    yaz("sira.kutuc", "garbage");
    // The adapter is registered again after the reset and before the box is opened, so DenemeKayit
    // records can be decoded.
    KutuDeposu::inst().adapterKaydet(DenemeKayit::adapter());
    EXPECT_EQ(sayilar(ac("sira")), (std::vector<qint64>{1, 55}));
    EXPECT_FALSE(QFile::exists(yol("sira.kutuc")));

    // Only the compaction file: it becomes the box.
    KutuDeposu::inst().testIcinSifirla();
    // Leaves the compaction file with no box file, as if a crash came after the old box file was
    // gone and before the rename.
    ASSERT_TRUE(QFile::rename(yol("sira.kutu"), yol("sira.kutuc")));
    KutuDeposu::inst().adapterKaydet(DenemeKayit::adapter());
    EXPECT_EQ(sayilar(ac("sira")), (std::vector<qint64>{1, 55}));
    EXPECT_TRUE(QFile::exists(yol("sira.kutu")));
    EXPECT_FALSE(QFile::exists(yol("sira.kutuc")));
}

TEST_F(KutuDosyasi, DeletingAnAbsentKeyWritesNothing) {
    KutuHam* k = ac("yok");
    test::bekle(k->add(DenemeKayit::yeni(1)));
    const auto once = oku("yok.kutu");
    // Deleting a missing key appends no frame and counts nothing as obsolete.
    test::bekle(k->sil(KutuAnahtar(42)));
    EXPECT_EQ(oku("yok.kutu"), once);
    EXPECT_EQ(k->eskimisSayisi(), 0);
}

TEST_F(KutuDosyasi, KeysAndNumbersAtTheirLimits) {
    KutuHam* k = ac("sinir");
    // QChar 0x015F takes two UTF-8 bytes: 127*2 + 1 = 255, the most a key's length byte holds.
    const QString uzun = QString(127, QChar(0x015F)) + "a";  // 255 UTF-8 bytes
    ASSERT_EQ(uzun.toUtf8().size(), 255);
    // 9007199254740993 is 2^53+1, which a double cannot hold exactly; it is read back as 2^53.
    test::bekle(k->put(KutuAnahtar(uzun), DenemeKayit::yeni(9007199254740993LL)));
    test::bekle(k->put(KutuAnahtar(3), DenemeKayit::yeni(3)));
    // One more byte makes 256, which is rejected.
    EXPECT_THROW(test::bekle(k->put(KutuAnahtar(uzun + "b"), DenemeKayit::yeni(0))), KutuHatasi);
    // The integer key 3 comes before the text key in the box's order.
    EXPECT_EQ(sayilar(yenidenAc("sinir")), (std::vector<qint64>{3, 9007199254740992LL}));
}

TEST_F(KutuDosyasi, RecordIsBoundToOneKeyOfOneBox) {
    KutuHam* a = ac("a");
    KutuHam* b = ac("b");
    auto r = DenemeKayit::yeni(1);
    test::bekle(a->put(KutuAnahtar(1), r));
    // A record already bound to key 1 of box a can be put neither under another key nor into
    // another box.
    EXPECT_THROW(test::bekle(a->put(KutuAnahtar(2), r)), KutuHatasi);
    EXPECT_THROW(test::bekle(b->put(KutuAnahtar(1), r)), KutuHatasi);
    r->sayi = 11;
    // kaydet rewrites the bound record under its own key, so the change to sayi reaches the file.
    test::bekle(r->kaydet());
    EXPECT_EQ(sayilar(yenidenAc("a")), (std::vector<qint64>{11}));
    // A record that was never put has no key to save to.
    EXPECT_THROW(test::bekle(DenemeKayit::yeni(0)->kaydet()), KutuHatasi);
    // A record read back is bound to its key; a fresh one put there takes its place.
    KutuHam* a2 = KutuDeposu::inst().acikKutu("a");
    auto okunan = std::static_pointer_cast<DenemeKayit>(std::get<std::shared_ptr<KutuKaydi>>(*a2->getSenkron(KutuAnahtar(1))));
    EXPECT_TRUE(okunan->isBagli());
    // Putting a fresh record at the key unbinds the one read back earlier.
    test::bekle(a2->put(KutuAnahtar(1), DenemeKayit::yeni(12)));
    EXPECT_FALSE(okunan->isBagli());
}

TEST_F(KutuDosyasi, LazyBoxReadsFramesFromTheFile) {
    KutuHam* k = tembelAc("tembel");
    const QByteArray buyuk(200000, 'x');
    auto r = DenemeKayit::yeni(1, QString::fromLatin1(buyuk));
    test::bekle(k->put(KutuAnahtar(10), r));
    test::bekle(k->put(KutuAnahtar(11), DenemeKayit::yeni(2, "kucuk")));
    // A lazy box keeps no values in memory, so listing them all throws.
    EXPECT_THROW(k->degerler(), KutuHatasi);
    KutuDeposu::inst().testIcinSifirla();
    KutuDeposu::inst().adapterKaydet(DenemeKayit::adapter());
    k = tembelAc("tembel");
    EXPECT_EQ(k->uzunluk(), 2);
    // get reads the frame for key 10 from the file on demand; the 200000-byte text comes back
    // whole.
    auto d = test::bekle(k->get(KutuAnahtar(10)));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(std::static_pointer_cast<DenemeKayit>(std::get<std::shared_ptr<KutuKaydi>>(*d))->metin.size(), 200000);
    EXPECT_FALSE(test::bekle(k->get(KutuAnahtar(99))).has_value());

    // A frame damaged after opening is an error for the caller; the box stays open.
    QFile f(yol("tembel.kutu"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Offset 100 falls inside the first frame's long text, so key 10's checksum fails while key
    // 11's frame stays sound.
    f.seek(100);
    f.write("yy");
    f.close();
    EXPECT_THROW(test::bekle(k->get(KutuAnahtar(10))), KutuHatasi);
    EXPECT_TRUE(k->isAcik());
    EXPECT_TRUE(test::bekle(k->get(KutuAnahtar(11))).has_value());
}

TEST_F(KutuDosyasi, ClearEmptiesFileAndRestartsKeys) {
    KutuHam* k = ac("temiz");
    for (int i = 0; i < 4; ++i) test::bekle(k->add(DenemeKayit::yeni(i)));
    // temizle returns the number of entries removed and restarts automatic keys from 0.
    EXPECT_EQ(test::bekle(k->temizle()), 4);
    EXPECT_EQ(oku("temiz.kutu").size(), 0);
    EXPECT_EQ(test::bekle(k->add(DenemeKayit::yeni(7))), 0u);
}

TEST_F(KutuDosyasi, AnotherProcessHoldingTheLockFailsTheOpening) {
    yaz("kilitli.lock", "");
    QProcess p;
    // -o: only flock itself holds the lock, so killing it releases it.
    p.start("flock", {"-o", "-x", yol("kilitli.lock"), "-c", "echo held; sleep 20"});
    // Waiting for "held" makes sure flock has taken the lock before the store tries to.
    ASSERT_TRUE(p.waitForReadyRead(10000));
    EXPECT_THROW(ac("kilitli"), KutuHatasi);
    p.kill();
    p.waitForFinished();
    KutuHam* k = ac("kilitli");
    EXPECT_TRUE(k->isAcik());
    // Closing deletes the lock file.
    test::bekle(k->kapat());
    EXPECT_FALSE(QFile::exists(yol("kilitli.lock")));
}

TEST_F(KutuDosyasi, FailedWriteLeavesFileAndMemoryAsBefore) {
    KutuHam* k = ac("dolu");
    test::bekle(k->put(KutuAnahtar(1), DenemeKayit::yeni(1)));
    const QByteArray once = oku("dolu.kutu");

    // The file may not grow past its size now: the next write fails.
    struct rlimit eski;
    getrlimit(RLIMIT_FSIZE, &eski);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process.
    auto eskiSinyal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit sinir = eski;
    // The limit is the current size plus 10 bytes, too small for a frame carrying 500 characters.
    sinir.rlim_cur = rlim_t(once.size() + 10);
    setrlimit(RLIMIT_FSIZE, &sinir);
    auto yeni = DenemeKayit::yeni(2, QString(500, 'z'));
    // Both a replacement of key 1 and a new key 2 fail.
    EXPECT_THROW(test::bekle(k->put(KutuAnahtar(1), yeni)), KutuHatasi);
    EXPECT_THROW(test::bekle(k->put(KutuAnahtar(2), DenemeKayit::yeni(3, QString(500, 'z')))), KutuHatasi);
    setrlimit(RLIMIT_FSIZE, &eski);
    std::signal(SIGXFSZ, eskiSinyal);

    // After the failures, memory, the automatic key, the record's binding and the file are all
    // unchanged.
    EXPECT_EQ(sayilar(k), (std::vector<qint64>{1}));
    EXPECT_FALSE(k->icerir(KutuAnahtar(2)));
    EXPECT_EQ(k->otomatikAnahtar(), 1);
    EXPECT_FALSE(yeni->isBagli());
    EXPECT_EQ(oku("dolu.kutu"), once);
    // Once the limit is lifted, writes work again.
    test::bekle(k->put(KutuAnahtar(2), DenemeKayit::yeni(4)));
    EXPECT_EQ(sayilar(yenidenAc("dolu")), (std::vector<qint64>{1, 4}));
}

TEST_F(KutuDosyasi, GetOfAnOrdinaryBoxLeavesTheValueInIt) {
    KutuHam* k = ac("oku");
    test::bekle(k->put(KutuAnahtar(3), DenemeKayit::yeni(3, "uc")));
    // Two reads in a row return the same value, so get does not take it out of the box.
    for (int i = 0; i < 2; ++i) {
        auto d = test::bekle(k->get(KutuAnahtar(3)));
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(std::static_pointer_cast<DenemeKayit>(std::get<std::shared_ptr<KutuKaydi>>(*d))->metin, "uc");
    }
    EXPECT_EQ(sayilar(k), (std::vector<qint64>{3}));
}

// The store's own checksum is the standard CRC-32 at every length, whatever
// the alignment of the bytes, on both sides of its short-frame path.
TEST(KutuCrc, MatchesTheStandardCrcAtEveryLengthAndAlignment) {
    // 0xCBF43926 is the standard CRC-32 check value for "123456789".
    EXPECT_EQ(kutukod::crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(kutukod::crc32("", 0), 0u);
    QByteArray veri(4200, Qt::Uninitialized);
    // Xorshift32 fills the buffer with repeatable pseudo-random bytes from a fixed nonzero seed.
    quint32 x = 2463534242u;
    for (char& c : veri) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = char(x);
    }
    int yanlis = 0;
    // Offsets 0 to 15 vary the alignment. Every length up to 1100 is tried, then steps of 97 up to
    // 4096, and offset 15 plus 4096 still fits in the 4200 bytes.
    for (int kayma = 0; kayma < 16; ++kayma)
        for (int n = 0; n <= 4096; n += (n < 1100 ? 1 : 97)) {
            const char* p = veri.constData() + kayma;
            // Every mismatch is counted, but only the first nine are reported.
            if (kutukod::crc32(p, n) != quint32(::crc32(0, reinterpret_cast<const Bytef*>(p), uInt(n))) && ++yanlis < 10)
                ADD_FAILURE() << "length " << n << " at offset " << kayma;
        }
    EXPECT_EQ(yanlis, 0);
}

// Random writes, deletions and clears, one at a time and in batches, with
// integer and text keys: the box holds what a plain ordered map holds, in its
// order, before and after reopening and after compaction.
TEST_F(KutuDosyasi, RandomWritesMatchAnOrderedMapAcrossReopening) {
    // A fixed seed makes every run replay the same operations.
    std::mt19937 rng(20261216);
    std::map<KutuAnahtar, qint64> model;
    KutuHam* k = ac("rasgele");
    // Three quarters of the draws give integer keys, multiples of 7 from 0 to 2093; the rest give
    // text keys k300 to k399. The small key space makes overwrites and deletions of existing keys
    // frequent.
    auto anahtar = [&]() -> KutuAnahtar {
        const int r = int(rng() % 400);
        return r < 300 ? KutuAnahtar(quint32(r * 7)) : KutuAnahtar(QStringLiteral("k%1").arg(r));
    };
    // Walks the box's entries alongside the map. This relies on KutuAnahtar's ordering in std::map
    // matching the box's order, with integer keys before text keys.
    auto denetle = [&](KutuHam* b, const char* ne) {
        const auto girisler = b->girisler();
        ASSERT_EQ(girisler.size(), model.size()) << ne;
        auto m = model.begin();
        for (const auto& [a, d] : girisler) {
            ASSERT_TRUE(a == m->first) << ne << ": key " << a.toString().toStdString();
            ASSERT_EQ(std::static_pointer_cast<DenemeKayit>(std::get<std::shared_ptr<KutuKaydi>>(d))->sayi, m->second) << ne;
            ++m;
        }
    };
    for (int tur = 0; tur < 40; ++tur) {
        for (int i = 0; i < 60; ++i) {
            const KutuAnahtar a = anahtar();
            const qint64 s = qint64(rng() % 100000);
            // Outcomes: 0 or 1 is a single put, 2 a single delete, 3 a batch put, 4 a batch
            // delete, and 5 a clear in one case out of 20.
            switch (rng() % 6) {
            case 0:
            case 1:
                test::bekle(k->put(a, DenemeKayit::yeni(s)));
                model[a] = s;
                break;
            case 2:
                test::bekle(k->sil(a));
                model.erase(a);
                break;
            case 3: {
                std::vector<std::pair<KutuAnahtar, KutuDeger>> y;
                for (int j = 0; j < 20; ++j) {
                    const KutuAnahtar b = anahtar();
                    // Duplicate keys are skipped, so the batch and the model agree on a single
                    // value per key.
                    if (std::any_of(y.begin(), y.end(), [&](const auto& e) { return e.first == b; })) continue;
                    y.emplace_back(b, DenemeKayit::yeni(s + j));
                    model[b] = s + j;
                }
                test::bekle(k->putHepsi(std::move(y)));
                break;
            }
            case 4: {
                std::vector<KutuAnahtar> s2;
                for (int j = 0; j < 15; ++j) s2.push_back(anahtar());
                // The batch may name absent or repeated keys; erasing them from the map is
                // harmless either way.
                for (const auto& b : s2) model.erase(b);
                test::bekle(k->silHepsi(std::move(s2)));
                break;
            }
            default:
                if (rng() % 20 == 0) {
                    test::bekle(k->temizle());
                    model.clear();
                }
                break;
            }
        }
        denetle(k, "in memory");
        // The box is reopened every fifth round and compacted every eighth, so both happen on
        // various histories.
        if (tur % 5 == 4) {
            k = yenidenAc("rasgele");
            denetle(k, "reopened");
        }
        if (tur % 8 == 7) {
            test::bekle(k->sikistir());
            denetle(k, "compacted");
        }
    }
    k = yenidenAc("rasgele");
    denetle(k, "at the end");
}
