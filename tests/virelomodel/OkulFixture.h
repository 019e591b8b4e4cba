/*
 * Gives each test an empty database opened as rest-and-box, a network monitor that reports a
 * connection, fixed texts for the language strings, and listeners that record every shown notice
 * and every data-changed signal. TearDown disconnects those listeners before it processes pending
 * events, then resets the services. OkulServisFixture adds a local server on top of this. It
 * defines the school operations, listens on a free port, and points the data folder and service
 * host at the fixture folder and that server. Its helpers store a session on both sides, queue
 * server errors, reach server tables and run a sync to completion.
 */
#pragma once
// The school boxes opened by the registry in a temporary folder, the general
// boxes and settings beside them, a network that is up, every notice heard;
// OkulServisFixture adds the stand-in service on 127.0.0.1 as the service host.

#include <QColor>
#include <QMetaObject>
#include <memory>
#include <utility>
#include <vector>

#include "OkulVerisi.h"
#include "StandinSunucu.h"
#include "Veritabani.h"
#include "ayar/dil/DilGenel.h"
#include "io/InternetHelper.h"
#include "io/servis/RestApiBase.h"
#include "io/servis/cihaz/CihazData.h"
#include "servis/AppEsitlemeServis.h"
#include "servis/KismiEsitlemeServis.h"
#include "servis/TahtaOturumServis.h"
#include "support/KutuFixture.h"
#include "widget/bildirim/Bildirim.h"
#include "widget/bildirim/BildirimKanal.h"

// A network monitor of this fixture's own (a uniquely named class, so its
// vtable cannot be confused with another monitor class of the same name).
class OkulTestAgi : public BaglantiIzleyici {
public:
    OkulTestAgi() : BaglantiIzleyici(nullptr) {}
    // The answer is just the field var, so a test drops or restores the network by calling ayarla.
    bool baglantiVar() override { return var; }
    void ayarla(bool v) { var = v; }
    bool var = true;
};

class OkulFixture : public GenelFixture {
protected:
    // Chosen from the notice colour in SetUp, not from its text.
    enum class Tur { uyari, hata, olumlu };
    struct Duyuru {
        Tur tur;
        QString metin;
        // Defaulted equality lets a whole duyurular vector be compared with an expected one.
        bool operator==(const Duyuru&) const = default;
    };

    void SetUp() override {
        // The base goes first because ayar() is used on the next line.
        GenelFixture::SetUp();
        ayar().setDeger(3, 1);  // notice sounds off
        // Resetting before init means no records from an earlier test survive; bekle waits until
        // init finishes.
        Veritabani::inst().testIcinSifirla();
        test::bekle(Veritabani::inst().init(VeritabaniType::restVeKutu));
        TahtaOturumServis::testIcinSifirla();
        KismiEsitlemeServis::inst().testIcinSifirla();
        // A fresh monitor for each test, installed globally, so a change made by ayarla in one
        // test never carries into the next.
        ag = std::make_shared<OkulTestAgi>();
        InternetHelper::setBaglantiIzleyici(ag);
        // Short fixed tokens let tests compare notice texts exactly.
        DilGenel& d = DilGenel::inst();
        d.verilerEsitlendi = "esitlendi";
        d.verilerEsitlenemedi = "esitlenemedi";
        d.islemDevamEdiyor = "devam-ediyor";
        d.oturumAcmanizGerekiyor = "oturum-acin";
        d.islemGerceklestirilemedi = "gerceklestirilemedi";
        d.internetBaglantisiYok = "internet-yok";
        d.uygulamayiYenidenBaslatin = "yeniden-baslatin";
        d.tekrarDene = "tekrar-dene";
        d.islemIcinYetkinizYok = "yetki-yok";
        // The lambda captures this, so the connection is kept and cut in TearDown before the
        // fixture goes away.
        baglanti = QObject::connect(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi,
                                    [this](QColor renk, QString, QString, QString mesaj, int) {
                                        const QRgb r = renk.rgba();
                                        // Colours are compared as rgba values. Any colour other
                                        // than the error or positive one, including a custom one,
                                        // is recorded as a warning.
                                        duyurular.push_back({r == Bildirim::hataRengi     ? Tur::hata
                                                             : r == Bildirim::olumluRengi ? Tur::olumlu
                                                                                          : Tur::uyari,
                                                             mesaj});
                                    });
        // Each emitted flag is appended in order, so a test can check both how many changes came
        // and their values.
        veriDegisti = QObject::connect(&GenelAyar::inst().olaylar(), &GenelAyarOlaylar::veriDegisti,
                                       [this](bool d) { degisimler.push_back(d); });
    }
    void TearDown() override {
        // Disconnecting before events are processed keeps late notices from being pushed into a
        // fixture that is being torn down.
        QObject::disconnect(baglanti);
        QObject::disconnect(veriDegisti);
        test::olaylariIsle(20);
        // Clears any answer wait time a test set, so the next test uses the default.
        AppEsitlemeServis::testIcinCevapBeklemeSuresi(std::nullopt);
        TahtaOturumServis::testIcinSifirla();
        Veritabani::inst().testIcinSifirla();
        GenelFixture::TearDown();
    }

