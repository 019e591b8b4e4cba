// Draws the stick list (with its settings sheet and its stick menu) and the
// key login, light and dark, left-to-right and right-to-left, into
// <build>/ekran-goruntuleri/ for a look; each picture must hold more than one colour.

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "UsbFixture.h"
#include "view/MasaustuQml.h"
#include "view/usb/KullaniciUsbGirisController.h"
#include "view/usb/UsbListeController.h"
#include "virelodesktop/TahtaDili.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/Gorunum.h"
#include "widget/KabukPenceresi.h"
#include "support/TahtaPenceresi.h"

namespace {

// Fixture for the USB screen pictures; after each test it empties the shared board window, then
// runs the base fixture's teardown.
class UsbEkranGoruntusuTest : public UsbFixture {
protected:
    void TearDown() override {
        test::tahtaPenceresiniBosalt();
        UsbFixture::TearDown();
    }
};

TEST_F(UsbEkranGoruntusuTest, UsbScreensLightDarkLtrRtl) {
    QQuickWindow* w = test::tahtaPenceresi();
    ASSERT_NE(w, nullptr);
    const QString klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri");
    QDir().mkpath(klasor);
    // Four sticks, one with no serial; the stick menu below is opened by the serial "SER-C", the
    // second stick here.
    kabuk->takili = {cubuk("sdb", "SER-B", 16'008'609'792, "SanDisk Ultra"),
                     cubuk("sdc", "SER-C", 7'998'537'728, "Kingston DataTraveler"),
                     cubuk("sdd", "SER-D", 31'004'295'168, "Generic Flash Disk"),
                     cubuk("sde", "", 4'026'531'840, "Alcor USB Disk")};  // no serial: no key

    // What is opened over a screen once it has loaded: nothing, the settings sheet or the stick
    // menu.
    enum class Ek { yok, ayarlar, menu };
    struct Ekran {
        const char* ad;
        std::function<EkranTanim()> yap;
        Ek ek;
    };
    const Ekran ekranlar[] = {
        {"usb-liste", [] { return UsbListeController::ekran(); }, Ek::yok},
        {"usb-liste-ayarlar", [] { return UsbListeController::ekran(); }, Ek::ayarlar},
        {"usb-liste-menu", [] { return UsbListeController::ekran(); }, Ek::menu},
        {"usb-giris", [] { return KullaniciUsbGirisController::ekran(); }, Ek::yok},
    };
    // Four screens, two themes and two directions give sixteen pictures, e.g.
    // "usb-liste-menu-koyu-rtl.png".
    for (const Ekran& e : ekranlar)
        for (bool koyu : {false, true})
            for (bool rtl : {false, true}) {
                const QString ad = QStringLiteral("%1-%2-%3.png").arg(e.ad, koyu ? "koyu" : "acik", rtl ? "rtl" : "ltr");
                SCOPED_TRACE(ad.toStdString());
                // The board language follows the direction, Arabic for right-to-left and English
                // otherwise, before the look is set.
                test::tahtaDili(rtl ? "ar" : "en");
                test::gorunumAyarla(koyu, rtl);
                w->resize(1536, 864);
                w->show();
                EkranTanim t = e.yap();
                // The controller pointer is kept before the definition is moved into navigation,
                // since t is not read after the move.
                QObject* c = t.controller;
                Navigasyon::inst().tumunuDegistir(std::move(t));
                test::olaylariIsle(1200);
                test::dialoglariKapat();  // the list's greeting
                // The key login's controller is not a UsbListeController, so the cast gives null
                // and its extra is skipped.
                if (auto* l = qobject_cast<UsbListeController*>(c)) {
                    if (e.ek == Ek::ayarlar) l->ayarlariAc();
                    if (e.ek == Ek::menu) l->onItemTiklandi("SER-C");
                }
                test::olaylariIsle(1500);
                const QImage img = w->grabWindow();
                ASSERT_FALSE(img.isNull());
                EXPECT_TRUE(img.save(klasor + "/" + ad));
                // More than two colours, so a blank or single-fill grab fails.
                EXPECT_GT(test::renkSayisi(img), 2);
                // Closes the sheet or menu so the next picture starts without it.
                test::dialoglariKapat();
            }
}

}  // namespace
