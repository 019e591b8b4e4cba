// The registry and the school tables: queries, the school cascade and the wipe.

#include <gtest/gtest.h>

#include <QFile>

#include "io/veritabani/KutuDeposu.h"
#include "support/BozukKutu.h"
#include "virelomodel/OkulFixture.h"

namespace {

// Adds to OkulFixture's helpers a setup of two schools whose row ids are derived from the school
// id, so the rows left in each table show which school they came from.
class VeritabaniTest : public OkulFixture {
protected:
    // Two schools, 7 and 8, with a row of every kind each.
    void ikiOkul() {
        // For school o the ids are o for the school, o*1000 for the link, o*1000+100 for the
        // message, o*1000+200 for the message board, o*100 for the school user and o*10 for the
        // board; school 7 gives 7, 7000, 7100, 7200, 700 and 70.
        for (qint64 o : {7, 8}) {
            test::bekle(vt().okul().ekle(kayit<OkulEntity>(o, o)));
            test::bekle(vt().link().ekle(kayit<LinkEntity>(o * 1000, o)));
            test::bekle(vt().mesaj().ekle(kayit<MesajEntity>(o * 1000 + 100, o)));
            test::bekle(vt().mesajTahta().ekle(kayit<MesajTahtaEntity>(o * 1000 + 200, o)));
            test::bekle(vt().okulKullanici().ekle(kayit<OkulKullaniciEntity>(o * 100, o)));
            test::bekle(vt().tahta().ekle(kayit<TahtaEntity>(o * 10, o)));
        }
        // Lets queued events run before the test reads the tables.
        test::olaylariIsle(20);
    }
};

TEST_F(VeritabaniTest, NoTableBeforeInitAndTheSixBoxesAfter) {
    // After the registry is reset no table can be reached: asking for one throws until init runs.
    Veritabani::inst().testIcinSifirla();
    EXPECT_THROW(vt().link(), std::exception);
    test::bekle(vt().init(VeritabaniType::restVeKutu));
    test::bekle(vt().init(VeritabaniType::restVeKutu));  // a second call is harmless
    // Each of the six tables has its own box named virelo_ plus its table letter. Each box must be
    // open in KutuDeposu and have its .kutu file in the test directory.
    for (const char* ad : {"virelo_a", "virelo_c", "virelo_d", "virelo_e", "virelo_f", "virelo_g"}) {
        ASSERT_NE(KutuDeposu::inst().acikKutu(ad), nullptr) << ad;
        EXPECT_TRUE(QFile::exists(yol(QString(ad) + ".kutu"))) << ad;
    }
    EXPECT_EQ(vt().link().tabloAdi(), "a");
    EXPECT_EQ(vt().mesaj().tabloAdi(), "c");
    EXPECT_EQ(vt().mesajTahta().tabloAdi(), "d");
    EXPECT_EQ(vt().okul().tabloAdi(), "e");
    EXPECT_EQ(vt().okulKullanici().tabloAdi(), "f");
    EXPECT_EQ(vt().tahta().tabloAdi(), "g");
    // The accessor hands back the same table object each time, not a new one.
    EXPECT_EQ(&vt().okul(), &vt().okul());
}

// The same six box names, shared by the helper below and the tests that close or lock boxes.
const char* const kOkulKutulari[] = {"virelo_a", "virelo_c", "virelo_d", "virelo_e", "virelo_f", "virelo_g"};

// The school boxes closed and the registry forgotten, as at the start of a run.
void okulKutulariniKapat() {
    // Resetting the registry alone would leave the boxes open in KutuDeposu; closing them makes
    // the next init open them from their files.
    Veritabani::inst().testIcinSifirla();
    for (const char* ad : kOkulKutulari)
        if (KutuHam* k = KutuDeposu::inst().acikKutu(ad)) test::bekle(k->kapat());
}

TEST_F(VeritabaniTest, AnOpeningThatFailedLeavesNothingOpenAndTheNextTryReallyOpens) {
    // A message row written before the close proves later that the reopened store reads what was
    // already on file.
    test::bekle(vt().mesaj().ekle(kayit<MesajEntity>(5, 7)));
    test::olaylariIsle(20);
    okulKutulariniKapat();
    {
        // Another process holds the lock of the fourth box while the store opens.
        bozuk::KilitTutucu kilit(yol("virelo_e.lock"));
        ASSERT_TRUE(kilit.tutuyor());
        // With virelo_e locked, init throws KutuHatasi and none of the six boxes stays open, not
        // even those ahead of it in the list.
        EXPECT_THROW(test::bekle(vt().init(VeritabaniType::restVeKutu)), KutuHatasi);
        for (const char* ad : kOkulKutulari) {
            SCOPED_TRACE(ad);
            EXPECT_EQ(KutuDeposu::inst().acikKutu(ad), nullptr);
        }
        // The first box's lock can be taken, so the failed opening let go of the locks it had
        // already taken.
        bozuk::KilitTutucu serbest(yol("virelo_a.lock"));
        EXPECT_TRUE(serbest.tutuyor());
        // The registry is still unset after the failure.
        EXPECT_THROW(vt().mesaj(), std::exception);
    }
    // Once the lock holder leaves scope, a second init opens all six boxes, and message row 5 is
    // still there.
    ASSERT_NO_THROW(test::bekle(vt().init(VeritabaniType::restVeKutu)));
    for (const char* ad : kOkulKutulari) EXPECT_NE(KutuDeposu::inst().acikKutu(ad), nullptr) << ad;
    EXPECT_EQ(idler(vt().mesaj()), (std::vector<qint64>{5}));
    ASSERT_TRUE(test::bekle(vt().okul().ekle(kayit<OkulEntity>(7, 7))));
    EXPECT_EQ(idler(vt().okul()), (std::vector<qint64>{7}));
}

TEST_F(VeritabaniTest, ASchoolBoxItCannotReadIsKeptAsideAndOpensEmpty) {
    test::bekle(vt().okul().ekle(kayit<OkulEntity>(7, 7)));
    test::bekle(vt().tahta().ekle(kayit<TahtaEntity>(70, 7)));
    test::olaylariIsle(20);
    okulKutulariniKapat();
    // A real number where a school record belongs.
    const QByteArray e = bozuk::oku(yol("virelo_e.kutu")) + bozuk::cerceve(bozuk::intAnahtar(8), bozuk::reelSayi(8));
    ASSERT_TRUE(bozuk::yaz(yol("virelo_e.kutu"), e));

    ASSERT_NO_THROW(test::bekle(vt().init(VeritabaniType::restVeKutu)));
    // The unreadable file is moved aside byte for byte under a new name. The school table opens
    // empty, losing school 7 as well, while the boards' box keeps row 70.
    const QStringList kenar = bozuk::kenaraAlinanlar(dir.path(), "virelo_e");
    ASSERT_EQ(kenar.size(), 1);
    EXPECT_EQ(bozuk::oku(yol(kenar[0])), e);
    EXPECT_TRUE(idler(vt().okul()).empty());
    EXPECT_EQ(idler(vt().tahta()), (std::vector<qint64>{70}));
    test::olaylariIsle(20);
    // Exactly one log entry from GenelKutuServis->kutulariAc must name the file that was set
    // aside.
    int log = 0;
    for (const auto& k : GenelKutuServis::lg().degerler())
        log += k->konum == "GenelKutuServis->kutulariAc" && k->mesaj.contains(kenar[0]);
    EXPECT_EQ(log, 1);
}

TEST_F(VeritabaniTest, QueriesBySchoolAndUser) {
    // Users 1 and 2 share 41 in d but sit in schools 8 and 7; user 3 has 42 in school 7. So (41,
    // 8) finds id 2, (42, 8) finds nothing, user 41 lists two rows and school 7 lists two.
    auto u1 = kayit<OkulKullaniciEntity>(1, 7);
    u1->d = 41;
    auto u2 = kayit<OkulKullaniciEntity>(2, 8);
    u2->d = 41;
    auto u3 = kayit<OkulKullaniciEntity>(3, 7);
    u3->d = 42;
    test::bekle(vt().okulKullanici().ekleToplu({u1, u2, u3}));
    EXPECT_EQ(test::bekle(vt().okulKullanici().getirOkulKullanici(41, 8))->id, 2);
    EXPECT_EQ(test::bekle(vt().okulKullanici().getirOkulKullanici(42, 8)), nullptr);
    EXPECT_EQ(test::bekle(vt().okulKullanici().listeleKullanici(41)).size(), 2u);
    EXPECT_EQ(test::bekle(vt().okulKullanici().listeleOkul(7)).size(), 2u);

    // A board's school is d: a board whose c is 7 belongs to school 9.
    auto t = kayit<TahtaEntity>(70, 9);
    t->c = 7;
    test::bekle(vt().tahta().ekle(t));
    EXPECT_TRUE(test::bekle(vt().tahta().listeleOkul(7)).empty());
    auto liste = test::bekle(vt().tahta().listeleOkul(9));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0]->hivKey, std::optional<qint64>(0));

    auto l1 = kayit<LinkEntity>(1, 7), l2 = kayit<LinkEntity>(2, 8), l3 = kayit<LinkEntity>(3, 7);
    test::bekle(vt().link().ekleToplu({l1, l2, l3}));
    std::vector<qint64> v;
    // listeleOkul returns school 7's links in id order, 1 then 3, and leaves out link 2 of school
    // 8.
    for (auto& l : test::bekle(vt().link().listeleOkul(7))) v.push_back(l->id);
    EXPECT_EQ(v, (std::vector<qint64>{1, 3}));
}

