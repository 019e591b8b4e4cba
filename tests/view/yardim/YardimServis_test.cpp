/*
 * Checks the help service with links opened through a recording opener, which keeps each address
 * and how many dialogs were open when it came. The fixture swaps that opener in before opening a
 * screen, and after closing every dialog it puts the desktop opener back. Besides this, it checks
 * how AppCheckerResult compares version texts and that the update check on the desktop shows no
 * dialog. It also checks that each follow-us row closes its sheet before its link opens.
 */
#include <gtest/gtest.h>

#include "io/InternetHelper.h"
#include "support/KutuFixture.h"
#include "view/yardim/BiziTakipEdinWidget.h"
#include "view/yardim/YardimServis.h"
#include "widget/WidgetYardim.h"
#include "widget/dialog/Dialoglar.h"

namespace {

// Records what was opened and how many dialogs were open at that moment.
class KayitliAcici : public UrlAcici {
public:
    // Every address counts as openable, so callers go on to open it.
    bool acilabilirMi(const QUrl&) override { return true; }
    bool disUygulamadaAc(const QUrl& u) override { return kaydet(u); }
    bool varsayilanAc(const QUrl& u) override { return kaydet(u); }
    bool kaydet(const QUrl& u) {
        // The dialog count is taken at the moment the link opens; the follow-us test uses it to
        // see that the sheet had already closed.
        acilanlar.append({u.toString(), DialogHost::inst().sayi()});
        return true;
    }
    QList<std::pair<QString, int>> acilanlar;
};

class YardimTest : public GenelFixture {
protected:
    void SetUp() override {
        GenelFixture::SetUp();
        acici = std::make_shared<KayitliAcici>();
        InternetHelper::setUrlAcici(acici);
        test::ekranAc();
    }
    void TearDown() override {
        test::dialoglariKapat();
        // Put back so that later tests open links through the desktop opener again.
        InternetHelper::setUrlAcici(std::make_shared<MasaustuUrlAcici>());
        GenelFixture::TearDown();
    }
    std::shared_ptr<KayitliAcici> acici;
};

}  // namespace

TEST(AppCheckerResult, VersionComparison) {
    struct D {
        const char* mevcut;
        const char* yeni;
        bool sonuc;
    };
    // Versions compare part by part as numbers: 1.3.10 beats 1.3.8, 10 beats 2, and 1.3 ties with
    // 1.3.0. "1.x.5" and the empty text still lose to a higher new version.
    for (const D& d : {D{"1.3.8", "1.3.10", true}, D{"1.4", "1.3.9", false}, D{"1.3.8", "1.3.8", false},
                       D{"1.3", "1.3.0", false}, D{"1.3", "1.3.1", true}, D{"1.x.5", "1.0.6", true},
                       D{"2", "10", true}, D{"", "0.0.1", true}})
        EXPECT_EQ(AppCheckerResult::_shouldUpdate(d.mevcut, d.yeni), d.sonuc) << d.mevcut << " -> " << d.yeni;
    // Without a new version, canUpdate is false.
    AppCheckerResult r{"1.3.8", std::nullopt, "", "e"};
    EXPECT_FALSE(r.canUpdate());
    r.newVersion = "1.3.10";
    EXPECT_TRUE(r.canUpdate());
    EXPECT_EQ(r.toString(), "Current Version: 1.3.8\nNew Version: 1.3.10\nApp URL: \ncan update: true\nerror: e");
}

TEST_F(YardimTest, UpdateCheckOnTheDesktopShowsNothing) {
    const auto c = test::bekle(AppVersionChecker::checkUpdate());
    EXPECT_FALSE(c.canUpdate());
    EXPECT_EQ(c.errorMessage, "The target platform \"linux\" is not yet supported by this package.");
    // The service's check shows no dialog and leaves the last-dialog time at zero.
    test::bekle(YardimServis::inst().guncellemeKontrol());
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
    EXPECT_EQ(ayar().guncellemeDialogSonUtc(), 0);
}

TEST_F(YardimTest, FollowUsRowsInOrderEachClosingTheSheetFirst) {
    const QStringList basliklar = {"E-Mail", "Youtube", "Instagram", "Telegram",
                                   "Facebook", "Twitter", "Tiktok", "Linkedin"};
    for (int i = 0; i < basliklar.size(); ++i) {
        // The sheet is opened again each round because every tap closes it.
        BiziTakipEdinWidget::dialog();
        auto* menu = test::ustDialog<AltMenuIstek>();
        ASSERT_NE(menu, nullptr);
        const QVariantList satirlar = menu->satirlar();
        ASSERT_EQ(satirlar.size(), basliklar.size());
        EXPECT_EQ(satirlar[i].toMap().value("baslik").toString(), basliklar[i]);
        menu->satirTiklandi(i);
        test::olaylariIsle(10);
        EXPECT_EQ(DialogHost::inst().sayi(), 0);
    }
    ASSERT_EQ(acici->acilanlar.size(), 8);
    // Each link opened with no dialog left open.
    for (const auto& [url, acikDialog] : acici->acilanlar) EXPECT_EQ(acikDialog, 0) << url.toStdString();
    EXPECT_TRUE(acici->acilanlar[0].first.startsWith("mailto:support@example.invalid?body="));
    const auto degerler = KurulumAyar::testDegerleri();
    EXPECT_EQ(acici->acilanlar[1].first, degerler.value("contact/youtube"));
    EXPECT_EQ(acici->acilanlar[7].first, degerler.value("contact/linkedin"));
    EXPECT_EQ(BiziTakipEdinWidget::satirlar()[1].gorsel, "qrc:/assets/_standart/svg/youtube.svg");
}
