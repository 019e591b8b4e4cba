/*
 * Builds the list screens' settings tiles. Each function makes a picker controller with the given
 * owner as its parent, so the controller is deleted with the owner, and wraps it in the shared
 * radio-list view. The record-count and direction tiles use ready-made controller types. The
 * sort-key tile is built from a definition whose title, items and callback are given as functions.
 */
#include "view/mesaj/ListeAyarTile.h"

#include <memory>

#include "ayar/dil/DilGenel.h"
#include "widget/ayar/AyarWidgetlari.h"

namespace {
// All three tiles use the same view source; each one differs only in the controller it passes as
// the view's "controller" property.
GorunumTanim gorunum(RadioListAyarController* c) {
    return {ayarwidget::radioListKaynak(), {{QStringLiteral("controller"), QVariant::fromValue<QObject*>(c)}}};
}
}  // namespace

GorunumTanim ListeAyarTile::gorunurluk(QObject* sahip, const QString& baslik, int deger,
                                       std::function<void(int)> onChanged) {
    return gorunum(new GorunurlukTypeController(baslik, deger, std::move(onChanged), sahip));
}

GorunumTanim ListeAyarTile::siralamaYon(QObject* sahip, int deger, std::function<void(int)> onChanged) {
    return gorunum(new SiralamaYonTypeController(deger, std::move(onChanged), sahip));
}

GorunumTanim ListeAyarTile::siralamaTuru(QObject* sahip, std::vector<MenuEleman> elemanlar, int deger,
                                         std::function<void(int)> onChanged) {
    RadioListAyarController::Tanim t;
    t.baslik = [] { return DilGenel::inst().siralamaTuru; };
    // The items are moved into the lambda once and copied into fresh shared pointers on every
    // call, so each read of the list gets new objects.
    t.elemanlar = [elemanlar = std::move(elemanlar)] {
        RadioListAyarController::Elemanlar l;
        for (const MenuEleman& e : elemanlar) l.push_back(std::make_shared<MenuEleman>(e));
        return l;
    };
    t.onChanged = std::move(onChanged);
    t.ikon = QStringLiteral("sort");
    return gorunum(new RadioListAyarController(deger, std::move(t), sahip));
}
