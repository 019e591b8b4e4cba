// Settings as numbered records in box "ay", read afresh at every use.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "support/KutuFixture.h"

using Ayarlar = GenelFixture;

namespace {

// The process may not grow any file past its present size: every later write of
// box "ay" fails as on a full disk.
struct DosyaBuyumez {
    // Lowers only the soft file-size limit to boy, keeping the hard limit. SIGXFSZ is ignored, so
    // a write past the limit fails with an error instead of killing the process.
    explicit DosyaBuyumez(qint64 boy) {
        getrlimit(RLIMIT_FSIZE, &eski);
        eskiSinyal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit sinir = eski;
        sinir.rlim_cur = rlim_t(boy);
        setrlimit(RLIMIT_FSIZE, &sinir);
    }
    // Restores the saved limit and signal handler. Writes succeed again only after this scope
    // ends.
    ~DosyaBuyumez() {
        setrlimit(RLIMIT_FSIZE, &eski);
        std::signal(SIGXFSZ, eskiSinyal);
    }
    struct rlimit eski;
    void (*eskiSinyal)(int);
};

}  // namespace

// With no records, each getter must give its own default. The second check makes sure no record
// stands behind that default.
TEST_F(Ayarlar, EmptyBoxReadsTheDefaults) {
    ASSERT_TRUE(GenelKutuServis::ay().bosMu());
    struct Satir {
        int anahtar;
        std::function<qint64(const AyarServis&)> getter;
        qint64 varsayilan;
    };
    const std::vector<Satir> tablo = {
        {1, &AyarServis::metinYonu, 0},
        {2, &AyarServis::sayiSistemi, 0},
        {3, &AyarServis::sesliBildirim, 0},
        {4, &AyarServis::tema, 0},
        {5, &AyarServis::ekranAlintisi, 0},
        {8, &AyarServis::esitlemeSonKontrolUtc, 0},
        {9, &AyarServis::esitlemeSonKayitUtc, 0},
        {10, &AyarServis::mesajSonEsitlemeUtc, 0},
        {11, &AyarServis::guncellemeDialogSonUtc, 0},
        {18, &AyarServis::metinOlcek, 0},
        {21, &AyarServis::tamEkran, 1},
        {22, &AyarServis::asistan, 0},
        {23, &AyarServis::temaGorunum, 1},
    };
    for (const Satir& s : tablo) {
        SCOPED_TRACE(s.anahtar);
        // tamEkran and temaGorunum default to 1, all others to 0.
        EXPECT_EQ(s.getter(ayar()), s.varsayilan);
        // No record stands behind it: the default is the getter's own.
        EXPECT_EQ(ayar().getAyar(s.anahtar, -1), nullptr);
    }
    EXPECT_FALSE(ayar().isTamEkranAktif());
    EXPECT_TRUE(ayar().isModernTema());
    // Each raw pointer goes straight into a unique_ptr, so it is freed at the end of its loop
    // pass.
    for (AyarBase* liste : std::initializer_list<AyarBase*>{new MesajAyar, new LinkAyar, new UsbAyar}) {
        std::unique_ptr<AyarBase> sil(liste);
        SCOPED_TRACE(liste->grup());
        EXPECT_EQ(liste->kayitSayisiniGoster(), 0);
        EXPECT_EQ(liste->siralamaType(), 0);
        EXPECT_EQ(liste->siralamaYonType(), 0);
        EXPECT_TRUE(liste->isKayitSayisiniGoster());
        EXPECT_TRUE(liste->isArtan());
    }
}

