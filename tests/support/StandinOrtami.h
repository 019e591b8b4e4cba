#pragma once
// The stand-in service with its database on a free port of 127.0.0.1, the
// installation settings that point the board at both, and the clients that
// keep something from one case to the next (the probed REST roots and their
// notice, the signed-in user, the device data, the stored session) set back to
// a fresh run. A fixture keeps one as a member: `baslat` in SetUp, `bitir` in
// TearDown.

#include <QMap>
#include <QString>

#include "OkulVerisi.h"
#include "StandinSunucu.h"
#include "StandinVeritabani.h"
#include "ayar/KurulumAyar.h"
#include "io/servis/RestApiBase.h"
#include "io/servis/cihaz/CihazData.h"
#include "io/servis/kullanici/KullaniciServis.h"
#include "servis/TahtaOturumServis.h"
#include "support/TestYardim.h"

namespace test {

class StandinOrtami {
public:
    // okulIslemleri: the school tables, syncs and board operations as well.
    explicit StandinOrtami(bool okulIslemleri = false) {
        if (okulIslemleri) standin::okulIslemleriniTanimla(sunucu);
    }

    // Listens, writes the settings with the store in veriKlasoru and resets the
    // clients; false when no port could be had.
    [[nodiscard]] bool baslat(const QString& veriKlasoru) {
        if (sunucu.dinle(0) == 0) return false;
        KurulumAyar::testIcinAyarla(ayarlar(veriKlasoru));
        istemcileriSifirla();
        return true;
    }
    // The requests and faults forgotten, the clients reset, the default settings back.
    void bitir() {
        sunucu.sifirla();
        olaylariIsle(20);
        istemcileriSifirla();
        KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
    }

    // The settings the board runs with against this stand-in, over the test defaults.
    QMap<QString, QString> ayarlar(const QString& veriKlasoru) const {
        auto a = KurulumAyar::testDegerleri();
        a["store/data_folder"] = veriKlasoru;
        a["service/host"] = sunucu.host();
        a["database/url"] = veritabani.veritabaniUrl();
        a["database/identity_url"] = veritabani.kimlikUrl();
        a["database/secure_token_url"] = veritabani.guvenliTokenUrl();
        return a;
    }
    static void istemcileriSifirla() {
        // A root probed in the last case still names that case's port.
        ApiServis::inst().testIcinSifirla();
        KorvistaServis::inst().testIcinSifirla();
        RestApiBase::testIcinMesajiSifirla();
        KullaniciServis::inst().testIcinSifirla();
        CihazData::inst().testIcinSifirla();
        TahtaOturumServis::testIcinSifirla();
    }

    RtdbSunucu& rtdb() { return veritabani.rtdb(); }

    standin::StandinSunucu sunucu;
    standin::StandinVeritabani veritabani{sunucu};
};

}  // namespace test
