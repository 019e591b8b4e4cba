// The tutorial store: its tables and queries, and the sync that replaces the
// local tutorial set with the service's.

#include <gtest/gtest.h>

#include "data/OgreticiFixture.h"
#include "io/veritabani/KutuDeposu.h"

namespace {

using ogrtest::ojson;
using namespace ogrtest;

// Fixture over OgreticiFixture; silinenler turns the deletion journal from GenelKutuServis::sl()
// into (table name, id) pairs, in the order degerler() yields them, so a test can compare the
// whole journal with one equality.
class VeritabaniSistemTest : public OgreticiFixture {
protected:
    std::vector<std::pair<QString, qint64>> silinenler() {
        std::vector<std::pair<QString, qint64>> v;
        for (auto& s : GenelKutuServis::sl().degerler()) v.emplace_back(s->tabloAdi, s->id);
        return v;
    }
};

}  // namespace

// After testIcinSifirla the type reads as sqllite. Every table accessor is expected to throw
// runtime_error, both before init and after an init with that type, which the test name ties to
// the box-store type.
TEST(VeritabaniSistemTip, TablesRefuseToBeMadeWithoutTheBoxStoreType) {
    VeritabaniSistem::inst().testIcinSifirla();
    EXPECT_EQ(VeritabaniSistem::inst().tip(), VeritabaniType::sqllite);
    EXPECT_THROW(VeritabaniSistem::inst().ogretici(), std::runtime_error);
    test::bekle(VeritabaniSistem::inst().init(VeritabaniType::sqllite));
    EXPECT_THROW(VeritabaniSistem::inst().ogreticiGrup(), std::runtime_error);
    EXPECT_THROW(VeritabaniSistem::inst().ogreticiAdim(), std::runtime_error);
    EXPECT_THROW(VeritabaniSistem::inst().ogreticiResim(), std::runtime_error);
    // The sync reports the failure instead of throwing.
    EXPECT_FALSE(test::bekle(VeritabaniSistem::inst().ogreticileriEsitle({})));
}

// The fixture's init opens the four boxes sistem_a to sistem_d and registers adapters for the four
// type numbers. It hands out one table object per kind, named a for groups, b for tutorials, c for
// steps and d for images. The deletion journal uses the same letters.
TEST_F(VeritabaniSistemTest, InitOpensTheFourBoxesOnceAndHandsOutOneTableEach) {
    for (const char* ad : {"sistem_a", "sistem_b", "sistem_c", "sistem_d"})
        EXPECT_NE(KutuDeposu::inst().acikKutu(ad), nullptr) << ad;
    for (int tip : {50, 51, 52, 53}) EXPECT_TRUE(KutuDeposu::inst().adapterVarMi(tip)) << tip;
    // Equal addresses show that the accessor returns the same table each call rather than building
    // a new one.
    EXPECT_EQ(&vs().ogretici(), &vs().ogretici());
    EXPECT_EQ(vs().ogretici().tabloAdi(), "b");
    EXPECT_EQ(vs().ogreticiGrup().tabloAdi(), "a");
    EXPECT_EQ(vs().ogreticiAdim().tabloAdi(), "c");
    EXPECT_EQ(vs().ogreticiResim().tabloAdi(), "d");
    EXPECT_EQ(vs().ogreticiResim().box().ad(), "sistem_d");
    // A second call returns at once and keeps the tables.
    auto* tablo = &vs().ogreticiAdim();
    // A second init with the type already set is awaited, and the step table pointer taken before
    // it must still be current afterwards.
    test::bekle(vs().init(VeritabaniType::restVeKutu));
    EXPECT_EQ(&vs().ogreticiAdim(), tablo);
}

// Both singletons are reset, and the data folder is pointed under a regular file, at dosya/alt, so
// the box folder cannot be created and init is expected to throw out of bekle.
TEST_F(VeritabaniSistemTest, InitFailsWhenABoxCannotBeOpened) {
    VeritabaniSistem::inst().testIcinSifirla();
    GenelKutuServis::testIcinSifirla();
    auto ayar = KurulumAyar::testDegerleri();
    const QString dosya = dir.filePath("dosya");
    yaz("dosya", "not a folder");
    ayar["store/data_folder"] = dosya + "/alt";
    KurulumAyar::testIcinAyarla(ayar);
    EXPECT_ANY_THROW(test::bekle(vs().init(VeritabaniType::restVeKutu)));
}

