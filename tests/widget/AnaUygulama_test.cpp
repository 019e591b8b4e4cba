/*
 * Drives the real application shell in one shared window: a list screen backed by a small
 * in-memory controller, pushes and pops on the navigation stack, each kind of dialog and the
 * notice layer, a redraw under another appearance, a missing language file, a PNG capture, and
 * popups under right-to-left text. SetUpTestSuite loads English, starts the shell on a shared QML
 * engine and shows it once. TearDown closes dialogs and notices after each test, so the next test
 * starts on a bare screen. A message handler gathers QML warnings for the whole run, and most
 * tests fail if any were gathered.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "support/QmlYardim.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/BildirimKatmani.h"
#include "widget/Gorunum.h"
#include "widget/KabukPenceresi.h"
#include "widget/WidgetYardim.h"
#include "widget/dialog/Dialoglar.h"
#include "widget/liste/ListeControllerBase.h"

namespace {

// A function-local static, so the list lives for the whole binary and collects across tests: a
// warning in one test also fails every later check of the list.
QStringList& uyarilar() {
    static QStringList l;
    return l;
}

// Keeps only warnings, criticals and fatals whose text mentions QML or a qrc: URL. Debug and info
// messages and all other text are dropped, because the installed handler takes the place of Qt's
// default output.
void mesajYakala(QtMsgType tur, const QMessageLogContext&, const QString& m) {
    if (tur != QtDebugMsg && tur != QtInfoMsg && (m.contains("qml") || m.contains("QML") || m.contains("qrc:")))
        uyarilar() << m;
}

// Controller over four fixed language names. onAra keeps the names that contain the search text,
// ignoring case, so "en" keeps only English, and then hands the result to filtrele; yuklendi
// passes the full list.
class DemoController : public ListeControllerBase<QString> {
public:
    QList<QString> hepsi{"Afrikaans", "Deutsch", "English", "Türkçe"};
    void onAra(const QString& m) override {
        QList<QString> l;
        for (const QString& s : hepsi)
            if (s.toUpper().contains(m.toUpper())) l << s;
        gorev::baslat(filtrele(l));
    }

protected:
    void yuklendi() override { gorev::baslat(filtrele(hepsi)); }
};

// One window for the whole binary: the shell is made once per run.
class AnaUygulamaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qInstallMessageHandler(mesajYakala);
        test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"en", {}, {}}));
        // The engine and window are static members, so every test draws in the same shell.
        motor = new QQmlEngine;
        pencere = AnaUygulama::inst().baslat(*motor);
        pencere->resize(1024, 700);
        pencere->show();
    }
    void TearDown() override {
        // Closing dialogs and notices after each test keeps one test's overlays out of the next
        // test's screenshots.
        test::dialoglariKapat();
        BildirimKatmani::inst().hepsiniKapat();
    }
    static QImage resim() {
        // Events are processed first, so the grab shows the latest state.
        test::olaylariIsle(400);
        return pencere->grabWindow();
    }
    static EkranTanim ekran(const QString& tur, QObject* c) {
        // Every screen loads the same TestEkrani.qml, gets its kind as the baslik property and
        // carries the given controller.
        return {tur, QUrl::fromLocalFile(VIRELO_SOURCE_DIR "/tests/widget/TestEkrani.qml"), {{"baslik", tur}}, c};
    }
    static int yiginDerinligi() {
        auto* y = pencere->findChild<QObject*>("ekranYigini");
        // Gives -1 when the stack object is missing, so no depth check can pass by accident.
        return y ? y->property("depth").toInt() : -1;
    }
    static inline QQmlEngine* motor = nullptr;
    static inline QQuickWindow* pencere = nullptr;
};

TEST_F(AnaUygulamaTest, StackFollowsTheNavigationAndDialogsShow) {
    ASSERT_NE(pencere, nullptr);
    auto* c1 = new DemoController;
    Navigasyon::inst().tumunuDegistir(ekran("liste", c1));
    test::olaylariIsle(50);
    // After onReady the test waits until the controller holds all four names.
    c1->onReady();
    ASSERT_TRUE(test::bekleKi([&] { return c1->kayitSayisi() == 4; })) << "the list mounted and filled";
    EXPECT_EQ(yiginDerinligi(), 1);
    const QImage ilk = resim();
    // More than eight colours rules out a blank or single-tone window.
    EXPECT_GT(test::renkSayisi(ilk), 8);

    EXPECT_TRUE(Navigasyon::inst().push(ekran("ikinci", new DemoController)));
    // A second "ikinci" screen pushed right after the first is refused, so the depth stays at two.
    EXPECT_FALSE(Navigasyon::inst().push(ekran("ikinci", new DemoController)));
    test::olaylariIsle(50);
    EXPECT_EQ(yiginDerinligi(), 2);
    Navigasyon::inst().geri();
    test::olaylariIsle(50);
    EXPECT_EQ(yiginDerinligi(), 1);

    // Each kind of dialog is drawn over the screen.
    OnayParam p;
    p.baslik = "Title";
    p.mesaj = "Message";
    p.olumluYazi = "Yes";
    p.olumsuzYazi = "No";
    auto onay = test::baslat(Dialoglar::goster(p));
    // Each dialog must change the picture compared with the plain screen in ilk.
    EXPECT_NE(resim(), ilk);
    auto* buton = test::ogeBul(pencere->contentItem(), "olumluButon");
    ASSERT_NE(buton, nullptr);
    // Invoking clicked emits the button's signal as a tap would, and the confirmation ends with
    // true.
    QMetaObject::invokeMethod(buton, "clicked");
    ASSERT_TRUE(test::bitir(onay));
    EXPECT_TRUE(*onay->sonuc);

    auto sure = test::baslat(Dialoglar::getSureDialog());
    EXPECT_NE(resim(), ilk);
    // dialoglariKapat closes the duration picker, and its task must still finish.
    test::dialoglariKapat();
    ASSERT_TRUE(test::bitir(sure));

    auto menu = test::baslat(BottomDialog::goster(
        "Menu", std::nullopt, std::vector<BottomDialogItem>{{std::nullopt, QString("sort"), "Sort", {}}}));
    EXPECT_NE(resim(), ilk);
    test::dialoglariKapat();
    ASSERT_TRUE(test::bitir(menu));

    auto a = std::make_shared<MenuEleman>(MenuEleman{1, "A", QString("first")});
    auto radio = test::baslat(ListeDialog::radioDialog("Pick", {a}, a, QString("Cancel"), QString("OK")));
    EXPECT_NE(resim(), ilk);
    test::dialoglariKapat();
    ASSERT_TRUE(test::bitir(radio));

    // A notice shown for 3000 also changes the picture.
    BildirimKatmani::inst().goster(QColor::fromRgba(0x9C4CAF50), "Success", "check_circle_outline", "Saved", 3000);
    EXPECT_NE(resim(), ilk);

    // Any QML warning gathered so far fails the test and is printed.
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().join("\n").toStdString();
}

TEST_F(AnaUygulamaTest, ARedrawKeepsTheOpenScreens) {
    auto* c = new DemoController;
    Navigasyon::inst().tumunuDegistir(ekran("liste", c));
    Navigasyon::inst().push(ekran("ikinci", new DemoController));
    test::olaylariIsle(50);
    const QImage acik = resim();
    // Another appearance is forced for the test. The redraw must change the picture yet keep both
    // screens, on the QML stack and in Navigasyon alike.
    Gorunum::inst().testIcinAyarla(GorunumDurum{true, true, false, 4, {}});
    const QImage koyu = resim();
    EXPECT_NE(acik, koyu);
    EXPECT_EQ(yiginDerinligi(), 2);
    EXPECT_EQ(Navigasyon::inst().derinlik(), 2);
    EXPECT_GT(test::renkSayisi(koyu), 4) << "not a blank window";
    // nullopt restores the normal appearance for the tests that follow.
    Gorunum::inst().testIcinAyarla(std::nullopt);
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().join("\n").toStdString();
}

TEST_F(AnaUygulamaTest, NoLoadableLanguageFileStillDrawsTheWindow) {
    QTemporaryDir bos;
    const QString eski = DilBase::kokKlasor();
    // The language root points to an empty directory, so loading German fails; the root is
    // restored before the texts are refreshed.
    DilBase::setKokKlasor(bos.path());
    EXPECT_FALSE(test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"de", {}, {}})));
    DilBase::setKokKlasor(eski);
    // The interface texts are refreshed after the failed load, and the window must still draw.
    ArayuzMetin::inst().yenile();
    Navigasyon::inst().tumunuDegistir(ekran("liste", new DemoController));
    const QImage img = resim();
    EXPECT_GT(test::renkSayisi(img), 4) << "not a blank window";
    EXPECT_EQ(yiginDerinligi(), 1);
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().join("\n").toStdString();
}

TEST_F(AnaUygulamaTest, CaptureFrameGivesPngBytes) {
    Navigasyon::inst().tumunuDegistir(ekran("liste", new DemoController));
    test::olaylariIsle(100);
    const auto bayt = test::bekle(AnaUygulama::inst().ekranAlintisiAl());
    ASSERT_TRUE(bayt.has_value());
    // PNG data starts with the byte 0x89 followed by "PNG".
    EXPECT_TRUE(bayt->startsWith("\x89PNG"));
}

// Drop-down lists, menus and tooltips lie in the window's overlay, outside the
// screens; they follow the text direction all the same.
TEST_F(AnaUygulamaTest, PopupsFollowTheTextDirection) {
    Navigasyon::inst().tumunuDegistir(ekran("liste", new DemoController));
    // A longer wait, so the list screen is fully in place before its item is read.
    test::olaylariIsle(500);
    // The stack's currentItem is the screen on show. It is the tooltip's parent and the place
    // where the search menu is found.
    auto* ekranOgesi = pencere->findChild<QObject*>("ekranYigini")->property("currentItem").value<QQuickItem*>();
    ASSERT_NE(ekranOgesi, nullptr);
    QQmlComponent ipucuTuru(motor);
    // With no delay and no timeout, the tooltip stays open until it is hidden.
    ipucuTuru.setData("import QtQuick.Controls\nToolTip { text: \"Tip\"; delay: 0; timeout: -1 }", {});
    std::unique_ptr<QObject> ipucu(ipucuTuru.createWithInitialProperties(
        {{"parent", QVariant::fromValue<QObject*>(ekranOgesi)}}));
    ASSERT_TRUE(ipucu) << ipucuTuru.errorString().toStdString();
    QObject* menu = ekranOgesi->findChild<QObject*>("aramaSecimMenusu");
    ASSERT_NE(menu, nullptr);

    // Each pass forces only rtl in an otherwise default GorunumDurum and checks the amount picker,
    // its list, a row of that list, the search menu and the tooltip.
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        GorunumDurum g;
        g.rtl = rtl;
        Gorunum::inst().testIcinAyarla(g);
        auto sure = test::baslat(Dialoglar::getSureDialog());
        QQuickItem* kutu = test::ogeBul(pencere->contentItem(), "miktarKutusu");
        ASSERT_NE(kutu, nullptr);
        auto* liste = kutu->property("popup").value<QObject*>();
        ASSERT_NE(liste, nullptr);
        QMetaObject::invokeMethod(liste, "open");
        ASSERT_TRUE(test::bekleKi([&] { return liste->property("opened").toBool(); }));
        EXPECT_EQ(kutu->property("mirrored").toBool(), rtl) << "the picker itself";
        // Its text keeps to the leading side, the arrow's room to the trailing one.
        EXPECT_EQ(kutu->property("leftPadding").toDouble() > kutu->property("rightPadding").toDouble(), rtl);
        EXPECT_EQ(liste->property("mirrored").toBool(), rtl) << "its amount list";
        // The rows of the list, not only the list's frame.
        auto* satirlar = liste->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(satirlar, nullptr);
        QQuickItem* satir = nullptr;
        // itemAtIndex(0) fetches the list view's first row delegate.
        QMetaObject::invokeMethod(satirlar, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, satir), Q_ARG(int, 0));
        ASSERT_NE(satir, nullptr);
        EXPECT_EQ(satir->property("mirrored").toBool(), rtl) << "a row of the amount list";
        // The screenshot is saved to the temp directory for a person to look at; nothing is
        // compared against it.
        resim().save(QStringLiteral("%1/acilir-liste-%2.png").arg(QDir::tempPath(), rtl ? "rtl" : "ltr"));
        QMetaObject::invokeMethod(liste, "close");
        test::dialoglariKapat();
        ASSERT_TRUE(test::bitir(sure));

        QMetaObject::invokeMethod(menu, "open");
        ASSERT_TRUE(test::bekleKi([&] { return menu->property("opened").toBool(); }));
        EXPECT_EQ(menu->property("mirrored").toBool(), rtl) << "the search field's menu";
        QMetaObject::invokeMethod(menu, "close");
        // The loop waits for the menu to become invisible before it shows the tooltip.
        ASSERT_TRUE(test::bekleKi([&] { return !menu->property("visible").toBool(); }));

        ipucu->setProperty("visible", true);
        ASSERT_TRUE(test::bekleKi([&] { return ipucu->property("opened").toBool(); }));
        EXPECT_EQ(ipucu->property("mirrored").toBool(), rtl) << "a tooltip";
        ipucu->setProperty("visible", false);
        // Events run so the tooltip is gone before the next pass forces the other direction.
        test::olaylariIsle(300);
    }
    Gorunum::inst().testIcinAyarla(std::nullopt);
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().join("\n").toStdString();
}

}  // namespace
