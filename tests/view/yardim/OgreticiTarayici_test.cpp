// The tutorial browser, the group screen and the what's-new screen over a
// store of a few tutorials: order, version rule, popular kinds, search, groups.

#include <gtest/gtest.h>

#include "view/yardim/GrupOgreticileriController.h"
#include "view/yardim/OgreticiTarayiciFixture.h"
#include "view/yardim/OgreticilerController.h"
#include "view/yardim/YeniliklerController.h"
#include "widget/bildirim/BildirimKanal.h"

namespace {

class OgreticiTarayiciTest : public OgreticiTarayiciFixture {
protected:
    // The browser made as its screen makes it, and ready.
    OgreticilerController* tarayici() {
        auto* c = new OgreticilerController;
        sahipsiz.reset(c);
        // Spying before onReady catches the first listing, and the wait ends only once exactly one
        // listing has gone out and the search text is being listened to, so each test starts from
        // a settled browser.
        QSignalSpy ilk(c, &OgreticilerController::listeDegisti);
        c->onReady();
        EXPECT_TRUE(test::bekleKi([&] { return ilk.count() == 1 && c->aramaDinleniyor(); }));
        return c;
    }
    // Owns the browser that tarayici makes, so it is deleted when the test ends; a second call to
    // tarayici deletes the first browser.
    std::unique_ptr<QObject> sahipsiz;
};

TEST_F(OgreticiTarayiciTest, EmptyStoreGivesEmptySections) {
    auto* c = tarayici();
    EXPECT_TRUE(c->gruplar.empty());
    EXPECT_TRUE(c->populerler.empty());
    EXPECT_TRUE(c->ogreticiler.empty());
    EXPECT_TRUE(c->populerlerModel().isEmpty());

    YeniliklerController y;
    test::bekle(y.listele());
    EXPECT_TRUE(y.surumler.empty());
}

// The program's version reads as 138, so "New" (140) and "Wide" (1100) are hidden while "Same"
// (138) stays. The others sort by UTF-16 code unit, which puts upper case before lower case and
// "Ä" after both.
TEST_F(OgreticiTarayiciTest, TitlesInCodeUnitOrderPopularKindsAndTheVersionRule) {
    grup(1, "Tools", 1);
    ogretici(1, "pen", 1);
    ogretici(2, "Eraser", 2);
    ogretici(3, "board", 3);
    ogretici(4, "Zoom", 4);
    ogretici(5, "Ärger", 1);
    ogretici(6, "Apple", 0);
    ogretici(7, "New", 1, "1.4.0");     // 140 above 138
    ogretici(8, "Same", 1, "1.3.8");
    ogretici(9, "Wide", 1, "1.10.0");   // 1100
    ogretici(10, "Plain", 1, "beta");   // no digits: always shown
    auto* c = tarayici();
    EXPECT_EQ(basliklar(c->ogreticiler),
              (QStringList{"Apple", "Eraser", "Plain", "Same", "Zoom", "board", "pen", "Ärger"}));
    // The popular list keeps third-argument values 4, 3 and 1 in that order, with equal values by
    // title. It leaves out "Eraser" (2) and "Apple" (0).
    EXPECT_EQ(basliklar(c->populerler), (QStringList{"Zoom", "board", "Plain", "Same", "pen", "Ärger"}));
    EXPECT_EQ(c->ogreticilerModel().size(), 8);
    // The model keeps the sorted order and gives the title under "baslik".
    EXPECT_EQ(c->ogreticilerModel().front().toMap().value("baslik"), "Apple");

    // A program version without digits shows every tutorial.
    CihazData::inst().surum = QStringLiteral("dev");
    // A new listing reads the version again, so all ten appear, "New" and "Wide" among them.
    test::bekle(c->listele());
    EXPECT_EQ(c->ogreticiler.size(), 10u);
}

TEST_F(OgreticiTarayiciTest, SearchMatchesKeywordsAndGroupNamesWithoutCase) {
    grup(1, "Abc Group", 3);
    grup(2, "Drawing", 1);
    grup(3, "Boards", 2);
    ogretici(1, "Pen", 1, {}, 1, "ABC tools");
    ogretici(2, "Eraser", 2, {}, 2);
    auto* c = tarayici();
    // Third arguments 1, 2 and 3 give Drawing, Boards, Abc Group, whatever the names or ids.
    EXPECT_EQ(adlar(c->gruplar), (QStringList{"Drawing", "Boards", "Abc Group"})) << "by their order field";

    c->setAramaMetni("abc");
    // "abc" finds Pen through its keyword "ABC tools" and the group through its name, and each
    // list narrows to what matched.
    EXPECT_TRUE(test::bekleKi([&] { return basliklar(c->ogreticiler) == QStringList{"Pen"}; }));
    EXPECT_EQ(adlar(c->gruplar), QStringList{"Abc Group"});

    c->setAramaMetni("abc g");
    // Lengthened to "abc g", the text no longer matches Pen, while the group still matches by its
    // name.
    EXPECT_TRUE(test::bekleKi([&] { return c->ogreticiler.empty(); }));
    EXPECT_EQ(adlar(c->gruplar), QStringList{"Abc Group"});

    // "about" is in every description.
    c->setAramaMetni("ABOUT ERA");
    // Upper case still matches. Since "about" alone would keep both tutorials, the word "era" is
    // what leaves only Eraser.
    EXPECT_TRUE(test::bekleKi([&] { return basliklar(c->ogreticiler) == QStringList{"Eraser"}; }));

    // The close mark empties the text: everything again.
    c->setAramaMetni("");
    EXPECT_TRUE(test::bekleKi([&] { return c->ogreticiler.size() == 2 && c->gruplar.size() == 3; }));
}

TEST_F(OgreticiTarayiciTest, SearchIsHeardOnlyAfterTheFirstListingAndADoubleListingIsDropped) {
    ogretici(1, "Pen");
    OgreticilerController c;
    QSignalSpy olay(&c, &OgreticilerController::listeDegisti);
    c.setAramaMetni("x");
    // Events run for a while, so a search that was going to fire would have fired; none does
    // before the first listing.
    test::olaylariIsle(20);
    EXPECT_EQ(olay.count(), 0);

    // With the flag set by hand, listele acts as if another listing were running and returns
    // without a signal.
    c.listeleniyor = true;
    test::bekle(c.listele());
    EXPECT_EQ(olay.count(), 0) << "dropped while one runs";
    // Cleared again, or the first listing below would be dropped too.
    c.listeleniyor = false;

    test::bekle(c.yuklendi());
    ASSERT_EQ(olay.count(), 1);
    // The first signal carries true.
    EXPECT_TRUE(olay.at(0).at(0).toBool());
    EXPECT_TRUE(c.ogreticiler.empty()) << "the first listing used the text already typed";
    c.setAramaMetni("pe");
    // The search answers only after events are processed, so the test waits for the second signal
    // instead of checking at once.
    EXPECT_TRUE(test::bekleKi([&] { return olay.count() == 2; }));
    EXPECT_EQ(c.ogreticiler.size(), 1u);

    // After the screen's close nothing more goes out.
    c.onClose();
    c.setAramaMetni("p");
    test::olaylariIsle(20);
    // After onClose the count stays at two.
    EXPECT_EQ(olay.count(), 2);
}

TEST_F(OgreticiTarayiciTest, AFailedListingDoesNotStopTheNextOnes) {
    ogretici(1, "Pen");
    OgreticilerController c;
    // With the database reset, the listing throws.
    VeritabaniSistem::inst().testIcinSifirla();
    EXPECT_ANY_THROW(test::bekle(c.listele()));
    // The flag is cleared even when the listing fails; left set, every later listing would be
    // dropped as a double.
    EXPECT_FALSE(c.listeleniyor);
    // Once initialised again, the same browser lists the one tutorial.
    test::bekle(VeritabaniSistem::inst().init(VeritabaniType::restVeKutu));
    test::bekle(c.listele());
    EXPECT_EQ(c.ogreticiler.size(), 1u);
}

TEST_F(OgreticiTarayiciTest, OpenMarksHideTheHandleAndChipsOpenTheirScreens) {
    // At value 0 the assistant layer would otherwise show, so its hiding below comes from the open
    // browser.
    ayar().setAsistan(0);
    auto g = grup(1, "Tools", 1);
    ogretici(1, "Pen", 1, {}, 1);
    ogretici(2, "Ruler", 2, {}, 2);

    auto e = OgreticilerController::ekran();
    auto* c = qobject_cast<OgreticilerController*>(e.controller);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(e.tur, "OgreticilerEkran");
    // The screen is pushed and made ready by hand.
    Navigasyon::inst().push(e);
    c->onReady();
    EXPECT_TRUE(YuzenDugmeServis::inst().isOgreticilerEkraniAcik);
    EXPECT_FALSE(YuzenDugmeServis::inst().asistanKatmaniGorunur());
    ASSERT_TRUE(test::bekleKi([&] { return c->ogreticiler.size() == 2; }));

    // A chip of all tutorials: the viewer at page 0, the browser stays below.
    c->ogreticiSecildi(1);
    ASSERT_EQ(acilanlar.size(), 1u);
    EXPECT_EQ(acilanlar[0].first->baslik, "Ruler");
    EXPECT_EQ(acilanlar[0].second, 0);
    EXPECT_EQ(Navigasyon::inst().turler(), (QStringList{"test", "OgreticilerEkran", "OgreticiDetayEkran"}));
    // Back leaves the browser on top for the next step.
    Navigasyon::inst().geri();

    // A topic: the group screen with that group, its own mark.
    c->grupSecildi(0);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "GrupOgreticileriEkran");
    auto* gc = qobject_cast<GrupOgreticileriController*>(Navigasyon::inst().ustController());
    ASSERT_NE(gc, nullptr);
    gc->onReady();
    EXPECT_TRUE(YuzenDugmeServis::inst().isGrupOgreticileriEkraniAcik);
    ASSERT_TRUE(test::bekleKi([&] { return gc->aramaDinleniyor(); }));
    EXPECT_EQ(gc->grupAdi(), "Tools");
    EXPECT_EQ(basliklar(gc->ogreticiler), QStringList{"Pen"});
    EXPECT_EQ(basliklar(gc->populerler), QStringList{"Pen"});
    // Closing the group screen clears its own mark.
    gc->onClose();
    EXPECT_FALSE(YuzenDugmeServis::inst().isGrupOgreticileriEkraniAcik);

