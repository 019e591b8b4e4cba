// The picker tiles: what each stores, what the facade then reports, and that a
// dialog closed without a choice leaves everything as it was.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <memory>
#include <variant>

#include "ayar/dil/DilGenel.h"
#include "support/KutuFixture.h"
#include "widget/ArayuzMetin.h"
#include "widget/Gorunum.h"
#include "widget/WidgetYardim.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"
#include "widget/ayar/AsistanAyarWidget.h"
#include "widget/ayar/AyarWidgetlari.h"
#include "widget/dialog/Dialoglar.h"

namespace {

// Every test starts with English texts, an English platform locale and no look override, and has a
// screen on the stack so that dialogs have somewhere to open. TearDown closes any open dialogs
// before it resets navigation, and refreshes the look last, after the fixture's own teardown.
class AyarWidgetlariTest : public GenelFixture {
protected:
    void SetUp() override {
        GenelFixture::SetUp();
        test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"en", {}, {}}));
        GenelAyar::inst().sistemLocale = DilEtiketi{"en", {}, {}};
        Gorunum::inst().testIcinAyarla(std::nullopt);
        ArayuzMetin::inst().yenile();
        test::ekranAc();
    }
    void TearDown() override {
        test::dialoglariKapat();
        Navigasyon::inst().testIcinSifirla();
        GenelFixture::TearDown();
        Gorunum::inst().yenile();
    }

    // Taps the tile and waits for its dialog.
    RadioDialogIstek* ac(RadioListAyarController& c, std::shared_ptr<test::Surec<bool>>& s) {
        // The tap runs as a background process and reaches its dialog before ac returns. s is
        // passed by reference so that the caller can later wait for the tap to finish. The result
        // is nullptr when no radio dialog is open.
        s = test::baslat(bitince(c.dokunuldu()));
        return test::ustDialog<RadioDialogIstek>();
    }
    // Surec keeps its result in std::optional, which cannot hold void, so a Task<> is wrapped in a
    // Task<bool> that returns true once the task is done.
    static QCoro::Task<bool> bitince(QCoro::Task<> t) {
        co_await std::move(t);
        co_return true;
    }
    // Taps the tile, chooses row `sira` and waits for the tile to finish.
    void sec(RadioListAyarController& c, int sira) {
        std::shared_ptr<test::Surec<bool>> s;
        RadioDialogIstek* d = ac(c, s);
        // The ASSERTs only end sec itself, so a caller goes on after a failure here unless it
        // checks for failures itself.
        ASSERT_NE(d, nullptr);
        d->satirTiklandi(sira);
        ASSERT_TRUE(test::bitir(s));
        ASSERT_FALSE(s->hata);
    }
    static QStringList basliklar(const RadioListAyarController& c) {
        QStringList l;
        for (const auto& e : c.elemanlar()) l << e->baslik;
        return l;
    }
    // getAyar returns nullptr when no record exists for the key, which tells a value that was
    // never stored apart from one stored as the default.
    bool kayitVar(int anahtar) { return ayar().getAyar(anahtar, -1) != nullptr; }
};

// One table row per program-wide tile: how to build it, its setting key, the title, icon and rows
// it should show, the row to tap, and the subtitle expected after that tap.
struct ProgramAyari {
    const char* ad;
    std::function<RadioListAyarController*()> yap;
    int anahtar;
    QString baslik;
    QString ikon;
    QStringList satirlar;
    int secilen;
    QString yeniAltBaslik;
    // What the facade and the look report once the redraw ran.
    std::function<void()> etkisi;
};