// Start-up switches the assistant handle and the screenshot gesture off; a disk
// that refuses the write must not switch them back on for this run.
TEST_F(Ayarlar, AValueWhoseWriteFailsHoldsForTheRun) {
    // Runs once on a fresh data folder and once with records for both settings, because a failed
    // write must hold in memory either way.
    for (bool kayitVar : {false, true}) {
        SCOPED_TRACE(kayitVar ? "the settings have records" : "a fresh data folder");
        GenelKutuServis::testIcinSifirla();
        GenelAyar::inst().testIcinSifirla();
        // Removing the file and starting anew gives an empty settings box for each pass.
        QFile::remove(yol("ay.kutu"));
        test::bekle(GenelAyar::inst().init());
        if (kayitVar) {
            ayar().setAsistan(0);
            ayar().setEkranAlintisi(0);
            test::olaylariIsle(10);
        }
        const QByteArray once = oku("ay.kutu");
        const int kayitlar = GenelKutuServis::ay().uzunluk();
        {
            // The limit is the current size, so any write that grows ay.kutu fails as on a full
            // disk.
            DosyaBuyumez dolu(once.size());
            ayar().setAsistan(2);
            ayar().setEkranAlintisi(1);
            test::olaylariIsle(10);
            EXPECT_EQ(ayar().asistan(), 2);
            EXPECT_EQ(ayar().ekranAlintisi(), 1);
            // A second failed write of the same setting changes it again, in one place.
            ayar().setAsistan(1);
            test::olaylariIsle(10);
            EXPECT_EQ(ayar().asistan(), 1);
            // The failed writes add no record to the box, and changing the same setting twice
            // still leaves one value.
            EXPECT_EQ(GenelKutuServis::ay().uzunluk(), kayitlar);
        }
        // After the limit is lifted, the file is byte for byte what it was before the failed
        // writes.
        EXPECT_EQ(oku("ay.kutu"), once);

        // Once the disk takes writes again, the next write reaches the file, as one record.
        ayar().setAsistan(2);
        test::olaylariIsle(10);
        EXPECT_EQ(ayar().asistan(), 2);
        EXPECT_EQ(ayar().ekranAlintisi(), 1);
        // Fresh folder: only asistan reaches the file, 1 record. With records: the two existing
        // ones are updated in place, still 2.
        EXPECT_EQ(GenelKutuServis::ay().uzunluk(), kayitVar ? 2 : 1);
        GenelKutuServis::testIcinSifirla();
        GenelAyar::inst().testIcinSifirla();
        test::bekle(GenelAyar::inst().init());
        EXPECT_EQ(ayar().asistan(), 2);
        // The value that never reached the file is lost at the next start.
        EXPECT_EQ(ayar().ekranAlintisi(), 0);
    }
}

TEST_F(Ayarlar, WritesUpdateOneRecordAndAreSeenBeforeTheFile) {
    ayar().setTema(1);
    // The clock moves 60 s forward. The single record must carry the later time, so the second
    // write updated it instead of adding one.
    simdi += 60;
    ayar().setTema(2);
    // Seen at once, before the file write has been awaited.
    EXPECT_EQ(ayar().tema(), 2);
    test::olaylariIsle(10);
    ASSERT_EQ(GenelKutuServis::ay().uzunluk(), 1);
    EXPECT_EQ(GenelKutuServis::ay().degerler()[0]->zaman, simdi);

    // Groups are independent.
    MesajAyar().setKayitSayisiniGoster(1);
    LinkAyar().setKayitSayisiniGoster(5);
    EXPECT_EQ(MesajAyar().kayitSayisiniGoster(), 1);
    EXPECT_EQ(LinkAyar().kayitSayisiniGoster(), 5);
    EXPECT_EQ(ayar().getAyarInt(1, 4, 0), 0);

    // And they survive a restart.
    test::olaylariIsle(10);
    GenelKutuServis::testIcinSifirla();
    GenelAyar::inst().testIcinSifirla();
    test::bekle(GenelAyar::inst().init());
    EXPECT_EQ(ayar().tema(), 2);
    EXPECT_EQ(LinkAyar().kayitSayisiniGoster(), 5);
}

