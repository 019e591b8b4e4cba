/*
 * Shared by the list screens. No function here keeps state; each returns new vectors that hold the
 * same shared pointers.
 */
#include "view/yardim/OgreticiListeleme.h"

#include <QVariantMap>
#include <algorithm>

#include "data/OgreticiKayitlari.h"
#include "helpers/MatematikHelper.h"
#include "io/servis/cihaz/CihazData.h"

namespace ogreticiliste {

qint64 surumSayi(const QString& surum) { return MatematikHelper::getMetinIcindekiSayi(surum).value_or(0); }

bool surumUygun(const OgreticiEntity& ogretici) {
    const qint64 program = CihazData::inst().getSurumSayi();
    const qint64 gereken = surumSayi(ogretici.minSurum);
    // For example, program 205 against a minimum of 210 hides the tutorial, and 210 against 210
    // shows it.
    return program == 0 || gereken == 0 || program >= gereken;
}

Bolumler ayir(std::vector<OgreticiPtr> hepsi, const QString& arama) {
    // Sorting comes first, so both outputs keep title order; the filters only drop items.
    std::stable_sort(hepsi.begin(), hepsi.end(), [](const OgreticiPtr& a, const OgreticiPtr& b) {
        return QString::compare(a->baslik, b->baslik, Qt::CaseSensitive) < 0;
    });
    Bolumler b;
    std::vector<OgreticiPtr> oneCikan, ikinci;
    for (const OgreticiPtr& o : hepsi) {
        if (!surumUygun(*o)) continue;
        // The version rule applies before the search, so a hidden tutorial never matches a search.
        if (!arama.isEmpty() && !o->isEslesiyor(arama)) continue;
        b.ogreticiler.push_back(o);
        // Kinds other than 1, 3 and 4 are listed among all tutorials but are never popular.
        if (o->tur == 3 || o->tur == 4) oneCikan.push_back(o);
        else if (o->tur == 1) ikinci.push_back(o);
    }
    b.populerler = std::move(oneCikan);
    b.populerler.insert(b.populerler.end(), ikinci.begin(), ikinci.end());
    return b;
}

std::vector<GrupPtr> gruplariSuz(const std::vector<GrupPtr>& gruplar, const QString& arama) {
    // An empty search is contained in every name, so it keeps all groups.
    const QString aranan = arama.toUpper();
    std::vector<GrupPtr> l;
    for (const GrupPtr& g : gruplar)
        if (g->ad.toUpper().contains(aranan)) l.push_back(g);
    return l;
}

QVariantList cipler(const std::vector<OgreticiPtr>& liste) {
    QVariantList l;
    for (const OgreticiPtr& o : liste) l.append(QVariantMap{{QStringLiteral("baslik"), o->baslik}});
    return l;
}

QVariantList cipler(const std::vector<GrupPtr>& liste) {
    QVariantList l;
    for (const GrupPtr& g : liste) l.append(QVariantMap{{QStringLiteral("baslik"), g->ad}});
    return l;
}

}  // namespace ogreticiliste