TEST_F(VeritabaniTest, DeletingASchoolCascadesToItsRowsAndJournalsEach) {
    ikiOkul();
    // The count taken before, so the difference covers only this deletion.
    const int once = silinenSayisi();
    // Only school 7 and its rows 7000, 7100, 7200, 700 and 70 go; every row of school 8 stays.
    ASSERT_TRUE(test::bekle(vt().okul().silFromPrimaryKey(7)));
    test::olaylariIsle(20);
    EXPECT_EQ(idler(vt().okul()), (std::vector<qint64>{8}));
    EXPECT_EQ(idler(vt().link()), (std::vector<qint64>{8000}));
    EXPECT_EQ(idler(vt().mesaj()), (std::vector<qint64>{8100}));
    EXPECT_EQ(idler(vt().mesajTahta()), (std::vector<qint64>{8200}));
    EXPECT_EQ(idler(vt().okulKullanici()), (std::vector<qint64>{800}));
    EXPECT_EQ(idler(vt().tahta()), (std::vector<qint64>{80}));
    // The school and its five rows.
    EXPECT_EQ(silinenSayisi() - once, 6);
    std::vector<std::pair<QString, qint64>> j;
    // The journal holds (table, id) pairs; both school 7 itself and its board 70 must be in it.
    for (auto& s : GenelKutuServis::sl().degerler()) j.emplace_back(s->tabloAdi, s->id);
    EXPECT_NE(std::find(j.begin(), j.end(), std::make_pair(QString("e"), qint64(7))), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), std::make_pair(QString("g"), qint64(70))), j.end());
}

