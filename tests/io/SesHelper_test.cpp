#include <gtest/gtest.h>

#include "ayar/AyarTestFixture.h"
#include "io/SesHelper.h"
#include "view/bildirim/OzelEkranOrtam.h"
#include "widget/bildirim/Bildirim.h"

#include <QCoreApplication>
#include <QProcess>
#include <malloc.h>

namespace {
class SesHelperTest : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        SesHelper::setCalici(kayit);
    }
    void TearDown() override {
        SesHelper::setCalici(nullptr);
        AyarTestFixture::TearDown();
    }
    std::shared_ptr<KayitSesCalici> kayit = std::make_shared<KayitSesCalici>();
};
}  // namespace

TEST(SesHelperYol, EveryAssetsPrefixIsRemoved) {
    EXPECT_EQ(SesHelper::kaynakYolu("assets/_standart/ses/uyari.mp3"), "_standart/ses/uyari.mp3");
    EXPECT_EQ(SesHelper::kaynakYolu("_standart/ses/olumlu.mp3"), "_standart/ses/olumlu.mp3");
    EXPECT_EQ(SesHelper::kaynakYolu("assets/x/assets/y.mp3"), "x/y.mp3");
    EXPECT_EQ(QtSesCalici::kaynakUrl("_standart/ses/uyari.mp3"), "qrc:/assets/_standart/ses/uyari.mp3");
}

TEST_F(SesHelperTest, SettingDecidesUnlessSoundIsGiven) {
    test::bekle(SesHelper::cal("assets/_standart/ses/olumlu.mp3"));
    ayar().setDeger(3, 1);
    test::bekle(SesHelper::cal("assets/_standart/ses/uyari.mp3"));          // off by the setting
    test::bekle(SesHelper::cal("assets/_standart/ses/mesaj_gonder.mp3", true));  // given: plays anyway
    ayar().setDeger(3, 0);
    test::bekle(SesHelper::cal("assets/_standart/ses/yuzen_dugme.mp3", false));
    EXPECT_EQ(kayit->calinanlar, (QStringList{"_standart/ses/olumlu.mp3", "_standart/ses/mesaj_gonder.mp3"}));
}

TEST_F(SesHelperTest, WarningAndScreenshotSounds) {
    test::bekle(SesHelper::uyari());
    test::bekle(SesHelper::ekranAlintisi());
    ayar().setDeger(3, 1);
    test::bekle(SesHelper::uyari());
    test::bekle(SesHelper::ekranAlintisi());
    EXPECT_EQ(kayit->calinanlar, (QStringList{"_standart/ses/uyari.mp3", "_standart/ses/ekran_alinti.mp3"}));
}

TEST_F(SesHelperTest, FailuresNeverReachTheCaller) {
    kayit->hataVer = true;
    EXPECT_NO_THROW(test::bekle(SesHelper::cal("assets/_standart/ses/uyari.mp3")));
    GenelAyar::inst().testIcinSifirla();  // no settings: the sound is skipped, not an error
    EXPECT_NO_THROW(test::bekle(SesHelper::cal("assets/_standart/ses/uyari.mp3")));
    EXPECT_EQ(kayit->calinanlar.size(), 1);
}

TEST(QtSesCalici, ASoundThatCannotPlayFailsInsteadOfHanging) {
    QtSesCalici c;
    // Missing, and there but not a sound: the second fails only after playing was asked for.
    for (const char* kaynak : {"_standart/ses/olmayan-ses.mp3", "svg/gorunur.svg"}) {
        SCOPED_TRACE(kaynak);
        EXPECT_THROW(test::bekle(c.cal(kaynak), 20000), std::runtime_error);
        EXPECT_THROW(test::bekle(c.cal(kaynak), 20000), std::runtime_error) << "and again on a reused player";
    }
    EXPECT_NO_THROW(test::bekle(c.cal("_standart/ses/olumlu.mp3"), 20000));
    // Through SesHelper the same failure only reaches the debug console.
    SesHelper::setCalici(nullptr);
    EXPECT_NO_THROW(test::bekle(SesHelper::cal("assets/_standart/ses/olmayan-ses.mp3", true), 20000));
}

