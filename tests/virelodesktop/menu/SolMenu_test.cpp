// The side menu: each row closes the menu before its screen goes on top of the
// main screen; restart and shut-down run only after a confirmed dialog.

#include <gtest/gtest.h>

#include "Dil.h"
#include "virelodesktop/TahtaEkranFixture.h"
#include "core/sabitler/Sabitler.h"
#include "io/servis/cihaz/CihazData.h"
#include "view/bildirim/GeriSayimController.h"
#include "view/ana/SolMenu.h"
#include "view/link/LinkListeController.h"
#include "view/mesaj/MesajListeController.h"
#include "view/ozel/AyarlarController.h"
#include "view/ozel/SifreIleAcController.h"
#include "widget/BildirimKatmani.h"
#include "widget/dialog/Dialoglar.h"

namespace {

// Builds a screen entry that carries only its type name, with an empty URL and a null last field,
// so the tests can compare the navigation stack by type names alone.
EkranTanim sahteEkran(const char* tur) { return EkranTanim{QString::fromLatin1(tur), QUrl(), {}, nullptr}; }

// Installs a SahteKabuk as the shell, so every machine command the menu issues lands in
// kabuk->komutlar, where the tests compare it instead of the machine acting on it.
class SolMenuTest : public TahtaEkranFixture {
protected:
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        kabuk = std::make_shared<SahteKabuk>();
        TahtaYonetimHelper::setKabuk(kabuk);
        // The dialog text joins the menu's sentence with the general question: "Restarting" and
        // "Sure?" give the expected message "Restarting. Sure?".
        Dil& d = Dil::inst();
        d.cihazYenidenBaslatilacak = "Restarting";
        d.cihazKapatilacak = "Shutting down";
        DilGenel& g = DilGenel::inst();
        g.uyari = "Warning";
        g.devamEtmekIstediginizdenEminMisiniz = "Sure?";
        g.iptal = "Cancel";
        g.devamEt = "Go on";
        // The window makes the notice layer; here it must exist before the first notice.
        BildirimKatmani::inst();
        // Every test starts with the main screen as the only entry on the stack.
        Navigasyon::inst().tumunuDegistir(sahteEkran(sabitler::anaEkran));
    }
    void TearDown() override {
        // The loop has an empty body and runs for as long as enUstunuKapat returns true, which
        // closes the dialogs a test left open, topmost first.
        while (DialogHost::inst().enUstunuKapat()) {
        }
        BildirimKatmani::inst().hepsiniKapat();
        TahtaEkranFixture::TearDown();
    }
    // Waits up to 2 s for a dialog to appear. Returns nullptr on a timeout, and also when the top
    // dialog is not an OnayDialogIstek, because qobject_cast fails then.
    OnayDialogIstek* dialog() {
        if (!test::bekleKi([] { return DialogHost::inst().sayi() > 0; }, 2000)) return nullptr;
        return qobject_cast<OnayDialogIstek*>(DialogHost::inst().enUstteki());
    }
    std::shared_ptr<SahteKabuk> kabuk;
};

