/*
 * Gives each settings test a reset box service and a reset GenelAyar, with the data folder pointed
 * at a fresh temporary directory and GenelAyar's init awaited before the test body runs. TearDown
 * resets both again and restores the default setup values, so no later test sees the deleted
 * folder.
 */
#pragma once
// The general boxes in a fresh temporary folder and GenelAyar initialised on them.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ayar/GenelAyar.h"
#include "ayar/KurulumAyar.h"
#include "io/veritabani/GenelKutuServis.h"
#include "support/TestYardim.h"

class AyarTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Both singletons are reset before the folder is set, so init opens its boxes under the
        // new path.
        GenelKutuServis::testIcinSifirla();
        GenelAyar::inst().testIcinSifirla();
        auto ayar = KurulumAyar::testDegerleri();
        ayar["store/data_folder"] = dir.path();
        KurulumAyar::testIcinAyarla(ayar);
        test::bekle(GenelAyar::inst().init());
    }
    void TearDown() override {
        GenelAyar::inst().testIcinSifirla();
        GenelKutuServis::testIcinSifirla();
        KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
    }

    AyarServis& ayar() { return GenelAyar::inst().ayarServis(); }
    GenelAyar& genel() { return GenelAyar::inst(); }
    // The chosen interface language, as the language screen stores it.
    void diliKaydet(const QString& dil, std::optional<QString> yazi = std::nullopt,
                    std::optional<QString> ulke = std::nullopt) {
        // Updates the first stored language record in place and adds one only when none exists, so
        // repeated calls switch the language.
        auto kayitlar = GenelKutuServis::dl().degerler();
        if (!kayitlar.empty()) {
            auto& k = kayitlar.front();
            k->languageCode = dil;
            k->scriptCode = yazi;
            k->countryCode = ulke;
            test::bekle(k->kaydet());
            return;
        }
        auto k = std::make_shared<DilAyar>();
        k->languageCode = dil;
        k->scriptCode = yazi;
        k->countryCode = ulke;
        test::bekle(GenelKutuServis::dl().add(k));
    }

    QTemporaryDir dir;
};