// The set lists tutorials 9, 7 and 8, in groups 2, 1 and 1, and steps 72, 80, 70 and 71. The
// fourth adim argument (3, 1, 2 for steps 72, 70, 71) does not sort the result.
TEST_F(VeritabaniSistemTest, QueriesKeepTheRecordsOfOneGroupOrTutorialInKeyOrder) {
    ASSERT_TRUE(esitle(set(ojson::array({ogretici(9, 2, "C"), ogretici(7, 1, "A"), ogretici(8, 1, "B")}), {},
                           ojson::array({adim(72, 7, 702, 3), adim(80, 8, 800, 1), adim(70, 7, 700, 1),
                                         adim(71, 7, 701, 2)}))));
    std::vector<qint64> v;
    for (auto& o : test::bekle(vs().ogretici().listeleFromGrup(1))) v.push_back(o->uid);
    EXPECT_EQ(v, (std::vector<qint64>{7, 8}));
    // A group with no tutorials yields an empty list, not an error.
    EXPECT_TRUE(test::bekle(vs().ogretici().listeleFromGrup(3)).empty());
    v.clear();
    for (auto& a : test::bekle(vs().ogreticiAdim().listeleFromOgretici(7))) v.push_back(a->uid);
    EXPECT_EQ(v, (std::vector<qint64>{72, 70, 71}));  // key order: as added
    EXPECT_TRUE(test::bekle(vs().ogreticiAdim().listeleFromOgretici(99)).empty());
}