TEST_F(AyarWidgetlariTest, EachProgramWideTileStoresItsSettingAndRedrawsWithIt) {
    // In each case a tile starts at 0 with nothing stored, and its dialog preselects row 0 and has
    // neither Cancel nor OK, so one tap both chooses and closes. The chosen row index is then
    // stored under the key and exactly one redraw is requested. At the end the key is set back to
    // 0 and the redraw awaited, so the next row starts from the default look.
    const std::vector<ProgramAyari> tablo{
        {"text size", [] { return new MetinOlcekController; }, 18, "Text size", "text_increase",
         {"System", "Small", "Normal", "Large", "Very large"}, 4, "Very large",
         [] {
             EXPECT_TRUE(Gorunum::inst().olcekSecildi());
             // Row 4, Very large, means a scale of 1.4.
             EXPECT_DOUBLE_EQ(Gorunum::inst().olcek(), 1.4);
         }},
        {"direction", [] { return new MetinYonuAyarController; }, 1, "Text direction", "directions",
         {"By language", "Left to right", "Right to left"}, 2, "Right to left",
         [] {
             EXPECT_TRUE(GenelAyar::inst().isRtl());
             EXPECT_TRUE(Gorunum::inst().rtl());
         }},
        {"digits", [] { return new SayiSistemiAyarController; }, 2, "Number system", "looks_two",
         {"By language", "Latin digits", "Eastern Arabic", "Persian", "Tamil"}, 3,
         QString::fromUtf16(u"۰-۱-۲-۳-۴-۵-۶-۷-۸-۹"),
         [] {
             EXPECT_FALSE(GenelAyar::inst().latinRakam);
             EXPECT_EQ(Gorunum::inst().toStringDil("2024"), QString::fromUtf16(u"۲۰۲۴"));
         }},
        {"theme", [] { return new TemaAyarController; }, 4, "Theme", "invert_colors", {"System", "Light", "Dark"}, 2,
         "Dark",
         [] {
             EXPECT_EQ(GenelAyar::inst().brightness(), Parlaklik::koyu);
             EXPECT_EQ(GenelAyar::inst().themeMode(), TemaModu::koyu);
             EXPECT_TRUE(Gorunum::inst().koyu());
         }},
    };
    for (const ProgramAyari& t : tablo) {
        SCOPED_TRACE(t.ad);
        std::unique_ptr<RadioListAyarController> c(t.yap());
        c->kur();
        EXPECT_EQ(c->baslik(), t.baslik);
        EXPECT_EQ(c->ikon(), t.ikon);
        EXPECT_EQ(basliklar(*c), t.satirlar);
        EXPECT_EQ(c->deger(), 0) << "nothing stored: the default";

        QSignalSpy ciz(&GenelAyar::inst().olaylar(), &GenelAyarOlaylar::arayuzuYenidenCizIstendi);
        std::shared_ptr<test::Surec<bool>> s;
        RadioDialogIstek* d = ac(*c, s);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->baslik(), t.baslik);
        EXPECT_EQ(d->secimIndex(), 0) << "the current row is preselected";
        EXPECT_FALSE(d->iptalVar());
        EXPECT_FALSE(d->tamamVar());
        d->satirTiklandi(t.secilen);
        ASSERT_TRUE(test::bitir(s));
        test::olaylariIsle(20);

        // The stored value is the row index itself; for example, row 2 of the theme tile stores 2.
        EXPECT_EQ(ayar().getAyarInt(t.anahtar, -1, -99), t.secilen);
        EXPECT_EQ(c->deger(), t.secilen);
        EXPECT_EQ(c->altBaslik(), t.yeniAltBaslik);
        EXPECT_EQ(ciz.count(), 1);
        t.etkisi();

        // A tile made afresh starts from the stored value.
        std::unique_ptr<RadioListAyarController> yeni(t.yap());
        yeni->kur();
        EXPECT_EQ(yeni->deger(), t.secilen);
        // The key is set back to 0 rather than removed, so the value is the default again.
        ayar().setDeger(t.anahtar, 0);
        test::bekle(GenelAyar::inst().arayuzuYenidenCiz());
        test::olaylariIsle(20);
    }
}

