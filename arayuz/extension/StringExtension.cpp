/*
 * Shortens, splits and reshapes display text with plain QString operations and fixed lengths.
 */
#include "extension/StringExtension.h"

QString StringExtension::ozet(const QString& metin) {
    // Exactly 100 characters also gets "...", though nothing is cut.
    return metin.size() >= 100 ? metin.left(100) + QStringLiteral("...") : metin;
}

QString StringExtension::kisalt(const QString& metin) {
    if (metin.size() < 20) return metin;
    QString sonuc = metin.left(20);
    // The dash part is searched in the whole text, so it may come from beyond the 20 characters
    // kept.
    if (auto parca = getTireSonrasi(metin)) sonuc += QLatin1Char('-') + *parca;
    return sonuc;
}

std::optional<QString> StringExtension::getTireSonrasi(const QString& metin) {
    const qsizetype ilk = metin.indexOf(QLatin1Char('-'));
    if (ilk < 0) return std::nullopt;
    const qsizetype ikinci = metin.indexOf(QLatin1Char('-'), ilk + 1);
    // "ab-cd-ef" gives "cd"; "ab-cd" gives "cd"; "ab-" gives an empty text, not none.
    return metin.mid(ilk + 1, ikinci < 0 ? -1 : ikinci - ilk - 1);
}

QString StringExtension::cumleninIlkHarfiniBuyut(const QString& metin) {
    if (metin.isEmpty()) return metin;
    // Keep a surrogate pair together as the first character.
    const qsizetype n = (metin.size() > 1 && metin[0].isHighSurrogate() && metin[1].isLowSurrogate()) ? 2 : 1;
    return metin.left(n).toUpper() + metin.mid(n).toLower();
}

QString StringExtension::gruplandir(const QString& metin) {
    if (metin.size() < 4) return metin;
    QString sonuc;
    // "123456789" becomes "1234  5678  9".
    for (qsizetype i = 0; i < metin.size(); i += 4) {
        if (i > 0) sonuc += QStringLiteral("  ");
        sonuc += metin.mid(i, 4);
    }
    return sonuc;
}
