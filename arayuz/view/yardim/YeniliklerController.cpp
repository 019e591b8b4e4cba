/*
 * Builds the what's-new list. listele reads all stored tutorials and keeps those that surumUygun
 * accepts. getSurum groups them by their minSurum text, and the groups are sorted by descending
 * surumSayi, each group's tutorials by descending title. The sorted groups are copied to
 * _gosterilen, which both the QML model and ogreticiSecildi index, so indices from the screen
 * refer to what it was shown.
 */
#include "view/yardim/YeniliklerController.h"

#include <QPointer>
#include <QVariantMap>
#include <algorithm>

#include "core/Gorev.h"
#include "data/VeritabaniSistem.h"
#include "view/yardim/OgreticilerController.h"
#include "widget/Navigasyon.h"

YeniliklerController::YeniliklerController(QObject* parent) : QObject(parent) {}

EkranTanim YeniliklerController::ekran() {
    EkranTanim e;
    e.tur = QStringLiteral("YeniliklerEkran");
    e.kaynak = QUrl(QStringLiteral("qrc:/arayuz/view/yardim/YeniliklerEkran.qml"));
    e.controller = new YeniliklerController;
    return e;
}

void YeniliklerController::onReady() {
    // Later ready calls do not reload the list.
    if (_hazir) return;
    _hazir = true;
    gorev::baslat(listele(), QStringLiteral("YeniliklerController->yuklendi"));
}

// Searches linearly on the exact text, so version strings spelled differently form separate
// groups.
SurumOgreticiData& YeniliklerController::getSurum(const QString& surum) {
    for (SurumOgreticiData& d : surumler)
        if (d.surum == surum) return d;
    surumler.push_back(SurumOgreticiData{surum, ogreticiliste::surumSayi(surum), {}});
    return surumler.back();
}

QCoro::Task<> YeniliklerController::listele() {
    QPointer<YeniliklerController> self(this);
    surumler.clear();
    auto hepsi = co_await VeritabaniSistem::inst().ogretici().listele();
    if (!self) co_return;
    for (const auto& o : hepsi)
        if (ogreticiliste::surumUygun(*o)) getSurum(o->minSurum).ogreticiler.push_back(o);
    // Stable sorting keeps groups with equal surumSayi in the order they were first met.
    std::stable_sort(surumler.begin(), surumler.end(),
                     [](const SurumOgreticiData& a, const SurumOgreticiData& b) { return a.surumSayi > b.surumSayi; });
    for (SurumOgreticiData& d : surumler)
        std::stable_sort(d.ogreticiler.begin(), d.ogreticiler.end(),
                         [](const ogreticiliste::OgreticiPtr& a, const ogreticiliste::OgreticiPtr& b) {
                             // A positive compare puts the later title first, so titles run in
                             // reverse case-sensitive order.
                             return QString::compare(a->baslik, b->baslik, Qt::CaseSensitive) > 0;
                         });
    // A screen closed during the read does not publish the list.
    if (_kapali) co_return;
    _gosterilen = surumler;
    emit listeDegisti(true);
    emit bolumlerDegisti();
}

QVariantList YeniliklerController::surumlerModel() const {
    QVariantList l;
    for (const SurumOgreticiData& d : _gosterilen)
        l.append(QVariantMap{{QStringLiteral("surum"), d.surum},
                             {QStringLiteral("ogreticiler"), ogreticiliste::cipler(d.ogreticiler)}});
    return l;
}

void YeniliklerController::ogreticiSecildi(int surumSira, int sira) {
    // Indices outside the shown groups or their tutorials are ignored.
    if (surumSira < 0 || surumSira >= int(_gosterilen.size())) return;
    const auto& l = _gosterilen[size_t(surumSira)].ogreticiler;
    if (sira < 0 || sira >= int(l.size())) return;
    gorev::baslat(OgreticilerController::ogreticiEkrani(l[size_t(sira)]),
                  QStringLiteral("YeniliklerController->ogreticiEkrani"));
}
