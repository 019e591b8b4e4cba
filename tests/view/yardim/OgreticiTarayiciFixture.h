/*
 * Each test gets a freshly reset database opened as restVeKutu, device version 1.3.8, a reset
 * floating-button service and an open screen. The two YardimEkranlari screen factories are
 * replaced by lambdas that record their arguments in acilanlar and sohbetler and return a bare
 * EkranTanim. ogretici and grup build entities and wait until the store has added them. basliklar
 * and adlar turn any list of such pointers into titles or names for comparison. TearDown undoes
 * these steps in roughly reverse order.
 */
#pragma once
// Settings and the tutorial store in a fresh folder, with small builders of
// stored tutorials and groups, for the browser, the what's-new screen and the
// assistant.

#include <QSignalSpy>

#include "ayar/AyarTestFixture.h"
#include "data/VeritabaniSistem.h"
#include "io/servis/cihaz/CihazData.h"
#include "view/yardim/YardimEkranlari.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"
#include "widget/Navigasyon.h"
#include "widget/WidgetYardim.h"

class OgreticiTarayiciFixture : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        VeritabaniSistem::inst().testIcinSifirla();
        test::bekle(VeritabaniSistem::inst().init(VeritabaniType::restVeKutu));
        CihazData::inst().testIcinSifirla();
        CihazData::inst().surum = QStringLiteral("1.3.8");
        YuzenDugmeServis::inst().testIcinSifirla();
        test::ekranAc();
        YardimEkranlari::ogreticiDetayEkrani = [this](std::shared_ptr<OgreticiEntity> o, int sayfa) {
            acilanlar.emplace_back(o, sayfa);
            return EkranTanim{QStringLiteral("OgreticiDetayEkran"), {}, {}, new QObject};
        };
        YardimEkranlari::mesajEkrani = [this](std::optional<double> k) {
            sohbetler.push_back(k);
            return EkranTanim{QStringLiteral("MesajEkran"), {}, {}, new QObject};
        };
    }
    void TearDown() override {
        test::dialoglariKapat();
        Navigasyon::inst().testIcinSifirla();
        // Lets queued events from closed dialogs and screens run while the services they may touch
        // still exist.
        test::olaylariIsle(20);
        // Both lambdas capture this, so they are cleared before the fixture dies; otherwise a
        // later call would write into a destroyed object.
        YardimEkranlari::ogreticiDetayEkrani = {};
        YardimEkranlari::mesajEkrani = {};
        YuzenDugmeServis::inst().testIcinSifirla();
        CihazData::inst().testIcinSifirla();
        VeritabaniSistem::inst().testIcinSifirla();
        AyarTestFixture::TearDown();
    }

    // Defaults are kind 2, group 1, and an empty minimum version and keyword list. The call blocks
    // until the store has the entity and returns that same pointer.
    std::shared_ptr<OgreticiEntity> ogretici(qint64 uid, QString baslik, qint64 tur = 2, QString minSurum = {},
                                             qint64 grup = 1, QString anahtar = {}) {
        auto o = std::make_shared<OgreticiEntity>();
        o->uid = uid;
        o->baslik = std::move(baslik);
        // Built from o->baslik and not from baslik, because baslik has just been moved from. For
        // example, "Erase the board" gives "About Erase the board".
        o->aciklama = QStringLiteral("About ") + o->baslik;
        o->tur = tur;
        o->minSurum = std::move(minSurum);
        o->grupUid = grup;
        o->anahtarKelimeler = std::move(anahtar);
        test::bekle(VeritabaniSistem::inst().ogretici().ekle(o));
        return o;
    }
    std::shared_ptr<OgreticiGrupEntity> grup(qint64 uid, QString ad, qint64 sira) {
        auto g = std::make_shared<OgreticiGrupEntity>();
        g->uid = uid;
        g->ad = std::move(ad);
        g->sira = sira;
        test::bekle(VeritabaniSistem::inst().ogreticiGrup().ekle(g));
        return g;
    }

    // Keeps the list's order, so a comparison against an expected QStringList checks the order as
    // well as the contents.
    template <typename L>
    static QStringList basliklar(const L& liste) {
        QStringList l;
        for (const auto& o : liste) l << o->baslik;
        return l;
    }
    template <typename L>
    static QStringList adlar(const L& liste) {
        QStringList l;
        for (const auto& g : liste) l << g->ad;
        return l;
    }

    // What the viewer and the chat were opened with.
    std::vector<std::pair<std::shared_ptr<OgreticiEntity>, int>> acilanlar;
    // One entry per mesajEkrani call, holding the optional value it was opened with.
    std::vector<std::optional<double>> sohbetler;
};
