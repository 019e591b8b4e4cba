// The tutorial records: their stored bytes, box files written and read back,
// reading them from the service's objects, and the tutorial search.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstring>

#include "data/OgreticiFixture.h"
#include "io/veritabani/KutuDeposu.h"

namespace {

using ogrtest::ojson;

// The store's value encoding, written out by hand from the box format.
struct Bayt {
    // Holds the bytes appended so far; each builder returns *this so calls chain.
    QByteArray b;
    Bayt& u8(int v) {
        b.append(char(v));
        return *this;
    }
    // A numeric field: its index, the tag 1, then the value as an 8-byte double, lowest byte
    // first; tam(3, 2) gives 03 01 then 00 00 00 00 00 00 00 40.
    Bayt& tam(int alan, double v) {
        u8(alan).u8(1);
        quint64 x;
        std::memcpy(&x, &v, 8);
        for (int i = 0; i < 8; ++i) b.append(char((x >> (8 * i)) & 0xFF));
        return *this;
    }
    // A text field: its index, the tag 4, the UTF-8 length as four bytes lowest first, then the
    // bytes; metin(2, "Ad") gives 02 04 02 00 00 00 41 64.
    Bayt& metin(int alan, const QByteArray& utf8) {
        u8(alan).u8(4);
        for (int i = 0; i < 4; ++i) b.append(char((quint32(utf8.size()) >> (8 * i)) & 0xFF));
        b.append(utf8);
        return *this;
    }
};

// Encodes a record through the store's own value encoder, giving the bytes the tests compare
// against Bayt.
QByteArray kodla(std::shared_ptr<KutuKaydi> k) { return KutuDeposu::inst().degerKodla(KutuDeger(std::move(k))); }

const QString kFixture = QStringLiteral(VIRELO_SOURCE_DIR "/tests/data/fixtures");
// The four box files the tutorial store writes, compared with the committed copies under kFixture.
const char* const kKutular[] = {"sistem_a", "sistem_b", "sistem_c", "sistem_d"};

class OgreticiKayitlariTest : public OgreticiFixture {
protected:
    // One record of each kind with every field set, as the fixture files hold them.
    void ornekleriYaz() {
        // No zaman is set here; after reopening, the group's zaman reads as simdi.
        auto g = std::make_shared<OgreticiGrupEntity>();
        g->uid = 5; g->ad = "Çizim"; g->sira = 2;
        auto o = std::make_shared<OgreticiEntity>();
        o->uid = 7; o->grupUid = 5; o->baslik = "Kalem"; o->aciklama = "Kalemle yazmak"; o->minSurum = "1.4.0";
        o->videoUrl = "http://127.0.0.1/v"; o->ekSayi1 = 3; o->tur = 4; o->ekSayi2 = -1; o->anahtarKelimeler = "yaz";
        auto a = std::make_shared<OgreticiAdimEntity>();
        a->uid = 70; a->ogreticiUid = 7; a->resimUid = 700; a->sira = 1;
        auto r = std::make_shared<OgreticiResimEntity>();
        r->uid = 700; r->ekSayi1 = 8; r->ekSayi2 = 9; r->aciklama = "Kalemi seçin";
        ASSERT_TRUE(test::bekle(vs().ogreticiGrup().ekle(g)));
        ASSERT_TRUE(test::bekle(vs().ogretici().ekle(o)));
        ASSERT_TRUE(test::bekle(vs().ogreticiAdim().ekle(a)));
        ASSERT_TRUE(test::bekle(vs().ogreticiResim().ekle(r)));
        // Processes pending events so the writes reach the box files before the test reads them.
        test::olaylariIsle(10);
    }
    // Closes every box and opens the tutorial store again over `klasor`.
    void yenidenAc(const QString& klasor) {
        // Every box is closed and the setup values are re-pointed before init, so the store opens
        // the files in klasor and not the fixture's folder.
        VeritabaniSistem::inst().testIcinSifirla();
        GenelKutuServis::testIcinSifirla();
        auto ayar = KurulumAyar::testDegerleri();
        ayar["store/data_folder"] = klasor;
        KurulumAyar::testIcinAyarla(ayar);
        test::bekle(vs().init(VeritabaniType::restVeKutu));
    }
};

}  // namespace