TEST_F(SolMenuTest, EachRowClosesTheMenuAndTheNoticeThenOpensItsScreenOverTheMainScreen) {
    struct {
        SolMenu::Satir satir;
        QString tur;
        const char* sinif;
    } durumlar[] = {
        {SolMenu::mesajlar, MesajListeController::tur, "MesajListeController"},
        {SolMenu::linkler, LinkListeController::tur, "LinkListeController"},
        {SolMenu::ayarlar, AyarlarController::tur, "AyarlarController"},
        {SolMenu::sifreIleAc, SifreIleAcController::tur, "SifreIleAcController"},
        {SolMenu::geriSayim, GeriSayimController::tur, "GeriSayimController"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.tur.toStdString());
        // Resets the stack on each pass, so every row starts from the main screen alone.
        Navigasyon::inst().tumunuDegistir(sahteEkran(sabitler::anaEkran));
        // A notice is opened first, so the test can show that choosing a row hides it.
        Bildirim::uyari("an open notice");
        ASSERT_TRUE(BildirimKatmani::inst().gorunur());
        SolMenu menu;
        QStringList kapanirkenYigin;
        // Records the stack at the moment the close request fires. Expecting only the main screen
        // there shows that the menu asks to close before the row's screen is pushed.
        QObject::connect(&menu, &SolMenu::kapatIstendi, [&] { kapanirkenYigin = Navigasyon::inst().turler(); });
        menu.satirSecildi(d.satir);
        EXPECT_EQ(kapanirkenYigin, QStringList{sabitler::anaEkran});
        EXPECT_FALSE(BildirimKatmani::inst().gorunur());
        EXPECT_EQ(Navigasyon::inst().turler(), (QStringList{sabitler::anaEkran, d.tur}));
        ASSERT_NE(Navigasyon::inst().ustController(), nullptr);
        // The controller's class name confirms that each row built the right controller, not just
        // a screen with the right type name.
        EXPECT_STREQ(Navigasyon::inst().ustController()->metaObject()->className(), d.sinif);
        // Back shows the main screen again.
        EXPECT_TRUE(Navigasyon::inst().geri());
        EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::anaEkran});
    }
    // None of the navigation rows sends a command to the shell.
    EXPECT_TRUE(kabuk->komutlar.isEmpty());
}

TEST_F(SolMenuTest, TheCountdownOpensEmptyAndTheSettingsWithAControllerOfTheirOwn) {
    SolMenu menu;
    menu.satirSecildi(SolMenu::geriSayim);
    auto* g = qobject_cast<GeriSayimController*>(Navigasyon::inst().ustController());
    ASSERT_NE(g, nullptr);
    // A countdown opened from the menu has no starting value: zero seconds and no running counter.
    EXPECT_EQ(g->ilkSaniye(), 0);
    EXPECT_FALSE(g->sayacVar());
    Navigasyon::inst().geri();

    menu.satirSecildi(SolMenu::ayarlar);
    auto* a = qobject_cast<AyarlarController*>(Navigasyon::inst().ustController());
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->mesgul());
    Navigasyon::inst().geri();
    // A second visit is a new screen.
    menu.satirSecildi(SolMenu::ayarlar);
    // Only the pointer values are compared; the old controller's screen was removed by the earlier
    // back step.
    EXPECT_NE(Navigasyon::inst().ustController(), a);
}

TEST_F(SolMenuTest, AScreenSetElsewhereTakesThePlaceOfTheBuiltInOne) {
    // The hook replaces the built-in link list screen. It is cleared right after the selection, so
    // that later tests get the built-in screen again.
    SolMenu::linkListeEkrani = [] { return sahteEkran("BaskaEkran"); };
    SolMenu menu;
    menu.satirSecildi(SolMenu::linkler);
    SolMenu::linkListeEkrani = nullptr;
    EXPECT_EQ(Navigasyon::inst().turler(), (QStringList{sabitler::anaEkran, "BaskaEkran"}));
    // Rows that do not exist do nothing.
    int kapat = 0;
    QObject::connect(&menu, &SolMenu::kapatIstendi, [&] { ++kapat; });
    // Out-of-range rows, above and below the range, must neither request a close nor open a
    // dialog.
    menu.satirSecildi(99);
    menu.satirSecildi(-1);
    EXPECT_EQ(kapat, 0);
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
}