TEST_F(VeritabaniTest, ACascadeThatFailsIsLoggedAndTheSchoolStaysDeleted) {
    ikiOkul();
    // The boards' box closed under the cascade: its deletion fails.
    vt().tahta().box().ham()->testIcinKapat();
    const int loglar = GenelKutuServis::lg().uzunluk();
    auto okul = test::bekle(vt().okul().getirFromId(7));
    // silBaglantiliKayitlar is called directly on the loaded school. It returns false and adds
    // exactly one log entry tagged with its own name.
    EXPECT_FALSE(test::bekle(vt().okul().silBaglantiliKayitlar(okul)));
    test::olaylariIsle(20);
    EXPECT_EQ(GenelKutuServis::lg().uzunluk(), loglar + 1);
    EXPECT_EQ(GenelKutuServis::lg().degerler().back()->konum, "OkulKutuTablo->silBaglantiliKayitlar");
    // Everything before the boards went.
    EXPECT_EQ(idler(vt().okulKullanici()), (std::vector<qint64>{800}));
}

TEST_F(VeritabaniTest, WipeEmptiesEveryTableJournalsAndZeroesSetting8) {
    ikiOkul();
    // A nonzero value makes the wipe's zeroing visible.
    ayar().setDeger(8, 1234);
    const int once = silinenSayisi();
    EXPECT_TRUE(test::bekle(vt().tumVerileriSil()));
    test::olaylariIsle(20);
    for (auto n : {idler(vt().link()), idler(vt().mesaj()), idler(vt().mesajTahta()), idler(vt().okul()),
                   idler(vt().okulKullanici()), idler(vt().tahta())})
        EXPECT_TRUE(n.empty());
    EXPECT_EQ(ayar8(), 0);
    // Twelve journal entries: each of the two schools and its five rows.
    EXPECT_EQ(silinenSayisi() - once, 12);
}

TEST_F(VeritabaniTest, WipeOnEmptyTablesStillZeroesSetting8) {
    ayar().setDeger(8, 99);
    // With nothing to delete, the wipe still succeeds and zeroes setting 8.
    EXPECT_TRUE(test::bekle(vt().tumVerileriSil()));
    EXPECT_EQ(ayar8(), 0);
}

// The zero must be on file before the first record goes: a crash in between
// must leave a board whose next sync asks for everything.
TEST_F(VeritabaniTest, WipeWritesSetting8ToTheFileBeforeDeletingAnything) {
    ikiOkul();
    ayar().setDeger(8, 1234);
    test::olaylariIsle(20);
    // Stop the wipe at its first deletion by closing the links' box.
    vt().link().box().ham()->testIcinKapat();
    // The wipe throws once it reaches the closed box.
    EXPECT_THROW(test::bekle(vt().tumVerileriSil()), std::exception);
    // Read the settings box back from its file, as the next start would.
    KutuDeposu::inst().testIcinSifirla();
    GenelKutuServis::testIcinSifirla();
    GenelAyar::inst().testIcinSifirla();
    test::bekle(GenelAyar::inst().init());
    EXPECT_EQ(ayar8(), 0);
}

}  // namespace
