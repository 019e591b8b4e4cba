// The code screen's controller: codes checked against the clock and the
// school's users, the board opened through the board management, the keypad.

#include <gtest/gtest.h>

#include <QPointer>
#include <QRegularExpression>
#include <string>

#include "Dil.h"
#include "ayar/dil/DilData.h"
#include "core/sabitler/Sabitler.h"
#include "extension/StringExtension.h"
#include "support/SaatDilimi.h"
#include "helper/SifreDenemeSiniri.h"
#include "helper/TahtaDinleyici.h"
#include "io/LogHelper.h"
#include "io/sifre/SifreData.h"
#include "tools/sifreyapici/SifreYapici.h"
#include "view/ana/AnaController.h"
#include "view/ozel/SifreIleAcController.h"
#include "virelodesktop/TahtaEkranFixture.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr qint64 K = 7;

// The main screen with the code screen on top, at 12:05 local time on
// 16 December 2026, three hours east of UTC. School 7 has users 41 and 42;
// user 43 belongs only to school 8.
class SifreIleAcTest : public TahtaEkranFixture {
protected:
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        simdi = yerel(12, 5).toSecsSinceEpoch();
        auto k = std::make_shared<OkulKullaniciEntity>();
        k->id = 800;
        k->c = 8;
        k->d = 43;
        k->e = QStringLiteral("Başka Okul");
        test::bekle(Veritabani::inst().okulKullanici().ekle(k));
        dinleyici = std::make_shared<SahteDinleyici>();
        TahtaYonetimHelper::setTahtaDinleyici(dinleyici);
        DilGenel::inst().itemGecersiz = "_item gecersiz";
        DilGenel::inst().sifre = "sifre";
        Dil::inst().sifreBeklemeUyari = "bekle _sure";
        // The wait runs by the clock since boot: here it follows the test's clock.
        SifreDenemeSiniri::testIcinAcilisSaatiAyarla({[this] { return simdi * 1000; }, [] { return QStringLiteral("acilis"); }});
        DilGenel::inst().dakika = "dk";
        DilGenel::inst().saniye = "sn";
        Navigasyon::inst().tumunuDegistir(AnaController::ekran());
        ekraniAc();
    }
    void ekraniAc() {
        EkranTanim e = SifreIleAcController::ekran();
        c = qobject_cast<SifreIleAcController*>(e.controller);
        ASSERT_TRUE(Navigasyon::inst().push(std::move(e)));
    }
    void TearDown() override {
        TahtaYonetimHelper::setTahtaDinleyici(nullptr);
        SifreDenemeSiniri::testIcinAcilisSaatiAyarla({});
        TahtaEkranFixture::TearDown();
    }

    static QDateTime yerel(int saat, int dakika, int gun = 16) {
        return QDateTime(QDate(2026, 12, gun), QTime(saat, dakika), Qt::LocalTime);
    }
    static QString kod(const QDateTime& verilis, qint64 kullanici, int miktar = 45, int birim = 2, int detay = 1) {
        return StringExtension::gruplandir(sifreyapici::sifreYap(verilis, miktar, birim, detay, kullanici, K));
    }
    void gir(const QString& metin) { c->sifreController()->setMetin(metin); }
    void tamam() { test::bekle(c->tamam()); }
    QByteArray log() { return test::bekle(LogHelper::inst().getLoglar()).bytes; }

    void kilitliKaldi(const QString& neden) {
        EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto(), TahtaDurumDto{}) << neden.toStdString();
        EXPECT_EQ(Navigasyon::inst().ustTur(), SifreIleAcController::tur) << neden.toStdString();
        EXPECT_TRUE(dinleyici->yazilanlar.empty()) << neden.toStdString();
    }

    test::SaatDilimi tz{"UTC-3"};
    std::shared_ptr<SahteDinleyici> dinleyici;
    SifreIleAcController* c = nullptr;
};

TEST_F(SifreIleAcTest, AGoodCodeOpensTheBoardForItsTime) {
    gir(kod(yerel(12, 0), 41));
    tamam();
    const TahtaDurumDto beklenen{41, simdi + 45 * 60, 0, 1, TahtaDurumDto::yontemKod};
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto(), beklenen);
    EXPECT_TRUE(TahtaYonetimHelper::tahtaDurumDto().isKilitAcik());
    // The unlocked window replaced every screen, this one included.
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList{QString::fromLatin1(sabitler::kilitAcikEkran)});
    ASSERT_EQ(dinleyici->yazilanlar.size(), 1u);
    EXPECT_EQ(dinleyici->yazilanlar[0], beklenen);
    EXPECT_TRUE(duyurular.empty());
}

