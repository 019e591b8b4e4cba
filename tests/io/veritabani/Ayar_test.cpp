// Settings as numbered records in box "ay", read afresh at every use.
#include <gtest/gtest.h>

#include "support/KutuFixture.h"

using Ayarlar = GenelFixture;

TEST_F(Ayarlar, EmptyBoxReadsTheDefaults) {
    for (int k = 1; k <= 23; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ayar().getAyarInt(k, -1, k == 21 || k == 23 ? 1 : 0), (k == 21 || k == 23) ? 1 : 0);
    }
    EXPECT_EQ(ayar().tamEkran(), 1);
    EXPECT_EQ(ayar().temaGorunum(), 1);
    EXPECT_FALSE(ayar().isTamEkranAktif());
    EXPECT_TRUE(ayar().isModernTema());
    EXPECT_EQ(MesajAyar().siralamaType(), 0);
    EXPECT_EQ(UsbAyar().kayitSayisiniGoster(), 0);
}

TEST_F(Ayarlar, WritesUpdateOneRecordAndAreSeenBeforeTheFile) {
    ayar().setTema(1);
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
    ayar().setDeger(21, 2);
    EXPECT_FALSE(ayar().isTamEkranAktif());
    ayar().setDeger(21, 0);
    EXPECT_TRUE(ayar().isTamEkranAktif());

    auto a = std::make_shared<Ayar>();
    a->grup = -1;
    a->anahtar = 4;
    a->deger = QStringLiteral("dark");
    test::bekle(GenelKutuServis::ay().add(a));
    EXPECT_THROW(ayar().tema(), std::runtime_error);
}

TEST_F(Ayarlar, GeneralBoxesAreCreatedOnFirstStartAndInitRunsOnce) {
    for (const char* ad : {"ay", "lg", "sl", "ch", "chw", "kl", "dl", "gs", "ms", "rf", "md", "ogr"}) {
        SCOPED_TRACE(ad);
        EXPECT_TRUE(QFile::exists(yol(QString::fromLatin1(ad) + ".kutu")));
        EXPECT_TRUE(QFile::exists(yol(QString::fromLatin1(ad) + ".lock")));
    }
    EXPECT_TRUE(KutuDeposu::inst().acikKutu("md")->isTembel());
    KutuHam* ay = GenelKutuServis::ay().ham();
    test::bekle(GenelKutuServis::init());
    EXPECT_EQ(GenelKutuServis::ay().ham(), ay);
}

TEST_F(Ayarlar, GeneralRecordsKeepTheirFieldsAcrossARestart) {
    auto m = Mesaj::mesaj("merhaba");
    m->id = 5;
    m->dosyaAdi = "resim.PNG";
    test::bekle(GenelKutuServis::ms().put(KutuAnahtar(5), m));
    auto bos = Mesaj::bos();
    EXPECT_FALSE(bos->isDosya());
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
    EXPECT_FALSE(dl2->countryCode.has_value());
    EXPECT_EQ(test::bekle(GenelKutuServis::ogr().get(KutuAnahtar("12tr")))->bytes, "a");
    EXPECT_EQ(test::bekle(GenelKutuServis::ogr().get(KutuAnahtar("12en")))->bytes, "b");
}
