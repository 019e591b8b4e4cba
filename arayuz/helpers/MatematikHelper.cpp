/*
 * Small number helpers for padding, digit extraction and list extremes.
 */
#include "helpers/MatematikHelper.h"

#include <algorithm>

QString MatematikHelper::basinaSifirKoyarakBasamagaTamamla(qint64 sayi) {
    const QString s = QString::number(sayi);
    // Only a one-character text is padded, so a negative number never is.
    return s.size() == 1 ? QLatin1Char('0') + s : s;
}

std::optional<qint64> MatematikHelper::getMetinIcindekiSayi(const QString& metin) {
    QString rakamlar;
    // Only ASCII digits count and every other character vanishes: "v1.3.8" gives 138.
    for (QChar c : metin)
        if (c >= u'0' && c <= u'9') rakamlar += c;
    if (rakamlar.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 sayi = rakamlar.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return sayi;
}

double MatematikHelper::getMinItem(const QList<double>& liste) {
    if (liste.isEmpty()) return 0;
    return *std::min_element(liste.begin(), liste.end());
}

double MatematikHelper::getMaxItem(const QList<double>& liste) {
    double enBuyuk = 0;
    // Starting from 0 means an all-negative list gives 0.
    for (double d : liste) enBuyuk = std::max(enBuyuk, d);
    return enBuyuk;
}