TEST_F(SolMenuTest, RestartAndShutDownRunOnlyAfterTheConfirmation) {
    struct {
        SolMenu::Satir satir;
        QString mesaj, komut;
    } durumlar[] = {
        {SolMenu::yenidenBaslat, "Restarting. Sure?", "shutdown -r now"},
        {SolMenu::kapat, "Shutting down. Sure?", "shutdown -h now"},
    };
    // disari stands for a tap outside the dialog. In the trace, answers print by their enum value:
    // 0 is continue, 1 is cancel, 2 is outside.
    enum Cevap { devam, iptal, disari };
    for (const auto& d : durumlar)
        for (Cevap c : {iptal, disari, devam}) {
            SCOPED_TRACE((d.komut + " answer " + QString::number(c)).toStdString());
            kabuk->komutlar.clear();
            SolMenu menu;
            int kapat = 0;
            QObject::connect(&menu, &SolMenu::kapatIstendi, [&] { ++kapat; });
            menu.satirSecildi(d.satir);
            OnayDialogIstek* o = dialog();
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->baslik(), "Warning");
            EXPECT_EQ(o->mesaj(), d.mesaj);
            EXPECT_EQ(o->olumsuzYazi(), "Cancel");
            EXPECT_EQ(o->olumluYazi(), "Go on");
            // Events are processed before any answer, so a command that ran on its own, without a
            // confirmation, would already show up in komutlar.
            test::olaylariIsle(20);
            EXPECT_TRUE(kabuk->komutlar.isEmpty());
            if (c == devam) o->olumluBasildi();
            else if (c == iptal) o->olumsuzBasildi();
            else o->disariTiklandi();
            test::olaylariIsle(50);
            EXPECT_EQ(DialogHost::inst().sayi(), 0);
            // Only the continue answer sends the command, exactly once. Cancel and a tap outside
            // both close the dialog and send nothing.
            EXPECT_EQ(kabuk->komutlar, c == devam ? QStringList{d.komut} : QStringList{});
            // The menu stays open throughout.
            EXPECT_EQ(kapat, 0);
            EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::anaEkran});
        }
}

TEST_F(SolMenuTest, AFailingMachineCommandLeavesTheBoardAsItWas) {
    kabuk->hataVer = true;
    SolMenu menu;
    menu.satirSecildi(SolMenu::kapat);
    OnayDialogIstek* o = dialog();
    ASSERT_NE(o, nullptr);
    o->olumluBasildi();
    test::olaylariIsle(50);
    EXPECT_EQ(kabuk->komutlar, QStringList{"shutdown -h now"});
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::anaEkran});
    EXPECT_FALSE(TahtaYonetimHelper::tahtaDurumDto().isKilitAcik());
}

// Each menu reads its rows, board number and version when it is constructed, so a second menu
// shows the values changed in between.
TEST_F(SolMenuTest, TheRowsAndTheBottomLineAreReadWhenTheMenuIsMade) {
    Dil::inst().mesajlar = "Messages";
    DilGenel::inst().ayarlar = "Settings";
    OturumHelper::tahtaEntity().c = 4711;
    CihazData::inst().surum = "2.3.1";
    SolMenu ilk;
    EXPECT_EQ(ilk.tahtaNo(), "4711");
    EXPECT_EQ(ilk.surum(), "2.3.1");
    const QVariantList satirlar = ilk.satirlar();
    ASSERT_EQ(satirlar.size(), int(SolMenu::satirSayisi));
    EXPECT_EQ(satirlar[SolMenu::mesajlar].toMap()["metin"].toString(), "Messages");
    EXPECT_EQ(satirlar[SolMenu::ayarlar].toMap()["metin"].toString(), "Settings");
    EXPECT_EQ(satirlar[SolMenu::mesajlar].toMap()["ikon"].toString(), "qrc:/assets/svg/mesaj.svg");
    for (const QVariant& s : satirlar) {
        const QString ikon = s.toMap()["ikon"].toString();
        // mid(3) drops the "qrc" prefix: "qrc:/assets/svg/mesaj.svg" becomes
        // ":/assets/svg/mesaj.svg", a resource path that QFile::exists can check. Rows with no
        // icon are skipped.
        if (!ikon.isEmpty()) EXPECT_TRUE(QFile::exists(ikon.mid(3))) << ikon.toStdString();
    }

    OturumHelper::tahtaEntity().c = 12;
    CihazData::inst().surum = "2.4.0";
    SolMenu sonra;
    EXPECT_EQ(sonra.tahtaNo(), "12");
    EXPECT_EQ(sonra.surum(), "2.4.0");
    // Clears the version, so later tests do not inherit it.
    CihazData::inst().surum.clear();
}

}  // namespace