TEST_F(SifreIleAcTest, TheWorkedExampleByHand) {
    // 09:05 UTC is 12:05 here; see SifreData_test for the digits.
    gir("7854 3832 6837 4");
    tamam();
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto(), (TahtaDurumDto{41, simdi + 2700, 0, 1, 3}));
}

TEST_F(SifreIleAcTest, OpeningTimesByUnit) {
    const std::tuple<int, int, qint64> durumlar[] = {{90, 1, 90}, {90, 0, 90}, {1, 5, 2592000}, {2, 3, 7200}, {1, 6, 31104000}};
    for (auto [miktar, birim, saniye] : durumlar) {
        TahtaYonetimHelper::tahtaDurumDto() = TahtaDurumDto{};
        gir(kod(yerel(12, 1), 42, miktar, birim, 7));
        tamam();
        EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto(), (TahtaDurumDto{42, simdi + saniye, 0, 7, 3})) << miktar << " " << birim;
    }
}

TEST_F(SifreIleAcTest, RefusedCodesGetOneNoticeAndStayInTheField) {
    struct Durum {
        const char* ad;
        QString kod;
    };
    const QDateTime dun = yerel(12, 5, 15);
    const Durum durumlar[] = {
        {"eleven minutes old", kod(yerel(11, 54), 41)},
        {"a minute in the future", kod(yerel(12, 6), 41)},
        {"yesterday's, shifted for yesterday", kod(dun, 41)},
        {"yesterday's, shifted for today",
         StringExtension::gruplandir(sifreyapici::sifreYap(dun, 45, 2, 1, 41, K, yerel(12, 5)))},
        {"a user the school does not know", kod(yerel(12, 0), 99)},
        {"a user of another school", kod(yerel(12, 0), 43)},
        {"no user part", StringExtension::gruplandir(sifreyapici::sifreYap(yerel(12, 0), 45, 2, 1, 41, K).left(11))},
    };
    for (const Durum& d : durumlar) {
        // Each on its own: three in a row would start the wait.
        TahtaYonetimHelper::sifreDenemeSiniri().dogru();
        duyurular.clear();
        gir(d.kod);
        tamam();
        kilitliKaldi(d.ad);
        EXPECT_EQ(duyurular, (std::vector<Duyuru>{{Tur::uyari, "sifre gecersiz"}})) << d.ad;
        EXPECT_EQ(c->sifreController()->metin(), d.kod) << d.ad;
    }
    EXPECT_EQ(SifreData::sifreCoz(sifreyapici::sifreYap(yerel(12, 0), 45, 2, 1, 41, K).left(11)).kullaniciId, 0);
}

TEST_F(SifreIleAcTest, ShortCodesAndAMissingOffsetAreLoggedOnly) {
    gir("1234  5678  90");
    tamam();
    gir(kod(yerel(12, 0), 41));
    auto a = KurulumAyar::testDegerleri();
    a.remove("code/day_offset");
    KurulumAyar::testIcinAyarla(a);
    tamam();
    KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
    kilitliKaldi("logged");
    EXPECT_TRUE(duyurular.empty());
    const QByteArray l = log();
    EXPECT_EQ(l.count("SifreIleAcController->tamam"), 2) << l.toStdString();
    EXPECT_TRUE(l.contains("at least 11 digits"));
    EXPECT_TRUE(l.contains("day_offset"));
}

// Guessing: the layout leaves ten candidates, one per shift.
class SifreDenemeTest : public SifreIleAcTest {
protected:
    QDateTime simdiYerel() const { return QDateTime::fromSecsSinceEpoch(simdi); }
    QString dogruKod() const { return kod(simdiYerel(), 41); }
    // The notices the code got, warnings by their text.
    std::vector<std::string> dene(const QString& k) {
        duyurular.clear();
        gir(k);
        tamam();
        return gosterilen();
    }
    std::vector<std::string> gosterilen() const {
        std::vector<std::string> v;
        for (const Duyuru& d : duyurular) v.push_back((d.tur == Tur::uyari ? "" : "not a warning: ") + d.metin.toStdString());
        return v;
    }
    static std::vector<std::string> gecersizDuyuru() { return {"sifre gecersiz"}; }
    static std::vector<std::string> bekle(const char* kalan) { return {std::string("bekle ") + kalan}; }
};

