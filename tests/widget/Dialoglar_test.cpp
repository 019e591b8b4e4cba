/*
 * Exercises the dialog functions through their request objects: a confirmation with extra
 * confirmations, the duration picker, the radio list, the bottom sheet and the back action. SetUp
 * loads English, opens a screen with test::ekranAc and clears notices; TearDown closes dialogs and
 * resets Navigasyon. Each test starts a dialog task with test::baslat, acts on the topmost request
 * from test::ustDialog, then finishes the task with test::bitir and reads sonuc, bitti or hata.
 */
#include <gtest/gtest.h>

#include "ayar/dil/DilGenel.h"
#include "widget/BildirimKatmani.h"
#include "widget/dialog/Dialoglar.h"
#include "widget/WidgetYardim.h"

namespace {

class DialoglarTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"en", {}, {}}));
        test::ekranAc();
        BildirimKatmani::inst().hepsiniKapat();
    }
    void TearDown() override {
        test::dialoglariKapat();
        Navigasyon::inst().testIcinSifirla();
    }
    // Builds a confirmation with fixed texts; ek is the number of extra confirmations asked for.
    static OnayParam onay(int ek) {
        OnayParam p;
        p.baslik = "Delete";
        p.mesaj = "Delete the keys?";
        p.olumluYazi = "Yes";
        p.olumsuzYazi = "No";
        p.ekOnaySayisi = ek;
        return p;
    }
};

// Answers the dialogs in turn; returns how many were shown.
int cevapla(const std::vector<char>& cevaplar) {
    int sayi = 0;
    for (char c : cevaplar) {
        auto* d = test::ustDialog<OnayDialogIstek>();
        // Stops when no confirmation is on top, so the count is the number of dialogs actually
        // shown.
        if (!d) break;
        ++sayi;
        // 'y' presses yes, 'n' presses no, and any other character is a tap outside.
        if (c == 'y') d->olumluBasildi();
        else if (c == 'n') d->olumsuzBasildi();
        else d->disariTiklandi();
        test::olaylariIsle(5);
    }
    return sayi;
}

TEST_F(DialoglarTest, ExtraConfirmationsDecideTheResult) {
    struct Durum {
        int ek;
        std::vector<char> cevaplar;
        bool beklenen;
        int gosterilen;
    };
    // For {2, y y n} the main dialog and two extra ones show, and the last no makes the result
    // false. A no or a tap outside at any step ends with false at once. An ek of 0 or below shows
    // only the main dialog, and 10 shows eleven.
    const std::vector<Durum> durumlar{
        {2, {'y', 'y', 'n'}, false, 3},
        {2, {'y', 'y', 'y'}, true, 3},
        {2, {'n'}, false, 1},
        {2, {'d'}, false, 1},
        {2, {'y', 'd'}, false, 2},
        {0, {'y'}, true, 1},
        {-3, {'y'}, true, 1},
        {10, std::vector<char>(11, 'y'), true, 11},
    };
    for (const Durum& d : durumlar) {
        auto s = test::baslat(Dialoglar::goster(onay(d.ek)));
        EXPECT_EQ(cevapla(d.cevaplar), d.gosterilen) << "extra " << d.ek;
        ASSERT_TRUE(test::bitir(s));
        EXPECT_EQ(*s->sonuc, d.beklenen) << "extra " << d.ek;
        // After every row no dialog is left on DialogHost.
        EXPECT_EQ(DialogHost::inst().sayi(), 0) << "no dialog is left open";
    }
}

TEST_F(DialoglarTest, ExtraDialogsCountDownInTheirText) {
    auto s = test::baslat(Dialoglar::goster(onay(2)));
    // The first yes brings an extra dialog titled Warning. Its text adds how many confirmations
    // are still due, 2 and then 1, and its negative button reads Cancel.
    test::ustDialog<OnayDialogIstek>()->olumluBasildi();
    auto* ek1 = test::ustDialog<OnayDialogIstek>();
    ASSERT_NE(ek1, nullptr);
    EXPECT_EQ(ek1->baslik(), "Warning");
    EXPECT_EQ(ek1->mesaj(), "Delete the keys?\n\nYou must confirm 2 more time(s).");
    EXPECT_EQ(ek1->olumluYazi(), "Yes");
    EXPECT_EQ(ek1->olumsuzYazi(), "Cancel");
    ek1->olumluBasildi();
    auto* ek2 = test::ustDialog<OnayDialogIstek>();
    ASSERT_NE(ek2, nullptr);
    EXPECT_EQ(ek2->mesaj(), "Delete the keys?\n\nYou must confirm 1 more time(s).");
    ek2->olumluBasildi();
    ASSERT_TRUE(test::bitir(s));
    EXPECT_TRUE(*s->sonuc);
}

