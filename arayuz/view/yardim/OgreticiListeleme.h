#pragma once
// What the tutorial browser, the group screen and the assistant share: the
// version rule, the listing into all and popular tutorials, the group search,
// and the chips' rows for the views.

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

class OgreticiEntity;
class OgreticiGrupEntity;

namespace ogreticiliste {

using OgreticiPtr = std::shared_ptr<OgreticiEntity>;
using GrupPtr = std::shared_ptr<OgreticiGrupEntity>;

// Shown when either number is 0 or this program's number is at least the tutorial's.
bool surumUygun(const OgreticiEntity& ogretici);
// The digits of a version text as one number; 0 without digits.
qint64 surumSayi(const QString& surum);

struct Bolumler {
    std::vector<OgreticiPtr> ogreticiler;
    // Kinds 3 and 4 first, then kind 1, each in title order.
    std::vector<OgreticiPtr> populerler;
};

// Title order by code units; the version rule and the search (when not empty) apply.
Bolumler ayir(std::vector<OgreticiPtr> hepsi, const QString& arama);
// Groups whose upper-cased name holds the upper-cased search, in the order given.
std::vector<GrupPtr> gruplariSuz(const std::vector<GrupPtr>& gruplar, const QString& arama);

// {baslik} per chip.
QVariantList cipler(const std::vector<OgreticiPtr>& liste);
QVariantList cipler(const std::vector<GrupPtr>& liste);

}  // namespace ogreticiliste
