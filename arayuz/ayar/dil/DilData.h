#pragma once
// The languages the user can choose, in the order the language list shows them.

#include <QString>
#include <optional>
#include <vector>

#include "ayar/dil/DilBase.h"

struct DilData {
    QString languageCode;
    std::optional<QString> scriptCode;
    std::optional<QString> countryCode;
    QString ad;
    // Set on the English entry when it stands in for a locale without an entry.
    bool isSistem = false;

    DilEtiketi etiket() const { return {languageCode, scriptCode.value_or(QString()), countryCode.value_or(QString())}; }
};

// The 70 entries, made once and shared; entries are compared by address.
const std::vector<DilData*>& dilDataListe();

// The table entry that fits the locale best, or nullptr.
DilData* getDilData(const std::optional<DilEtiketi>& locale);

// Deprecated language and region subtags read as their replacements ("iw" -> "he", "BU" -> "MM").
QString kanonikDilKodu(const QString& dil);
QString kanonikUlkeKodu(const QString& ulke);

// The file name a language's texts are stored under ("pt_PT", "zh_Hant").
QString dilDosyaAdi(const DilData& d);