TEST_F(AyarWidgetlariTest, ClosingTheDialogWithoutAChoiceChangesNothing) {
    // Theme 1 is stored beforehand, so among the four keys only key 4 has a record before the
    // loop.
    ayar().setDeger(4, 1);
    const std::vector<std::function<RadioListAyarController*()>> tiles{
        [] { return new MetinOlcekController; }, [] { return new MetinYonuAyarController; },
        [] { return new SayiSistemiAyarController; }, [] { return new TemaAyarController; }};
    const std::vector<int> anahtarlar{18, 1, 2, 4};
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(anahtarlar[i]);
        std::unique_ptr<RadioListAyarController> c(tiles[i]());
        c->kur();
        const int once = c->deger();
        const QString altOnce = c->altBaslik();
        QSignalSpy ciz(&GenelAyar::inst().olaylar(), &GenelAyarOlaylar::arayuzuYenidenCizIstendi);
        QSignalSpy degisti(c.get(), &RadioListAyarController::degisti);

        std::shared_ptr<test::Surec<bool>> s;
        RadioDialogIstek* d = ac(*c, s);
        ASSERT_NE(d, nullptr);
        // The row already chosen keeps the dialog open.
        d->satirTiklandi(d->secimIndex());
        test::olaylariIsle(20);
        EXPECT_FALSE(s->bitti);
        EXPECT_EQ(test::ustDialog<RadioDialogIstek>(), d);
        d->disariTiklandi();
        ASSERT_TRUE(test::bitir(s));

        EXPECT_EQ(c->deger(), once);
        EXPECT_EQ(c->altBaslik(), altOnce);
        EXPECT_EQ(ciz.count(), 0);
        EXPECT_EQ(degisti.count(), 0);
        // Only key 4, set above, has a record; for the other three keys, closing without a choice
        // must not write one.
        EXPECT_EQ(kayitVar(anahtarlar[i]), anahtarlar[i] == 4) << "no record written";
    }
    EXPECT_EQ(ayar().tema(), 1);
}

TEST_F(AyarWidgetlariTest, AStoredValueOutsideTheRowsShowsNoSecondLineUntilARowIsChosen) {
    // 7 matches none of the theme's three rows, so no row is selected and the subtitle stays empty
    // until a row is chosen.
    ayar().setDeger(4, 7);
    TemaAyarController c;
    c.kur();
    EXPECT_EQ(c.deger(), 7);
    EXPECT_FALSE(c.altBaslikVar());
    EXPECT_EQ(c.altBaslik(), "");
    EXPECT_EQ(c.getSecilmis(), nullptr);
    // The dialog opens with nothing preselected.
    std::shared_ptr<test::Surec<bool>> s;
    RadioDialogIstek* d = ac(c, s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->secimIndex(), -1);
    // Choosing row 1 stores 1, which is Light, and the brightness follows.
    d->satirTiklandi(1);
    ASSERT_TRUE(test::bitir(s));
    EXPECT_EQ(ayar().tema(), 1);
    EXPECT_EQ(c.altBaslik(), "Light");
    EXPECT_EQ(GenelAyar::inst().brightness(), Parlaklik::acik);
}

TEST_F(AyarWidgetlariTest, DigitRowsShowTheirDigits) {
    const QString latin = "0-1-2-3-4-5-6-7-8-9";
    const QString arap = QString::fromUtf16(u"۰-۱-۲-۳-٤-٥-٦-۷-۸-۹");
    const QString fars = QString::fromUtf16(u"۰-۱-۲-۳-۴-۵-۶-۷-۸-۹");
    const QString tamil = QString::fromUtf16(u"௦-௧-௨-௩-௪-௫-௬-௭-௮-௯");
    struct Durum {
        std::optional<DilEtiketi> locale;
        QString dileGore;
    };
    // The first row, By language, shows the digits of the platform locale: ar gives Eastern
    // Arabic, ta gives Tamil, while de and no locale give Latin. The other four rows always show
    // fixed digits. The Eastern Arabic and Persian samples differ only in the digits for four,
    // five and six.
    for (const Durum& d : {Durum{DilEtiketi{"ar", {}, {}}, arap}, Durum{DilEtiketi{"ta", {}, {}}, tamil},
                           Durum{DilEtiketi{"de", {}, {}}, latin}, Durum{std::nullopt, latin}}) {
        SCOPED_TRACE(d.locale ? d.locale->dil.toStdString() : "no locale");
        GenelAyar::inst().sistemLocale = d.locale;
        SayiSistemiAyarController c;
        c.kur();
        QStringList ornekler;
        // A row with no sample shows as "?", so the comparison fails in a readable way.
        for (const auto& e : c.elemanlar()) ornekler << e->altBaslik.value_or("?");
        EXPECT_EQ(ornekler, (QStringList{d.dileGore, latin, arap, fars, tamil}));
        EXPECT_EQ(c.altBaslik(), d.dileGore) << "the second line is the chosen row's sample";
    }
}

