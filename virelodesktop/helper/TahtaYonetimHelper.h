#pragma once
// Board management: the live board state and every way it opens and locks,
// the screens each change shows, the machine commands and the front keeping.

#include <QTimer>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include "helper/TahtaDinleyiciArayuz.h"
#include "helper/TahtaDurumDto.h"

class KabukCalistirici;
class SifreDenemeSiniri;
struct BildirimDto;
struct EkranTanim;

class TahtaYonetimHelper {
public:
    TahtaYonetimHelper() = delete;

    static constexpr qint64 usbAcmaSuresi = 2400;
    static constexpr int oneAlmaAraligiMs = 5000;

    // Made at first use with all fields 0: locked.
    static TahtaDurumDto& tahtaDurumDto();
    // The refused codes of this run; the code screens come and go, this stays.
    static SifreDenemeSiniri& sifreDenemeSiniri();

    static void kilitAcikEkraninaGit();
    static void kilitEkraninaGit();
    static void kilideGoreUygunEkraniAc();
    static QCoro::Task<> usbEkraninaGit();

    // Through the listener; skipped while none is set up.
    static void tahtaDurumunuSunucuyaBildir();
    static QCoro::Task<> init();

    static QCoro::Task<> cihazKapat();
    static QCoro::Task<> cihazYenidenBaslat();

    // The pushed screens: the countdown (its seconds go out on the countdown
    // channel first) and the school's notice.
    static QCoro::Task<> geriSayimGoster(int saniye);
    static QCoro::Task<> bildirimGoster(BildirimDto bildirim);

    static void oneAlmaKontrolunuBaslat();
    // One tick of the front keeping (the timer's body).
    static void oneAlmaKontrolu();

    // The ways of opening and locking. Each changes the live state in place,
    // switches the screen, then writes the state (all but the time-out).
    enum class Ekran { degismedi, kilitAcik, kilitli };
    // A state read from the board node. An unreadable one is dropped (none).
    static std::optional<Ekran> uzakDurumGeldi(const nlohmann::ordered_json& okunan);
    // False when the board is open already.
    static bool usbIleAc(qint64 kullaniciId);
    static void kodIleAc(qint64 kullaniciId, qint64 detay, qint64 sureSaniye);
    static void kilitle();
    static void takvimIleAc(qint64 kalanSaniye);
    // The opening stick was pulled; false when the board was not open by USB key.
    static bool usbCikarildi();
    static void sureDoldu();

    // Seams and hooks of the screens built elsewhere.
    static void setTahtaDinleyici(std::shared_ptr<TahtaDinleyiciArayuz> dinleyici);
    static TahtaDinleyiciArayuz* tahtaDinleyici();
    static void setKabuk(std::shared_ptr<KabukCalistirici> kabuk);
    static inline std::function<EkranTanim()> usbListeEkraniOlustur;

    static void testIcinSifirla();

private:
    static void _ekranaGit(Ekran e);
};