// ornekSet holds tutorials 7 and 8, steps 70 to 72, groups 1 and 2 and images 700 to 702. Each
// stored tutorial's zaman equals the fixture clock simdi. A first sync into an empty store
// journals nothing.
TEST_F(VeritabaniSistemTest, TheSetIsStoredWithAddTimesAndSetting9) {
    ASSERT_TRUE(esitle(ornekSet()));
    EXPECT_EQ(uidler(vs().ogretici()), (std::vector<qint64>{7, 8}));
    EXPECT_EQ(uidler(vs().ogreticiAdim()), (std::vector<qint64>{70, 71, 72}));
    EXPECT_EQ(uidler(vs().ogreticiGrup()), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(uidler(vs().ogreticiResim()), (std::vector<qint64>{700, 701, 702}));
    for (auto& o : test::bekle(vs().ogretici().listele())) EXPECT_EQ(o->zaman, simdi);
    // Pending events run before the last-sync setting and the journal are read back.
    test::olaylariIsle(10);
    EXPECT_EQ(ayar().esitlemeSonKayitUtc(), simdi);
    EXPECT_TRUE(silinenler().empty());
}

// The second sync runs with the clock moved 100 ahead and tutorial 7's title, key g of the first
// entry under a, changed. The same hivKey, a box length still at 2 and an empty journal show an
// in-place update rather than a delete followed by an add.
TEST_F(VeritabaniSistemTest, ATutorialListedAgainIsUpdatedInPlaceUnderItsKey) {
    ASSERT_TRUE(esitle(ornekSet()));
    const auto onceki = test::bekle(vs().ogretici().getirFromUid(7));
    const auto anahtar = onceki->hivKey;
    simdi += 100;
    ojson s = ornekSet();
    s["a"][0]["g"] = "Yeni kalem";
    ASSERT_TRUE(esitle(s));
    auto o = test::bekle(vs().ogretici().getirFromUid(7));
    EXPECT_EQ(o->baslik, "Yeni kalem");
    EXPECT_EQ(o->hivKey, anahtar);
    EXPECT_EQ(vs().ogretici().box().uzunluk(), 2);
    EXPECT_TRUE(silinenler().empty());
}

// The set still lists the groups and images, so only tutorials and steps change. Step 70 stays
// although its tutorial 7 is gone: the sync does not cascade.
TEST_F(VeritabaniSistemTest, WhatTheSetDoesNotListIsDeletedAndJournalled) {
    ASSERT_TRUE(esitle(ornekSet()));
    // An empty tutorial list removes every tutorial, even with no deletion list entries.
    ojson s = ornekSet();
    s["a"] = ojson::array();
    s["c"] = ojson::array({adim(70, 7, 700, 1)});
    ASSERT_TRUE(esitle(s));
    EXPECT_TRUE(uidler(vs().ogretici()).empty());
    EXPECT_EQ(uidler(vs().ogreticiAdim()), (std::vector<qint64>{70}));
    test::olaylariIsle(20);
    // Each removed record is journalled under its table letter: b for tutorials 7 and 8, c for
    // steps 71 and 72.
    EXPECT_EQ(silinenler(), (std::vector<std::pair<QString, qint64>>{{"b", 7}, {"b", 8}, {"c", 71}, {"c", 72}}));
}

// Each deletion entry is {a: uid, b: kind}. Kinds 1 to 4 remove tutorial 8, step 71, group 2 and
// image 702. Kind 5 on uid 7 and kind 0 on uid 1 remove nothing. Kind 1 on the unknown uid 12345
// is passed over without failing the sync.
TEST_F(VeritabaniSistemTest, TheDeletionListRemovesByKindAndPassesOverOtherKinds) {
    // The deletion entries name records that the set itself still lists.
    ojson s = ornekSet();
    s["e"] = ojson::array({ojson{{"a", 8}, {"b", 1}}, ojson{{"a", 71}, {"b", 2}}, ojson{{"a", 2}, {"b", 3}},
                           ojson{{"a", 702}, {"b", 4}}, ojson{{"a", 7}, {"b", 5}}, ojson{{"a", 1}, {"b", 0}},
                           ojson{{"a", 12345}, {"b", 1}}});
    ASSERT_TRUE(esitle(s));
    EXPECT_EQ(uidler(vs().ogretici()), (std::vector<qint64>{7}));
    EXPECT_EQ(uidler(vs().ogreticiAdim()), (std::vector<qint64>{70, 72}));
    EXPECT_EQ(uidler(vs().ogreticiGrup()), (std::vector<qint64>{1}));
    EXPECT_EQ(uidler(vs().ogreticiResim()), (std::vector<qint64>{700, 701}));
}

// Tutorial uid 0 is stored under a positive local uid. The same set synced again yields a
// different uid, so uid-less entries are never matched across syncs, and the old local uid is
// journalled under b.
TEST_F(VeritabaniSistemTest, AnObjectWithoutUidGetsALocalUidAndIsDeletedByTheNextSync) {
    ojson s = set(ojson::array({ogretici(0, 1, "Yeni")}));
    ASSERT_TRUE(esitle(s));
    auto liste = test::bekle(vs().ogretici().listele());
    ASSERT_EQ(liste.size(), 1u);
    const qint64 yerel = liste[0]->uid;
    EXPECT_GT(yerel, 0);
    ASSERT_TRUE(esitle(s));
    liste = test::bekle(vs().ogretici().listele());
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_NE(liste[0]->uid, yerel);
    test::olaylariIsle(20);
    EXPECT_EQ(silinenler(), (std::vector<std::pair<QString, qint64>>{{"b", yerel}}));
}

// fromJson is called on its own. Its throw means the reply never reaches a sync, and the checks
// confirm that the earlier tutorials and groups are untouched.
TEST_F(VeritabaniSistemTest, ASetThatDoesNotReadIsRefusedBeforeAnythingIsWritten) {
    ASSERT_TRUE(esitle(ornekSet()));
    ojson s = set();  // would delete everything if it were applied
    s["d"] = ojson::array({ojson{{"a", 1}, {"c", "a text"}}});
    EXPECT_THROW(OgreticiKontrolCevapDto::fromJson(s), std::runtime_error);
    EXPECT_EQ(uidler(vs().ogretici()), (std::vector<qint64>{7, 8}));
    EXPECT_EQ(uidler(vs().ogreticiGrup()), (std::vector<qint64>{1, 2}));
}