TEST_F(SifreDenemeTest, TenShiftsInARowTheRightOneLastLeaveTheBoardLocked) {
    const QString acik = sifreyapici::acikMetin(sifreyapici::alanlar(simdiYerel(), 30, 2, 1, 41));
    const int dogru = SifreData::kaydirma(16, K);
    for (int i = 1; i <= 10; ++i) {
        const QString k = StringExtension::gruplandir(sifreyapici::kaydir(acik, 0, (dogru + i) % 10));
        const auto d = dene(k);
        kilitliKaldi(QString("shift %1").arg(i));
        EXPECT_EQ(d, i < 3 ? gecersizDuyuru() : bekle("1 dk")) << i;
        EXPECT_EQ(c->sifreController()->metin(), k);
    }
    // The last one was the right code: once the wait is over it opens.
    simdi += 60;
    tamam();
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto(), (TahtaDurumDto{41, simdi + 1800, 0, 1, TahtaDurumDto::yontemKod}));
}

TEST_F(SifreDenemeTest, EachFurtherWrongCodeDoublesTheWaitUpToHalfAnHour) {
    EXPECT_EQ(dene(kod(simdiYerel(), 99)), gecersizDuyuru());
    EXPECT_EQ(dene(kod(simdiYerel(), 99)), gecersizDuyuru());
    const std::pair<qint64, const char*> beklemeler[] = {
        {60, "1 dk"}, {120, "2 dk"}, {240, "4 dk"}, {480, "8 dk"}, {960, "16 dk"}, {1800, "30 dk"}, {1800, "30 dk"}};
    for (auto [saniye, metin] : beklemeler) {
        // The wrong code that starts it says how long it is.
        EXPECT_EQ(dene(kod(simdiYerel(), 99)), bekle(metin)) << saniye;
        // To its last second every code is refused, the right one too, and
        // none of them makes it longer.
        simdi += saniye - 1;
        EXPECT_EQ(dene(dogruKod()), bekle("1 sn")) << saniye;
        kilitliKaldi(QString("right code %1 s into a wait of %2 s").arg(saniye - 1).arg(saniye));
        simdi += 1;
    }
    // Over: the right code opens.
    EXPECT_TRUE(dene(dogruKod()).empty());
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto().a, 41);
}

TEST_F(SifreDenemeTest, TheTimeLeftIsShownRoundedUpToTheSecond) {
    for (int i = 0; i < 3; ++i) dene("123");
    SifreDenemeSiniri::testIcinAcilisSaatiAyarla({[this] { return simdi * 1000 + 500; }, [] { return QStringLiteral("acilis"); }});
    EXPECT_EQ(dene(dogruKod()), bekle("1 dk"));
    simdi += 45;
    EXPECT_EQ(dene(dogruKod()), bekle("15 sn"));
    kilitliKaldi("waiting");
    // The next wait, two minutes, 20 s in: minutes and seconds, each with its unit.
    simdi += 15;
    EXPECT_EQ(dene("123"), bekle("2 dk"));
    simdi += 20;
    EXPECT_EQ(dene(dogruKod()), bekle("1 dk 40 sn"));
}

// In the language files as they ship: the wait is said in minutes and seconds,
// by the words every duration of the program uses, never as a bare m:ss that
// reads as a time of day.
TEST_F(SifreDenemeTest, EveryLanguageSaysTheWaitWithItsUnits) {
    const QRegularExpression saatGibi(QStringLiteral("\\d:\\d\\d"));
    for (const DilData* d : dilDataListe()) {
        const QString ad = dilDosyaAdi(*d);
        SCOPED_TRACE(ad.toStdString());
        ASSERT_TRUE(test::bekle(DilGenel::inst().diliYukleFromLocale(d->etiket())));
        ASSERT_TRUE(test::bekle(Dil::inst().diliYukleFromLocale(d->etiket())));
        const QString dakika = DilGenel::inst().dakika, saniye = DilGenel::inst().saniye;
        TahtaYonetimHelper::sifreDenemeSiniri() = SifreDenemeSiniri();
        dene("123");
        dene("123");
        // The first wait, a minute.
        auto v = dene("123");
        ASSERT_EQ(v.size(), 1u);
        QString m = QString::fromStdString(v[0]);
        EXPECT_TRUE(m.contains(dakika)) << m.toStdString();
        // The second, two minutes, 20 s in: one minute and 40 seconds left.
        simdi += 60;
        dene("123");
        simdi += 20;
        v = dene(dogruKod());
        ASSERT_EQ(v.size(), 1u);
        m = QString::fromStdString(v[0]);
        EXPECT_TRUE(m.contains(dakika) && m.contains(saniye)) << m.toStdString();
        for (const QString& olmayan : {QStringLiteral("_sure"), QStringLiteral(".."), QStringLiteral("UNDEFINED")})
            EXPECT_FALSE(m.contains(olmayan)) << m.toStdString();
        EXPECT_FALSE(m.contains(saatGibi)) << m.toStdString();
        simdi += 100;
    }
}

