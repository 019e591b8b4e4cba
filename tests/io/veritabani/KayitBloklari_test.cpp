// The records an opening reads share blocks of memory: they outlive their box,
// a block goes back only with its last record (on any thread), and nothing is
// kept after a failed opening. Saving a record needs no pointer to itself.
#include <gtest/gtest.h>

#include <thread>

#include "ayar/Ayar.h"
#include "io/veritabani/GenelKayitlar.h"
#include "io/veritabani/KayitBloklari.h"
#include "support/BozukKutu.h"
#include "support/KutuFixture.h"

namespace {

std::shared_ptr<Ayar> ayar(int i, qint64 deger) {
    auto a = std::make_shared<Ayar>();
    a->grup = i / 100;
    a->anahtar = i % 100;
    a->zaman = 1700000000 + i;
    a->deger = deger;
    return a;
}

class KayitBloklari : public KutuFixture {
protected:
    void SetUp() override {
        KutuFixture::SetUp();
        KutuDeposu::inst().adapterKaydet(Ayar::adapter());
        KutuDeposu::inst().adapterKaydet(MesajDosya::adapter());
    }
    KutuHam* yenidenAyarAc() {
        KutuDeposu::inst().testIcinSifirla();
        KutuDeposu::inst().adapterKaydet(Ayar::adapter());
        KutuDeposu::inst().adapterKaydet(MesajDosya::adapter());
        return test::bekle(KutuDeposu::inst().kutuAc("ay", Ayar::TIP));
    }
    // 3,000 settings (several blocks of records), the first 500 of them written
    // twice, so that the opening also frees records of its own.
    void doldur() {
        KutuHam* k = test::bekle(KutuDeposu::inst().kutuAc("ay", Ayar::TIP));
        std::vector<std::pair<KutuAnahtar, KutuDeger>> v;
        for (int i = 0; i < 3000; ++i) v.emplace_back(KutuAnahtar(quint32(i)), ayar(i, i));
        for (int i = 0; i < 500; ++i) v.emplace_back(KutuAnahtar(quint32(i)), ayar(i, -i));
        test::bekle(k->putHepsi(std::move(v)));
    }
};

TEST_F(KayitBloklari, RecordsOutliveTheirBoxAndTheLastOneOfABlockGivesItBackOnAnyThread) {
    doldur();
    const int once = kayitblok::Blok::testIcinCanli();
    std::vector<std::shared_ptr<Ayar>> kayitlar;
    {
        Kutu<Ayar> kutu(yenidenAyarAc());
        kayitlar = kutu.degerler();
    }
    ASSERT_EQ(kayitlar.size(), 3000u);
    const int acilinca = kayitblok::Blok::testIcinCanli();
    EXPECT_GT(acilinca, once + 3) << "the records of one opening come from blocks";

    // The box closed: its records are still whole.
    KutuDeposu::inst().testIcinSifirla();
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(std::get<qint64>(kayitlar[size_t(i)]->deger), i < 500 ? -i : i) << i;
        ASSERT_EQ(kayitlar[size_t(i)]->zaman, 1700000000 + i);
        EXPECT_FALSE(kayitlar[size_t(i)]->isBagli());
    }

    // Every other record dropped: every block still holds some.
    for (size_t i = 0; i < kayitlar.size(); i += 2) kayitlar[i].reset();
    EXPECT_EQ(kayitblok::Blok::testIcinCanli(), acilinca);
    for (size_t i = 1; i < kayitlar.size(); i += 2) ASSERT_EQ(kayitlar[i]->zaman, 1700000000 + qint64(i));

    // The rest dropped on another thread: every block is given back.
    std::thread([k = std::move(kayitlar)]() mutable { k.clear(); }).join();
    EXPECT_EQ(kayitblok::Blok::testIcinCanli(), once);
}

TEST_F(KayitBloklari, AnOpeningThatFailsKeepsNoBlock) {
    doldur();
    // A sound frame whose value type the store does not know, after the 3,500 good ones.
    QByteArray deger(1, char(31));
    ASSERT_TRUE(bozuk::yaz(yol("ay.kutu"), bozuk::oku(yol("ay.kutu")) + bozuk::cerceve(bozuk::intAnahtar(9999), deger)));
    KutuDeposu::inst().testIcinSifirla();
    const int once = kayitblok::Blok::testIcinCanli();
    KutuDeposu::inst().adapterKaydet(Ayar::adapter());
    EXPECT_THROW(test::bekle(KutuDeposu::inst().kutuAc("ay", Ayar::TIP)), KutuBozukHatasi);
    EXPECT_EQ(kayitblok::Blok::testIcinCanli(), once);
}

TEST_F(KayitBloklari, ARecordSavedAgainIsWrittenFromOrdinaryAndLazyBoxes) {
    doldur();
    // Ordinary box: a record read at the opening, changed and saved.
    Kutu<Ayar> kutu(yenidenAyarAc());
    auto a = kutu.getSenkron(KutuAnahtar(quint32(7)));
    ASSERT_TRUE(a);
    a->deger = qint64(77);
    test::bekle(a->kaydet());
    EXPECT_EQ(kutu.getSenkron(KutuAnahtar(quint32(7))), a) << "the box keeps the same object";
    a.reset();
    EXPECT_EQ(std::get<qint64>(Kutu<Ayar>(yenidenAyarAc()).getSenkron(KutuAnahtar(quint32(7)))->deger), 77);

    // Lazy box: a record read by get, changed and saved.
    KutuHam* t = tembelAc("td");
    test::bekle(t->put(KutuAnahtar(quint32(1)), std::make_shared<MesajDosya>()));
    auto d = test::bekle(t->get(KutuAnahtar(quint32(1))));
    ASSERT_TRUE(d);
    auto md = std::dynamic_pointer_cast<MesajDosya>(std::get<std::shared_ptr<KutuKaydi>>(*d));
    ASSERT_TRUE(md);
    md->bytes = QByteArray("yeni");
    test::bekle(md->kaydet());
    md.reset();
    d.reset();
    KutuDeposu::inst().testIcinSifirla();
    KutuDeposu::inst().adapterKaydet(MesajDosya::adapter());
    t = tembelAc("td");
    d = test::bekle(t->get(KutuAnahtar(quint32(1))));
    ASSERT_TRUE(d);
    EXPECT_EQ(std::dynamic_pointer_cast<MesajDosya>(std::get<std::shared_ptr<KutuKaydi>>(*d))->bytes, QByteArray("yeni"));
}

}  // namespace
