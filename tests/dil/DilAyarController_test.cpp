// The language screen's controller and the language tile: the list, the search,
// and what a choice stores, reloads and redraws.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ayar/AyarTestFixture.h"
#include "ayar/dil/DilAyarController.h"
#include "ayar/dil/DilAyarWidgetController.h"
#include "ayar/dil/DilData.h"
#include "ayar/dil/DilGenel.h"
#include "widget/ArayuzMetin.h"
#include "widget/BildirimKatmani.h"
#include "widget/Gorunum.h"
#include "widget/Navigasyon.h"
#include "widget/WidgetYardim.h"
#include "widget/dialog/Dialoglar.h"

namespace {

// SetUp loads the English texts, sets the system locale to English, clears any fixed appearance,
// closes notices and opens the test screen. TearDown closes dialogs, resets navigation and
// notices, clears the fallback mark, runs the base teardown and then refreshes Gorunum.
class DilAyarTest : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        ayar().setDeger(3, 1);  // notice sounds off
        test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"en", {}, {}}));
        genel().sistemLocale = DilEtiketi{"en", {}, {}};
        Gorunum::inst().testIcinAyarla(std::nullopt);
        BildirimKatmani::inst().hepsiniKapat();
        test::ekranAc();
    }
    void TearDown() override {
        test::dialoglariKapat();
        Navigasyon::inst().testIcinSifirla();
        BildirimKatmani::inst().hepsiniKapat();
        // The fallback mark stays on the entry for a run; each case starts without it.
        getDilData(DilEtiketi{"en", {}, {}})->isSistem = false;
        AyarTestFixture::TearDown();
        Gorunum::inst().yenile();
    }
    // Returns the shared table entry for a code triple. Tests compare entries by pointer, so two
    // lookups that resolve to one entry are equal.
    static DilData* dil(const QString& d, const QString& yazi = {}, const QString& ulke = {}) {
        return getDilData(DilEtiketi{d, yazi, ulke});
    }
    static QStringList adlar(const std::vector<DilData*>& l) {
        QStringList a;
        for (const DilData* d : l) a << d->ad;
        return a;
    }
    // The stored language choice records, read from GenelKutuServis::dl().
    std::vector<std::shared_ptr<DilAyar>> kayitlar() { return GenelKutuServis::dl().degerler(); }
};

// Deprecated codes are mapped in any letter case (IW, In). A country that belongs only to the old
// code is dropped, as with mo-MD to ro and sr-Latn-YU to sr-Latn.
TEST_F(DilAyarTest, DeprecatedCodesInAnyCaseFindTheirEntry) {
    EXPECT_EQ(dil("IW"), dil("he"));
    EXPECT_EQ(dil("In"), dil("id"));
    EXPECT_EQ(dil("mo", {}, "MD"), dil("ro"));
    EXPECT_EQ(dil("sr", "Latn", "YU"), dil("sr", "Latn"));
}

// The choice is saved before the controller exists, so yuklendi must read it back.
TEST_F(DilAyarTest, SetUpListsAllSeventyAndTicksTheLanguageInUse) {
    diliKaydet("tr");
    DilAyarController c;
    // Before yuklendi the list is empty and selection is -1. dilData() is already an empty entry
    // rather than null, since it is dereferenced here.
    EXPECT_TRUE(c.dilListe().empty());
    EXPECT_FALSE(c.isArama());
    EXPECT_TRUE(c.dilData()->languageCode.isEmpty());
    EXPECT_TRUE(c.dilData()->ad.isEmpty());
    EXPECT_EQ(c.seciliSira(), -1);

    QSignalSpy liste(&c, &DilAyarController::dilListeDegisti);
    // One yuklendi fills the list in table order and emits dilListeDegisti exactly once.
    c.yuklendi();
    EXPECT_EQ(liste.count(), 1);
    ASSERT_EQ(c.dilListe().size(), 70u);
    EXPECT_EQ(c.dilListe(), dilDataListe());
    EXPECT_EQ(c.satirlar(), adlar(dilDataListe())) << "each language by its own name";
    EXPECT_EQ(c.dilData(), dil("tr"));
    EXPECT_EQ(c.satirlar().value(c.seciliSira()), "Türkçe");
}

// ka has no table entry, so the English entry is shown with isSistem set. The row label and the
// tile's subtitle both read "System - English", while the tile title stays the plain word.
TEST_F(DilAyarTest, ALanguageWithoutAnEntryShowsSystemEnglish) {
    genel().sistemLocale = DilEtiketi{"ka", {}, {}};
    DilAyarController c;
    c.yuklendi();
    EXPECT_EQ(c.dilData(), dil("en"));
    EXPECT_TRUE(c.dilData()->isSistem);
    EXPECT_EQ(c.satirlar().value(c.seciliSira()), "System - English");
    DilAyarWidgetController tile;
    EXPECT_EQ(tile.baslik(), "Language");
    EXPECT_EQ(tile.altBaslik(), "System - English");
}