TEST_F(DialoglarTest, ExtraTextWithoutMessageOrWithDetailView) {
    OnayParam p = onay(1);
    p.mesaj.reset();
    QString ek;
    // With no message, the extra dialog's text is only the count line, and the out text stays
    // empty.
    OnayParam e = Dialoglar::_ekOnayParam(p, 1, &ek);
    EXPECT_EQ(e.mesaj.value(), "\n\nYou must confirm 1 more time(s).");
    EXPECT_TRUE(ek.isEmpty());

    p = onay(1);
    // With a detail view the message is kept as it was and the count line goes to the out text
    // instead, here for 3.
    p.mesajDetay = GorunumTanim{QUrl("qrc:/x.qml"), {}};
    e = Dialoglar::_ekOnayParam(p, 3, &ek);
    EXPECT_EQ(e.mesaj.value(), "Delete the keys?");
    ASSERT_TRUE(e.mesajDetay.has_value());
    EXPECT_EQ(ek, "\n\nYou must confirm 3 more time(s).");
}

TEST_F(DialoglarTest, NegativeActionKeepsTheDialogOpen) {
    int eylem = 0;
    OnayParam p = onay(0);
    // Each negative press runs olumsuzEylem while the dialog stays open and on top; only the
    // positive press ends it, with true.
    p.olumsuzEylem = [&] { ++eylem; };
    auto s = test::baslat(Dialoglar::goster(p));
    auto* d = test::ustDialog<OnayDialogIstek>();
    d->olumsuzBasildi();
    d->olumsuzBasildi();
    test::olaylariIsle(20);
    EXPECT_EQ(eylem, 2);
    EXPECT_FALSE(s->bitti);
    EXPECT_EQ(test::ustDialog<OnayDialogIstek>(), d);
    d->olumluBasildi();
    ASSERT_TRUE(test::bitir(s));
    EXPECT_TRUE(*s->sonuc);
}

TEST_F(DialoglarTest, BarrierThatDoesNotDismiss) {
    OnayParam p = onay(0);
    // With barrierDismissible false a tap outside does nothing, and the negative button ends the
    // dialog with false.
    p.barrierDismissible = false;
    auto s = test::baslat(Dialoglar::goster(p));
    auto* d = test::ustDialog<OnayDialogIstek>();
    d->disariTiklandi();
    test::olaylariIsle(20);
    EXPECT_FALSE(s->bitti);
    d->olumsuzBasildi();
    ASSERT_TRUE(test::bitir(s));
    EXPECT_FALSE(*s->sonuc);
}

TEST_F(DialoglarTest, WithoutAScreenNothingOpens) {
    // With navigation reset there is no screen, so every dialog function ends with an error
    // instead of opening; the confirmation's error reads "Context not implement", and DialogHost
    // holds no dialog.
    Navigasyon::inst().testIcinSifirla();
    auto s = test::baslat(Dialoglar::goster(onay(0)));
    ASSERT_TRUE(test::bitir(s));
    ASSERT_TRUE(s->hata);
    try {
        std::rethrow_exception(s->hata);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Context not implement");
    }
    auto b = test::baslat(BottomDialog::goster("x"));
    ASSERT_TRUE(test::bitir(b));
    EXPECT_TRUE(b->hata);
    auto r = test::baslat(ListeDialog::radioDialog("x", {}));
    ASSERT_TRUE(test::bitir(r));
    EXPECT_TRUE(r->hata);
    auto z = test::baslat(Dialoglar::getSureDialog());
    ASSERT_TRUE(test::bitir(z));
    EXPECT_TRUE(z->hata);
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
}

