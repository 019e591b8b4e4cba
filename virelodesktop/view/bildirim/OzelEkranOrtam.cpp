/*
 * Supplies the board's own screen environment and sound player behind the two abstract interfaces,
 * plus the recording player for tests. Each is held in a function-local static. inst creates the
 * board environment lazily when none is set, and olustur uses a set factory before falling back to
 * the Qt player. setInst and setFabrika replace them, so a test sets its own before the screens
 * ask.
 */
#include "view/bildirim/OzelEkranOrtam.h"

#include <algorithm>
#include <stdexcept>

#include "helper/OturumHelper.h"
#include "helper/TahtaYonetimHelper.h"
#include "helper/WindowHelper.h"
#include "io/SesHelper.h"
#include "style/TemaRenkleri.h"
#include "view/usb/KullaniciUsbGirisController.h"
#include "view/usb/UsbListeController.h"
#include "widget/Navigasyon.h"

namespace {

class TahtaEkranOrtami : public OzelEkranOrtam {
public:
    QCoro::Task<> tamEkran() override {
        // The full-screen sizing is given the theme's devreDisi value for the current brightness
        // setting.
        co_await WindowHelper::bildirimBoyutlandir(TemaRenkleri::devreDisi(GenelAyar::inst().brightness()));
    }
    // Over the USB key screens the open board is in their mode, not the strip's.
    QCoro::Task<> kilitAcikBoyutlandir() override {
        // When called from a screen's close, this is the screen that is on top after going back.
        const QString ust = Navigasyon::inst().ustTur();
        if (ust == UsbListeController::ekranTuru || ust == KullaniciUsbGirisController::ekranTuru)
            co_await WindowHelper::usbEkraniBoyutlandir();
        else
            co_await WindowHelper::kilitAcikBoyutlandir();
    }
    QCoro::Task<> kilitliBoyutlandir() override { co_await WindowHelper::kilitliBoyutlandir(); }
    // Both values are read at each call, so they reflect the board state at the moment a screen
    // loads or closes.
    bool kilitAcik() const override { return TahtaYonetimHelper::tahtaDurumDto().isKilitAcik(); }
    qint64 tahtaOkulId() const override { return OturumHelper::tahtaEntity().d; }
};

std::shared_ptr<OzelEkranOrtam>& _pencere() {
    static std::shared_ptr<OzelEkranOrtam> p;
    return p;
}

std::function<std::unique_ptr<SesOynatici>()>& _fabrika() {
    static std::function<std::unique_ptr<SesOynatici>()> f;
    return f;
}

// On one of the program's long-lived players, held while the screen plays.
class QtSesOynatici : public SesOynatici {
public:
    QtSesOynatici() {
        // The holder's signals are forwarded, so users see only SesOynatici's bitti and hataOldu.
        connect(&_tutucu, &SesTutucu::bitti, this, &SesOynatici::bitti);
        connect(&_tutucu, &SesTutucu::hataOldu, this, &SesOynatici::hataOldu);
    }
    QCoro::Task<> cal(QString kaynak) override { co_await _tutucu.cal(std::move(kaynak)); }
    void durdur() override { _tutucu.durdur(); }

private:
    SesTutucu _tutucu;
};

}  // namespace

OzelEkranOrtam* OzelEkranOrtam::inst() {
    // After setInst(nullptr), the next call creates a fresh board environment here.
    if (!_pencere()) _pencere() = std::make_shared<TahtaEkranOrtami>();
    return _pencere().get();
}
void OzelEkranOrtam::setInst(std::shared_ptr<OzelEkranOrtam> p) { _pencere() = std::move(p); }

std::unique_ptr<SesOynatici> SesOynatici::olustur() {
    // An empty factory means the Qt player.
    if (_fabrika()) return _fabrika()();
    return std::make_unique<QtSesOynatici>();
}

void SesOynatici::setFabrika(std::function<std::unique_ptr<SesOynatici>()> fabrika) { _fabrika() = std::move(fabrika); }

QCoro::Task<> KayitSesOynatici::cal(QString kaynak) {
    // The source is recorded even when hataVer makes the call throw; caliyor stays false in that
    // case.
    calinanlar << kaynak;
    if (hataVer) throw std::runtime_error("no sound device");
    caliyor = true;
    co_return;
}

std::vector<KayitSesOynatici*>& KayitSesOynatici::hepsi() {
    static std::vector<KayitSesOynatici*> h;
    return h;
}

// Each recording player removes itself on destruction, so hepsi holds only live players.
KayitSesOynatici::~KayitSesOynatici() { std::erase(hepsi(), this); }
