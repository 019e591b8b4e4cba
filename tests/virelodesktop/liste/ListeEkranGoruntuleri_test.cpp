// Draws the message and link lists with many records, a search with no match,
// the settings sheet and the message detail screen, light and dark, into
// <build>/ekran-goruntuleri/ for a look; each picture must hold more than a
// couple of colours and the lists their rows.

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include "Dil.h"
#include "view/EkranAcici.h"
#include "view/MasaustuQml.h"
#include "view/link/LinkListeController.h"
#include "view/mesaj/MesajDetayController.h"
#include "view/mesaj/MesajListeController.h"
#include "virelodesktop/TahtaDili.h"
#include "virelodesktop/TahtaEkranFixture.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/Gorunum.h"
#include "widget/KabukPenceresi.h"
#include "support/TahtaPenceresi.h"
#include "widget/dialog/DialogHost.h"

namespace {

// Fixture that fills the tables before each test: 120 messages and 60 links, so every list has far
// more rows than one window can show.
class ListeEkranGoruntuleriTest : public TahtaEkranFixture {
protected:
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        // The "#" in each template is replaced by the record's index, so each body is unique. For
        // example, i = 7 uses template 1 and gives "Library open until 17:00, room 7".
        const QStringList govdeler{
            "Tomorrow the 5-A class visits the science museum (#). Bring your notebooks and a packed lunch, we leave at "
            "8:30.",
            "Library open until 17:00, room #",
            R"([{"insert":"Parents' evening #","attributes":{"bold":true}},{"insert":" on Thursday in the hall, see "},)"
            R"({"insert":"the plan","attributes":{"link":"http://127.0.0.1/plan"}},{"insert":"\n"}])",
            "Sports day moved to Friday #",
            "Exam results of class # are out",
            QString::fromUtf8("İzmir gezisi (#) için izin belgelerini cuma gününe kadar getirin."),
        };
        // Times spread out quadratically: i = 1 is 97 s old, i = 10 is 9700 s old, i = 119 is
        // 1,373,617 s old. Sender is 99 when i % 5 == 3, otherwise 41 and 42 alternate. The body
        // is empty for i = 4, 34, 64 and 94; otherwise template i % 6 is filled in on a copy,
        // since the list itself is const.
        for (int i = 0; i < 120; ++i)
            mesajEkle(1000 + i, simdi - 97 * i * i, i % 5 == 3 ? 99 : 41 + i % 2,
                      i % 30 == 4 ? QString() : QString(govdeler[i % govdeler.size()]).replace("#", QString::number(i)));
        // Six icon codes, cycled by i % 6.
        const char32_t ikonlar[] = {0xE80B, 0xE878, 0xE0BE, 0xE88A, 0xE8B6, 0xE54C};
        // Titles alternate by parity: i = 11 is odd and gives "Timetable 11", i = 10 gives "school
        // site 10". The times are one minute apart.
        for (int i = 0; i < 60; ++i) {
            auto l = std::make_shared<LinkEntity>();
            l->id = 500 + i;
            l->c = 7;
            l->d = QString("%1 %2").arg(i % 2 ? "Timetable" : "school site").arg(i);
            l->e = QString("http://127.0.0.1/pages/%1").arg(i);
            l->f = ikonlar[i % 6];
            l->zaman = simdi - i * 60;
            // Each insert is waited on, so all 60 links are stored before the test body runs.
            test::bekle(Veritabani::inst().link().ekle(l));
        }
    }
    // The board window is emptied before the base fixture's own teardown runs.
    void TearDown() override {
        test::tahtaPenceresiniBosalt();
        TahtaEkranFixture::TearDown();
    }
};