// Matching ignores letter case, including the dotted and accented letters of TÜRKÇ, and results
// keep table order. Codes are not matched, so tr finds nothing although Türkçe's code is tr.
TEST_F(DilAyarTest, SearchKeepsTheNamesThatContainTheTextInUpperCase) {
    DilAyarController c;
    c.yuklendi();
    struct Durum {
        QString metin;
        QStringList beklenen;
    };
    const std::vector<Durum> durumlar{
        {"türk", {"Türkçe"}},
        {"TÜRKÇ", {"Türkçe"}},
        {"an", {"Afrikaans", "Azərbaycan", "bosanski (latinica)", "Dansk", "Persian", "Français", "French (Canada)",
                "Italiano", "Nederlands"}},
        {"中文", {"简体中文", "繁體中文"}},
        {"tr", {}},  // the codes are not searched
        {"ελλ", {"Ελληνικά"}},
    };
    // Each query filters the full list rather than the previous result: an, after TÜRKÇ, still
    // finds nine names. satirlar always mirrors dilListe.
    for (const Durum& d : durumlar) {
        c.onAra(d.metin);
        EXPECT_EQ(adlar(c.dilListe()), d.beklenen) << d.metin.toStdString();
        EXPECT_EQ(c.satirlar(), d.beklenen);
    }
    c.onAra("");
    EXPECT_EQ(c.dilListe().size(), 70u);
}

// setDil switches dilData at once and shows a notice built in the language that was active before
// the switch. Texts reload later (bekleKi until dil reads Dil), and each choice emits one redraw
// and overwrites the single stored record.
TEST_F(DilAyarTest, ChoosingStoresReloadsRedrawsAndNotifiesInTheOldLanguage) {
    DilAyarController c;
    c.yuklendi();
    QSignalSpy ciz(&genel().olaylar(), &GenelAyarOlaylar::arayuzuYenidenCizIstendi);
    // A known tutorial check time lets the test see what a language change does to setting 20: the
    // first choice keeps 123, the later ones set it to 0.
    ayar().setOgreticiSonKontrolUtc(123);

    c.setDil(dil("tr"));
    EXPECT_EQ(c.dilData(), dil("tr"));
    // The whole notice is built before the new texts load: title and message alike.
    EXPECT_EQ(BildirimKatmani::inst().baslik(), "Success");
    EXPECT_EQ(BildirimKatmani::inst().mesaj(), "Success");
    ASSERT_TRUE(test::bekleKi([] { return DilGenel::inst().dil == "Dil"; }));
    ASSERT_TRUE(test::bekleKi([&] { return ciz.count() == 1; }));
    ASSERT_EQ(kayitlar().size(), 1u);
    EXPECT_EQ(kayitlar()[0]->languageCode, "tr");
    EXPECT_EQ(ayar().getAyarInt(20, -1, -1), 123) << "the first choice leaves the tutorial check alone";
    EXPECT_EQ(genel().locale(), (DilEtiketi{"tr", {}, {}}));

    BildirimKatmani::inst().hepsiniKapat();
    c.setDil(dil("zh", "Hant"));
    // Switching from Turkish to Chinese, the notice reads in Turkish, the language still in use
    // when it is built.
    EXPECT_EQ(BildirimKatmani::inst().baslik(), "Başarılı");
    EXPECT_EQ(BildirimKatmani::inst().mesaj(), "Başarılı");
    ASSERT_TRUE(test::bekleKi([&] { return ciz.count() == 2; }));
    ASSERT_EQ(kayitlar().size(), 1u) << "one record, its codes replaced";
    EXPECT_EQ(kayitlar()[0]->languageCode, "zh");
    EXPECT_EQ(kayitlar()[0]->scriptCode, QString("Hant"));
    // A Traditional Chinese choice stores the script code and no country at all, not an empty one.
    EXPECT_FALSE(kayitlar()[0]->countryCode.has_value());
    EXPECT_EQ(ayar().getAyarInt(20, -1, -1), 0);
    EXPECT_EQ(c.satirlar().value(c.seciliSira()), "繁體中文");

    // The same language again still stores, reloads and tells.
    ayar().setOgreticiSonKontrolUtc(5);
    BildirimKatmani::inst().hepsiniKapat();
    c.setDil(dil("zh", "Hant"));
    EXPECT_TRUE(BildirimKatmani::inst().gorunur());
    ASSERT_TRUE(test::bekleKi([&] { return ciz.count() == 3; }));
    EXPECT_EQ(ayar().getAyarInt(20, -1, -1), 0);

    // The choice is on file: a fresh start reads it back.
    c.setDil(dil("pt", {}, "PT"));
    test::olaylariIsle(100);
    GenelKutuServis::testIcinSifirla();
    test::bekle(GenelKutuServis::init());
    ASSERT_EQ(kayitlar().size(), 1u);
    EXPECT_EQ(genel().locale(), (DilEtiketi{"pt", {}, "PT"}));
    EXPECT_EQ(genel().getKullanimdakiDilData(), dil("pt", {}, "PT"));
}

