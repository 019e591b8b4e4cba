#pragma once
// The signed-in user of the web interface: cached in memory, stored encrypted
// in box "kl", looked up by e-mail; sign-out and the web login by QR code.

#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

#include "io/servis/Talep.h"

class KullaniciData;
struct KullaniciGirisCevapDto;

class KullaniciServis {
public:
    static KullaniciServis& inst();

    // Never none: an empty user when nobody is stored.
    QCoro::Task<std::shared_ptr<KullaniciData>> getKullaniciData();
    QCoro::Task<std::vector<std::shared_ptr<KullaniciData>>> getKullanicilar();
    QCoro::Task<std::shared_ptr<KullaniciData>> getKullaniciFromEmail(QString eposta);
    QCoro::Task<bool> setKullaniciData(std::shared_ptr<KullaniciData> kullanici);
    QCoro::Task<bool> cikisYap();
    // Waits for as long as the service holds the request.
    QCoro::Task<std::optional<Cevap>> webArayuzuQrKodAl(QString kod);

    // The cached user, without reading the box (none before the first read).
    std::shared_ptr<KullaniciData> onbellek() const { return _kullanici; }
    void testIcinSifirla() { _kullanici.reset(); }

private:
    KullaniciServis() = default;
    std::shared_ptr<KullaniciData> _kullanici;
};