TEST(QtSesCalici, SoundsCloseTogetherAllStart) {
    // More of one sound at once than it has players, and others beside them.
    QtSesCalici c;
    int basladi = 0, hata = 0;
    auto cal = [&](QString k) -> QCoro::Task<> {
        try {
            co_await c.cal(k);
            ++basladi;
        } catch (const std::exception&) {
            ++hata;
        }
    };
    for (int i = 0; i < 6; ++i) {
        cal("_standart/ses/uyari.mp3");
        if (i % 2) cal("_standart/ses/olumlu.mp3");
        test::olaylariIsle(20);
    }
    EXPECT_TRUE(test::bekleKi([&] { return basladi + hata == 9; }, 20000));
    EXPECT_EQ(hata, 0);
}

// ---- a burst of sounds with the real players, in a copy of this binary ----
// A player destroyed after it has decoded a sound reads freed memory in its
// teardown. The copy fills freed memory, as a hardened allocator does, so that
// such a read ends the copy every time instead of now and then; its exit tells.

namespace {
constexpr const char* kPatlamaDegiskeni = "VIRELO_SES_PATLAMASI_ICERDE";
const bool kPatlamaIcerde = qEnvironmentVariableIsSet(kPatlamaDegiskeni);
}  // namespace

class SesPatlamasiIcerde : public AyarTestFixture {
protected:
    void SetUp() override {
        if (!kPatlamaIcerde) GTEST_SKIP() << "runs in its copy";
        mallopt(M_PERTURB, 0x5a);
        AyarTestFixture::SetUp();
        SesHelper::setCalici(nullptr);
        SesOynatici::setFabrika(nullptr);
    }
};

TEST_F(SesPatlamasiIcerde, NoticesWithSoundOneAfterAnother) {
    // A busy board's notices: warnings, errors and successes, some close
    // together, some after the previous sound has ended.
    for (int i = 0; i < 40; ++i) {
        switch (i % 3) {
            case 0: Bildirim::hata(QStringLiteral("hata %1").arg(i)); break;
            case 1: Bildirim::uyari(QStringLiteral("uyari %1").arg(i)); break;
            default: Bildirim::olumlu(QStringLiteral("olumlu %1").arg(i)); break;
        }
        test::olaylariIsle(i % 4 == 0 ? 700 : 60);
    }
    test::olaylariIsle(2000);
}

TEST_F(SesPatlamasiIcerde, NoticeScreensPlayersMadeAndDropped) {
    // What the notice and countdown screens do with their player: made with
    // the screen, dropped with it, while the sound plays or after it ended.
    for (int i = 0; i < 12; ++i) {
        std::unique_ptr<SesOynatici> o = SesOynatici::olustur();
        try {
            test::bekle(o->cal(QStringLiteral("ses/bildirim.mp3")), 20000);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        test::olaylariIsle((i * 137) % 900);
        if (i % 2) o.release()->deleteLater();
        else o.reset();
    }
    test::olaylariIsle(2000);
}

TEST(SesPatlamasi, ABurstOfSoundsDoesNotEndTheProgram) {
    if (kPatlamaIcerde) GTEST_SKIP() << "the copy";
    QProcess kopya;
    QProcessEnvironment o = QProcessEnvironment::systemEnvironment();
    o.insert(QString::fromLatin1(kPatlamaDegiskeni), QStringLiteral("1"));
    kopya.setProcessEnvironment(o);
    kopya.setProcessChannelMode(QProcess::MergedChannels);
    kopya.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SesPatlamasiIcerde.*"});
    ASSERT_TRUE(kopya.waitForStarted());
    const bool bitti = kopya.waitForFinished(240000);
    const QByteArray cikti = kopya.readAll();
    if (!bitti) kopya.kill();
    ASSERT_TRUE(bitti) << cikti.right(4000).toStdString();
    EXPECT_EQ(kopya.exitStatus(), QProcess::NormalExit) << cikti.right(4000).toStdString();
    EXPECT_EQ(kopya.exitCode(), 0) << cikti.right(4000).toStdString();
    EXPECT_TRUE(cikti.contains("[  PASSED  ] 2 tests.")) << cikti.right(4000).toStdString();
}