TEST_F(SifreDenemeTest, TheCountOutlivesTheScreenAndARightCodeClearsIt) {
    dene(kod(simdiYerel(), 99));
    dene("1234");
    // Back to the main screen; the screen and its controller are gone.
    QPointer<SifreIleAcController> eski = c;
    ASSERT_TRUE(Navigasyon::inst().geri());
    ASSERT_TRUE(test::bekleKi([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return eski.isNull();
    }));
    ekraniAc();
    // The third wrong code in a row, on a new screen.
    EXPECT_EQ(dene(kod(simdiYerel(), 98)), bekle("1 dk"));
    ASSERT_TRUE(Navigasyon::inst().geri());
    ekraniAc();
    EXPECT_EQ(dene(dogruKod()), bekle("1 dk"));
    kilitliKaldi("reopened during the wait");

    simdi += 60;
    EXPECT_TRUE(dene(dogruKod()).empty());
    ASSERT_TRUE(TahtaYonetimHelper::tahtaDurumDto().isKilitAcik());
    // Locked again: the right code started the count afresh.
    TahtaYonetimHelper::kilitle();
    ekraniAc();
    EXPECT_EQ(dene(kod(simdiYerel(), 99)), gecersizDuyuru());
    EXPECT_EQ(dene(kod(simdiYerel(), 99)), gecersizDuyuru());
    EXPECT_EQ(dene(kod(simdiYerel(), 99)), bekle("1 dk"));
}

TEST_F(SifreDenemeTest, EveryKindOfRefusalCounts) {
    const QDateTime simdiki = simdiYerel();
    const std::pair<const char*, QString> durumlar[] = {
        {"too short", "1234  5"},
        {"empty", ""},
        {"eleven minutes old", kod(simdiki.addSecs(-11 * 60), 41)},
        {"yesterday's", kod(simdiki.addDays(-1), 41)},
        {"a user the school does not know", kod(simdiki, 99)},
        {"a user of another school", kod(simdiki, 43)},
    };
    for (const auto& [ad, k] : durumlar) {
        TahtaYonetimHelper::sifreDenemeSiniri().dogru();
        for (int i = 0; i < 3; ++i) dene(k);
        // The third started the wait, logged-only ones too.
        EXPECT_EQ(gosterilen(), bekle("1 dk")) << ad;
        EXPECT_EQ(dene(dogruKod()), bekle("1 dk")) << ad;
        kilitliKaldi(ad);
    }
}

TEST_F(SifreIleAcTest, AroundUtcMidnightTheSameLocalDayStillCounts) {
    // 02:58 here is 23:58 UTC of the day before.
    simdi = yerel(3, 3, 17).toSecsSinceEpoch();
    gir(kod(yerel(2, 58, 17), 41));
    tamam();
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto().a, 41);
    EXPECT_TRUE(duyurular.empty());
}

TEST_F(SifreIleAcTest, TheKeypad) {
    MetinDuzenlemeController& alan = *c->sifreController();
    // Delete on the empty field does nothing at all.
    c->ac("", true, false);
    EXPECT_EQ(alan.metin(), "");
    EXPECT_FALSE(alan.degistirildi());
    for (const char* t : {"1", "2", "3", "4", "5"}) c->ac(t);
    EXPECT_EQ(alan.metin(), "1234  5");
    EXPECT_TRUE(alan.degistirildi());
    c->ac("", true, false);
    EXPECT_EQ(alan.metin(), "1234");
    for (const char* t : {"5", "6", "7", "8", "9"}) c->ac(t);
    EXPECT_EQ(alan.metin(), "1234  5678  9");
    for (int i = 0; i < 9; ++i) c->ac("", true, false);
    EXPECT_EQ(alan.metin(), "");
    c->ac("", true, false);
    EXPECT_EQ(alan.metin(), "");
    // Typed text with one blank is regrouped by the next key.
    alan.setMetin("1234 56");
    c->ac("7");
    EXPECT_EQ(alan.metin(), "1234  567");
}

