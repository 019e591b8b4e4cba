// The ordered index of a box against the standard ordered map: the same
// entries in the same order through puts and erasures in any key order, each
// entry at one address while it lives, nothing kept after a failed put, and
// few leaves left after most entries are erased.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>

#include "io/veritabani/KutuDeger.h"
#include "io/veritabani/SiraliDizin.h"

namespace {

// Counts the values alive, and fails to be made from a negative number.
struct Deger {
    static inline int canli = 0;
    int v = 0;
    Deger() { ++canli; }
    explicit Deger(int x) : v(x) {
        if (x < 0) throw std::runtime_error("no value");
        ++canli;
    }
    Deger(const Deger& o) : v(o.v) { ++canli; }
    Deger& operator=(const Deger&) = default;
    ~Deger() { --canli; }
};

using Dizin = SiraliDizin<KutuAnahtar, Deger>;

KutuAnahtar anahtar(int i, bool metin) { return metin ? KutuAnahtar(QStringLiteral("k%1").arg(i)) : KutuAnahtar(quint32(i)); }

void ayniMi(const Dizin& d, const std::map<KutuAnahtar, int>& m, const std::map<KutuAnahtar, const Deger*>& yerler) {
    ASSERT_EQ(d.size(), m.size());
    ASSERT_EQ(d.empty(), m.empty());
    auto it = m.begin();
    for (const auto& [k, g] : d) {
        ASSERT_NE(it, m.end());
        ASSERT_EQ(k, it->first);
        ASSERT_EQ(g.v, it->second);
        ASSERT_EQ(&g, yerler.at(k)) << "an entry moved: " << k.toString().toStdString();
        ++it;
    }
    ASSERT_EQ(it, m.end());
}

struct Desen {
    const char* ad;
    int adet;
    int silinen;  // how many of them are erased again, in random order
    bool karisik;  // keys in random order, else rising
    bool azalan;  // keys in falling order
    bool metin;  // half of the keys are texts
};

TEST(SiraliDizin, KeepsTheSameEntriesInTheSameOrderAsAnOrderedMap) {
    const Desen desenler[] = {
        {"rising", 2000, 0, false, false, false},
        {"falling", 2000, 0, false, true, false},
        {"random", 3000, 0, true, false, false},
        {"random, most erased", 3000, 2900, true, false, false},
        {"rising, all erased", 1500, 1500, false, false, false},
        {"random text and number keys, half erased", 3000, 1500, true, false, true},
    };
    for (const Desen& ds : desenler) {
        SCOPED_TRACE(ds.ad);
        std::mt19937 rnd(12345);
        std::vector<int> sira(ds.adet);
        for (int i = 0; i < ds.adet; ++i) sira[i] = ds.azalan ? ds.adet - 1 - i : i;
        if (ds.karisik) std::shuffle(sira.begin(), sira.end(), rnd);
        {
            Dizin d;
            std::map<KutuAnahtar, int> m;
            std::map<KutuAnahtar, const Deger*> yerler;
            int adim = 0;
            for (int i : sira) {
                const KutuAnahtar k = anahtar(i, ds.metin && i % 2 == 1);
                auto [it, yeni] = d.try_emplace(k, i);
                ASSERT_TRUE(yeni);
                ASSERT_EQ(it->first, k);
                yerler[k] = &it->second;
                m[k] = i;
                // A key already there keeps its entry and takes nothing.
                auto [it2, yeni2] = d.try_emplace(k, -1);
                ASSERT_FALSE(yeni2);
                ASSERT_EQ(&it2->second, &it->second);
                if (++adim % 250 == 0) ayniMi(d, m, yerler);
            }
            ayniMi(d, m, yerler);
            std::shuffle(sira.begin(), sira.end(), rnd);
            for (int j = 0; j < ds.silinen; ++j) {
                const KutuAnahtar k = anahtar(sira[j], ds.metin && sira[j] % 2 == 1);
                ASSERT_EQ(d.erase(k), 1u);
                ASSERT_EQ(d.erase(k), 0u);
                m.erase(k);
                yerler.erase(k);
                if (++adim % 250 == 0) ayniMi(d, m, yerler);
            }
            ayniMi(d, m, yerler);
            // Every key still there is found; every key erased is not.
            for (int i = 0; i < ds.adet; ++i) {
                const KutuAnahtar k = anahtar(i, ds.metin && i % 2 == 1);
                const auto it = std::as_const(d).find(k);
                ASSERT_EQ(it != d.end(), m.count(k) == 1);
                ASSERT_EQ(d.count(k), m.count(k));
                if (it != d.end()) {
                    ASSERT_EQ(it->second.v, m.at(k));
                }
            }
            // Keys before the first and past the last.
            EXPECT_EQ(d.count(KutuAnahtar(QStringLiteral("zzz"))), 0u);
            d[KutuAnahtar(QStringLiteral("zzz"))].v = 7;
            EXPECT_EQ(d.find(KutuAnahtar(QStringLiteral("zzz")))->second.v, 7);
            EXPECT_EQ(Deger::canli, int(m.size()) + 1);
            d.clear();
            EXPECT_TRUE(d.empty());
            EXPECT_EQ(d.begin(), d.end());
            EXPECT_EQ(Deger::canli, 0);
            d.try_emplace(KutuAnahtar(quint32(5)), 5);
            EXPECT_EQ(d.begin()->second.v, 5);
        }
        EXPECT_EQ(Deger::canli, 0) << "the index kept or lost values";
    }
}

TEST(SiraliDizin, AValueThatFailsToBeMadeLeavesTheIndexAsItWas) {
    Dizin d;
    for (int i = 0; i < 300; ++i) d.try_emplace(KutuAnahtar(quint32(i * 2 + 2)), i);
    const int canli = Deger::canli;
    // Past the last key, in the middle of a full leaf, before every key, and a text after every number.
    for (const KutuAnahtar& k : {KutuAnahtar(quint32(1001)), KutuAnahtar(quint32(101)), KutuAnahtar(quint32(0)), KutuAnahtar("a")})
        EXPECT_THROW(d.try_emplace(k, -1), std::runtime_error);
    EXPECT_EQ(d.size(), 300u);
    EXPECT_EQ(Deger::canli, canli);
    int i = 0;
    for (const auto& [k, g] : d) {
        ASSERT_EQ(k, KutuAnahtar(quint32(i * 2 + 2)));
        ASSERT_EQ(g.v, i);
        ++i;
    }
    EXPECT_EQ(i, 300);
}

TEST(SiraliDizin, LeavesStayFewAsKeysRiseAndAfterMostAreErased) {
    {
        // Rising keys fill each leaf before the next one starts.
        Dizin d;
        for (int i = 0; i < 1280; ++i) d.try_emplace(KutuAnahtar(quint32(i)), i);
        EXPECT_EQ(d.testIcinYaprakSayisi(), 10u);
    }
    {
        // Thin leaves join their neighbours: 100 entries left of 10,000 need few leaves.
        Dizin d;
        std::mt19937 rnd(7);
        std::vector<int> sira(10000);
        for (int i = 0; i < 10000; ++i) sira[i] = i;
        std::shuffle(sira.begin(), sira.end(), rnd);
        for (int i : sira) d.try_emplace(KutuAnahtar(quint32(i)), i);
        const std::size_t once = d.testIcinYaprakSayisi();
        std::shuffle(sira.begin(), sira.end(), rnd);
        for (int j = 0; j < 9900; ++j) d.erase(KutuAnahtar(quint32(sira[j])));
        EXPECT_EQ(d.size(), 100u);
        EXPECT_LE(d.testIcinYaprakSayisi(), 8u) << "of " << once << " leaves before the erasures";
    }
}

}  // namespace