TEST_F(Ayarlar, UnusualValuesAndAValueThatIsNotAnInteger) {
    // For key 21 only 0 reads as full screen. 2 reads as off, like the default 1.
    ayar().setDeger(21, 2);
    EXPECT_FALSE(ayar().isTamEkranAktif());
    ayar().setDeger(21, 0);
    EXPECT_TRUE(ayar().isTamEkranAktif());

    // A record with a string value under group -1, key 4, where tema() expects an integer.
    auto a = std::make_shared<Ayar>();
    a->grup = -1;
    a->anahtar = 4;
    a->deger = QStringLiteral("dark");
    test::bekle(GenelKutuServis::ay().add(a));
    // A value that is not an integer makes the getter throw rather than fall back to the default.
    EXPECT_THROW(ayar().tema(), std::runtime_error);
}

TEST_F(Ayarlar, GeneralBoxesAreCreatedOnFirstStartAndInitRunsOnce) {
    // Each general box has both its .kutu data file and its .lock file after the first start.
    for (const char* ad : {"ay", "lg", "sl", "ch", "chw", "kl", "dl", "gs", "ms", "rf", "md", "ogr"}) {
        SCOPED_TRACE(ad);
        EXPECT_TRUE(QFile::exists(yol(QString::fromLatin1(ad) + ".kutu")));
        EXPECT_TRUE(QFile::exists(yol(QString::fromLatin1(ad) + ".lock")));
    }
    EXPECT_TRUE(KutuDeposu::inst().acikKutu("md")->isTembel());
    KutuHam* ay = GenelKutuServis::ay().ham();
    test::bekle(GenelKutuServis::init());
    // A second init keeps the same raw box, so setup runs only once.
    EXPECT_EQ(GenelKutuServis::ay().ham(), ay);
}

TEST_F(Ayarlar, GeneralRecordsKeepTheirFieldsAcrossARestart) {
    auto m = Mesaj::mesaj("merhaba");
    m->id = 5;
    // An upper-case extension still counts as a picture after the restart.
    m->dosyaAdi = "resim.PNG";
    test::bekle(GenelKutuServis::ms().put(KutuAnahtar(5), m));
    auto bos = Mesaj::bos();
    EXPECT_FALSE(bos->isDosya());
    // An empty message is no file, whether or not dosyaAdi is set.
    bos->dosyaAdi.reset();
    EXPECT_FALSE(bos->isDosya());
    auto dl = std::make_shared<DilAyar>();
    dl->languageCode = "zh";
    dl->scriptCode = "Hant";
    test::bekle(GenelKutuServis::dl().add(dl));
    auto r1 = std::make_shared<OgreticiResim>();
    r1->bytes = "a";
    auto r2 = std::make_shared<OgreticiResim>();
    r2->bytes = "b";
    // The same number in two languages gives two distinct keys, read back below as "12tr" and
    // "12en".
    test::bekle(GenelKutuServis::ogr().put(OgreticiResim::getKutuId("tr", 12), r1));
    test::bekle(GenelKutuServis::ogr().put(OgreticiResim::getKutuId("en", 12), r2));

    GenelKutuServis::testIcinSifirla();
    GenelAyar::inst().testIcinSifirla();
    test::bekle(GenelAyar::inst().init());
    auto m2 = GenelKutuServis::ms().getSenkron(KutuAnahtar(5));
    ASSERT_TRUE(m2);
    EXPECT_EQ(m2->metin, "merhaba");
    EXPECT_TRUE(m2->isResim());
    EXPECT_FALSE(m2->ceviri.has_value());
    auto dl2 = GenelKutuServis::dl().degerler().at(0);
    EXPECT_EQ(dl2->scriptCode, std::optional<QString>("Hant"));
    // Optional fields left unset must come back empty rather than as empty strings.
    EXPECT_FALSE(dl2->countryCode.has_value());
    EXPECT_EQ(test::bekle(GenelKutuServis::ogr().get(KutuAnahtar("12tr")))->bytes, "a");
    EXPECT_EQ(test::bekle(GenelKutuServis::ogr().get(KutuAnahtar("12en")))->bytes, "b");
}