TEST_F(OgreticiKayitlariTest, EachRecordWritesItsOwnFieldsFirstThenUidAndZaman) {
    auto g = std::make_shared<OgreticiGrupEntity>();
    g->uid = 5; g->zaman = 9; g->ad = "Ad"; g->sira = 2;
    // The first byte differs for each record kind and the second counts the fields: 4 here, 11 for
    // the tutorial, 5 for the step and the picture. The kind's own fields come in index order from
    // 2, then uid at index 0 and zaman at 1, every number stored as a double.
    EXPECT_EQ(kodla(g).toHex(), Bayt().u8(82).u8(4).metin(2, "Ad").tam(3, 2).tam(0, 5).tam(1, 9).b.toHex());

    auto o = std::make_shared<OgreticiEntity>();
    o->uid = 7; o->zaman = 1; o->grupUid = 5; o->baslik = "B"; o->aciklama = "A"; o->minSurum = "1.4";
    o->videoUrl = ""; o->ekSayi1 = 3; o->tur = 4; o->ekSayi2 = -1; o->anahtarKelimeler = "k";
    EXPECT_EQ(kodla(o).toHex(), Bayt().u8(83).u8(11).tam(2, 5).metin(3, "B").metin(4, "A").metin(5, "1.4").metin(6, "")
                                    .tam(7, 3).tam(8, 4).tam(9, -1).metin(10, "k").tam(0, 7).tam(1, 1).b.toHex());

    auto a = std::make_shared<OgreticiAdimEntity>();
    a->uid = 70; a->zaman = 2; a->ogreticiUid = 7; a->resimUid = 700; a->sira = 3;
    EXPECT_EQ(kodla(a).toHex(), Bayt().u8(84).u8(5).tam(2, 7).tam(3, 700).tam(4, 3).tam(0, 70).tam(1, 2).b.toHex());

    auto r = std::make_shared<OgreticiResimEntity>();
    r->uid = 700; r->zaman = 3; r->ekSayi1 = 8; r->ekSayi2 = 9; r->aciklama = "C";
    EXPECT_EQ(kodla(r).toHex(), Bayt().u8(85).u8(5).tam(2, 8).tam(3, 9).metin(4, "C").tam(0, 700).tam(1, 3).b.toHex());

    // A new record is all zeros and empty texts.
    OgreticiEntity bos;
    EXPECT_EQ(bos.uid, 0);
    EXPECT_EQ(bos.zaman, 0);
    EXPECT_EQ(bos.baslik, "");
    EXPECT_EQ(bos.tur, 0);
}

TEST_F(OgreticiKayitlariTest, BoxFilesMatchTheFixtureFilesAndReadBack) {
    ornekleriYaz();
    // Setting VIRELO_FIXTURE_YAZ overwrites the committed files with this run's boxes before the
    // comparison, so the comparison then passes as a matter of course.
    if (qEnvironmentVariableIsSet("VIRELO_FIXTURE_YAZ")) {
        for (const char* ad : kKutular) {
            QFile::remove(kFixture + "/" + ad + ".kutu");
            QFile::copy(yol(QString(ad) + ".kutu"), kFixture + "/" + ad + ".kutu");
        }
    }
    for (const char* ad : kKutular) {
        QFile f(kFixture + "/" + ad + ".kutu");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ad;
        // Each box file must match its committed copy byte for byte.
        EXPECT_EQ(oku(QString(ad) + ".kutu").toHex(), f.readAll().toHex()) << ad;
    }

    // The committed files, opened in a folder of their own.
    QTemporaryDir kopya;
    for (const char* ad : kKutular)
        ASSERT_TRUE(QFile::copy(kFixture + "/" + ad + ".kutu", kopya.filePath(QString(ad) + ".kutu")));
    // Opening the committed copies alone checks that the stored format reads back, apart from this
    // run's writes.
    yenidenAc(kopya.path());

    auto gruplar = test::bekle(vs().ogreticiGrup().listele());
    ASSERT_EQ(gruplar.size(), 1u);
    EXPECT_EQ(gruplar[0]->uid, 5);
    // Reads back as simdi even though ornekleriYaz set no zaman.
    EXPECT_EQ(gruplar[0]->zaman, simdi);
    EXPECT_EQ(gruplar[0]->ad, "Çizim");
    EXPECT_EQ(gruplar[0]->sira, 2);

    auto o = test::bekle(vs().ogretici().getirFromUid(7));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->hivKey, 0);
    EXPECT_EQ(o->grupUid, 5);
    EXPECT_EQ(o->baslik, "Kalem");
    EXPECT_EQ(o->aciklama, "Kalemle yazmak");
    EXPECT_EQ(o->minSurum, "1.4.0");
    EXPECT_EQ(o->videoUrl, "http://127.0.0.1/v");
    EXPECT_EQ(o->ekSayi1, 3);
    EXPECT_EQ(o->tur, 4);
    EXPECT_EQ(o->ekSayi2, -1);
    EXPECT_EQ(o->anahtarKelimeler, "yaz");

    auto a = test::bekle(vs().ogreticiAdim().getirFromUid(70));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ogreticiUid, 7);
    EXPECT_EQ(a->resimUid, 700);
    EXPECT_EQ(a->sira, 1);

    auto r = test::bekle(vs().ogreticiResim().getirFromUid(700));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ekSayi1, 8);
    EXPECT_EQ(r->ekSayi2, 9);
    EXPECT_EQ(r->aciklama, "Kalemi seçin");
}

