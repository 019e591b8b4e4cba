// Record and table bases: hooks, stamps, the deletion journal, list comparison.
#include <gtest/gtest.h>

#include "core/ListeKiyaslama.h"
#include "io/veritabani/KutuTablo.h"
#include "support/KutuFixture.h"

namespace {

// A local record of type 201 with one text field at index 2 after the base fields. Its writer and
// reader must use the same field indexes.
class Okulcuk : public EntityLocal {
public:
    static constexpr int TIP = 201;
    int tipId() const override { return TIP; }
    QString ad;
    static std::shared_ptr<Okulcuk> yeni(qint64 id, QString ad = {}) {
        auto o = std::make_shared<Okulcuk>();
        o->id = id;
        o->ad = std::move(ad);
        return o;
    }
    static std::shared_ptr<KayitAdapterTemel> adapter() {
        return std::make_shared<KayitAdapter<Okulcuk>>(
            TIP,
            [](const Okulcuk& o, AlanYazici& y) {
                y.yaz(2, o.ad);
                o.tabanYaz(y);
            },
            [](const AlanOkuyucu& r) {
                auto o = std::make_shared<Okulcuk>();
                o->ad = r.metin(2);
                o->tabanOku(r);
                return o;
            });
    }
    using EntityLocal::tabanOku;
    using EntityLocal::tabanYaz;
};

// A record of type 202 holding only the base fields, for the base table that assigns uids.
class Adim : public EntityBase {
public:
    static constexpr int TIP = 202;
    int tipId() const override { return TIP; }
    static std::shared_ptr<KayitAdapterTemel> adapter() {
        return std::make_shared<KayitAdapter<Adim>>(
            TIP, [](const Adim& a, AlanYazici& y) { a.tabanYaz(y); },
            [](const AlanOkuyucu& r) {
                auto a = std::make_shared<Adim>();
                a->tabanOku(r);
                return a;
            });
    }
    using EntityBase::tabanOku;
    using EntityBase::tabanYaz;
};

class OkulcukTablo : public KutuTabloLocal<Okulcuk> {
public:
    using KutuTabloLocal::KutuTabloLocal;
    // An optional cascade hook the test sets. Without it, silBaglantiliKayitlar allows the
    // deletion by returning true.
    std::function<QCoro::Task<bool>(std::shared_ptr<Okulcuk>)> kaskad;
    QCoro::Task<bool> silBaglantiliKayitlar(std::shared_ptr<Okulcuk> k) override {
        if (kaskad) co_return co_await kaskad(k);
        co_return true;
    }
};

class Tablolar : public GenelFixture {
protected:
    // The adapters are registered before the three boxes are opened, so their records can be
    // decoded on open.
    void SetUp() override {
        GenelFixture::SetUp();
        KutuDeposu::inst().adapterKaydet(Okulcuk::adapter());
        KutuDeposu::inst().adapterKaydet(Adim::adapter());
        okul = std::make_unique<OkulcukTablo>("e", Kutu<Okulcuk>(ac("virelo_e")));
        bagli = std::make_unique<OkulcukTablo>("f", Kutu<Okulcuk>(ac("virelo_f")));
        adim = std::make_unique<KutuTabloBase<Adim>>("c", Kutu<Adim>(ac("sistem_c")));
    }
    // Lets pending events run, then reads the deletion journal as (table, id) pairs in the journal
    // box's order.
    std::vector<std::pair<QString, qint64>> gunluk() {
        test::olaylariIsle(10);
        std::vector<std::pair<QString, qint64>> v;
        for (auto& s : GenelKutuServis::sl().degerler()) v.emplace_back(s->tabloAdi, s->id);
        return v;
    }
    std::vector<qint64> idler(OkulcukTablo& t) {
        std::vector<qint64> v;
        for (auto& k : test::bekle(t.listele())) v.push_back(k->id);
        return v;
    }
    std::unique_ptr<OkulcukTablo> okul, bagli;
    std::unique_ptr<KutuTabloBase<Adim>> adim;
};

}  // namespace

TEST_F(Tablolar, FirstAddTakesKeyZeroAndStampsTheLastWrite) {
    // simdi is the fixture's clock, used for both the record stamp and the last-write setting.
    simdi = 1700000500;
    auto o = Okulcuk::yeni(7, "A");
    EXPECT_TRUE(test::bekle(okul->ekle(o)));
    EXPECT_EQ(o->hivKey, std::optional<qint64>(0));
    EXPECT_EQ(o->zaman, 1700000500);
    test::olaylariIsle(10);
    // The last-write time reaches the settings only after the events are processed.
    EXPECT_EQ(ayar().esitlemeSonKayitUtc(), 1700000500);
    auto liste = test::bekle(okul->listele());
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0]->hivKey, std::optional<qint64>(0));
    EXPECT_EQ(test::bekle(okul->getirFromId(7))->ad, "A");
    EXPECT_EQ(test::bekle(okul->getirFromId(8)), nullptr);
}

