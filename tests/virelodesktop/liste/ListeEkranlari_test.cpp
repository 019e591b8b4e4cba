// The school's message and link lists: loading, search, sorting by the
// per-screen settings, the settings sheet, the title's count, taps, and the
// message detail screen.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Dil.h"
#include "io/ZamanHelper.h"
#include "view/EkranAcici.h"
#include "view/link/LinkListeController.h"
#include "view/mesaj/MesajDetayController.h"
#include "view/mesaj/MesajListeController.h"
#include "virelodesktop/TahtaEkranFixture.h"
#include "widget/BildirimKatmani.h"
#include "widget/WidgetYardim.h"
#include "widget/ayar/RadioListAyarController.h"
#include "widget/dialog/Dialoglar.h"

namespace {

// Fixture with fixed English strings, so titles and tile labels can be compared exactly. Every web
// view opening is recorded in acilanlar.
class ListeEkranlariTest : public TahtaEkranFixture {
protected:
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        Dil::inst().linkler = "Links";
        Dil::inst().mesajlar = "Messages";
        DilGenel& d = DilGenel::inst();
        d.ayarlar = "Settings";
        d.kayitSayisi = "Record count";
        d.siralamaTuru = "Sort by";
        d.siralamaYonu = "Sort direction";
        d.goster = "show";
        d.gosterme = "hide";
        d.ad = "name";
        d.tarih = "date";
        d.artan = "ascending";
        d.azalan = "descending";
        test::ekranAc();
        EkranAcici::webView = [this](QString adres, QString baslik) { acilanlar.push_back({adres, baslik}); };
    }
    // Dialogs are closed, the hook is cleared and navigation is reset, so no screen or dialog
    // carries over into the next test.
    void TearDown() override {
        test::dialoglariKapat();
        EkranAcici::webView = nullptr;
        Navigasyon::inst().testIcinSifirla();
        TahtaEkranFixture::TearDown();
    }

    // Stores one link and waits for the insert. okul defaults to 7; the first test shows a link
    // stored with 8 left out of the list.
    void link(qint64 id, QString baslik, QString adres, qint64 zaman, qint64 okul = 7) {
        auto l = std::make_shared<LinkEntity>();
        l->id = id;
        l->c = okul;
        l->d = std::move(baslik);
        l->e = std::move(adres);
        l->zaman = zaman;
        l->f = 0xE80B;
        test::bekle(Veritabani::inst().link().ekle(l));
    }

    // Waits until the list shows n rows and the insertions are over.
    template <typename C>
    std::vector<qint64> satirlar(const C& c, AnimasyonluListe& a, int n) {
        // The rows are read only once the count reaches n. A shorter count fails the expectation
        // and prints both numbers.
        EXPECT_TRUE(test::bekleKi([&] { return a.sayi() == n; })) << "rows " << a.sayi() << ", expected " << n;
        // A further 20 ms of events lets running insertions finish before the rows are read.
        test::olaylariIsle(20);
        std::vector<qint64> l;
        // Each row's "no" is mapped back to its record's id; a missing record shows as -1.
        for (const QVariant& v : a.satirlar()) {
            auto k = c.kayit(v.toMap().value("no").toInt());
            l.push_back(k ? k->id : -1);
        }
        return l;
    }

    // Address and title of each web view opening, in call order.
    std::vector<std::pair<QString, QString>> acilanlar;
};

using Ids = std::vector<qint64>;

// Turns a task with no result into one that yields true once it has finished, so a started task's
// completion can be checked as a value.
QCoro::Task<bool> bitince(QCoro::Task<> t) {
    co_await std::move(t);
    co_return true;
}