    Veritabani& vt() { return Veritabani::inst(); }
    qint64 ayar8() { return ayar().esitlemeSonKontrolUtc(); }
    int silinenSayisi() { return GenelKutuServis::sl().uzunluk(); }

    template <typename T>
    static std::shared_ptr<T> kayit(qint64 id, qint64 okul) {
        auto k = std::make_shared<T>();
        k->id = id;
        // The school id goes into d for a board and into c for the other kinds, and nowhere for a
        // school. For example, kayit<TahtaEntity>(70, 7) gives id 70 and d 7.
        if constexpr (std::is_same_v<T, TahtaEntity>) k->d = okul;
        else if constexpr (!std::is_same_v<T, OkulEntity>) k->c = okul;
        return k;
    }
    template <typename Tablo>
    static std::vector<qint64> idler(Tablo& t) {
        std::vector<qint64> v;
        // The ids come in the order listele returns them, so an expectation also checks the order.
        for (auto& k : test::bekle(t.listele())) v.push_back(k->id);
        return v;
    }

    std::shared_ptr<OkulTestAgi> ag;
    std::vector<Duyuru> duyurular;
    std::vector<bool> degisimler;
    QMetaObject::Connection baglanti, veriDegisti;
};

class OkulServisFixture : public OkulFixture {
protected:
    void SetUp() override {
        // The base runs first so the database is open before the server and settings are wired.
        OkulFixture::SetUp();
        standin::okulIslemleriniTanimla(sunucu);
        // Port 0 lets the server pick a port; a zero result means it is not listening, and ASSERT
        // ends SetUp there.
        ASSERT_NE(sunucu.dinle(0), 0);
        auto a = KurulumAyar::testDegerleri();
        // Both the data folder and the service host are replaced before the API is reset, so the
        // reset sees them.
        a["store/data_folder"] = dir.path();
        a["service/host"] = sunucu.host();
        KurulumAyar::testIcinAyarla(a);
        ApiServis::inst().testIcinSifirla();
        RestApiBase::testIcinMesajiSifirla();
        CihazData::inst().testIcinSifirla();
    }
    void TearDown() override {
        // The server is reset first so that calls still pending while events are processed get no
        // answers.
        sunucu.sifirla();
        test::olaylariIsle(20);
        ApiServis::inst().testIcinSifirla();
        OkulFixture::TearDown();
    }

    // A stored session, as pairing leaves it.
    void oturumAc(qint64 tahta = 70, qint64 cihaz = 512, const QString& token = "tok-70") {
        test::bekle(TahtaOturumServis::setOturum(TahtaOturumCevapDto{tahta, cihaz, token}));
        // The same board, device and token go to the server's tahtaOturumlari under keys a, b and
        // c, so both sides agree on the session.
        sunucu.veri()["tahtaOturumlari"] = standin::json::array({{{"a", tahta}, {"b", cihaz}, {"c", token.toStdString()}}});
    }
    void hata(const standin::json& j) { sunucu.hataEkle(standin::Hata::jsondan(j)); }
    standin::json& tablo(const char* ad) { return sunucu.veri()["tablolar"][ad]; }
    // Waits for the sync and returns its result; by default it uses mode 1 and shows a notice.
    bool esitle(int mod = 1, bool bildirim = true) { return test::bekle(vt().sunucuIleEsitle(mod, bildirim)); }

    standin::StandinSunucu sunucu;
};
