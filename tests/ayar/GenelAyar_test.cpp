/*
 * Checks GenelAyar on fresh settings in a temporary folder: layout direction, the locale chosen
 * from the stored language and the platform locale, digit conversion, themes, switches,
 * translation loading, the welcome callback, its signal channel and the fallback for the language
 * in use. Each fixture test stores a language through diliKaydet and changes settings through
 * ayar(), then reads the result back from genel(). The last two tests run without the fixture: one
 * checks that setting getters throw before init, the other checks language-code normalisation in
 * LocaleHelper.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <qcoro/qcorotimer.h>

#include "ayar/AyarTestFixture.h"
#include "ayar/dil/DilData.h"
#include "ayar/dil/DilGenel.h"
#include "helpers/LocaleHelper.h"

namespace {
// Builds a string from UTF-16 code units, so the expected non-Latin digits can be written by code
// point.
QString kod(std::initializer_list<char16_t> k) {
    QString s;
    for (char16_t c : k) s += QChar(c);
    return s;
}
}  // namespace

using GenelAyarTest = AyarTestFixture;

TEST_F(GenelAyarTest, DirectionFollowsSettingThenLanguage) {
    struct Durum {
        qint64 ayar;
        std::optional<QString> dil;
        Qt::LayoutDirection yon;
    };
    // Setting 0 follows the language, 1 forces left-to-right, 2 forces right-to-left, and an
    // unknown value such as 7 follows the language; each row applies its setting and then saves
    // its language.
    const Durum durumlar[] = {
        {0, QString("ur"), Qt::RightToLeft}, {1, QString("ur"), Qt::LeftToRight},
        {2, QString("en"), Qt::RightToLeft}, {0, QString("en"), Qt::LeftToRight},
        {0, QString("fa"), Qt::RightToLeft}, {0, QString("ps"), Qt::RightToLeft},
        {0, QString("ar"), Qt::RightToLeft}, {0, QString("he"), Qt::RightToLeft},
        {0, QString("iw"), Qt::RightToLeft},  // deprecated code of Hebrew
        {7, QString("ar"), Qt::RightToLeft},  // unknown setting values follow the language
        {0, QString("ta"), Qt::LeftToRight},
    };
    for (const Durum& d : durumlar) {
        ayar().setMetinYonu(d.ayar);
        if (d.dil) diliKaydet(*d.dil);
        EXPECT_EQ(genel().textDirection(), d.yon) << d.ayar << " " << d.dil->toStdString();
        // isRtl must agree with textDirection on every row.
        EXPECT_EQ(genel().isRtl(), d.yon == Qt::RightToLeft);
    }
}

TEST_F(GenelAyarTest, WithoutStoredLanguageOrPlatformLocaleThereIsNoLocale) {
    // Neither a stored language nor a platform locale exists yet, so there is no locale, direction
    // stays left-to-right, and conversion leaves digits alone even with latinRakam off.
    EXPECT_FALSE(genel().locale().has_value());
    EXPECT_EQ(genel().textDirection(), Qt::LeftToRight);
    genel().latinRakam = false;
    EXPECT_EQ(genel().toStringDil("2024"), "2024");
    EXPECT_EQ(genel().rakamlariDileGoreCevir(std::nullopt, "2024", 9), "2024");
}

TEST_F(GenelAyarTest, StoredLanguageWinsOverPlatformLocaleAndIsNormalised) {
    // The platform locale alone gives the locale; a stored language then replaces it, with the
    // deprecated code iw read as he.
    test::bekle(genel().setSistemLocale({"tr", "", "TR"}));
    ASSERT_TRUE(genel().locale().has_value());
    EXPECT_EQ(*genel().locale(), (DilEtiketi{"tr", "", "TR"}));

    diliKaydet("iw", std::nullopt, QString("IL"));
    EXPECT_EQ(*genel().locale(), (DilEtiketi{"he", "", "IL"}));
    diliKaydet("zh", QString("Hant"), QString("TW"));
    EXPECT_EQ(*genel().locale(), (DilEtiketi{"zh", "Hant", "TW"}));
    // The platform locale is kept once; a later resolution does not replace it.
    test::bekle(genel().setSistemLocale({"de", "", ""}));
    EXPECT_EQ(*genel().sistemLocale, (DilEtiketi{"tr", "", "TR"}));
}

TEST_F(GenelAyarTest, LatinDigitsUntilTheSecondLocaleResolution) {
    // Setting 4 is ignored at the first resolution, which keeps Latin digits; the second
    // resolution applies it, and after setting 1 the next resolution turns Latin digits back on.
    ayar().setSayiSistemi(4);
    test::bekle(genel().setSistemLocale({"en", "", ""}));
    EXPECT_TRUE(genel().latinRakam);
    EXPECT_EQ(genel().toStringDil("2024"), "2024");

    test::bekle(genel().setSistemLocale({"en", "", ""}));
    EXPECT_FALSE(genel().latinRakam);
    EXPECT_EQ(genel().toStringDil("2024"), kod({0x0BE8, 0x0BE6, 0x0BE8, 0x0BEA}));

    ayar().setSayiSistemi(1);
    test::bekle(genel().setSistemLocale({"en", "", ""}));
    EXPECT_TRUE(genel().latinRakam);
    EXPECT_EQ(genel().toStringDil("2024"), "2024");
}

TEST_F(GenelAyarTest, DigitSetZeroFollowsTheLanguage) {
    struct Durum {
        QString dil;
        bool latin;
    };
    // This first resolution keeps Latin digits, so each resolution in the loop shows the digit set
    // that the saved language picks under setting 0.
    test::bekle(genel().setSistemLocale({"en", "", ""}));
    for (const Durum& d : {Durum{"ar", false}, Durum{"fa", false}, Durum{"ta", false}, Durum{"ur", true},
                           Durum{"tr", true}}) {
        diliKaydet(d.dil);
        test::bekle(genel().setSistemLocale({"en", "", ""}));
        EXPECT_EQ(genel().latinRakam, d.latin) << d.dil.toStdString();
    }
}

TEST_F(GenelAyarTest, ToStringDilConvertsWithTheInterfaceLanguage) {
    // latinRakam is forced off so that conversion follows the stored language without any locale
    // resolution.
    genel().latinRakam = false;
    diliKaydet("ar");
    // "ar" mixes the two Arabic digit blocks: 4, 5 and 6 come from U+066x.
    EXPECT_EQ(genel().toStringDil("12.50"), kod({0x06F1, 0x06F2, '.', 0x0665, 0x06F0}));
    EXPECT_EQ(genel().toStringDil("0123456789"),
              kod({0x06F0, 0x06F1, 0x06F2, 0x06F3, 0x0664, 0x0665, 0x0666, 0x06F7, 0x06F8, 0x06F9}));
    EXPECT_EQ(genel().toStringDil(""), "");
    diliKaydet("fa");
    EXPECT_EQ(genel().toStringDil("1,5"), kod({0x06F1, ',', 0x06F5}));
    EXPECT_EQ(genel().toStringDil(QStringLiteral("saat yok")), QStringLiteral("saat yok"));
    // A digit carrying a combining mark is one grapheme, not a digit.
    EXPECT_EQ(genel().toStringDil(QStringLiteral("1\u0301 2")), kod({'1', 0x0301, ' ', 0x06F2}));
    diliKaydet("de");
    EXPECT_EQ(genel().toStringDil("2024"), "2024");
    // The setting picks the set whatever the language.
    ayar().setSayiSistemi(3);
    // Setting 3 converts even under de, while setting 1 keeps Latin digits.
    EXPECT_EQ(genel().toStringDil("2024"), kod({0x06F2, 0x06F0, 0x06F2, 0x06F4}));
    ayar().setSayiSistemi(1);
    EXPECT_EQ(genel().toStringDil("2024"), "2024");
}

TEST_F(GenelAyarTest, RakamlariDileGoreCevirTargets) {
    diliKaydet("fa");
    const QString fa2024 = kod({0x06F2, 0x06F0, 0x06F2, 0x06F4});
    const QString ar2024 = kod({0x06F2, 0x06F0, 0x06F2, 0x0664});
    const QString ta2024 = kod({0x0BE8, 0x0BE6, 0x0BE8, 0x0BEA});
    struct Durum {
        std::optional<QString> kod;
        int tip;
        QString beklenen;
    };
    // Each row pins what one code and type give for 2024: with no code, types 2 to 4 pick fixed
    // sets and other types use the interface language fa, while a passed code such as ta also
    // applies under type 1.
    const Durum durumlar[] = {
        {std::nullopt, 0, "2024"},     // type 0 takes the code passed in: none
        {std::nullopt, 1, "2024"},
        {std::nullopt, 2, ar2024},     // the settings tile shows each option
        {std::nullopt, 3, fa2024},
        {std::nullopt, 4, ta2024},
        {std::nullopt, 9, fa2024},     // any other type: the interface language
        {QString("ar"), 0, ar2024},
        {QString("ta"), 1, ta2024},
        {QString("de"), 0, "2024"},
        {QString(""), 4, "2024"},      // an empty code gives nothing to convert with
        {QString("de"), 9, "2024"},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(genel().rakamlariDileGoreCevir(d.kod, "2024", d.tip), d.beklenen)
            << d.kod.value_or("none").toStdString() << " " << d.tip;
}

TEST_F(GenelAyarTest, ThemeSetting) {
    struct Durum {
        qint64 ayar;
        Parlaklik platform;
        Parlaklik parlaklik;
        TemaModu mod;
    };
    // Setting 0 follows the platform, 1 and 2 force light and dark, and an unknown 3 gives light
    // brightness while the mode stays sistem.
    const Durum durumlar[] = {
        {0, Parlaklik::koyu, Parlaklik::koyu, TemaModu::sistem},
        {0, Parlaklik::acik, Parlaklik::acik, TemaModu::sistem},
        {1, Parlaklik::koyu, Parlaklik::acik, TemaModu::acik},
        {2, Parlaklik::acik, Parlaklik::koyu, TemaModu::koyu},
        {3, Parlaklik::koyu, Parlaklik::acik, TemaModu::sistem},
    };
    // Only the fill colour is compared; the expected values are the themes in use when init is
    // given none.
    const TemaData acik{Qt::white, QColor::fromRgba(0xFFF6F6F6)};
    const TemaData koyu{Qt::white, QColor::fromRgba(0x1F000000)};
    for (const Durum& d : durumlar) {
        // Stubs the platform brightness for each row; the empty function set after the loop
        // removes the stub for later tests.
        GenelAyar::setPlatformParlaklik([p = d.platform] { return p; });
        ayar().setTema(d.ayar);
        EXPECT_EQ(genel().brightness(), d.parlaklik) << d.ayar;
        EXPECT_EQ(genel().themeMode(), d.mod) << d.ayar;
        const TemaData& t = genel().tema();
        EXPECT_EQ(t.dolguRengi, d.parlaklik == Parlaklik::koyu ? koyu.dolguRengi : acik.dolguRengi);
    }
    GenelAyar::setPlatformParlaklik({});
}

TEST_F(GenelAyarTest, ThemesPassedToInitAreUsed) {
    // Resets the fixture's init so that init can run again with this test's own light and dark
    // themes.
    GenelAyar::inst().testIcinSifirla();
    const TemaData acik{Qt::white, Qt::red};
    const TemaData koyu{Qt::black, Qt::blue};
    test::bekle(genel().init(acik, {}, koyu));
    ayar().setTema(2);
    EXPECT_EQ(genel().tema().dolguRengi, QColor(Qt::blue));
    ayar().setTema(1);
    EXPECT_EQ(genel().tema().dolguRengi, QColor(Qt::red));
    EXPECT_EQ(genel().uygulamaNo, 8);
    EXPECT_EQ(genel().uygulamaAdi, "Virelo Desktop");
}

TEST_F(GenelAyarTest, SoundAndScreenshotSwitches) {
    // Both switches start on; setDeger(3, 1) and setEkranAlintisi(1) turn them off.
    EXPECT_TRUE(genel().isSesAcik());
    EXPECT_TRUE(genel().isEkranAlintisi());
    ayar().setDeger(3, 1);
    ayar().setEkranAlintisi(1);
    EXPECT_FALSE(genel().isSesAcik());
    EXPECT_FALSE(genel().isEkranAlintisi());
}

TEST_F(GenelAyarTest, LoadingTextsRebuildsTheInterfaceOnlyWhenAsked) {
    QTemporaryDir kok;
    // Writes one translation file under a temporary root and points DilBase at it, restoring the
    // old root at the end.
    QDir(kok.path()).mkpath("_standart/dil");
    QFile f(kok.filePath("_standart/dil/tr.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"tamam": "Tamam"})");
    f.close();
    const QString eskiKok = DilBase::kokKlasor();
    DilBase::setKokKlasor(kok.path());

    QSignalSpy yenidenCiz(&genel().olaylar(), &GenelAyarOlaylar::arayuzuYenidenCizIstendi);
    // With false the texts load but no redraw is asked for, even after events are processed; the
    // default call asks once, and the signal arrives later, hence the polling wait.
    test::bekle(genel().dilCevirileriniYukle(DilEtiketi{"tr", "", "TR"}, false));
    EXPECT_EQ(DilGenel::inst().tamam, "Tamam");
    test::olaylariIsle(20);
    EXPECT_EQ(yenidenCiz.count(), 0);
    test::bekle(genel().dilCevirileriniYukle(DilEtiketi{"tr", "", ""}));
    EXPECT_TRUE(test::bekleKi([&] { return yenidenCiz.count() == 1; }));
    DilBase::setKokKlasor(eskiKok);
}

TEST_F(GenelAyarTest, WelcomeCallbackStartsWithoutWaiting) {
    bool basladi = false;
    bool bitti = false;
    // The callback sleeps 30 ms, so bitti, read right after karsilamaEkraninaGit returns, shows
    // whether the call waited for it.
    genel().karsilamaCallback = [&]() -> QCoro::Task<> {
        basladi = true;
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        bitti = true;
    };
    test::bekle(genel().karsilamaEkraninaGit());
    EXPECT_TRUE(basladi);
    EXPECT_FALSE(bitti);
    EXPECT_TRUE(test::bekleKi([&] { return bitti; }));
    genel().karsilamaCallback = {};
    test::bekle(genel().karsilamaEkraninaGit());  // none set: nothing happens
    // No store URL is known under these test settings.
    EXPECT_FALSE(genel().getMagazaUrl().has_value());
}

TEST_F(GenelAyarTest, ChannelsReachOnlyCurrentListeners) {
    // A signal with no connected receiver is lost; spies made after it count only later emissions.
    emit genel().olaylar().veriDegisti(true);  // no listener yet: dropped
    QSignalSpy veri(&genel().olaylar(), &GenelAyarOlaylar::veriDegisti);
    QSignalSpy mesaj(&genel().olaylar(), &GenelAyarOlaylar::mesajGeldi);
    emit genel().olaylar().veriDegisti(true);
    EXPECT_EQ(veri.count(), 1);
    EXPECT_EQ(mesaj.count(), 0);
}

TEST_F(GenelAyarTest, LanguageInUseFallsBackToEnglishMarkedAsSystem) {
    diliKaydet("tr");
    DilData* tr = genel().getKullanimdakiDilData();
    ASSERT_NE(tr, nullptr);
    EXPECT_EQ(tr->languageCode, "tr");
    EXPECT_FALSE(tr->isSistem);

    // An unknown language falls back to the table's English entry, marked as system.
    diliKaydet("xx", std::nullopt, QString("YY"));
    DilData* en = genel().getKullanimdakiDilData();
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->languageCode, "en");
    EXPECT_TRUE(en->isSistem);
    // The mark is on the table's own entry.
    EXPECT_EQ(en, getDilData(DilEtiketi{"en", "", ""}));
}

TEST(GenelAyarOnceInit, SettingGettersFailBeforeInit) {
    // Without the fixture, GenelAyar is only reset and never initialised, so the getters throw
    // logic_error.
    GenelAyar::inst().testIcinSifirla();
    EXPECT_THROW(GenelAyar::inst().ayarServis(), std::logic_error);
    EXPECT_THROW(GenelAyar::inst().isSesAcik(), std::logic_error);
    EXPECT_THROW(GenelAyar::inst().tema(), std::logic_error);
    // Latin digits are kept before the locale is applied, without touching the settings.
    EXPECT_EQ(GenelAyar::inst().toStringDil("42"), "42");
}

TEST(LocaleHelper, DeprecatedLanguageCodesReadAsTheirReplacements) {
    // Deprecated codes map to their replacements, case folds to lower, other codes pass through,
    // and an empty code stays empty.
    const std::pair<const char*, const char*> durumlar[] = {
        {"iw", "he"}, {"in", "id"}, {"mo", "ro"}, {"ji", "yi"}, {"jw", "jv"}, {"IW", "he"},
        {"tl", "tl"}, {"en", "en"}, {"TR", "tr"}, {"drh", "khk"}, {"", ""},
    };
    for (auto [eski, yeni] : durumlar) EXPECT_EQ(LocaleHelper::dilKoduNormallestir(eski), yeni) << eski;
}
