/*
 * Builds the list of choosable languages from a fixed table and matches a locale against it. Each
 * list entry is allocated once on first use and then shared, so callers compare entries by
 * pointer. Matching normalises the locale's codes and then prefers an entry that matches language,
 * script and country, then language and script, then language alone. File names are built from the
 * same codes.
 */
#include "ayar/dil/DilData.h"

#include <QHash>

#include "helpers/LocaleHelper.h"

namespace {
struct Satir {
    const char* dil;
    const char* yazi;
    const char* ulke;
    const char* ad;
};

// "vi" carries U+0301 after the first ê and U+0323 after the second.
const Satir kTablo[] = {
    {"af", nullptr, nullptr, "Afrikaans"},
    {"am", nullptr, nullptr, "አማርኛ"},
    {"ar", nullptr, nullptr, "العربية"},
    {"as", nullptr, nullptr, "Assamese"},
    {"az", nullptr, nullptr, "Azərbaycan"},
    {"bg", nullptr, nullptr, "Български"},
    {"bn", nullptr, nullptr, "বাংলা"},
    {"bs", nullptr, nullptr, "bosanski (latinica)"},
    {"ca", nullptr, nullptr, "Català"},
    {"cs", nullptr, nullptr, "Čeština"},
    {"da", nullptr, nullptr, "Dansk"},
    {"de", nullptr, nullptr, "Deutsch"},
    {"el", nullptr, nullptr, "Ελληνικά"},
    {"en", nullptr, nullptr, "English"},
    {"es", nullptr, nullptr, "Español"},
    {"et", nullptr, nullptr, "Eesti"},
    {"fa", nullptr, nullptr, "Persian"},
    {"fi", nullptr, nullptr, "Suomi"},
    {"fil", nullptr, nullptr, "Filipino"},
    {"fr", nullptr, nullptr, "Français"},
    {"fr", nullptr, "CA", "French (Canada)"},
    {"gu", nullptr, nullptr, "ગુજરાતી"},
    {"he", nullptr, nullptr, "עברית"},
    {"hi", nullptr, nullptr, "हिंदी"},
    {"hr", nullptr, nullptr, "Hrvatski"},
    {"hu", nullptr, nullptr, "Magyar"},
    {"hy", nullptr, nullptr, "հայերեն"},
    {"id", nullptr, nullptr, "Indonesia"},
    {"is", nullptr, nullptr, "Íslenska"},
    {"it", nullptr, nullptr, "Italiano"},
    {"ja", nullptr, nullptr, "日本語"},
    {"kk", nullptr, nullptr, "Kazakh"},
    {"km", nullptr, nullptr, "ខ្មែរ"},
    {"kn", nullptr, nullptr, "ಕನ್ನಡ"},
    {"ko", nullptr, nullptr, "한국어"},
    {"lo", nullptr, nullptr, "ລາວ"},
    {"lt", nullptr, nullptr, "Lietuvių"},
    {"lv", nullptr, nullptr, "Latviešu"},
    {"ml", nullptr, nullptr, "മലയാളം"},
    {"mr", nullptr, nullptr, "मराठी"},
    {"ms", nullptr, nullptr, "Melayu"},
    {"my", nullptr, nullptr, "မြန်မာ"},
    {"nb", nullptr, nullptr, "Norsk"},
    {"ne", nullptr, nullptr, "नेपाली"},
    {"nl", nullptr, nullptr, "Nederlands"},
    {"or", nullptr, nullptr, "Odia"},
    {"pa", nullptr, nullptr, "ਪੰਜਾਬੀ"},
    {"pl", nullptr, nullptr, "Polski"},
    {"ps", nullptr, nullptr, "Pashto"},
    {"pt", nullptr, nullptr, "Português (Brasil)"},
    {"pt", nullptr, "PT", "Português (Portugal)"},
    {"ro", nullptr, nullptr, "Română"},
    {"ru", nullptr, nullptr, "Русский"},
    {"sk", nullptr, nullptr, "Slovenčina"},
    {"sl", nullptr, nullptr, "Slovenščina"},
    {"sq", nullptr, nullptr, "Shqip"},
    {"sr", "Cyrl", nullptr, "srpski (ćirilica)"},
    {"sr", "Latn", nullptr, "srpski (latinica)"},
    {"sv", nullptr, nullptr, "Svenska"},
    {"sw", nullptr, nullptr, "Kiswahili"},
    {"ta", nullptr, nullptr, "தமிழ்"},
    {"te", nullptr, nullptr, "తెలుగు"},
    {"th", nullptr, nullptr, "ไทย"},
    {"to", nullptr, nullptr, "lea fakatonga"},
    {"tr", nullptr, nullptr, "Türkçe"},
    {"uk", nullptr, nullptr, "Українська"},
    {"ur", nullptr, nullptr, "اردو"},
    {"vi", nullptr, nullptr, "Tiê\u0301ng Viê\u0323t"},
    {"zh", "Hans", nullptr, "简体中文"},
    {"zh", "Hant", nullptr, "繁體中文"},
};

// A null table field becomes an absent optional rather than an empty string, so it compares equal
// to the absent script or country that bosIseYok makes from an empty locale part.
std::optional<QString> secenek(const char* s) {
    if (!s) return std::nullopt;
    return QString::fromUtf8(s);
}

std::optional<QString> bosIseYok(const QString& s) {
    if (s.isEmpty()) return std::nullopt;
    return s;
}
}  // namespace