TEST_F(AyarWidgetlariTest, ChoosingArabicDigitsAfterALanguageWithOwnDigits) {
    // Language digits follow the language only while setting 2 is 0.
    GenelAyar::inst().sistemLocale = DilEtiketi{"ar", {}, {}};
    test::bekle(GenelAyar::inst().arayuzuYenidenCiz());
    test::olaylariIsle(20);
    EXPECT_EQ(Gorunum::inst().toStringDil("45"), QString::fromUtf16(u"٤٥"));
    SayiSistemiAyarController c;
    c.kur();
    // Row 1 stores 1 and turns off the language's digits, so 45 is drawn in Latin.
    sec(c, 1);
    test::olaylariIsle(20);
    EXPECT_EQ(ayar().sayiSistemi(), 1);
    EXPECT_EQ(Gorunum::inst().toStringDil("45"), "45");
    // Row 4 gives Tamil digits even though the locale is still Arabic.
    sec(c, 4);
    test::olaylariIsle(20);
    EXPECT_EQ(Gorunum::inst().toStringDil("45"), QString::fromUtf16(u"௪௫"));
}

TEST_F(AyarWidgetlariTest, TileKeepsItsOwnValueAndFollowsTheLanguage) {
    GorunurlukTypeController c;
    c.setBaslikMetni("Record count");
    c.setBaslangic(1);
    // The value is -1 until kur runs. kur takes the starting value only the first time, so a
    // second kur after setBaslangic(0) keeps 1.
    EXPECT_EQ(c.deger(), -1) << "not set up yet";
    c.kur();
    EXPECT_EQ(c.deger(), 1);
    c.setBaslangic(0);
    c.kur();
    EXPECT_EQ(c.deger(), 1) << "a rebuild with another value keeps the tile's own";
    EXPECT_EQ(c.altBaslik(), "Do not show");

    // Switching the language and refreshing the texts changes the subtitle's wording but not the
    // tile's value. A tile made after the switch gets its title in Turkish.
    test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"tr", {}, {}}));
    ArayuzMetin::inst().yenile();
    EXPECT_EQ(c.altBaslik(), "Gösterme");
    EXPECT_EQ(c.deger(), 1);
    MetinOlcekController m;
    EXPECT_EQ(m.baslik(), "Metin boyutu");
}

// The per-list tiles pass the chosen row to their callback and store nothing. No redraw is
// requested and the record count in the box stays the same.
TEST_F(AyarWidgetlariTest, PerListTilesHandTheChoiceToTheCallerAndStoreNothing) {
    const int kayitlar = GenelKutuServis::ay().uzunluk();
    std::vector<int> gorunurluk, yon;
    GorunurlukTypeController g("Show record count", 0, [&](int d) { gorunurluk.push_back(d); });
    SiralamaYonTypeController y(1, [&](int d) { yon.push_back(d); });
    EXPECT_EQ(g.baslik(), "Show record count");
    EXPECT_EQ(g.ikon(), "visibility");
    EXPECT_EQ(basliklar(g), (QStringList{"Show", "Do not show"}));
    EXPECT_EQ(g.altBaslik(), "Show");
    EXPECT_EQ(y.baslik(), "Sort order");
    EXPECT_EQ(y.ikon(), "sort_by_alpha");
    EXPECT_EQ(basliklar(y), (QStringList{"Ascending", "Descending"}));
    // The starting value 1 selects Descending, so that is the subtitle before any tap.
    EXPECT_EQ(y.altBaslik(), "Descending");

    QSignalSpy ciz(&GenelAyar::inst().olaylar(), &GenelAyarOlaylar::arayuzuYenidenCizIstendi);
    sec(g, 1);
    sec(y, 0);
    EXPECT_EQ(gorunurluk, std::vector<int>{1});
    EXPECT_EQ(yon, std::vector<int>{0});
    EXPECT_EQ(g.altBaslik(), "Do not show");
    EXPECT_EQ(y.altBaslik(), "Ascending");
    EXPECT_EQ(ciz.count(), 0);
    EXPECT_EQ(GenelKutuServis::ay().uzunluk(), kayitlar);

    // As a sheet row: the generic view with the controller in it.
    const GorunumTanim t = GorunurlukTypeController::gorunum("x", 1, {});
    EXPECT_EQ(t.kaynak, QUrl("qrc:/arayuz/widget/ayar/RadioListAyarWidget.qml"));
    auto* c = qobject_cast<GorunurlukTypeController*>(t.ozellikler.value("controller").value<QObject*>());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->deger(), 1);
    delete c;
}

