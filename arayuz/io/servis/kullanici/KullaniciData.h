#pragma once
// The signed-in user's record and the web login's reply body.

#include <QString>
#include <memory>

#include "io/servis/Talep.h"
#include "io/veritabani/EntityTemel.h"
#include "io/veritabani/GenelKayitlar.h"

class KullaniciData : public EntityBase {
public:
    // Travels inside a Kullanici record as encrypted JSON text, never stored itself.
    int tipId() const override { return Kullanici::TIP; }

    qint64 kullaniciId = 0;  // "a"
    QString oturumKodu;      // "b", sent as the envelope's "o"
    QString ekMetin1;        // "c"
    QString eposta;          // "d"
    QString ekMetin2;        // "e"
    qint64 ekSayi = 0;       // "f"

    // Throws on a value of the wrong kind.
    static std::shared_ptr<KullaniciData> getFromMap(const ojson& j);
    ojson getMap() const;
    QString getJson() const;
};

// The user the web login hands back ("a" to "e"; an "f" must be an integer and is dropped).
struct KullaniciGirisCevapDto {
    qint64 a = 0;
    QString b, c, d, e;
    static KullaniciGirisCevapDto getFromMap(const ojson& j);
};