    // The chat from the app bar, without an argument.
    c->mesajYazin();
    // One chat opening is recorded, with no argument.
    EXPECT_EQ(sohbetler, std::vector<std::optional<double>>{std::nullopt});

    // Closing the browser clears its mark and brings the handle layer back.
    c->onClose();
    EXPECT_FALSE(YuzenDugmeServis::inst().isOgreticilerEkraniAcik);
    EXPECT_TRUE(YuzenDugmeServis::inst().asistanKatmaniGorunur());
}

TEST_F(OgreticiTarayiciTest, GroupScreenWithoutItsArgumentClosesWithAnError) {
    QSignalSpy bildirim(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
    // A group screen is made with no group to show.
    Navigasyon::inst().push(GrupOgreticileriController::ekran(std::nullopt));
    auto* gc = qobject_cast<GrupOgreticileriController*>(Navigasyon::inst().ustController());
    ASSERT_NE(gc, nullptr);
    // onReady finds no argument, pops the screen back to "test" and posts one notification whose
    // fourth value names the missing argument.
    gc->onReady();
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
    ASSERT_EQ(bildirim.count(), 1);
    EXPECT_EQ(bildirim.at(0).at(3).toString(), "GrupOgreticileriControllerArgument null");
}

TEST_F(OgreticiTarayiciTest, WhatsNewGroupsByTheExactVersionTextHighestFirst) {
    ogretici(1, "Alpha", 1, "1.3.8");
    ogretici(2, "Beta", 1, "1.3.8 ");
    ogretici(3, "Gamma", 1, "1.3.8");
    ogretici(4, "Delta", 1, "1.2");
    ogretici(5, "Eps", 1, "12");
    ogretici(6, "Later", 1, "2.0");   // 20, above nothing here but kept (138 >= 20)
    ogretici(7, "Future", 1, "1.4");  // 14: kept
    ogretici(8, "Far", 1, "1.4.0");   // 140: left out
    ogretici(9, "Any", 1, "");
    // Versions read as the number their digits make: "1.3.8" and "1.3.8 " give 138, "2.0" 20,
    // "1.4" 14, "1.2" and "12" 12, and the empty text 0. That leaves seven sections, highest
    // number first, with equal texts sharing a section.
    YeniliklerController y;
    test::bekle(y.listele());
    QStringList surumler;
    for (const auto& s : y.surumler) surumler << s.surum;
    ASSERT_EQ(surumler.size(), 7);
    // Equal numbers stand in separate groups, in no fixed order.
    EXPECT_EQ(QSet<QString>(surumler.begin(), surumler.begin() + 2), (QSet<QString>{"1.3.8", "1.3.8 "}));
    // A lookup by the exact text finds the section together with its number.
    EXPECT_EQ(y.getSurum("1.3.8").surumSayi, 138);
    EXPECT_EQ(basliklar(y.getSurum("1.3.8").ogreticiler), (QStringList{"Gamma", "Alpha"})) << "titles descending";
    EXPECT_EQ(basliklar(y.getSurum("1.3.8 ").ogreticiler), QStringList{"Beta"});
    EXPECT_EQ(surumler.mid(2, 2), (QStringList{"2.0", "1.4"}));
    EXPECT_EQ(QSet<QString>(surumler.begin() + 4, surumler.begin() + 6), (QSet<QString>{"1.2", "12"}));
    EXPECT_EQ(surumler.last(), "");
    EXPECT_EQ(y.surumler.back().surumSayi, 0);

    // Asking for a text that has no section adds one, here with number 9, so the list grows by
    // one.
    const size_t once = y.surumler.size();
    EXPECT_EQ(y.getSurum("9").surumSayi, 9);
    EXPECT_EQ(y.surumler.size(), once + 1);

    // A chip opens the viewer at page 0.
    QSignalSpy olay(&y, &YeniliklerController::bolumlerDegisti);
    // Listing again sends bolumlerDegisti once.
    test::bekle(y.listele());
    ASSERT_EQ(olay.count(), 1);
    // Section 2 is "2.0" in the order above, and its only tutorial, at index 0, is Later.
    y.ogreticiSecildi(2, 0);
    ASSERT_EQ(acilanlar.size(), 1u);
    EXPECT_EQ(acilanlar[0].first->baslik, "Later");
    EXPECT_EQ(acilanlar[0].second, 0);
}

}  // namespace