TEST_F(AyarWidgetlariTest, TileGoneWhileItsDialogIsOpen) {
    int cagri = 0;
    auto* c = new SiralamaYonTypeController(0, [&](int) { ++cagri; });
    std::shared_ptr<test::Surec<bool>> s;
    RadioDialogIstek* d = ac(*c, s);
    ASSERT_NE(d, nullptr);
    // The tile is deleted while its dialog is open. The tap must still finish without an
    // exception, and it must not call the deleted tile's callback.
    delete c;
    d->satirTiklandi(1);
    ASSERT_TRUE(test::bitir(s));
    EXPECT_FALSE(s->hata);
    EXPECT_EQ(cagri, 0);
}

// The assistant's mode: 0 and 1 are stored at once; 2 only after a yes and the
// note on how to turn it on again; every other way out stores nothing.
TEST_F(AyarWidgetlariTest, AssistantModeDialog) {
    struct Durum {
        const char* ad;
        qint64 once;
        // satir -1 closes the dialog with an outside click instead of a row tap.
        int satir;           // row tapped, -1 closes the dialog without a choice
        const char* yanit;   // the confirmation's answer: 'y' yes, 'n' no, '-' none asked
        qint64 sonra;
    };
    const Durum durumlar[] = {
        {"to the edge", 1, 0, "-", 0},
        {"hidden until a swipe", 0, 1, "-", 1},
        {"off after yes", 0, 2, "y", 2},
        {"off refused", 1, 2, "n", 1},
        {"closed without a choice", 1, -1, "-", 1},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ayar().setAsistan(d.once);
        QSignalSpy bildirim(&YuzenDugmeServis::inst(), &YuzenDugmeServis::degisiklik);
        // ayarDialog returns a Task<>, so bitince wraps it to give the Surec a value.
        auto s = test::baslat(bitince(AsistanAyarWidget::ayarDialog()));
        auto* r = test::ustDialog<RadioDialogIstek>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->baslik(), "Assistant");
        EXPECT_EQ(r->satirlar().size(), 3);
        EXPECT_EQ(r->secimIndex(), int(d.once)) << "the stored mode is preselected";
        EXPECT_FALSE(r->iptalVar());
        EXPECT_FALSE(r->tamamVar());
        if (d.satir < 0)
            r->disariTiklandi();
        else
            r->satirTiklandi(d.satir);
        // Only row 2, turning the assistant off, asks for confirmation; rows 0 and 1 store their
        // value as soon as they are tapped.
        if (*d.yanit != '-') {
            auto* soru = test::ustDialog<OnayDialogIstek>();
            ASSERT_NE(soru, nullptr);
            EXPECT_EQ(soru->baslik(), "Warning");
            EXPECT_EQ(soru->mesaj(), "The assistant will be turned off. Are you sure you want to continue?");
            EXPECT_EQ(soru->olumsuzYazi(), "Cancel");
            EXPECT_EQ(soru->olumluYazi(), "Yes");
            if (*d.yanit == 'y') {
                soru->olumluBasildi();
                auto* not_ = test::ustDialog<OnayDialogIstek>();
                ASSERT_NE(not_, nullptr);
                ASSERT_NE(not_, soru);
                EXPECT_EQ(not_->mesaj(), "You can turn the assistant on again under Settings > Assistant.");
                EXPECT_EQ(not_->olumluYazi(), "OK");
                EXPECT_FALSE(not_->olumsuzVar());
                test::olaylariIsle(20);
                // After the yes, the old mode is still stored while the note is open; 2 is written
                // only when the note is closed.
                EXPECT_EQ(ayar().asistan(), d.once) << "stored only once the note is closed";
                not_->olumluBasildi();
            } else {
                soru->olumsuzBasildi();
            }
        }
        ASSERT_TRUE(test::bitir(s));
        EXPECT_FALSE(s->hata);
        EXPECT_EQ(ayar().asistan(), d.sonra);
        // YuzenDugmeServis reports a change once when the stored mode differs from before, and not
        // at all when it stays the same.
        EXPECT_EQ(bildirim.count(), d.sonra != d.once ? 1 : 0);
        // Every path must leave no dialog open, so the next case starts with an empty host.
        EXPECT_EQ(DialogHost::inst().sayi(), 0);
    }
}

}  // namespace