TEST_F(DialoglarTest, DurationPickerChecksTheAmount) {
    auto s = test::baslat(Dialoglar::getSureDialog());
    auto* d = test::ustDialog<SureDialogIstek>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->baslik(), "Select duration");
    EXPECT_EQ(d->birimEtiket(), "duration type");
    // The picker starts on unit 2 at index 1 with no amount chosen (-1), and offers 60 amounts and
    // 4 units.
    EXPECT_EQ(d->secilenBirim(), 2);
    EXPECT_EQ(d->birimIndex(), 1);
    EXPECT_EQ(d->miktarIndex(), -1);
    EXPECT_EQ(d->miktarlar().size(), 60);
    EXPECT_EQ(d->birimler().size(), 4);

    // No amount: a warning, and the picker stays.
    d->tamamBasildi();
    test::olaylariIsle(20);
    EXPECT_FALSE(s->bitti);
    EXPECT_TRUE(BildirimKatmani::inst().gorunur());
    EXPECT_EQ(BildirimKatmani::inst().mesaj(), "You have not set the duration");

    BildirimKatmani::inst().hepsiniKapat();
    // 61 and 0 fall outside 1 to 60, each brings its own notice, and the picker stays open.
    d->miktarSec(61);
    d->tamamBasildi();
    EXPECT_EQ(BildirimKatmani::inst().mesaj(), "The duration can be at most 60");
    BildirimKatmani::inst().hepsiniKapat();
    d->miktarSec(0);
    d->tamamBasildi();
    EXPECT_EQ(BildirimKatmani::inst().mesaj(), "The duration must be at least 1");
    test::olaylariIsle(20);
    EXPECT_FALSE(s->bitti);

    // Amount 5 in unit 3 gives SureData{5, 3}, which is 18000 seconds, and closing the picker
    // removes the notice.
    d->miktarSec(5);
    d->birimSec(3);
    d->tamamBasildi();
    ASSERT_TRUE(test::bitir(s));
    ASSERT_TRUE(s->sonuc->has_value());
    EXPECT_EQ(**s->sonuc, (SureData{5, 3}));
    EXPECT_EQ((*s->sonuc)->getSaniye(), 18000);
    EXPECT_FALSE(BildirimKatmani::inst().gorunur()) << "closing takes the notice with it";
}

TEST_F(DialoglarTest, DurationPickerCancelAndOutsideGiveNothing) {
    // Cancel and a tap outside both give an empty optional, even after an amount is chosen.
    for (bool disari : {false, true}) {
        auto s = test::baslat(Dialoglar::getSureDialog());
        auto* d = test::ustDialog<SureDialogIstek>();
        d->miktarSec(5);
        if (disari) d->disariTiklandi();
        else d->iptalBasildi();
        ASSERT_TRUE(test::bitir(s));
        EXPECT_FALSE(s->sonuc->has_value());
    }
}

TEST(SureDataTest, SecondsByUnit) {
    // getSaniye multiplies the amount by the unit's length: 1 second, 60, 3600, 86400, 30 days
    // (2592000) and 360 days (31104000) for units 1 to 6; units 0 and 9 give the amount unchanged.
    const std::vector<std::pair<SureData, qint64>> durumlar{
        {{5, 1}, 5},        {{5, 2}, 300},         {{5, 3}, 18000},       {{2, 4}, 172800},
        {{1, 5}, 2592000},  {{1, 6}, 31104000},    {{7, 0}, 7},           {{7, 9}, 7},
    };
    for (const auto& [s, beklenen] : durumlar) EXPECT_EQ(s.getSaniye(), beklenen) << s.miktar << " " << s.tur;
}

TEST_F(DialoglarTest, RadioListWithButtons) {
    auto a = std::make_shared<MenuEleman>(MenuEleman{0, "At the edge", {}});
    auto b = std::make_shared<MenuEleman>(MenuEleman{1, "Outside", std::optional<QString>("hidden")});
    auto c = std::make_shared<MenuEleman>(MenuEleman{2, "Off", {}});
    const std::vector<std::shared_ptr<MenuEleman>> liste{a, b, c};

    // Cancel and a tap outside give nothing, even with a preselected row.
    for (bool disari : {false, true}) {
        auto s = test::baslat(ListeDialog::radioDialog("Assistant", liste, b, QString("Cancel"), QString("OK")));
        auto* d = test::ustDialog<RadioDialogIstek>();
        // The selection starts on b's position 1, and with buttons present a tap on row 2 only
        // moves it.
        EXPECT_EQ(d->secimIndex(), 1);
        d->satirTiklandi(2);
        test::olaylariIsle(10);
        EXPECT_FALSE(s->bitti) << "a tap with buttons only moves the choice";
        EXPECT_EQ(d->secimIndex(), 2);
        if (disari) d->disariTiklandi();
        else d->iptalBasildi();
        ASSERT_TRUE(test::bitir(s));
        EXPECT_EQ(*s->sonuc, nullptr);
    }

    // OK without a tap gives the preselected element itself.
    auto s = test::baslat(ListeDialog::radioDialog("Assistant", liste, b, QString("Cancel"), QString("OK")));
    test::ustDialog<RadioDialogIstek>()->tamamBasildi();
    ASSERT_TRUE(test::bitir(s));
    // OK gives back the preselected pointer itself, compared by address.
    EXPECT_EQ(*s->sonuc, b);

    // OK with nothing preselected gives nothing.
    s = test::baslat(ListeDialog::radioDialog("Assistant", liste, nullptr, QString("Cancel"), QString("OK")));
    test::ustDialog<RadioDialogIstek>()->tamamBasildi();
    ASSERT_TRUE(test::bitir(s));
    EXPECT_EQ(*s->sonuc, nullptr);
}