// Arabic turns Gorunum right-to-left and changes how toStringDil writes digits. Turkish restores
// left-to-right and plain digits, and ArayuzMetin serves the reloaded texts.
TEST_F(DilAyarTest, TheNewLanguagesDirectionAndDigitsApplyWithTheRedraw) {
    DilAyarController c;
    c.yuklendi();
    c.setDil(dil("ar"));
    ASSERT_TRUE(test::bekleKi([] { return Gorunum::inst().rtl(); }));
    EXPECT_TRUE(genel().isRtl());
    EXPECT_EQ(Gorunum::inst().toStringDil("12"), QString::fromUtf16(u"۱۲"));

    c.setDil(dil("tr"));
    ASSERT_TRUE(test::bekleKi([] { return !Gorunum::inst().rtl(); }));
    EXPECT_EQ(Gorunum::inst().toStringDil("12"), "12");
    EXPECT_EQ(ArayuzMetin::inst().genel().value("dil").toString(), "Dil") << "the views read the new texts";

    // A fixed direction wins over the language's.
    ayar().setMetinYonu(1);
    // The spy is made after the two earlier choices, so a count of 1 belongs to the Hebrew choice
    // alone.
    QSignalSpy ciz(&genel().olaylar(), &GenelAyarOlaylar::arayuzuYenidenCizIstendi);
    c.setDil(dil("he"));
    ASSERT_TRUE(test::bekleKi([&] { return ciz.count() == 1; }));
    test::olaylariIsle(20);
    EXPECT_EQ(genel().dilKodu(), "he");
    EXPECT_FALSE(Gorunum::inst().rtl());
}

// pt saved without a country shows as the Brazilian entry. The first tap pushes dilAyarEkrani one
// level deep, and a second tap while it is on top pushes nothing.
TEST_F(DilAyarTest, TileShowsTheLanguageInUseAndOpensTheScreenOnce) {
    diliKaydet("pt");
    DilAyarWidgetController tile;
    QSignalSpy degisti(&tile, &DilAyarWidgetController::degisti);
    EXPECT_EQ(tile.altBaslik(), "Português (Brasil)");
    const int derinlik = Navigasyon::inst().derinlik();
    tile.tiklandi();
    EXPECT_EQ(Navigasyon::inst().derinlik(), derinlik + 1);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "dilAyarEkrani");
    EXPECT_NE(qobject_cast<DilAyarController*>(Navigasyon::inst().ustController()), nullptr);
    tile.tiklandi();
    EXPECT_EQ(Navigasyon::inst().derinlik(), derinlik + 1) << "the same screen is not pushed twice";

    auto* c = qobject_cast<DilAyarController*>(Navigasyon::inst().ustController());
    c->yuklendi();
    c->setDil(dil("de"));
    // After a choice the tile's subtitle follows the new entry, degisti fires and the title uses
    // the reloaded dil text.
    ASSERT_TRUE(test::bekleKi([&] { return tile.altBaslik() == "Deutsch" && degisti.count() > 0; }));
    EXPECT_EQ(tile.baslik(), DilGenel::inst().dil);
}

// kapandi during search closes every open dialog and pops the screen back to the test root at
// depth 1. The two awaited dialogs still finish with true.
TEST_F(DilAyarTest, ClosingTheSearchLeavesTheScreenWithOpenDialogsClosed) {
    Navigasyon::inst().push(DilAyarController::ekran());
    auto* c = qobject_cast<DilAyarController*>(Navigasyon::inst().ustController());
    ASSERT_NE(c, nullptr);
    c->yuklendi();
    c->setIsArama(true);
    auto a = test::baslat(ListeDialog::radioDialog("x", {}));
    auto b = test::baslat(ListeDialog::radioDialog("y", {}));
    ASSERT_EQ(DialogHost::inst().sayi(), 2);
    c->kapandi();
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
    EXPECT_EQ(Navigasyon::inst().derinlik(), 1);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
    EXPECT_TRUE(test::bitir(a));
    EXPECT_TRUE(test::bitir(b));
}

}  // namespace