const std::vector<DilData*>& dilDataListe() {
    // The static local is initialised once, and C++ makes that initialisation thread-safe. The
    // entries are never deleted, so the pointers stay valid for the whole run.
    static const std::vector<DilData*> liste = [] {
        std::vector<DilData*> l;
        for (const Satir& s : kTablo)
            l.push_back(new DilData{QString::fromUtf8(s.dil), secenek(s.yazi), secenek(s.ulke), QString::fromUtf8(s.ad)});
        return l;
    }();
    return liste;
}

QString kanonikDilKodu(const QString& dil) { return LocaleHelper::dilKoduNormallestir(dil); }

QString kanonikUlkeKodu(const QString& ulke) {
    static const QHash<QString, QString> eski{
        {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"},
    };
    // A code not in the table is returned unchanged, including the empty code.
    return eski.value(ulke, ulke);
}

// Traced for "fr-CA": the plain "fr" entry is the first language and script match but its country
// is absent, and the next "fr" entry has "CA", so that entry is returned. For "sr" with no script,
// both "sr" entries have a script, so no script match exists and the first "sr" entry in table
// order is returned. An unknown language gives nullptr.
DilData* getDilData(const std::optional<DilEtiketi>& locale) {
    if (!locale) return nullptr;
    const QString dil = kanonikDilKodu(locale->dil);
    const std::optional<QString> yazi = bosIseYok(locale->yazi);
    const std::optional<QString> ulke = bosIseYok(kanonikUlkeKodu(locale->ulke));

    DilData* dilEslesen = nullptr;
    DilData* yaziEslesen = nullptr;
    for (DilData* d : dilDataListe()) {
        if (d->languageCode != dil) continue;
        if (!dilEslesen) dilEslesen = d;
        // Both sides are optionals, so an absent script matches only an absent script.
        if (d->scriptCode != yazi) continue;
        if (!yaziEslesen) yaziEslesen = d;
        if (d->countryCode == ulke) return d;
    }
    // When no entry matches the country, the first entry with the right script wins, and failing
    // that the first entry with the right language.
    return yaziEslesen ? yaziEslesen : dilEslesen;
}

// Absent parts are skipped and present ones are joined with underscores: sr with script Latn gives
// "sr_Latn". The same shape appears among the candidates adaylar tries.
QString dilDosyaAdi(const DilData& d) {
    QString ad = d.languageCode;
    if (d.scriptCode) ad += '_' + *d.scriptCode;
    if (d.countryCode) ad += '_' + *d.countryCode;
    return ad;
}