// Default order is by title, ascending. By character code: 'B' (0x42) < 'Z' (0x5A) < 'a' (0x61) <
// 'Ç' (0xC7), which gives 3, 2, 1, 4. Link 5 belongs to school 8 and is not listed.
TEST_F(ListeEkranlariTest, FirstUseShowsTheCountAndSortsLinksByTitleInCharacterCodeOrder) {
    link(1, "alpha", "http://127.0.0.1/a", simdi - 30);
    link(2, "Zulu", "http://127.0.0.1/z", simdi - 10);
    link(3, "Beta", "http://127.0.0.1/b", simdi - 20);
    link(4, QString::fromUtf8("Çizelge"), "http://127.0.0.1/c", simdi);
    link(5, "other school", "http://127.0.0.1/o", simdi, 8);
    LinkListeController c;
    AnimasyonluListe a;
    c.listeyiBagla(&a);
    // The spy is attached before onReady, so title changes made during the load are counted.
    QSignalSpy baslik(&c, &LinkListeController::baslikDegisti);
    c.onReady();
    // Capitals before small letters, and a letter beyond ASCII after both, as their codes say.
    EXPECT_EQ(satirlar(c, a, 4), (Ids{3, 2, 1, 4}));
    EXPECT_TRUE(c.ayar().isKayitSayisiniGoster());
    EXPECT_TRUE(c.ayar().isArtan());
    EXPECT_EQ(c.baslikMetni(), "Links (4)");
    EXPECT_GT(baslik.count(), 0) << "the title redraws as the rows come in";
}

