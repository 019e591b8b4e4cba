/*
 * Checks the language resources for each of the 70 table entries: both JSON text folders hold
 * every key as non-blank text, templates carry exactly their placeholders, texts differ from
 * English, and platform locales load the file of the entry getDilData picks. oku is the shared
 * reader and klasorler pairs each resource folder with its key list. DilYedekTest points DilBase's
 * root at a temporary folder for the fallback cases and restores the earlier root afterwards. The
 * last two tests check getDilData's choices and the table itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <functional>

#include "Dil.h"
#include "ayar/dil/DilData.h"
#include "ayar/dil/DilGenel.h"
#include "support/TestYardim.h"

namespace {

// DIL_GENEL_ANAHTARLARI calls ANAHTAR once per key, and each call appends the key's name as a
// string, so the list follows the macro's order. The #undef keeps the helper macro local.
QStringList genelAnahtarlar() {
    QStringList l;
#define ANAHTAR(ad) l << QStringLiteral(#ad);
    DIL_GENEL_ANAHTARLARI(ANAHTAR)
#undef ANAHTAR
    return l;
}

// On failure it returns an empty object and sets *hata to "missing" or a parse message. On success
// *hata is left untouched, so callers pass an empty string and can reuse it only after a success.
QJsonObject oku(const QString& yol, QString* hata) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) {
        *hata = "missing";
        return {};
    }
    QJsonParseError pe;
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &pe);
    // A valid JSON array also fails here through isObject, and the message then carries the
    // parser's no-error text.
    if (pe.error != QJsonParseError::NoError || !d.isObject()) {
        *hata = "not a JSON object: " + pe.errorString();
        return {};
    }
    return d.object();
}

struct Klasor {
    QString yol;
    QStringList anahtarlar;
};

// Built once on first use. The standard folder is checked against the macro keys and the program
// folder against Dil::anahtarlar.
const std::vector<Klasor>& klasorler() {
    static const std::vector<Klasor> k{{":/assets/_standart/dil/", genelAnahtarlar()},
                                       {":/assets/dil/", Dil::anahtarlar()}};
    return k;
}

// Fixed counts of 138, 34 and 70 guard the key lists and the table. Any key outside the lists must
// also be a string.
TEST(DilDosyalariTest, EveryLanguageHasBothFilesWithEveryKeyAsText) {
    ASSERT_EQ(genelAnahtarlar().size(), 138);
    ASSERT_EQ(Dil::anahtarlar().size(), 34);
    ASSERT_EQ(dilDataListe().size(), 70u);
    for (const Klasor& k : klasorler()) {
        for (const DilData* d : dilDataListe()) {
            const QString yol = k.yol + dilDosyaAdi(*d) + ".json";
            QString hata;
            const QJsonObject o = oku(yol, &hata);
            ASSERT_TRUE(hata.isEmpty()) << yol.toStdString() << ": " << hata.toStdString();
            for (const QString& a : k.anahtarlar) {
                ASSERT_TRUE(o.contains(a)) << yol.toStdString() << " lacks " << a.toStdString();
                EXPECT_TRUE(o.value(a).isString()) << yol.toStdString() << " " << a.toStdString();
                EXPECT_FALSE(o.value(a).toString().trimmed().isEmpty()) << yol.toStdString() << " " << a.toStdString();
            }
            for (auto it = o.begin(); it != o.end(); ++it)
                EXPECT_TRUE(it.value().isString()) << yol.toStdString() << " " << it.key().toStdString();
        }
    }
}

// Each item template must hold _item, and the two quantity ones also _miktar. The regex _[a-z]+
// matches any underscore followed by lower-case letters, so it catches every other placeholder
// word.
TEST(DilDosyalariTest, TemplatesHoldTheirPlaceholders) {
    const QStringList itemler{"itemBulunmuyor", "itemSecmediniz", "itemGecersiz", "itemBulunamadi",
                              "itemAyarlari",   "itemSec",        "itemEnAzMiktarOlabilir",
                              "itemEnFazlaMiktarOlabilir",        "itemBelirlemediniz", "itemTuru", "itemOlusturuldu"};
    const QRegularExpression yerTutucu("_[a-z]+");
    for (const DilData* d : dilDataListe()) {
        const QString yol = ":/assets/_standart/dil/" + dilDosyaAdi(*d) + ".json";
        QString hata;
        const QJsonObject o = oku(yol, &hata);
        ASSERT_TRUE(hata.isEmpty()) << yol.toStdString();
        for (const QString& a : itemler)
            EXPECT_TRUE(o.value(a).toString().contains("_item")) << yol.toStdString() << " " << a.toStdString();
        for (const QString& a : {QString("itemEnAzMiktarOlabilir"), QString("itemEnFazlaMiktarOlabilir")})
            EXPECT_TRUE(o.value(a).toString().contains("_miktar")) << yol.toStdString() << " " << a.toStdString();
        EXPECT_TRUE(o.value("adetKezDahaOnaylamalisiniz").toString().contains("_adet")) << yol.toStdString();
        // No other text carries a placeholder that nothing fills.
        for (const QString& a : genelAnahtarlar()) {
            if (itemler.contains(a) || a == "adetKezDahaOnaylamalisiniz") continue;
            EXPECT_FALSE(o.value(a).toString().contains(yerTutucu)) << yol.toStdString() << " " << a.toStdString();
        }
        // The board program's one template: the code screen's wait, with the time left.
        const QString uygulamaYol = ":/assets/dil/" + dilDosyaAdi(*d) + ".json";
        const QJsonObject u = oku(uygulamaYol, &hata);
        ASSERT_TRUE(hata.isEmpty()) << uygulamaYol.toStdString();
        for (const QString& a : Dil::anahtarlar()) {
            const QString m = u.value(a).toString();
            // In the program file only sifreBeklemeUyari may hold a placeholder, and _sure must
            // appear in it exactly once.
            if (a == "sifreBeklemeUyari")
                EXPECT_EQ(m.count("_sure"), 1) << uygulamaYol.toStdString();
            else
                EXPECT_FALSE(m.contains(yerTutucu)) << uygulamaYol.toStdString() << " " << a.toStdString();
        }
    }
}

// Every language carries its own texts: a file that fell back to English would
// keep most of them word for word.
TEST(DilDosyalariTest, EveryLanguageIsTranslated) {
    for (const Klasor& k : klasorler()) {
        QString hata;
        const QJsonObject en = oku(k.yol + "en.json", &hata);
        ASSERT_TRUE(hata.isEmpty());
        for (const DilData* d : dilDataListe()) {
            const QString ad = dilDosyaAdi(*d);
            if (ad == "en") continue;
            const QJsonObject o = oku(k.yol + ad + ".json", &hata);
            ASSERT_TRUE(hata.isEmpty()) << ad.toStdString();
            int ayni = 0;
            // A key missing from both files compares as equal and counts as a copied text.
            for (const QString& a : k.anahtarlar) ayni += o.value(a) == en.value(a);
            // The test fails once a quarter of the texts equal English. For the 34 program keys, 8
            // copies pass (32 < 34) and 9 fail (36). For the 138 standard keys, 34 pass and 35
            // fail.
            EXPECT_LT(ayni * 4, int(k.anahtarlar.size())) << k.yol.toStdString() << ad.toStdString() << ": " << ayni
                                                          << " texts are the English ones";
        }
    }
}

// metin reports an absent key as UNDEFINED. itemSecMetni fills the select template with the given
// word, giving süre seç in Turkish.
TEST(DilDosyalariTest, TurkishAndEnglishLoadCompletelyAndDiffer) {
    for (const char* kod : {"tr", "en"}) {
        ASSERT_TRUE(test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{kod, {}, {}})));
        ASSERT_TRUE(test::bekle(Dil::inst().diliYukleFromLocale(DilEtiketi{kod, {}, {}})));
        for (const QString& a : genelAnahtarlar()) EXPECT_NE(DilGenel::inst().metin(a), "UNDEFINED") << kod << a.toStdString();
        for (const QString& a : Dil::anahtarlar()) EXPECT_NE(Dil::inst().metin(a), "UNDEFINED") << kod << a.toStdString();
    }
    test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"tr", {}, {}}));
    EXPECT_EQ(DilGenel::inst().tamam, "Tamam");
    EXPECT_EQ(DilGenel::inst().itemSecMetni(DilGenel::inst().sure), "süre seç");
    test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"en", {}, {}}));
    EXPECT_EQ(DilGenel::inst().tamam, "OK");
}

// A platform locale loads the texts of the table entry that the language tile
// shows for it, also when it names no script or a country of its own.
TEST(DilDosyalariTest, PlatformLocalesLoadTheFileOfTheEntryTheTileShows) {
    // Fixed platform locales are joined by a code-only triple and a full triple for every entry.
    // Each locale must load, in both stores, exactly the file of the entry getDilData returns.
    std::vector<DilEtiketi> localeler{{"zh", {}, "CN"}, {"zh", {}, "TW"}, {"zh", {}, "HK"}, {"sr", {}, "RS"},
                                      {"sr", "Latn", "RS"}, {"pt", {}, "BR"}, {"fr", {}, "BE"}, {"en", {}, "US"}};
    for (const DilData* d : dilDataListe()) {
        localeler.push_back(DilEtiketi{d->languageCode, {}, {}});
        localeler.push_back(DilEtiketi{d->languageCode, d->scriptCode.value_or(QString()), d->countryCode.value_or(QString())});
    }
    for (const DilEtiketi& l : localeler) {
        const DilData* d = getDilData(l);
        ASSERT_NE(d, nullptr) << l.etiket().toStdString();
        for (const Klasor& k : klasorler()) {
            QString hata;
            const QJsonObject beklenen = oku(k.yol + dilDosyaAdi(*d) + ".json", &hata);
            ASSERT_TRUE(hata.isEmpty());
            // The two stores share DilBase, so the cast gives the conditional one type. Texts are
            // then read through the concrete store's metin.
            DilBase& depo = k.yol.contains("_standart") ? static_cast<DilBase&>(DilGenel::inst()) : Dil::inst();
            ASSERT_TRUE(test::bekle(depo.diliYukleFromLocale(l)));
            for (const QString& a : k.anahtarlar) {
                const QString metin = &depo == &Dil::inst() ? Dil::inst().metin(a) : DilGenel::inst().metin(a);
                ASSERT_EQ(metin, beklenen.value(a).toString())
                    << l.etiket().toStdString() << " shows " << d->ad.toStdString() << " but loads other texts ("
                    << k.yol.toStdString() << a.toStdString() << ")";
            }
        }
    }
}

// A language folder of fixtures, with the resource root pointed at it.
class DilYedekTest : public ::testing::Test {
protected:
    // Creates the dil folder under the temporary root and saves the previous root so TearDown can
    // put it back for tests that read the real resources.
    void SetUp() override {
        ASSERT_TRUE(kok.isValid());
        QDir(kok.path()).mkpath("dil");
        eskiKok = DilBase::kokKlasor();
        DilBase::setKokKlasor(kok.path());
    }
    void TearDown() override { DilBase::setKokKlasor(eskiKok); }

    void yaz(const QString& ad, const QByteArray& icerik) {
        QFile f(kok.path() + "/dil/" + ad + ".json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(icerik);
    }
    // Writes a complete program file whose every value is the prefix plus the key, for example
    // pt:linkler.
    QByteArray tam(const QString& on) {
        QJsonObject o;
        for (const QString& a : Dil::anahtarlar()) o.insert(a, on + a);
        return QJsonDocument(o).toJson();
    }

    QTemporaryDir kok;
    QString eskiKok;
};

TEST_F(DilYedekTest, BadFilesFallThroughToTheNextCandidate) {
    struct Durum {
        const char* ad;
        QByteArray bozuk;
    };
    const std::vector<Durum> durumlar{
        {"missing", {}},
        {"not JSON", "{ \"linkler\": "},
        {"not an object", "[\"linkler\"]"},
        {"number value", R"({"linkler": 5})"},
        {"object value", R"({"linkler": {"a": "b"}})"},
        {"bad value under a visited key that is not kept", R"({"hakkindaAciklama": true})"},
    };
    for (const Durum& d : durumlar) {
        // The folder is rebuilt each case so a pt_BR file from the previous case cannot remain.
        QDir(kok.path() + "/dil").removeRecursively();
        QDir(kok.path()).mkpath("dil");
        yaz("pt", tam("pt:"));
        if (!d.bozuk.isNull()) yaz("pt_BR", d.bozuk);
        // Each case either omits pt_BR or makes it unreadable, and loading pt-BR must still
        // succeed with the pt texts. The last case shows that a bad value under a visited but
        // unkept key rejects the file.
        ASSERT_TRUE(test::bekle(Dil::inst().diliYukleFromLocale(DilEtiketi{"pt", {}, "BR"}))) << d.ad;
        EXPECT_EQ(Dil::inst().linkler, "pt:linkler") << d.ad;
        EXPECT_EQ(Dil::inst().flashTakAnahtarOlustur, "pt:flashTakAnahtarOlustur") << d.ad;
    }
}

// de has no file, so English is loaded and the call reports success. When English is garbage too,
// the call returns false and leaves the earlier texts in place.
TEST_F(DilYedekTest, NothingLoadableKeepsTheTextsAndSaysFalse) {
    yaz("en", tam("en:"));
    ASSERT_TRUE(test::bekle(Dil::inst().diliYukleFromLocale(DilEtiketi{"de", {}, {}})));
    EXPECT_EQ(Dil::inst().linkler, "en:linkler") << "English when the language has no file";
    yaz("en", "garbage");
    EXPECT_FALSE(test::bekle(Dil::inst().diliYukleFromLocale(DilEtiketi{"de", {}, {}})));
    EXPECT_EQ(Dil::inst().linkler, "en:linkler");
}

// French is loaded first so leftovers would show. In the de file, the removed linkler key and the
// null mesajlar key both read UNDEFINED instead of keeping French, and the unknown key is ignored.
TEST_F(DilYedekTest, MissingAndNullKeysShowUndefinedAndASecondLanguageReplacesAll) {
    yaz("fr", tam("fr:"));
    ASSERT_TRUE(test::bekle(Dil::inst().diliYukleFromLocale(DilEtiketi{"fr", {}, {}})));
    QJsonObject o = QJsonDocument::fromJson(tam("de:")).object();
    o.remove("linkler");
    o.insert("mesajlar", QJsonValue::Null);
    o.insert("bilinmeyen", 12);  // not visited: ignored
    yaz("de", QJsonDocument(o).toJson());
    ASSERT_TRUE(test::bekle(Dil::inst().diliYukleFromLocale(DilEtiketi{"de", {}, {}})));
    EXPECT_EQ(Dil::inst().linkler, "UNDEFINED");
    EXPECT_EQ(Dil::inst().mesajlar, "UNDEFINED");
    for (const QString& a : Dil::anahtarlar()) {
        if (a == "linkler" || a == "mesajlar") continue;
        EXPECT_EQ(Dil::inst().metin(a), "de:" + a);
    }
}

// A bad value late in a file leaves every text of both stores in the language
// before it: no screen shows half of one language and half of another.
TEST_F(DilYedekTest, AFailingPassLeavesEveryTextAsItWas) {
    // Each case lists a store, its folder under the root, its keys, a reader for its texts and a
    // key whose value is set to a number.
    struct Depo {
        DilBase& depo;
        QString klasor;
        QStringList anahtarlar;
        std::function<QString(const QString&)> metin;
        QString bozukAnahtar;  // late in the reading order
    };
    const std::vector<Depo> depolar{
        {Dil::inst(), "dil", Dil::anahtarlar(), [](const QString& a) { return Dil::inst().metin(a); }, "klasorSecUyari"},
        {DilGenel::inst(), "_standart/dil", genelAnahtarlar(),
         [](const QString& a) { return DilGenel::inst().metin(a); }, "biziTakipEdin"},
    };
    for (const Depo& d : depolar) {
        QDir(kok.path()).mkpath(d.klasor);
        auto dosya = [&](const QString& ad, const QString& on, const QString& bozuk) {
            QJsonObject o;
            for (const QString& a : d.anahtarlar) o.insert(a, on + a);
            if (!bozuk.isEmpty()) o.insert(bozuk, 1);
            QFile f(kok.path() + "/" + d.klasor + "/" + ad + ".json");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QJsonDocument(o).toJson());
        };
        dosya("fr", "fr:", {});
        ASSERT_TRUE(test::bekle(d.depo.diliYukleFromLocale(DilEtiketi{"fr", {}, {}}))) << d.klasor.toStdString();
        // The bad key must sit past the middle of the key list, so a reader that writes as it goes
        // would already have changed most texts.
        ASSERT_TRUE(d.anahtarlar.indexOf(d.bozukAnahtar) > d.anahtarlar.size() / 2);
        dosya("it", "it:", d.bozukAnahtar);
        // With en.json removed there is nothing to fall back to, so the load must fail as a whole
        // and every text stays French.
        QFile::remove(kok.path() + "/" + d.klasor + "/en.json");
        EXPECT_FALSE(test::bekle(d.depo.diliYukleFromLocale(DilEtiketi{"it", {}, {}}))) << d.klasor.toStdString();
        for (const QString& a : d.anahtarlar)
            EXPECT_EQ(d.metin(a), "fr:" + a) << d.klasor.toStdString() << " " << a.toStdString();
    }
}

// A country or script without its own entry falls back to the language's main entry: fr-BE gives
// Français and zh-TW gives Simplified Chinese. Only an explicit Hant script selects Traditional
// Chinese, and old codes resolve too.
TEST(DilDataTest, BestEntryForALocale) {
    struct Durum {
        DilEtiketi locale;
        const char* ad;
    };
    const std::vector<Durum> durumlar{
        {{"fr", {}, {}}, "Français"},
        {{"fr", {}, "CA"}, "French (Canada)"},
        {{"fr", {}, "BE"}, "Français"},
        {{"pt", {}, "BR"}, "Português (Brasil)"},
        {{"pt", {}, "PT"}, "Português (Portugal)"},
        {{"sr", {}, {}}, "srpski (ćirilica)"},
        {{"sr", "Latn", "RS"}, "srpski (latinica)"},
        {{"zh", {}, {}}, "简体中文"},
        {{"zh", {}, "TW"}, "简体中文"},
        {{"zh", "Hant", "HK"}, "繁體中文"},
        {{"iw", {}, {}}, "עברית"},
        {{"in", {}, {}}, "Indonesia"},
        {{"mo", {}, {}}, "Română"},
        {{"tr", {}, {}}, "Türkçe"},
    };
    for (const Durum& d : durumlar) {
        const DilData* e = getDilData(d.locale);
        ASSERT_NE(e, nullptr) << d.locale.etiket().toStdString();
        EXPECT_EQ(e->ad, QString::fromUtf8(d.ad)) << d.locale.etiket().toStdString();
    }
    // No entry for ka and an absent locale both give null.
    EXPECT_EQ(getDilData(DilEtiketi{"ka", {}, {}}), nullptr);
    EXPECT_EQ(getDilData(std::nullopt), nullptr);
    // Entries are shared objects.
    EXPECT_EQ(getDilData(DilEtiketi{"en", {}, "US"}), getDilData(DilEtiketi{"en", {}, {}}));
}

// The first entry is af and the last Traditional Chinese. No entry carries the fallback mark at
// rest, and each entry's file name is unique.
TEST(DilDataTest, TheTableItself) {
    const auto& l = dilDataListe();
    ASSERT_EQ(l.size(), 70u);
    EXPECT_EQ(l.front()->languageCode, "af");
    EXPECT_EQ(l.back()->ad, "繁體中文");
    QSet<QString> dosyalar;
    for (const DilData* d : l) {
        EXPECT_FALSE(d->isSistem);
        dosyalar.insert(dilDosyaAdi(*d));
    }
    EXPECT_EQ(dosyalar.size(), 70) << "each entry has a file of its own";
    const DilData* vi = getDilData(DilEtiketi{"vi", {}, {}});
    // The Vietnamese name is stored with combining accents rather than precomposed letters. The
    // exact match and the one-each counts fail if the string is normalised.
    EXPECT_EQ(vi->ad, QString::fromUtf8("Tiê\u0301ng Viê\u0323t"));
    EXPECT_EQ(vi->ad.count(QChar(0x0301)), 1);
    EXPECT_EQ(vi->ad.count(QChar(0x0323)), 1);
}

}  // namespace
