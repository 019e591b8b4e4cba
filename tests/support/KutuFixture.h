/*
 * Gives each test a store in its own temporary folder. SetUp resets the general box service,
 * points the settings' data folder at that folder, initialises the store there and registers the
 * type 200 adapter; TearDown resets the service and restores the default settings. yenidenAc
 * resets the store and registers the adapter again before reopening a box from its file.
 * GenelFixture builds on this: it fixes the clock from simdi and opens the general settings once
 * the store exists.
 */
#pragma once
// A fresh store in a temporary folder, with one test record type registered.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ayar/KurulumAyar.h"
#include "io/veritabani/GenelKutuServis.h"
#include "io/veritabani/KutuDeposu.h"
#include "support/TestYardim.h"

// Record type 200: field 0 integer, field 1 text, field 2 optional text.
class DenemeKayit : public KutuKaydi {
public:
    static constexpr int TIP = 200;
    int tipId() const override { return TIP; }
    qint64 sayi = 0;
    QString metin;
    std::optional<QString> not_;

    static std::shared_ptr<DenemeKayit> yeni(qint64 s, QString m = {}) {
        auto k = std::make_shared<DenemeKayit>();
        k->sayi = s;
        k->metin = std::move(m);
        return k;
    }
    // The writer and the reader must keep the same field numbers (0 integer, 1 text, 2 optional
    // text); changing one side alone breaks reading records back.
    static std::shared_ptr<KayitAdapterTemel> adapter() {
        return std::make_shared<KayitAdapter<DenemeKayit>>(
            TIP,
            [](const DenemeKayit& k, AlanYazici& y) {
                y.yaz(0, k.sayi);
                y.yaz(1, k.metin);
                y.yazMetinYaDaBos(2, k.not_);
            },
            [](const AlanOkuyucu& o) {
                auto k = std::make_shared<DenemeKayit>();
                k->sayi = o.tamsayi(0);
                k->metin = o.metin(1);
                k->not_ = o.metinYaDaBos(2);
                return k;
            });
    }
};

class KutuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        GenelKutuServis::testIcinSifirla();
        auto ayar = KurulumAyar::testDegerleri();
        // Set before the store is initialised, so the settings name the same folder the store
        // opens.
        ayar["store/data_folder"] = dir.path();
        KurulumAyar::testIcinAyarla(ayar);
        KutuDeposu::inst().init(dir.path());
        KutuDeposu::inst().adapterKaydet(DenemeKayit::adapter());
    }
    void TearDown() override {
        GenelKutuServis::testIcinSifirla();
        KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
    }
    QString yol(const QString& ad) const { return dir.filePath(ad); }
    QByteArray oku(const QString& ad) const {
        QFile f(yol(ad));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void yaz(const QString& ad, const QByteArray& b) const {
        QFile f(yol(ad));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    // Runs the open coroutine on the event loop until it ends and rethrows its error; a box that
    // never opens fails after test::bekle's default 60 seconds.
    KutuHam* ac(const QString& ad) { return test::bekle(KutuDeposu::inst().kutuAc(ad)); }
    KutuHam* tembelAc(const QString& ad) { return test::bekle(KutuDeposu::inst().tembelKutuAc(ad)); }
    // Closes every box and opens this one again from its file.
    KutuHam* yenidenAc(const QString& ad) {
        KutuDeposu::inst().testIcinSifirla();
        KutuDeposu::inst().adapterKaydet(DenemeKayit::adapter());
        return ac(ad);
    }

    QTemporaryDir dir;
};

#include "ayar/GenelAyar.h"
#include "io/Saat.h"

// The general boxes and the settings store open, over the same temporary folder,
// with the clock fixed (advance it with `saniye`).
class GenelFixture : public KutuFixture {
protected:
    void SetUp() override {
        KutuFixture::SetUp();
        // The clock reads simdi on each call, in milliseconds: 1700000000 gives 1700000000000, so
        // a test that raises simdi moves the clock.
        Saat::testIcinAyarla([this] { return simdi * 1000; });
        test::bekle(GenelAyar::inst().init());
    }
    void TearDown() override {
        // Lets queued events run for 10 ms before the settings store is reset.
        test::olaylariIsle(10);
        GenelAyar::inst().testIcinSifirla();
        Saat::testIcinAyarla(nullptr);
        KutuFixture::TearDown();
    }
    AyarServis& ayar() { return GenelAyar::inst().ayarServis(); }
    qint64 simdi = 1700000000;
};