// Key 0 sorts by body and key 1 by time; direction 0 is ascending and 1 descending. Every case
// expects a stable sort, so equal keys stay in stored order.
TEST_F(ListeEkranlariTest, EveryKeyAndDirectionWithTiesKeepingTheirOrder) {
    // Stored order 10, 11, 12, 13. Bodies tie for 10 and 12; times tie for 11 and 13.
    mesajEkle(10, simdi - 300, 41, "same");
    mesajEkle(11, simdi - 100, 41, "b-body");
    mesajEkle(12, simdi - 200, 42, "same");
    mesajEkle(13, simdi - 100, 42, "A-body");
    struct Durum {
        qint64 tur, yon;
        Ids beklenen;
    };
    const Durum durumlar[] = {
        {0, 0, {13, 11, 10, 12}},  // by body ascending: "A-body" < "b-body" < "same"
        {0, 1, {10, 12, 11, 13}},  // descending; the two "same" keep their stored order
        {1, 0, {10, 12, 11, 13}},  // oldest first; 11 and 13 tie
        {1, 1, {11, 13, 12, 10}},  // newest first; the tie keeps its order
        {5, 0, {10, 11, 12, 13}},  // an unknown key keeps the stored order
        {5, 1, {10, 11, 12, 13}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(testing::Message() << "key " << d.tur << " direction " << d.yon);
        // The settings are stored before the controller is built, and the new controller reads
        // them.
        MesajAyar ayar;
        ayar.setSiralamaType(d.tur);
        ayar.setSiralamaYonType(d.yon);
        MesajListeController c;
        AnimasyonluListe a;
        c.listeyiBagla(&a);
        test::bekle(c.yukle());
        EXPECT_EQ(satirlar(c, a, 4), d.beklenen);
    }
}

TEST_F(ListeEkranlariTest, SearchIsUpperCasedWithoutLocaleOverTitleAddressAndRawBody) {
    link(1, "Timetable", "http://127.0.0.1/site/ders", simdi);
    link(2, "Library", "http://127.0.0.1/kutuphane", simdi);
    mesajEkle(20, simdi - 1, 41, "Meet at the SiTe office");
    mesajEkle(21, simdi - 2, 41, QString::fromUtf8("Bilgi yarışması"));
    mesajEkle(22, simdi - 3, 41, QString::fromUtf8("İl müdürlüğü"));
    mesajEkle(23, simdi - 4, 41, R"([{"insert":"Parents' evening","attributes":{"bold":true}},{"insert":"\n"}])");
    mesajEkle(24, simdi - 5, 41, "");

    LinkListeController lc;
    AnimasyonluListe la;
    lc.listeyiBagla(&la);
    test::bekle(lc.yukle());
    satirlar(lc, la, 2);
    struct Arama {
        QString metin;
        Ids link;
    };
    for (const Arama& d : {Arama{"SITE", {1}}, Arama{"library", {2}}, Arama{"127.0.0.1", {2, 1}}, Arama{"", {2, 1}},
                           Arama{"nothing", {}}}) {
        SCOPED_TRACE(d.metin.toStdString());
        test::bekle(lc.onTextDegisti(d.metin));
        EXPECT_EQ(satirlar(lc, la, int(d.link.size())), d.link);
    }

    MesajListeController mc;
    AnimasyonluListe ma;
    mc.listeyiBagla(&ma);
    // Date descending is stored before loading. The expected ids therefore run newest first: 20 is
    // 1 s old and 24 is 5 s old.
    MesajAyar().setSiralamaType(1);
    MesajAyar().setSiralamaYonType(1);
    test::bekle(mc.yukle());
    satirlar(mc, ma, 5);
    struct MAra {
        QString metin;
        Ids mesaj;
    };
    // Each expected list follows that newest-first order.
    const MAra aramalar[] = {
        {"SITE", {20}},
        {"site", {20}},
        // Without locale rules dotless ı upper-cases to I and so finds every i; İ stays İ,
        // so "il" never finds "İl" and "İL" finds only it.
        {QString::fromUtf8("ı"), {20, 21, 23}},
        {"il", {21}},
        {QString::fromUtf8("İL"), {22}},
        {QString::fromUtf8("MÜDÜR"), {22}},
        // The raw body: a document's stored operations are searched too.
        {"EVENING", {23}},
        {"ATTRIBUTES", {23}},
        {"", {20, 21, 22, 23, 24}},
    };
    for (const MAra& d : aramalar) {
        SCOPED_TRACE(d.metin.toStdString());
        test::bekle(mc.onTextDegisti(d.metin));
        EXPECT_EQ(satirlar(mc, ma, int(d.mesaj.size())), d.mesaj);
    }
}

// A search with no match makes the title show zero instead of the stored total.
TEST_F(ListeEkranlariTest, ASearchThatFindsNothingShowsZeroInTheTitle) {
    mesajEkle(1, simdi, 41, "hello");
    MesajListeController c;
    AnimasyonluListe a;
    c.listeyiBagla(&a);
    test::bekle(c.yukle());
    satirlar(c, a, 1);
    EXPECT_EQ(c.baslikMetni(), "Messages (1)");
    test::bekle(c.onTextDegisti("zzz"));
    satirlar(c, a, 0);
    EXPECT_TRUE(a.bos());
    EXPECT_EQ(c.baslikMetni(), "Messages (0)");
    // Hidden count: the bare title.
    c.kayitSayisiSecildi(1);
    EXPECT_EQ(c.baslikMetni(), "Messages");
}

// A change of direction during a search reloads every record, not just the matches. The search bar
// stays open, and the choice is stored in the link list's own settings.
TEST_F(ListeEkranlariTest, ChangingTheDirectionDuringASearchShowsAllRecordsResorted) {
    link(1, "a", "http://127.0.0.1/1", simdi);
    link(2, "b", "http://127.0.0.1/2", simdi);
    link(3, "c", "http://127.0.0.1/3", simdi);
    LinkListeController c;
    AnimasyonluListe a;
    c.listeyiBagla(&a);
    test::bekle(c.yukle());
    satirlar(c, a, 3);
    c.setIsArama(true);
    test::bekle(c.onTextDegisti("b"));
    EXPECT_EQ(satirlar(c, a, 1), (Ids{2}));
    c.siralamaYonSecildi(1);
    // Descending by title: c, b, a.
    EXPECT_EQ(satirlar(c, a, 3), (Ids{3, 2, 1}));
    EXPECT_TRUE(c.isArama()) << "the search bar stays";
    EXPECT_EQ(LinkAyar().siralamaYonType(), 1);
    c.siralamaSecildi(1);
    EXPECT_EQ(LinkAyar().siralamaType(), 1);
    satirlar(c, a, 3);
}

// Each choice is stored under the message list's group (second argument 2). A link choice lands
// under group 3 and leaves the message group alone.
TEST_F(ListeEkranlariTest, EachListKeepsItsOwnSettingsAcrossOpenings) {
    MesajListeController m;
    m.siralamaSecildi(1);
    m.siralamaYonSecildi(1);
    m.kayitSayisiSecildi(1);
    // Sort key, direction and count go to first arguments 2, 3 and 1 respectively.
    EXPECT_EQ(ayar().getAyarInt(2, 2, -1), 1);
    EXPECT_EQ(ayar().getAyarInt(3, 2, -1), 1);
    EXPECT_EQ(ayar().getAyarInt(1, 2, -1), 1);
    EXPECT_EQ(ayar().getAyarInt(2, 3, -1), -1) << "the link list's group is untouched";
    LinkListeController l;
    EXPECT_TRUE(l.ayar().isKayitSayisiniGoster());
    EXPECT_TRUE(l.ayar().isArtan());
    EXPECT_EQ(l.ayar().siralamaType(), 0);
    l.siralamaSecildi(1);
    EXPECT_EQ(ayar().getAyarInt(2, 3, -1), 1);
    // A list opened later reads what was stored.
    MesajListeController m2;
    // A new message list reads the hidden count and the descending direction stored above.
    EXPECT_FALSE(m2.ayar().isKayitSayisiniGoster());
    EXPECT_FALSE(m2.ayar().isArtan());
}

// The sheet has three tiles: count, sort key and direction. Picking a row in a tile's choice list
// stores it and re-sorts or retitles the open list.
TEST_F(ListeEkranlariTest, TheSettingsSheetHoldsThreeTilesAndAChoiceTakesEffect) {
    mesajEkle(1, simdi - 100, 41, "older");
    mesajEkle(2, simdi, 41, "newer");
    MesajListeController c;
    AnimasyonluListe a;
    c.listeyiBagla(&a);
    test::bekle(c.yukle());
    // Default is by body, ascending.
    EXPECT_EQ(satirlar(c, a, 2), (Ids{2, 1})) << "by body: \"newer\" < \"older\"";

    // The sheet runs as a started task and stays on top until it is closed.
    auto s = test::baslat(bitince(c.ayarDialog()));
    auto* sayfa = test::ustDialog<AltMenuIstek>();
    ASSERT_NE(sayfa, nullptr);
    EXPECT_EQ(sayfa->baslik(), "Settings");
    const QVariantList icerik = sayfa->icerik();
    ASSERT_EQ(icerik.size(), 3);
    std::vector<RadioListAyarController*> tiles;
    // Each tile's controller is reached through the content entry's "ozellikler" map, under
    // "controller".
    for (const QVariant& v : icerik)
        tiles.push_back(qobject_cast<RadioListAyarController*>(
            v.toMap().value("ozellikler").toMap().value("controller").value<QObject*>()));
    for (auto* t : tiles) ASSERT_NE(t, nullptr);
    EXPECT_EQ(tiles[0]->baslik(), "Record count");
    EXPECT_EQ(tiles[0]->altBaslik(), "show");
    EXPECT_EQ(tiles[1]->baslik(), "Sort by");
    EXPECT_EQ(tiles[1]->altBaslik(), "name");
    EXPECT_EQ(tiles[2]->baslik(), "Sort direction");
    EXPECT_EQ(tiles[2]->altBaslik(), "ascending");

    // The sort-key tile: its choices, then "date".
    auto secim = test::baslat(bitince(tiles[1]->dokunuldu()));
    auto* radyo = test::ustDialog<RadioDialogIstek>();
    ASSERT_NE(radyo, nullptr);
    EXPECT_EQ(radyo->baslik(), "Sort by");
    ASSERT_EQ(radyo->satirlar().size(), 2);
    EXPECT_EQ(radyo->secimIndex(), 0);
    // There are no cancel or OK buttons, so tapping a row is the choice itself.
    EXPECT_FALSE(radyo->iptalVar());
    EXPECT_FALSE(radyo->tamamVar());
    // Row 1 is "date". It is stored and the rows re-sort oldest first.
    radyo->satirTiklandi(1);
    ASSERT_TRUE(test::bitir(secim));
    EXPECT_EQ(tiles[1]->altBaslik(), "date");
    EXPECT_EQ(MesajAyar().siralamaType(), 1);
    EXPECT_EQ(satirlar(c, a, 2), (Ids{1, 2})) << "oldest first";

    // A closed choice list changes nothing.
    auto bos = test::baslat(bitince(tiles[2]->dokunuldu()));
    ASSERT_NE(test::ustDialog<RadioDialogIstek>(), nullptr);
    // A tap outside closes the list without a choice, so the direction stays 0.
    test::ustDialog<RadioDialogIstek>()->disariTiklandi();
    ASSERT_TRUE(test::bitir(bos));
    EXPECT_EQ(MesajAyar().siralamaYonType(), 0);

    // The count tile only redraws the title.
    QSignalSpy baslik(&c, &MesajListeController::baslikDegisti);
    auto gizle = test::baslat(bitince(tiles[0]->dokunuldu()));
    test::ustDialog<RadioDialogIstek>()->satirTiklandi(1);
    ASSERT_TRUE(test::bitir(gizle));
    EXPECT_EQ(baslik.count(), 1);
    EXPECT_EQ(c.baslikMetni(), "Messages");

    // Closing the sheet ends its task. The tiles were children of the controller and are gone
    // afterwards.
    sayfa->kapatBasildi();
    ASSERT_TRUE(test::bitir(s));
    EXPECT_TRUE(test::bekleKi([&] { return c.findChildren<RadioListAyarController*>().isEmpty(); }))
        << "the tiles go with the sheet";
}

// A loaded list keeps its records after a sync writes to the tables, and a later opening sees the
// new state.
TEST_F(ListeEkranlariTest, AnOpenListStaysAsLoadedWhileASyncChangesTheTables) {
    auto m1 = mesajEkle(1, simdi - 10, 41, "first");
    auto m2 = mesajEkle(2, simdi - 5, 41, "second");
    MesajListeController c;
    AnimasyonluListe a;
    c.listeyiBagla(&a);
    test::bekle(c.yukle());
    EXPECT_EQ(satirlar(c, a, 2), (Ids{1, 2}));

    // The partial sync's writers: one added, one removed.
    mesajEkle(3, simdi, 42, "third");
    // A sync-style delete removes message 1, and the data-changed signal is raised. The rows must
    // not change.
    test::bekle(Veritabani::inst().mesaj().silEsitlemeToplu({m1}));
    emit GenelAyar::inst().olaylar().veriDegisti(true);
    test::olaylariIsle(50);
    EXPECT_EQ(satirlar(c, a, 2), (Ids{1, 2}));
    // A search runs over the loaded records, so an empty search still returns 1 and 2.
    test::bekle(c.onTextDegisti(""));
    EXPECT_EQ(satirlar(c, a, 2), (Ids{1, 2})) << "a search runs over the records as loaded";
    // The tapped record is the loaded one, even though the table no longer has it.
    c.onItemTiklandi(0);
    auto* d = qobject_cast<MesajDetayController*>(Navigasyon::inst().ustController());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->govde(), "first");

    // The next opening shows the tables as they are now.
    MesajListeController yeni;
    AnimasyonluListe b;
    yeni.listeyiBagla(&b);
    test::bekle(yeni.yukle());
    // Sorted by body, "second" < "third". Index 1 in the new load's stored order is message 3,
    // from sender 42.
    EXPECT_EQ(satirlar(yeni, b, 2), (Ids{2, 3}));
    EXPECT_EQ(yeni.gonderenAdi(*yeni.kayit(1)), QString::fromUtf8("Mehmet Müdür"));
}

// Titles longer than 100 characters are cut to 100 and given "...". A document body is reduced to
// its text first, so 150 'a's become 100 plus "...". 99 characters stay whole. Unknown senders and
// non-document text containing "insert" give empty strings.
TEST_F(ListeEkranlariTest, MessageRowsTitleSenderAndAge) {
    mesajEkle(1, simdi - 90, 41, QString(100, 'x') + "tail");
    mesajEkle(2, simdi - 7200, 99, R"([{"insert":")" + QString(150, 'a') + R"(\n"}])");
    mesajEkle(3, simdi - 10, 42, "");
    mesajEkle(4, simdi - 20, 42, R"("insert" but not a document)");
    mesajEkle(5, simdi - 30, 42, QString(99, 'y'));
    MesajListeController c;
    AnimasyonluListe a;
    c.listeyiBagla(&a);
    test::bekle(c.yukle());
    satirlar(c, a, 5);
    std::map<qint64, QVariantMap> satir;
    // Rows are keyed by id, since their displayed order is the sort order.
    for (const QVariant& v : a.satirlar()) satir[c.kayit(v.toMap()["no"].toInt())->id] = v.toMap();
    EXPECT_EQ(satir[1]["baslik"].toString(), QString(100, 'x') + "...");
    EXPECT_EQ(satir[1]["gonderen"].toString(), QString::fromUtf8("Ayşe Öğretmen"));
    EXPECT_EQ(satir[1]["yas"].toString(), ZamanHelper::getKalanGecenSure(simdi - 90, 1));
    EXPECT_EQ(satir[2]["baslik"].toString(), QString(100, 'a') + "...");
    EXPECT_EQ(satir[2]["gonderen"].toString(), "") << "a sender not among the users";
    EXPECT_EQ(satir[3]["baslik"].toString(), "") << "an empty body still has its row";
    EXPECT_EQ(satir[4]["baslik"].toString(), "");
    EXPECT_EQ(satir[5]["baslik"].toString(), QString(99, 'y'));
    EXPECT_EQ(c.getKullanici(42)->e, QString::fromUtf8("Mehmet Müdür"));
    EXPECT_EQ(c.getKullanici(99), nullptr);
}

TEST_F(ListeEkranlariTest, ATappedMessageOpensItsDetailOnceAndTheCloseButtonsPop) {
    mesajEkle(1, simdi - 3600, 99, "from nobody we know");
    mesajEkle(2, simdi - 60, 41, "from Ayşe");
    MesajListeController c;
    AnimasyonluListe a;
    c.listeyiBagla(&a);
    test::bekle(c.yukle());
    satirlar(c, a, 2);
    // The depth before the tap is kept, so each later check is relative to it.
    const int derinlik = Navigasyon::inst().derinlik();
    c.onItemTiklandi(0);  // stored first: message 1
    ASSERT_EQ(Navigasyon::inst().ustTur(), "MesajDetayEkran");
    auto* d = qobject_cast<MesajDetayController*>(Navigasyon::inst().ustController());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gonderen(), "");
    EXPECT_EQ(d->govde(), "from nobody we know");
    EXPECT_EQ(d->yas(), ZamanHelper::getKalanGecenSure(simdi - 3600, 1));
    // A second tap while it is open is not stacked.
    c.onItemTiklandi(1);
    EXPECT_EQ(Navigasyon::inst().derinlik(), derinlik + 1);
    // Out of range does nothing.
    c.onItemTiklandi(7);
    c.onItemTiklandi(-1);
    EXPECT_EQ(Navigasyon::inst().derinlik(), derinlik + 1);

    // A notice lasting 60 s is still showing when the detail closes. The close must remove it.
    BildirimKatmani::inst().goster(Qt::red, "t", "", "notice", 60000);
    ASSERT_TRUE(BildirimKatmani::inst().gorunur());
    d->kapat();
    EXPECT_EQ(Navigasyon::inst().derinlik(), derinlik);
    EXPECT_FALSE(BildirimKatmani::inst().gorunur()) << "the notice goes with the screen";

    // The carousel's hook opens the same screen, with the sender's name.
    MesajDetayController::ac(c.kayit(1), "Ayşe");
    auto* d2 = qobject_cast<MesajDetayController*>(Navigasyon::inst().ustController());
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d2->gonderen(), "Ayşe");
    MesajDetayController::ac(nullptr, "x");
    EXPECT_EQ(Navigasyon::inst().ustController(), d2);
}