TEST_F(Tablolar, BaseTableGivesFreshUidOnlyBelowOne) {
    auto a = std::make_shared<Adim>();
    auto b = std::make_shared<Adim>();
    b->uid = 42;
    test::bekle(adim->ekle(a));
    test::bekle(adim->ekle(b));
    // A uid below 1 is replaced with a fresh one no smaller than simdi*1000, while 42 is kept.
    EXPECT_GE(a->uid, simdi * 1000);
    EXPECT_EQ(b->uid, 42);
    test::bekle(adim->silFromUid(42));
    EXPECT_EQ(gunluk(), (std::vector<std::pair<QString, qint64>>{{"c", 42}}));
}

TEST_F(Tablolar, UpdateNeedsTheStoreKeyThatListComparisonCarriesOver) {
    test::bekle(okul->ekleToplu({Okulcuk::yeni(1, "a"), Okulcuk::yeni(2, "b"), Okulcuk::yeni(3, "c")}));
    auto cevap = Okulcuk::yeni(2, "B");
    cevap->zaman = 111;
    try {
        test::bekle(okul->guncelle(cevap));
        FAIL() << "update without a key must fail";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Güncelleme için gerekli olan hiv key null. box.name=virelo_e");
    }
    // Comparison pairs the reply with existing record 2 by id and copies that record's store key
    // onto it.
    ListeKiyaslama<Okulcuk> k(test::bekle(okul->listele()), {cevap});
    ASSERT_EQ(k.guncellenecekler.size(), 1u);
    EXPECT_TRUE(test::bekle(okul->guncelle(k.guncellenecekler[0])));
    auto liste = test::bekle(okul->listele());
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[1]->ad, "B");  // same key, same place
    EXPECT_EQ(liste[1]->hivKey, std::optional<qint64>(1));
    EXPECT_EQ(liste[1]->zaman, 111);  // the service's time stays
}

TEST_F(Tablolar, DeleteAllOnAnEmptyTableStampsOnceAndJournalsNothing) {
    simdi = 1700000900;
    // Deleting everything from an empty table still stamps the last-write time.
    EXPECT_TRUE(test::bekle(okul->hepsiniSil()));
    test::olaylariIsle(10);
    EXPECT_EQ(ayar().esitlemeSonKayitUtc(), 1700000900);
    EXPECT_TRUE(gunluk().empty());
}

TEST_F(Tablolar, DeleteByConditionCascadesAndJournalsTheParentAfterItsChildren) {
    test::bekle(okul->ekleToplu({Okulcuk::yeni(1), Okulcuk::yeni(2), Okulcuk::yeni(3)}));
    test::bekle(bagli->ekleToplu({Okulcuk::yeni(10), Okulcuk::yeni(20)}));
    // Each deleted parent removes its child with id*10 from the second table before the parent
    // itself goes.
    okul->kaskad = [this](std::shared_ptr<Okulcuk> o) -> QCoro::Task<bool> {
        co_return co_await bagli->silFromPrimaryKey(o->id * 10);
    };
    const auto eskiBoy = oku("virelo_e.kutu").size();
    // The condition selects ids 1 and 2, whose children are 10 and 20.
    EXPECT_TRUE(test::bekle(okul->silKosulBase(true, [](const Okulcuk& o) { return o.id != 3; })));
    EXPECT_EQ(idler(*okul), (std::vector<qint64>{3}));
    EXPECT_TRUE(idler(*bagli).empty());
    EXPECT_EQ(oku("virelo_e.kutu").size() - eskiBoy, 2 * 13);  // two deletion frames
    // All the children's journal entries come before the parents' entries.
    EXPECT_EQ(gunluk(), (std::vector<std::pair<QString, qint64>>{{"f", 10}, {"f", 20}, {"e", 1}, {"e", 2}}));
}

TEST_F(Tablolar, SyncWritersUseNoHooks) {
    auto o = Okulcuk::yeni(5, "x");
    o->zaman = 99;
    // Sync writers leave zaman untouched and do not put the store key back on the object.
    test::bekle(okul->ekleEsitleme({o}));
    EXPECT_EQ(o->zaman, 99);
    EXPECT_FALSE(o->hivKey.has_value());
    auto yeni = Okulcuk::yeni(5, "y");
    auto bilinmeyen = Okulcuk::yeni(6, "z");
    // The record with id 6 is unknown, so the sync update skips it and adds nothing.
    test::bekle(okul->guncelleTopluEsitleme({yeni, bilinmeyen}));
    auto liste = test::bekle(okul->listele());
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0]->ad, "y");
    test::bekle(okul->silEsitlemeToplu(liste));
    EXPECT_TRUE(idler(*okul).empty());
    EXPECT_TRUE(gunluk().empty());
    // No sync write stamped the last-write time.
    EXPECT_EQ(ayar().esitlemeSonKayitUtc(), 0);
}