TEST_F(DialoglarTest, RadioListWithoutButtonsClosesOnTheFirstNewChoice) {
    auto a = std::make_shared<MenuEleman>(MenuEleman{0, "A", {}});
    auto b = std::make_shared<MenuEleman>(MenuEleman{1, "B", {}});
    // Without button texts, a tap on the current row is ignored and a tap on another row ends the
    // dialog with that element.
    auto s = test::baslat(ListeDialog::radioDialog("T", {a, b}, a));
    auto* d = test::ustDialog<RadioDialogIstek>();
    d->satirTiklandi(0);  // the current choice: nothing
    test::olaylariIsle(10);
    EXPECT_FALSE(s->bitti);
    d->satirTiklandi(1);
    ASSERT_TRUE(test::bitir(s));
    EXPECT_EQ(*s->sonuc, b);
}

TEST_F(DialoglarTest, PreselectedOutsideTheListSelectsNoRow) {
    auto a = std::make_shared<MenuEleman>(MenuEleman{0, "A", {}});
    // kopya holds the same values as a but is a different object; the dialog does not find it in
    // the list, so no row is selected.
    auto kopya = std::make_shared<MenuEleman>(*a);
    auto s = test::baslat(ListeDialog::radioDialog("T", {a}, kopya, QString("Cancel"), QString("OK")));
    auto* d = test::ustDialog<RadioDialogIstek>();
    EXPECT_EQ(d->secimIndex(), -1);
    EXPECT_FALSE(d->satirlar().at(0).toMap().value("secili").toBool());
    d->iptalBasildi();
    ASSERT_TRUE(test::bitir(s));
}

TEST_F(DialoglarTest, BottomSheetRowsAndViews) {
    int tiklanan = -1;
    std::vector<BottomDialogItem> satirlar{
        {std::nullopt, QString("sort"), "Sort by", [&] { tiklanan = 0; }},
        {std::nullopt, std::nullopt, "Record count", [&] { DialogHost::inst().enUstunuKapat(7); }},
    };
    auto s = test::baslat(BottomDialog::goster("Settings", std::nullopt, satirlar));
    auto* d = test::ustDialog<AltMenuIstek>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->satirlar().size(), 2);
    EXPECT_EQ(d->satirlar().at(0).toMap().value("ikon").toString(), "sort");
    // A row tap runs the row's action but leaves the sheet open.
    d->satirTiklandi(0);
    test::olaylariIsle(10);
    EXPECT_EQ(tiklanan, 0);
    EXPECT_FALSE(s->bitti) << "a tap does not close the sheet by itself";
    d->satirTiklandi(1);
    ASSERT_TRUE(test::bitir(s));
    EXPECT_EQ(s->sonuc->toInt(), 7);

    // Views given: only they show, the rows are dropped.
    s = test::baslat(BottomDialog::goster("Settings", std::vector<GorunumTanim>{{QUrl("qrc:/a.qml"), {}}}, satirlar));
    d = test::ustDialog<AltMenuIstek>();
    EXPECT_EQ(d->icerik().size(), 1);
    EXPECT_TRUE(d->satirlar().isEmpty());
    d->satirTiklandi(0);
    EXPECT_EQ(tiklanan, 0);
    d->kapatBasildi();
    ASSERT_TRUE(test::bitir(s));
    // The close button ends the sheet with an invalid QVariant.
    EXPECT_FALSE(s->sonuc->isValid()) << "the close button gives nothing";

    // Neither: only the title bar.
    s = test::baslat(BottomDialog::goster("Empty"));
    d = test::ustDialog<AltMenuIstek>();
    EXPECT_TRUE(d->icerik().isEmpty());
    EXPECT_TRUE(d->satirlar().isEmpty());
    // With neither rows nor views, a tap outside still ends the sheet.
    d->disariTiklandi();
    ASSERT_TRUE(test::bitir(s));
}

TEST_F(DialoglarTest, BackClosesTheTopDialogFirst) {
    // A second screen is pushed so that back has something to pop; the open dialog takes the back
    // action first, ending with false while the depth stays at 2.
    Navigasyon::inst().push({"ikinci", {}, {}, nullptr});
    auto s = test::baslat(Dialoglar::goster(onay(0)));
    EXPECT_TRUE(Navigasyon::inst().geri());
    ASSERT_TRUE(test::bitir(s));
    EXPECT_FALSE(*s->sonuc);
    EXPECT_EQ(Navigasyon::inst().derinlik(), 2);
}

}  // namespace