// Rows sort by title, so row 0 is Library. Taps pass the row's "no", so the web view opens Library
// first. Number 9 has no record and opens nothing.
TEST_F(ListeEkranlariTest, ALinkTapOpensTheWebViewWithAddressAndTitle) {
    link(1, "Timetable", "http://127.0.0.1/ders", simdi);
    link(2, "Library", "http://127.0.0.1/lib", simdi);
    LinkListeController c;
    AnimasyonluListe a;
    c.listeyiBagla(&a);
    test::bekle(c.yukle());
    const Ids rows = satirlar(c, a, 2);
    ASSERT_EQ(rows, (Ids{2, 1}));
    c.onItemTiklandi(a.kayit(0).toMap()["no"].toInt());
    c.onItemTiklandi(a.kayit(1).toMap()["no"].toInt());
    c.onItemTiklandi(9);
    ASSERT_EQ(acilanlar.size(), 2u);
    EXPECT_EQ(acilanlar[0], (std::pair<QString, QString>{"http://127.0.0.1/lib", "Library"}));
    EXPECT_EQ(acilanlar[1], (std::pair<QString, QString>{"http://127.0.0.1/ders", "Timetable"}));
    EXPECT_EQ(a.kayit(0).toMap()["ikon"].toString(), QString(QChar(0xE80B)));
    // Without a web view nothing happens.
    EkranAcici::webView = nullptr;
    c.onItemTiklandi(0);
    EXPECT_EQ(acilanlar.size(), 2u);
}