TEST_F(ListeEkranGoruntuleriTest, ListsSearchSheetAndDetailLightAndDark) {
    // Made first: the board's QML registration sets the screen hooks.
    QQuickWindow* w = test::tahtaPenceresi(QSize(1280, 800));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(bool(EkranAcici::mesajDetay)) << "the carousel's hook opens the detail screen";
    // Web view openings are recorded here instead of shown, so the link tap can be checked by
    // address and title. The previous hook is put back at the end.
    std::vector<std::pair<QString, QString>> acilan;
    const auto eskiWebView = EkranAcici::webView;
    EkranAcici::webView = [&](QString adres, QString baslik) { acilan.push_back({adres, baslik}); };
    test::tahtaDili("en");
    const QString klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri");
    QDir().mkpath(klasor);

    // The 700 ms of event processing lets animations settle before the grab. More than four
    // distinct colours is taken to mean the screen actually drew.
    auto kaydet = [&](const QString& ad) {
        // The pointer off the buttons, so no tooltip shows.
        QTest::mouseMove(w, QPoint(640, 790));
        test::olaylariIsle(700);
        const QImage img = w->grabWindow();
        ASSERT_FALSE(img.isNull());
        EXPECT_TRUE(img.save(klasor + "/" + ad + ".png"));
        EXPECT_GT(test::renkSayisi(img), 4) << ad.toStdString();
    };
    // Waits up to 20 s for the list to exist and for its record count to reach n.
    auto listeHazir = [](ListeControllerTaban* c, int n) {
        EXPECT_TRUE(test::bekleKi([&] { return c->liste() && c->kayitSayisi() == n; }, 20000));
    };

    // Two passes, light then dark. Every picture name ends in "acik" or "koyu" accordingly.
    for (bool koyu : {false, true}) {
        const QString tema = koyu ? "koyu" : "acik";
        test::gorunumAyarla(koyu, false);
        // Resets the whole stack to the welcome screen, so both passes start from the same state.
        Navigasyon::inst().tumunuDegistir(EkranTanim{"test", QUrl("qrc:/virelodesktop/view/ana/KarsilamaEkrani.qml"), {}, nullptr});

        ASSERT_TRUE(Navigasyon::inst().push(MesajListeController::ekran()));
        auto* m = qobject_cast<MesajListeController*>(Navigasyon::inst().ustController());
        listeHazir(m, 120);
        // The title shows the record count in brackets.
        EXPECT_EQ(m->baslikMetni(), Dil::inst().mesajlar + " (120)");
        kaydet("liste-mesajlar-" + tema);

        // Typed into the search bar; its back arrow shows everything again.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(1200, 28));
        ASSERT_TRUE(test::bekleKi([&] { return m->isArama(); }));
        test::olaylariIsle(100);
        // Each character goes to the focused search field as its own key click. Nothing matches,
        // so the list drops to zero rows.
        for (char c : std::string("no such words")) QTest::keyClick(w, c);
        listeHazir(m, 0);
        EXPECT_EQ(m->baslikMetni(), Dil::inst().mesajlar + " (0)");
        kaydet("liste-mesajlar-arama-bos-" + tema);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(28, 28));
        listeHazir(m, 120);
        EXPECT_FALSE(m->isArama());
        kaydet("liste-mesajlar-aramadan-sonra-" + tema);

        // Opens the settings sheet. The single open dialog confirms it appeared.
        m->ayarlariAc();
        EXPECT_TRUE(test::bekleKi([] { return DialogHost::inst().sayi() == 1; }));
        kaydet("liste-mesajlar-ayarlar-" + tema);
        // The sheet is closed before the row tap, so the tap lands on the list.
        DialogHost::inst().enUstunuKapat();

        // A tap on the first row, "" by name, opens its detail; the close button pops it.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(640, 100));
        // Rows sort by body ascending, and empty bodies sort first, so the top row is one of the
        // four records with an empty body.
        ASSERT_TRUE(test::bekleKi([] { return Navigasyon::inst().ustTur() == "MesajDetayEkran"; }));
        EXPECT_EQ(qobject_cast<MesajDetayController*>(Navigasyon::inst().ustController())->govde(), "");
        test::olaylariIsle(700);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(28, 28));
        ASSERT_TRUE(test::bekleKi([] { return Navigasyon::inst().ustTur() == "MesajListeEkran"; }));
        test::olaylariIsle(700);

        // The argument is a record's number in stored order. Record 0 has the first template's
        // plain text body.
        m->onItemTiklandi(0);
        kaydet("liste-mesaj-detay-" + tema);
        Navigasyon::inst().geri();
        // Record 2 uses the third template, the stored operation list with bold text and a link.
        // That is why its picture is the "belge" one.
        m->onItemTiklandi(2);
        kaydet("liste-mesaj-detay-belge-" + tema);
        Navigasyon::inst().geri();
        // Closes the message list before the link list goes on top.
        m->kapat();

        ASSERT_TRUE(Navigasyon::inst().push(LinkListeController::ekran()));
        auto* l = qobject_cast<LinkListeController*>(Navigasyon::inst().ustController());
        listeHazir(l, 60);
        kaydet("liste-linkler-" + tema);
        acilan.clear();
        // Links sort by title, capitals first: row 0 is "Timetable 1" and row 1 is "Timetable 11".
        // A tap at y = 180 must land on row 1.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(640, 180));
        ASSERT_TRUE(test::bekleKi([&] { return !acilan.empty(); }));
        EXPECT_EQ(acilan.front(), (std::pair<QString, QString>{"http://127.0.0.1/pages/11", "Timetable 11"}));
        l->setIsArama(true);
        // The search is upper-cased. It matches the titles of links 1, 11, 13, 15, 17 and 19,
        // which gives six rows; no address contains the text.
        test::bekle(l->onTextDegisti("TIMETABLE 1"));
        listeHazir(l, 6);
        kaydet("liste-linkler-arama-" + tema);
    }
    // Puts back the hook that was saved before the loop.
    EkranAcici::webView = eskiWebView;
}

}  // namespace