TEST_F(SifreIleAcTest, DoneStartsTheCheckAndKeepsTheText) {
    const QString rakamlar = sifreyapici::sifreYap(yerel(12, 0), 45, 2, 1, 99, K);
    for (QChar ch : rakamlar) c->ac(QString(ch));
    EXPECT_EQ(c->sifreController()->metin(), StringExtension::gruplandir(rakamlar));
    c->ac("", false, true);
    ASSERT_TRUE(test::bekleKi([&] { return !duyurular.empty(); }));
    EXPECT_EQ(c->sifreController()->metin(), StringExtension::gruplandir(rakamlar));
    kilitliKaldi("unknown user");

    gir(kod(yerel(12, 0), 41));
    c->ac("", false, true);
    ASSERT_TRUE(test::bekleKi([&] { return Navigasyon::inst().ustTur() == sabitler::kilitAcikEkran; }));
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto().a, 41);
}

TEST_F(SifreIleAcTest, TypedInputKeepsDigitsInFours) {
    EXPECT_EQ(c->bicimle(""), "");
    EXPECT_EQ(c->bicimle("123"), "123");
    EXPECT_EQ(c->bicimle("1234"), "1234");
    EXPECT_EQ(c->bicimle("12345"), "1234 5");
    EXPECT_EQ(c->bicimle("1234  56a7-8 9"), "1234 5678 9");
}

TEST_F(SifreIleAcTest, ClosingDisposesOfTheField) {
    gir(kod(yerel(12, 0), 41));
    QPointer<MetinDuzenlemeController> alan = c->sifreController();
    c->onClose();
    EXPECT_EQ(c->sifreController(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alan.isNull());
    c->ac("1");
    tamam();
    kilitliKaldi("closed");
}

TEST_F(SifreIleAcTest, TheScreenOpensFromItsDefinition) {
    EkranTanim e = SifreIleAcController::ekran();
    EXPECT_EQ(e.tur, "SifreIleAcEkran");
    EXPECT_EQ(e.kaynak, QUrl("qrc:/virelodesktop/view/ozel/SifreIleAcEkran.qml"));
    EXPECT_NE(qobject_cast<SifreIleAcController*>(e.controller), nullptr);
    // A second one on top of the first is skipped.
    EXPECT_FALSE(Navigasyon::inst().push(std::move(e)));
    EXPECT_EQ(Navigasyon::inst().derinlik(), 2);
}

// The same opening with the board's real listener against the stand-in's
// database: the state reaches the board's node.
class SifreIleAcUcaUcTest : public SifreIleAcTest {
protected:
    void SetUp() override {
        SifreIleAcTest::SetUp();
        ASSERT_TRUE(ortam.baslat(dir.path()));
        TahtaYonetimHelper::setKabuk(std::make_shared<SahteKabuk>());
        tahtaDinleyicisiniBaslat(ortam, gercek);
    }
    void TearDown() override {
        TahtaYonetimHelper::setTahtaDinleyici(nullptr);
        test::olaylariIsle(20);
        ortam.bitir();
        SifreIleAcTest::TearDown();
    }
    test::StandinOrtami ortam;
    standin::StandinVeritabani& veritabani = ortam.veritabani;
    TahtaDinleyici* gercek = nullptr;
};

TEST_F(SifreIleAcUcaUcTest, TheOpeningIsWrittenToTheBoardsNode) {
    gir(kod(yerel(12, 2), 42, 20, 2, 4));
    tamam();
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::kilitAcikEkran);
    // Compared without key order: the presence key c was there first.
    const nlohmann::json beklenen{{"a", 42}, {"b", simdi + 1200}, {"c", 1}, {"d", 4}, {"e", 3}};
    EXPECT_TRUE(test::bekleKi([&] { return nlohmann::json(veritabani.rtdb().deger("/7/a/70/a")) == beklenen; }))
        << veritabani.rtdb().deger("/7/a/70/a").dump();
}

}  // namespace