// A wipe journals every record; the journal keeps only the newest deletions.
TEST_F(Tablolar, TheDeletionJournalKeepsOnlyTheNewestDeletions) {
    // A wipe of n records journals n deletions, which is 700 more than the journal may hold.
    const int n = EsitlemeServis::SILINEN_EN_COK + 700;
    std::vector<std::shared_ptr<Okulcuk>> kayitlar;
    for (int i = 1; i <= n; ++i) kayitlar.push_back(Okulcuk::yeni(i));
    test::bekle(okul->ekleEsitleme(kayitlar));
    EXPECT_TRUE(test::bekle(okul->hepsiniSil()));

    auto sonunu = [](int kac, int son) {
        std::vector<std::pair<QString, qint64>> v;
        for (int id = son - kac + 1; id <= son; ++id) v.emplace_back("e", id);
        return v;
    };
    const auto g = gunluk();
    // The trimmed journal holds between SILINEN_KALAN and SILINEN_EN_COK entries, and they are the
    // newest ones, ending at id n.
    EXPECT_GE(int(g.size()), EsitlemeServis::SILINEN_KALAN);
    EXPECT_LE(int(g.size()), EsitlemeServis::SILINEN_EN_COK);
    EXPECT_EQ(g, sonunu(int(g.size()), n));
    // The trimmed entries are gone from the file too, not only from memory.
    EXPECT_LT(oku("sl.kutu").size(), qsizetype(EsitlemeServis::SILINEN_EN_COK) * 50);

    // A journal that grew before it was bounded is trimmed when the store opens.
    for (int i = 0; i < 3 * EsitlemeServis::SILINEN_EN_COK; ++i) {
        auto s = std::make_shared<Silinen>();
        s->id = n + 1 + i;
        s->tabloAdi = "f";
        test::bekle(GenelKutuServis::sl().add(s));
    }
    // The tables are dropped before the services are reset, so that init starts fresh and trims
    // the journal while opening.
    okul.reset();
    bagli.reset();
    adim.reset();
    GenelKutuServis::testIcinSifirla();
    GenelAyar::inst().testIcinSifirla();
    test::bekle(GenelAyar::inst().init());
    const auto kalan = GenelKutuServis::sl().degerler();
    ASSERT_EQ(int(kalan.size()), EsitlemeServis::SILINEN_KALAN);
    // The newest SILINEN_KALAN ids survive, the first being the last id minus SILINEN_KALAN plus
    // 1.
    EXPECT_EQ(kalan.front()->id, n + 3 * EsitlemeServis::SILINEN_EN_COK - EsitlemeServis::SILINEN_KALAN + 1);
    EXPECT_EQ(kalan.back()->id, n + 3 * EsitlemeServis::SILINEN_EN_COK);
    EXPECT_LT(oku("sl.kutu").size(), qsizetype(EsitlemeServis::SILINEN_KALAN) * 50);
}

TEST(ListeKiyaslamaTest, SplitsByIdAndFollowsTheTieRules) {
    // Gives each record a store key counting up from 100 by position.
    auto id = [](std::initializer_list<qint64> l) {
        std::vector<std::shared_ptr<Okulcuk>> v;
        qint64 key = 100;
        for (auto i : l) {
            v.push_back(Okulcuk::yeni(i));
            v.back()->hivKey = key++;
        }
        return v;
    };
    auto ids = [](const std::vector<std::shared_ptr<Okulcuk>>& v) {
        std::vector<qint64> r;
        for (auto& o : v) r.push_back(o->id);
        return r;
    };
    // Old ids 1, 2 and 3 have keys 100, 101 and 102. Id 1 is deleted, 2 and 3 are updated taking
    // keys 101 and 102, and 4 is added.
    ListeKiyaslama<Okulcuk> k(id({1, 2, 3}), id({2, 3, 4}));
    EXPECT_EQ(ids(k.silinecekler), (std::vector<qint64>{1}));
    EXPECT_EQ(ids(k.guncellenecekler), (std::vector<qint64>{2, 3}));
    EXPECT_EQ(k.guncellenecekler[0]->hivKey, std::optional<qint64>(101));
    EXPECT_EQ(k.guncellenecekler[1]->hivKey, std::optional<qint64>(102));
    EXPECT_EQ(ids(k.eklenecekler), (std::vector<qint64>{4}));

    ListeKiyaslama<Okulcuk> bos({}, {});
    EXPECT_TRUE(bos.eklenecekler.empty() && bos.guncellenecekler.empty() && bos.silinecekler.empty());

    // Two existing records match one new one: it is updated twice and keeps the later key.
    auto yeni = id({7});
    ListeKiyaslama<Okulcuk> cift(id({7, 7}), yeni);
    EXPECT_EQ(cift.guncellenecekler.size(), 2u);
    EXPECT_EQ(yeni[0]->hivKey, std::optional<qint64>(101));
    // Two new records match one existing: the first updates it, the second is dropped.
    ListeKiyaslama<Okulcuk> iki(id({7}), id({7, 7}));
    EXPECT_EQ(iki.guncellenecekler.size(), 1u);
    EXPECT_TRUE(iki.eklenecekler.empty());
    // An alternative test is asked after isEsit.
    ListeKiyaslama<Okulcuk> alt(id({1}), id({2}), [](const Okulcuk& a, const Okulcuk& b) { return a.id + b.id == 3; });
    EXPECT_EQ(ids(alt.guncellenecekler), (std::vector<qint64>{2}));
}