// Code points up to 0xFFFF become one QChar. Higher ones, such as 0x1F600, become a surrogate
// pair. Zero, negatives, a lone surrogate, anything above 0x10FFFF and 2^40 all give an empty
// string.
TEST(LinkIkonTest, OnlyRealCharactersBecomeIconText) {
    EXPECT_EQ(LinkListeController::ikonMetni(0xE80B), QString(QChar(0xE80B)));
    EXPECT_EQ(LinkListeController::ikonMetni(0x1F600), QString::fromUtf8("\U0001F600"));
    for (qint64 bozuk : {qint64(0), qint64(-5), qint64(0xD800), qint64(0x110000), qint64(1) << 40})
        EXPECT_EQ(LinkListeController::ikonMetni(bozuk), "") << bozuk;
}

// The controller is deleted while its load is running. The load finishing later must add no rows
// to the list it was bound to.
TEST_F(ListeEkranlariTest, AScreenClosedBeforeItsLoadEndsIsLeftAlone) {
    for (int i = 0; i < 50; ++i) mesajEkle(100 + i, simdi - i, 41, QString("m%1").arg(i));
    auto* c = new MesajListeController;
    AnimasyonluListe a;
    c->listeyiBagla(&a);
    c->onReady();
    delete c;
    test::olaylariIsle(100);
    EXPECT_TRUE(a.bos());
}

TEST_F(ListeEkranlariTest, TheScreensOpenOnTopOnceEach) {
    const int derinlik = Navigasyon::inst().derinlik();
    EXPECT_TRUE(Navigasyon::inst().push(MesajListeController::ekran()));
    // A second push of the same screen is refused, so the depth grows by only two. Closing the
    // link list leaves the message list on top.
    EXPECT_FALSE(Navigasyon::inst().push(MesajListeController::ekran()));
    EXPECT_TRUE(Navigasyon::inst().push(LinkListeController::ekran()));
    EXPECT_EQ(Navigasyon::inst().derinlik(), derinlik + 2);
    qobject_cast<LinkListeController*>(Navigasyon::inst().ustController())->kapat();
    EXPECT_EQ(Navigasyon::inst().ustTur(), "MesajListeEkran");
}

}  // namespace
