#pragma once
// Digit and list arithmetic shared by the texts and the version checks.

#include <QList>
#include <QString>
#include <optional>

class MatematikHelper {
public:
    // 5 -> "05"; anything whose decimal text is longer than one character stays (12, -5).
    static QString basinaSifirKoyarakBasamagaTamamla(qint64 sayi);
    // The number written by every 0-9 in the text, in order ("1.3.8" -> 138); none without
    // digits or when they overflow 64 bits.
    static std::optional<qint64> getMetinIcindekiSayi(const QString& metin);
    // 0 for an empty list, else the smallest.
    static double getMinItem(const QList<double>& liste);
    // The largest, never below 0.
    static double getMaxItem(const QList<double>& liste);
};
