// The locked main screen's controller: what it loads, how it names senders,
// reloads on the data-changed channel, and the see-through mode.

#include <gtest/gtest.h>

#include "TahtaDili.h"
#include "TahtaEkranFixture.h"
#include "view/ana/AnaController.h"
#include "view/ana/MesajIcerik.h"

namespace {

class AnaControllerTest : public TahtaEkranFixture {};

std::vector<qint64> mesajIdleri(const AnaController& c) {
    std::vector<qint64> l;
    for (const auto& m : c.mesajlarListesi()) l.push_back(m->id);
    return l;
}

TEST_F(AnaControllerTest, TheTwentyNewestOfTheSchoolNewestFirst) {
    // Stored out of time order; another school's message never shows.
    for (int i = 0; i < 21; ++i) mesajEkle(100 + i, simdi - 1000 + ((i * 8) % 21) * 10, 41, QString("m%1").arg(i));
    mesajEkle(999, simdi, 41, "other school", 8);
    AnaController c;
    test::bekle(c.yuklendi());
    const auto l = c.mesajlarListesi();
    ASSERT_EQ(l.size(), 20u);
    for (size_t i = 1; i < l.size(); ++i) EXPECT_GT(l[i - 1]->zaman, l[i]->zaman);
    EXPECT_EQ(l.front()->zaman, simdi - 1000 + 200);
    EXPECT_EQ(l.back()->zaman, simdi - 1000 + 10);  // the oldest (offset 0) is the one left out
    for (const auto& m : l) EXPECT_EQ(m->c, 7);
}

TEST_F(AnaControllerTest, TwentyOrFewerAreAllShownAndNoneGivesAnEmptyCarousel) {
    AnaController bos;
    test::bekle(bos.yuklendi());
    EXPECT_TRUE(bos.mesajModeli().isEmpty());
    for (int i = 0; i < 20; ++i) mesajEkle(100 + i, simdi - i, 41, "x");
    AnaController c;
    test::bekle(c.yuklendi());
    EXPECT_EQ(c.mesajModeli().size(), 20);
}

TEST_F(AnaControllerTest, SenderNamesAndBodies) {
    DilGenel::inst().okul = "okul";
    mesajEkle(1, simdi - 10, 42, "plain body stays whole even when it is long " + QString(120, 'x'));
    mesajEkle(2, simdi - 20, 99, R"([{"insert":")" + QString(150, 'a') + R"(\n"}])");
    AnaController c;
    test::bekle(c.yuklendi());
    const QVariantList m = c.mesajModeli();
    ASSERT_EQ(m.size(), 2);
    const QVariantList metin = c.mesajMetinleri();
    ASSERT_EQ(metin.size(), 2);
    EXPECT_EQ(metin[0].toMap()["gonderen"].toString(), QString::fromUtf8("MEHMET MÜDÜR"));
    EXPECT_EQ(metin[1].toMap()["gonderen"].toString(), "OKUL");
    EXPECT_EQ(c.getKullanici(99), nullptr);
    EXPECT_EQ(c.getKullanici(41)->e, QString::fromUtf8("Ayşe Öğretmen"));
    // In the carousel: a plain body whole, a document cut to 100 characters and "...".
    const QString duz = m[0].toMap()["govde"].toString();
    EXPECT_EQ(MesajIcerik::ozetMetin(duz), duz);
    EXPECT_EQ(MesajIcerik::ozetMetin(m[1].toMap()["govde"].toString()), QString(100, 'a') + "...");
}

TEST_F(AnaControllerTest, ADataChangeReloadsEverythingAndTheSchedule) {
    mesajEkle(1, simdi - 100, 41, "old");
    AnaController c;
    c.onReady();
    EXPECT_TRUE(test::bekleKi([&] { return c.mesajlarListesi().size() == 1; }));
    EXPECT_TRUE(c.saatCalisiyor());
    EXPECT_TRUE(c.linklerListesi().empty());

    mesajEkle(2, simdi, 42, "new");
    linkEkle(5, "site", 0xE80B);
    // A sync stored a schedule for the school and a new name for the board.
    auto okul = test::bekle(Veritabani::inst().okul().getirFromId(7));
    okul->n = R"({"a":18,"b":30,"c":{"a":[]}})";
    test::bekle(Veritabani::inst().okul().guncelleTopluEsitleme({okul}));
    auto tahta = test::bekle(Veritabani::inst().tahta().getirFromId(70));
    tahta->e = "9-B";
    test::bekle(Veritabani::inst().tahta().guncelleTopluEsitleme({tahta}));
    QStringList basliklar;
    QObject::connect(&c, &AnaController::baslikDegisti, [&](bool) { basliklar << c.tahtaAdi(); });
    emit GenelAyar::inst().olaylar().veriDegisti(true);
    ASSERT_TRUE(test::bekleKi([&] { return c.mesajlarListesi().size() == 2; }));
    // The first page carries the new message's sender and body together.
    EXPECT_EQ(c.mesajModeli()[0].toMap()["govde"].toString(), "new");
    EXPECT_EQ(c.mesajMetinleri()[0].toMap()["gonderen"].toString(), QString::fromUtf8("MEHMET MÜDÜR"));
    // The title is redrawn with the stored name.
    EXPECT_EQ(basliklar, QStringList{"9-B"});
    EXPECT_EQ(c.linkModeli().size(), 1);
    EXPECT_EQ(c.linkModeli()[0].toMap()["ikon"].toString(), QString(QChar(0xE80B)));
    ASSERT_TRUE(test::bekleKi([&] { return OturumHelper::okulAyarData.has_value(); }));
    EXPECT_EQ(OturumHelper::okulAyarData->a, 18);

    c.onClose();
    EXPECT_FALSE(c.saatCalisiyor());
    mesajEkle(3, simdi + 1, 42, "after close");
    emit GenelAyar::inst().olaylar().veriDegisti(true);
    test::olaylariIsle(100);
    EXPECT_EQ(c.mesajlarListesi().size(), 2u);
}

// The clock renews the ages without rebuilding the carousel's pages, and tells
// the views only when a text changed.
TEST_F(AnaControllerTest, TheClockRenewsAgesNotPages) {
    test::tahtaDili("en");
    mesajEkle(1, simdi - 90, 41, "x");
    AnaController c;
    test::bekle(c.yuklendi());
    ASSERT_EQ(c.mesajMetinleri()[0].toMap()["yas"].toString(), "90 second ago");
    int sayfa = 0, metin = 0;
    QObject::connect(&c, &AnaController::mesajlarDegisti, [&](bool) { ++sayfa; });
    QObject::connect(&c, &AnaController::mesajMetinleriDegisti, [&] { ++metin; });
    c.saatTick();
    EXPECT_EQ(metin, 0);
    simdi += 600;
    c.saatTick();
    EXPECT_EQ(c.mesajMetinleri()[0].toMap()["yas"].toString(), "12 minute ago");
    EXPECT_EQ(metin, 1);
    EXPECT_EQ(sayfa, 0);
}

TEST_F(AnaControllerTest, OverlappingLoadsNeverMixTheirResults) {
    for (int i = 0; i < 5; ++i) mesajEkle(10 + i, simdi - 100 + i, 41, "a");
    AnaController c;
    int yayin = 0;
    QObject::connect(&c, &AnaController::mesajlarDegisti, [&](bool) { ++yayin; });
    auto ilk = c.yuklendi();
    mesajEkle(50, simdi, 42, "b");
    test::bekle(c.yuklendi());
    test::bekle(std::move(ilk));
    EXPECT_EQ(mesajIdleri(c).front(), 50);
    EXPECT_EQ(c.mesajlarListesi().size(), 6u);
    // Each load put its lists in place whole, or nothing when it was overtaken.
    EXPECT_GE(yayin, 1);
    EXPECT_EQ(c.mesajMetinleri()[0].toMap()["gonderen"].toString(), QString::fromUtf8("MEHMET MÜDÜR"));
}

TEST_F(AnaControllerTest, SeeThroughOnAndOff) {
    AnaController c;
    c.saffaflikDegistir(true);
    EXPECT_TRUE(c.saydam());
    EXPECT_EQ(pencere->opaklik, 0.0);
    EXPECT_EQ(pencere->arkaPlan.alpha(), 0);
    c.saffaflikDegistir(false);
    EXPECT_FALSE(c.saydam());
    EXPECT_EQ(pencere->opaklik, 1.0);
    EXPECT_EQ(pencere->arkaPlan.alpha(), 255);
    // The window keeps its place on top: nothing else was asked of it.
    EXPECT_EQ(pencere->kayit.size(), 4);
}

TEST(MesajIcerikTest, Bodies) {
    EXPECT_FALSE(MesajIcerik::isZengin("insert without quotes"));
    EXPECT_TRUE(MesajIcerik::isZengin(R"(x "insert" y)"));
    // A document that does not parse is empty, in both modes.
    for (QString bozuk : {R"("insert" broken)", R"([{"insert":1}, 5])", R"({"insert":"x"})"}) {
        EXPECT_EQ(MesajIcerik::ozetMetin(bozuk), "") << bozuk.toStdString();
        EXPECT_EQ(MesajIcerik::html(bozuk), "") << bozuk.toStdString();
    }
    EXPECT_EQ(MesajIcerik::ozetMetin(""), "");
    const QString belge = R"([{"insert":"Bold","attributes":{"bold":true}},{"insert":" <tag> "},)"
                          R"({"insert":"site","attributes":{"link":"http://a.invalid/?q=\"x\""}},{"insert":"\n"}])";
    EXPECT_EQ(MesajIcerik::ozetMetin(belge), "Bold <tag> site");
    EXPECT_EQ(MesajIcerik::html(belge),
              "<p><b>Bold</b> &lt;tag&gt; <a href=\"http://a.invalid/?q=&quot;x&quot;\">site</a></p>");
    // An e-mail address stays text: the web view has no page for it.
    EXPECT_EQ(MesajIcerik::linkliMetin("see www.x.invalid or mail a@b.invalid, ali@www.c.invalid <now>"),
              "see <a href=\"https://www.x.invalid\">www.x.invalid</a> or mail a@b.invalid, ali@www.c.invalid "
              "&lt;now&gt;");
    // So does a document's link that is not a web page.
    const QString baglantilar = R"([{"insert":"a","attributes":{"link":"mailto:a@b.invalid"}},)"
                                R"({"insert":"b","attributes":{"link":"tel:+905551112233"}},)"
                                R"({"insert":"c","attributes":{"link":"www.c.invalid/x"}},)"
                                R"({"insert":"d","attributes":{"link":"c.invalid:8080/y"}},{"insert":"\n"}])";
    EXPECT_EQ(MesajIcerik::html(baglantilar).toStdString(),
              "<p>ab<a href=\"www.c.invalid/x\">c</a><a href=\"c.invalid:8080/y\">d</a></p>");
}

}  // namespace