TEST(OgreticiDto, ReplyObjectsBecomeRecordsAbsentKeysGiveDefaults) {
    // For a tutorial, the builder's keys map a to uid, f to grupUid, g to baslik, h to aciklama, k
    // to minSurum, l to videoUrl, m to ekSayi1, n to tur, d to ekSayi2 and o to anahtarKelimeler,
    // while b is dropped.
    auto o = OgreticiEntity::getEntityFromDto(ogrtest::ogretici(7, 1, "Kalem", "1.4", "http://v"));
    EXPECT_EQ(o->uid, 7);
    EXPECT_EQ(o->zaman, 0);  // the reply's "b" is not kept
    EXPECT_EQ(o->grupUid, 1);
    EXPECT_EQ(o->baslik, "Kalem");
    EXPECT_EQ(o->aciklama, "About Kalem");
    EXPECT_EQ(o->minSurum, "1.4");
    EXPECT_EQ(o->videoUrl, "http://v");
    EXPECT_EQ(o->ekSayi1, 14);
    EXPECT_EQ(o->tur, 1);
    EXPECT_EQ(o->ekSayi2, 13);
    EXPECT_EQ(o->anahtarKelimeler, "kalem silgi");

    auto g = OgreticiGrupEntity::getEntityFromDto(ogrtest::grup(3, "Ad", 4));
    EXPECT_EQ(g->uid, 3);
    // For the other kinds b is kept as zaman: 31 here, 21 for the step and 41 for the picture.
    EXPECT_EQ(g->zaman, 31);
    EXPECT_EQ(g->ad, "Ad");
    EXPECT_EQ(g->sira, 4);

    auto a = OgreticiAdimEntity::getEntityFromDto(ogrtest::adim(70, 7, 700, 2));
    EXPECT_EQ(a->zaman, 21);
    EXPECT_EQ(a->ogreticiUid, 7);
    EXPECT_EQ(a->resimUid, 700);
    EXPECT_EQ(a->sira, 2);

    auto r = OgreticiResimEntity::getEntityFromDto(ogrtest::resim(700, "Cap"));
    EXPECT_EQ(r->zaman, 41);
    // The picture reads d as ekSayi1 and k as ekSayi2.
    EXPECT_EQ(r->ekSayi1, 42);
    EXPECT_EQ(r->ekSayi2, 43);
    EXPECT_EQ(r->aciklama, "Cap");

    // An empty object gives a record of defaults rather than an error.
    auto bos = OgreticiEntity::getEntityFromDto(ojson::object());
    EXPECT_EQ(bos->uid, 0);
    EXPECT_EQ(bos->baslik, "");
    EXPECT_EQ(bos->minSurum, "");

    EXPECT_EQ(OgreticiAdimEntity::getListeFromDtoListe(ojson::array({ogrtest::adim(1, 2, 3, 4), ogrtest::adim(5, 6, 7, 8)}))
                  .size(),
              2u);
}

TEST(OgreticiDto, AValueOfTheWrongTypeIsRefusedAlsoInKeysNotKept) {
    struct D {
        const char* ne;
        std::function<void()> oku;
    };
    // Each reader checks the type of every key it knows, so a wrong type throws even where the
    // value would be dropped, as with group c and e or tutorial b. A fraction is refused for an
    // integer, and a record or list of the wrong JSON kind is refused too.
    const std::vector<D> durumlar = {
        {"group c as a text", [] { OgreticiGrupEntity::getEntityFromDto(ojson{{"a", 1}, {"c", "x"}}); }},
        {"group e as a number", [] { OgreticiGrupEntity::getEntityFromDto(ojson{{"a", 1}, {"e", 5}}); }},
        {"group name as a number", [] { OgreticiGrupEntity::getEntityFromDto(ojson{{"f", 5}}); }},
        {"tutorial uid as a text", [] { OgreticiEntity::getEntityFromDto(ojson{{"a", "7"}}); }},
        {"tutorial b as a text", [] { OgreticiEntity::getEntityFromDto(ojson{{"b", "x"}}); }},
        {"tutorial version as a number", [] { OgreticiEntity::getEntityFromDto(ojson{{"k", 140}}); }},
        {"tutorial uid as a fraction", [] { OgreticiEntity::getEntityFromDto(ojson{{"a", 1.5}}); }},
        {"step order as a text", [] { OgreticiAdimEntity::getEntityFromDto(ojson{{"h", "1"}}); }},
        {"picture h as a number", [] { OgreticiResimEntity::getEntityFromDto(ojson{{"h", 1}}); }},
        {"a record that is a list", [] { OgreticiResimEntity::getEntityFromDto(ojson::array()); }},
        {"a list that is an object", [] { OgreticiGrupEntity::getListeFromDtoListe(ojson::object()); }},
        {"a list holding a number", [] { OgreticiAdimEntity::getListeFromDtoListe(ojson::array({1})); }},
    };
    for (const D& d : durumlar) EXPECT_THROW(d.oku(), std::runtime_error) << d.ne;
}

