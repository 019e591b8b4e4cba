#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include "Dil.h"
#include "ayar/GenelAyar.h"
#include "ayar/TemaData.h"
#include "core/Gorev.h"
#include "core/sabitler/Sabitler.h"
#include "helper/OturumHelper.h"
#include "helper/TahtaDinleyici.h"
#include "helper/TahtaYonetimHelper.h"
#include "helper/UsbHelper.h"
#include "helper/WindowHelper.h"
#include "io/FileHelper.h"
#include "io/FirebaseHelper.h"
#include "io/LogHelper.h"
#include "io/servis/cihaz/CihazData.h"
#include "view/MasaustuQml.h"
#include "view/ana/SolMenu.h"
#include "view/ana/KarsilamaEkraniController.h"
#include "view/ozel/SifreIleAcController.h"
#include "view/ozel/WebViewMotoru.h"
#include "view/usb/UsbListeController.h"
#include "widget/AnaUygulama.h"
#include "widget/Navigasyon.h"

namespace {

QCoro::Task<> baslat(QQmlApplicationEngine& engine) {
    // The store and the session file lie in the fixed data folder.
    FileHelper::setVeriKlasoruAnahtari(true);
    GenelAyar& g = GenelAyar::inst();
    g.uygulamaNo = sabitler::uygulamaNo;
    Dil& dil = Dil::inst();
    // The platform's locale, unless the shell has given it already.
    const QLocale sistem = QLocale::system();
    if (!g.sistemLocale && sistem.language() != QLocale::C) {
        const QStringList parca = sistem.bcp47Name().split(QLatin1Char('-'));
        DilEtiketi e{parca.value(0), {}, {}};
        for (int i = 1; i < parca.size(); ++i) (parca[i].size() == 4 ? e.yazi : e.ulke) = parca[i];
        // The short form leaves out a likely country (tr_TR gives "tr"); keep the platform's.
        if (e.ulke.isEmpty()) e.ulke = sistem.name().section(QLatin1Char('_'), 1, 1);
        co_await g.setSistemLocale(e);
    }

    const TemaData acik{Qt::white, QColor::fromRgba(0xFFF6F6F6)};
    const TemaData koyu{Qt::white, QColor(0, 0, 0, int(0.12 * 255))};
    co_await g.init(acik, &KarsilamaEkraniController::karsilamaEkraniniAc, koyu, &dil);

    FirebaseHelper::hatalariDinlemeyeBasla();
    TahtaDinleyici::tahtayaBagla();
    OturumHelper::usbIzlemeyiBaslat = [] { gorev::baslat(UsbHelper::init(), QStringLiteral("UsbHelper->init")); };
    SolMenu::sifreIleAcEkrani = [] { return SifreIleAcController::ekran(); };
    TahtaYonetimHelper::usbListeEkraniOlustur = [] { return UsbListeController::ekran(); };
    TahtaYonetimHelper::oneAlmaKontrolunuBaslat();
    g.ayarServis().setEkranAlintisi(1);

    AnaUygulama::qmlTurleriniKaydet();
    MasaustuQml::kaydet(engine);
    AnaUygulama::inst().baslat(engine);
    Navigasyon::inst().tumunuDegistir(KarsilamaEkraniController::karsilamaEkraniOlustur());
}

}  // namespace

int main(int argc, char** argv) {
    // The see-through modes need a window with an alpha channel, chosen before it is made.
    QQuickWindow::setDefaultAlphaBuffer(true);
    // The web view's engine must be set up before the application object exists.
    WebViewMotoru::hazirla();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(CihazData::programSurumu());
    WindowHelper::kapatmaIstekleriniReddet();
    QQmlApplicationEngine engine;
    bool hata = false;
    auto calistir = [&]() -> QCoro::Task<> {
        try {
            co_await baslat(engine);
        } catch (...) {
            // Nothing can be shown without the settings and the window.
            qCritical("%s", qPrintable(gorev::hataMetni(std::current_exception())));
            hata = true;
            QCoreApplication::exit(1);
        }
    };
    QTimer::singleShot(0, &app, [&] { calistir(); });
    const int sonuc = app.exec();
    return hata ? 1 : sonuc;
}
