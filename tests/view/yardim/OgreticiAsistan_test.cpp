// The assistant card over a small store: topics in name order, popular and
// all tutorials, search, and leaving the card for another screen.

#include <gtest/gtest.h>

#include "view/yardim/OgreticiAsistanController.h"
#include "view/yardim/OgreticiTarayiciFixture.h"
#include "view/yardim/OgreticilerController.h"
#include "view/yuzenDugme/AsistanDialogIstek.h"
#include "widget/dialog/Dialoglar.h"

namespace {

// The helpers grup, ogretici, adlar, basliklar and the records acilanlar and sohbetler come from
// the base fixture. Each test fills the store first and then opens the card.
class OgreticiAsistanTest : public OgreticiTarayiciFixture {
protected:
    // The card as the handle opens it, its first listing done.
    OgreticiAsistanController* kartAc() {
        // Asks the floating-button service to show the assistant and waits for that to finish.
        test::bekle(YuzenDugmeServis::inst().ogreticiAsistanGoster());
        // Gives null unless the topmost dialog is the assistant dialog with the assistant
        // controller, so callers guard with ASSERT_NE.
        auto* d = qobject_cast<AsistanDialogIstek*>(DialogHost::inst().enUstteki());
        if (!d) return nullptr;
        auto* c = qobject_cast<OgreticiAsistanController*>(d->controller());
        if (!c) return nullptr;
        // Starts the card by hand as its screen would. A failed wait is only recorded, and the
        // controller is still returned.
        c->onReady();
        EXPECT_TRUE(test::bekleKi([&] { return c->aramaDinleniyor(); }));
        return c;
    }
};

TEST_F(OgreticiAsistanTest, EmptyStoreShowsOnlyAnEmptyListOfAll) {
    auto* c = kartAc();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->gruplarModel().isEmpty());
    EXPECT_TRUE(c->populerlerModel().isEmpty());
    EXPECT_TRUE(c->ogreticilerModel().isEmpty());
}

TEST_F(OgreticiAsistanTest, TopicsByNameWhereTheBrowserFollowsTheOrderField) {
    // Topic orders 1, 2 and 0. The card sorts by name with capitals first ("Alpha", "Beta",
    // "alpha"), while the browser sorts by order (0 "alpha", 1 "Beta", 2 "Alpha").
    grup(1, "Beta", 1);
    grup(2, "Alpha", 2);
    grup(3, "alpha", 0);
    ogretici(1, "Pen", 1, {}, 1, "ink");
    ogretici(2, "Board", 4, {}, 2);
    ogretici(3, "Ruler", 2, {}, 2);
    // "Later" never appears in any list because it asks for a newer program.
    ogretici(4, "Later", 3, "9.9.9");  // 999 above 138
    auto* c = kartAc();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(adlar(c->gruplar), (QStringList{"Alpha", "Beta", "alpha"}));
    EXPECT_EQ(basliklar(c->ogreticiler), (QStringList{"Board", "Pen", "Ruler"}));
    EXPECT_EQ(basliklar(c->populerler), (QStringList{"Board", "Pen"}));

    OgreticilerController b;
    test::bekle(b.listele());
    EXPECT_EQ(adlar(b.gruplar), (QStringList{"alpha", "Beta", "Alpha"}));

    // "INK" matches Pen's keyword "ink" regardless of case. No topic name contains it, so the
    // topic list empties.
    c->setAramaMetni("INK");
    EXPECT_TRUE(test::bekleKi([&] { return basliklar(c->ogreticiler) == QStringList{"Pen"}; }));
    EXPECT_TRUE(c->gruplar.empty());
    // "alp" matches both "Alpha" and "alpha", which gives two topics and shows the topic search is
    // also case-insensitive.
    c->setAramaMetni("alp");
    EXPECT_TRUE(test::bekleKi([&] { return c->gruplar.size() == 2; }));
}