TEST(OgreticiDto, TheSetNeedsAllFiveListsAndNoneReadsAsEmpty) {
    // No reply text reads as an empty set rather than an error.
    const auto bos = OgreticiKontrolCevapDto::getFromJson(std::nullopt);
    EXPECT_TRUE(bos.ogreticiler.empty() && bos.resimler.empty() && bos.adimlar.empty() && bos.gruplar.empty() &&
                bos.silinenler.empty());

    const auto d = OgreticiKontrolCevapDto::getFromJson(QString::fromStdString(
        ogrtest::set(ojson::array({ogrtest::ogretici(7, 1, "K")}), ojson::array({ogrtest::resim(700, "R")}),
                     ojson::array({ogrtest::adim(70, 7, 700, 1)}), ojson::array({ogrtest::grup(1, "G", 1)}),
                     ojson::array({ojson{{"a", 9}, {"b", 2}}, ojson::object()}))
            .dump()));
    ASSERT_EQ(d.ogreticiler.size(), 1u);
    EXPECT_EQ(d.ogreticiler[0]->uid, 7);
    EXPECT_EQ(d.resimler[0]->uid, 700);
    EXPECT_EQ(d.adimlar[0]->uid, 70);
    EXPECT_EQ(d.gruplar[0]->uid, 1);
    // Deleted entries read a as uid and b as tur; an empty object gives zeros.
    ASSERT_EQ(d.silinenler.size(), 2u);
    EXPECT_EQ(d.silinenler[0].uid, 9);
    EXPECT_EQ(d.silinenler[0].tur, 2);
    EXPECT_EQ(d.silinenler[1].uid, 0);
    EXPECT_EQ(d.silinenler[1].tur, 0);

    // Each of the five lists is required: a missing key and a null value both throw.
    for (const char* eksik : {"a", "b", "c", "d", "e"}) {
        ojson j = ogrtest::set();
        j.erase(eksik);
        EXPECT_THROW(OgreticiKontrolCevapDto::fromJson(j), std::runtime_error) << eksik;
        j[eksik] = nullptr;
        EXPECT_THROW(OgreticiKontrolCevapDto::fromJson(j), std::runtime_error) << eksik;
    }
    // Broken JSON and a top-level array are refused, as is a deleted entry whose b is text.
    EXPECT_THROW(OgreticiKontrolCevapDto::getFromJson(QStringLiteral("{\"a\": [")), std::runtime_error);
    EXPECT_THROW(OgreticiKontrolCevapDto::getFromJson(QStringLiteral("[]")), std::runtime_error);
    // ogrtest::set turns each {} argument into an empty list, so only the deleted list matters
    // here.
    EXPECT_THROW(OgreticiKontrolCevapDto::fromJson(ogrtest::set({}, {}, {}, {}, ojson::array({ojson{{"b", "1"}}}))),
                 std::runtime_error);
}

TEST(OgreticiEntityArama, IgnoresLetterCaseAndLooksInTitleDescriptionAndKeywords) {
    OgreticiEntity o;
    o.baslik = "Kalem Ayarı";
    o.aciklama = "Kalınlığı değiştirir";
    o.anahtarKelimeler = "renk, silgi";
    // Matching ignores letter case and looks in the title, description and keywords; an empty
    // query matches.
    EXPECT_TRUE(o.isEslesiyor("SILGI"));
    EXPECT_TRUE(o.isEslesiyor("kalem"));
    EXPECT_TRUE(o.isEslesiyor("Renk"));
    EXPECT_TRUE(o.isEslesiyor(""));
    EXPECT_FALSE(o.isEslesiyor("cetvel"));
}
