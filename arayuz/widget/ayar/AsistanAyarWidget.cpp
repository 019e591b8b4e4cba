/*
 * Shows the assistant-mode choice (rows 0, 1 and 2) with the stored mode preselected, and stores
 * the chosen mode. Choosing 2 first needs a yes in a confirmation and then shows how to turn the
 * assistant back on. After storing, the floating-button service is told so it can follow the new
 * mode.
 */
#include "widget/ayar/AsistanAyarWidget.h"

#include <memory>
#include <vector>

#include "ayar/GenelAyar.h"
#include "ayar/dil/DilGenel.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"
#include "widget/dialog/Dialoglar.h"

QCoro::Task<> AsistanAyarWidget::ayarDialog() {
    const DilGenel& dil = DilGenel::inst();
    std::vector<std::shared_ptr<MenuEleman>> satirlar{
        std::make_shared<MenuEleman>(MenuEleman{0, dil.ekraninKenarinda, std::nullopt}),
        std::make_shared<MenuEleman>(MenuEleman{1, dil.ekraninDisinda, std::nullopt}),
        std::make_shared<MenuEleman>(MenuEleman{2, dil.devreDisi, std::nullopt}),
    };
    GenelAyar& g = GenelAyar::inst();
    // Before the settings are ready the mode counts as 0; a stored value outside 0 to 2 leaves no
    // row preselected.
    const qint64 simdiki = g.isHazir() ? g.ayarServis().asistan() : 0;
    std::shared_ptr<MenuEleman> secili;
    for (const auto& s : satirlar)
        if (s->deger == simdiki) secili = s;
    const std::shared_ptr<MenuEleman> secim = co_await ListeDialog::radioDialog(dil.asistan, satirlar, secili);
    // Null means the dialog closed without a choice.
    if (!secim) co_return;
    co_await _setAyar(secim->deger);
}

QCoro::Task<> AsistanAyarWidget::_setAyar(int deger) {
    const DilGenel& dil = DilGenel::inst();
    if (deger == 2) {
        OnayParam soru;
        soru.baslik = dil.uyari;
        soru.mesaj = dil.asistanDevreDisiKalacak + QStringLiteral(". ") + dil.devamEtmekIstediginizdenEminMisiniz;
        soru.olumsuzYazi = dil.iptal;
        soru.olumluYazi = dil.evet;
        const bool evet = co_await Dialoglar::goster(std::move(soru));
        // Declining keeps the old mode; the following notice is shown only after a yes, and its
        // answer is ignored.
        if (!evet) co_return;
        OnayParam bilgi;
        bilgi.baslik = dil.uyari;
        bilgi.mesaj = dil.asistaniEtkinlestirmeYolu;
        bilgi.olumluYazi = dil.tamam;
        co_await Dialoglar::goster(std::move(bilgi));
    }
    GenelAyar& g = GenelAyar::inst();
    // If the settings are not ready after the dialogs, nothing is stored.
    if (!g.isHazir()) co_return;
    g.ayarServis().setAsistan(deger);
    // Awaited after the value is written, so the service sees the new mode.
    co_await YuzenDugmeServis::inst().durumDegisti();
}
