/*
 * Joins display words, taking the direction from GenelAyar unless the caller passes it; with rtl
 * true, {"a","b","c"} gives "c b a".
 */
#include "extension/ListeExtension.h"

#include "ayar/GenelAyar.h"

QString ListeExtension::toDizDil(const QStringList& liste) { return toDizDil(liste, GenelAyar::inst().isRtl()); }

QString ListeExtension::toDizDil(const QStringList& liste, bool rtl) {
    QString sonuc;
    auto ekle = [&](const QString& s) {
        if (!sonuc.isEmpty()) sonuc += QLatin1Char(' ');
        sonuc += s;
    };
    if (rtl)
        for (auto it = liste.crbegin(); it != liste.crend(); ++it) ekle(*it);
    else
        for (const QString& s : liste) ekle(s);
    return sonuc;
}
