#pragma once
// The general boxes and settings in a temporary folder, the stand-in service on
// a free port of 127.0.0.1 as the service host, both REST roots unprobed, and
// every notice of the service layer heard.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <utility>
#include <vector>

#include "StandinSunucu.h"
#include "ayar/dil/DilGenel.h"
#include "io/servis/RestApiBase.h"
#include "io/servis/ServisBildirim.h"
#include "io/servis/cihaz/CihazData.h"
#include "io/servis/kullanici/KullaniciServis.h"
#include "support/KutuFixture.h"
#include "widget/WidgetYardim.h"

class ServisFixture : public GenelFixture {
protected:
    using Tur = ServisBildirim::Tur;

    void SetUp() override {
        GenelFixture::SetUp();
        // dinle(0) lets the system pick any free port, and a result of 0 means nothing was bound.
        // The ASSERT then ends SetUp early, so no singleton is pointed at a dead host.
        ASSERT_NE(sunucu.dinle(0), 0);
        hostAyarla(sunucu.host());
        KorvistaServis::inst().testIcinSifirla();
        ApiServis::inst().testIcinSifirla();
        RestApiBase::testIcinMesajiSifirla();
        KullaniciServis::inst().testIcinSifirla();
        CihazData::inst().testIcinSifirla();
        // Tests read bildirimler to check which notices were raised and in what order. The lambda
        // captures this, so TearDown must remove it while the fixture is still alive.
        ServisBildirim::testIcinDinle([this](Tur t, const QString& m) { bildirimler.emplace_back(t, m); });
        // Distinct texts, so each notice can be told apart.
        DilGenel& d = DilGenel::inst();
        d.islemGerceklestirilemedi = "islem-gerceklestirilemedi";
        d.islemIcinYetkinizYok = "yetki-yok";
        d.oturumAcmanizGerekiyor = "oturum-acin";
        d.itemBulunamadi = "_item bulunamadi";
        d.kullanici = "kullanici";
        d.servislerGeciciOlarakKullanilamiyor = "servis-yok";
        d.uyari = "uyari";
        d.tamam = "tamam";
        d.mesajYazin = "mesaj-yazin";
        d.biziTakipEdin = "takip-edin";
        test::ekranAc();
    }
    void TearDown() override {
        test::dialoglariKapat();
        // Removed before the resets below, so notices raised while they run no longer reach
        // bildirimler.
        ServisBildirim::testIcinDinle(nullptr);
        sunucu.sifirla();
        // Lets events still queued after the server reset run before the singletons are reset
        // again.
        test::olaylariIsle(20);
        KorvistaServis::inst().testIcinSifirla();
        ApiServis::inst().testIcinSifirla();
        KullaniciServis::inst().testIcinSifirla();
        GenelFixture::TearDown();
    }

    // Starts from the test defaults and changes only two keys, so a test can call it again to
    // point the service at another host, for example one on kapaliPort().
    void hostAyarla(const QString& host) {
        auto ayar = KurulumAyar::testDegerleri();
        ayar["store/data_folder"] = dir.path();
        ayar["service/host"] = host;
        KurulumAyar::testIcinAyarla(ayar);
    }
    // A port of 127.0.0.1 where nothing listens.
    static quint16 kapaliPort() {
        QTcpServer s;
        // Port 0 makes the system choose a port, and closing the server leaves that port with no
        // listener.
        s.listen(QHostAddress::LocalHost, 0);
        const quint16 p = s.serverPort();
        s.close();
        return p;
    }
    void hata(const standin::json& j) { sunucu.hataEkle(standin::Hata::jsondan(j)); }

    standin::StandinSunucu sunucu;
    std::vector<std::pair<Tur, QString>> bildirimler;
};