TEST_F(OgreticiAsistanTest, ATutorialChipClosesTheCardThenOpensTheViewerAtPageZero) {
    ogretici(1, "Pen");
    auto* c = kartAc();
    ASSERT_NE(c, nullptr);
    QPointer<OgreticiAsistanController> kart(c);
    // Picking the first chip closes the card before anything else happens.
    c->ogreticiSecildi(0);
    // The card is gone first, its controller with it, and the handle flag is back.
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
    EXPECT_TRUE(YuzenDugmeServis::inst().isAsistanGorunur);
    EXPECT_TRUE(acilanlar.empty()) << "the viewer waits one turn";
    ASSERT_TRUE(test::bekleKi([&] { return acilanlar.size() == 1; }));
    // The controller goes later than its dialog, so the pointer is polled until it turns null.
    EXPECT_TRUE(test::bekleKi([&] { return kart.isNull(); }));
    EXPECT_EQ(acilanlar[0].first->baslik, "Pen");
    EXPECT_EQ(acilanlar[0].second, 0);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "OgreticiDetayEkran");

    // Back from the viewer: the card does not come back.
    Navigasyon::inst().geri();
    test::olaylariIsle(50);
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
}

TEST_F(OgreticiAsistanTest, TopicAndChatLeaveTheCardLikewise) {
    grup(5, "Tools", 1);
    auto* c = kartAc();
    ASSERT_NE(c, nullptr);
    // A topic closes the card at once. The group screen arrives asynchronously, so the test waits
    // for it.
    c->grupSecildi(0);
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
    ASSERT_TRUE(test::bekleKi([] { return Navigasyon::inst().ustTur() == "GrupOgreticileriEkran"; }));
    Navigasyon::inst().geri();

    // The card is reopened after each exit, because every choice closes it.
    c = kartAc();
    ASSERT_NE(c, nullptr);
    // Asking to write a message closes the card, and the chat request is recorded in sohbetler.
    c->mesajYazin();
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
    ASSERT_TRUE(test::bekleKi([&] { return sohbetler.size() == 1; }));
    EXPECT_FALSE(sohbetler[0].has_value()) << "the chat opens without an argument";

    // The close icon and a tap on the empty area close it and show the handle.
    c = kartAc();
    ASSERT_NE(c, nullptr);
    c->onKapat();
    EXPECT_TRUE(test::bekleKi([] { return DialogHost::inst().sayi() == 0; }));
    EXPECT_TRUE(YuzenDugmeServis::inst().isAsistanGorunur);
}

TEST_F(OgreticiAsistanTest, MenuOpensTheBrowserOverTheCardWhichStaysBeneath) {
    ogretici(1, "Pen");
    auto* c = kartAc();
    ASSERT_NE(c, nullptr);
    // Entry 1 pushes the browser while the card stays in the dialog host and the handle stays
    // hidden.
    c->menuSecildi(1);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "OgreticilerEkran");
    EXPECT_EQ(DialogHost::inst().sayi(), 1);
    EXPECT_FALSE(YuzenDugmeServis::inst().isAsistanGorunur);

    Navigasyon::inst().geri();
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
    EXPECT_EQ(DialogHost::inst().sayi(), 1) << "the card is still open";

    // Its settings entry: the assistant's mode dialog over the card.
    ayar().setAsistan(1);
    c->menuSecildi(3);
    auto* mod = test::ustDialog<RadioDialogIstek>();
    ASSERT_NE(mod, nullptr);
    EXPECT_EQ(mod->satirlar().size(), 3);
    EXPECT_EQ(mod->secimIndex(), 1);
    // Row 0 writes 0 to the setting and closes only the mode dialog, so the card remains the one
    // dialog.
    mod->satirTiklandi(0);
    EXPECT_TRUE(test::bekleKi([this] { return ayar().asistan() == 0; }));
    EXPECT_EQ(DialogHost::inst().sayi(), 1);

    c->menuSecildi(2);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "YeniliklerEkran");
    EXPECT_EQ(DialogHost::inst().sayi(), 1);
    Navigasyon::inst().geri();
    // The first back pops the news screen. The second one, with only the board left under the
    // card, is expected to close the card and bring the handle back.
    Navigasyon::inst().geri();
    EXPECT_TRUE(test::bekleKi([] { return DialogHost::inst().sayi() == 0; }));
    EXPECT_TRUE(test::bekleKi([] { return YuzenDugmeServis::inst().isAsistanGorunur; }));
}

}  // namespace
