#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <chrono>
#include <qcoro/qcorotimer.h>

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
#include "view/ana/BaslangicHatasi.h"
#include "view/ana/KarsilamaEkraniController.h"
#include "view/ozel/SifreIleAcController.h"
#include "view/ozel/WebSayfasiSureci.h"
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
    if (!AnaUygulama::inst().pencere()) AnaUygulama::inst().baslat(engine);
    Navigasyon::inst().tumunuDegistir(KarsilamaEkraniController::karsilamaEkraniOlustur());
}

// A lock program that ends leaves the board open: a failing start-up shows a
// lock window with the error and tries again until it succeeds.
QCoro::Task<> calistir(QQmlApplicationEngine& engine) {
    QString sonHata;
    for (;;) {
        std::exception_ptr hata;
        try {
            co_await baslat(engine);
        } catch (...) {
            hata = std::current_exception();
        }
        if (!hata) break;
        const QString metin = gorev::hataMetni(hata);
        // Once per fault, not once per try: the log is never trimmed.
        if (metin != sonHata) {
            qCritical("%s", qPrintable(metin));
            LogHelper::inst().ekle(metin, QStringLiteral("main"));
            sonHata = metin;
        }
        BaslangicHatasi::goster(engine, metin);
        co_await QCoro::sleepFor(std::chrono::milliseconds(BaslangicHatasi::yenidenDenemeMs));
    }
    BaslangicHatasi::kapat();
}

}  // namespace

int main(int argc, char** argv) {
    // A web page, in a process of its own.
    if (WebSayfasiSureci::istendi(argc, argv)) return WebSayfasiSureci::calistir(argc, argv);
    // The see-through modes need a window with an alpha channel, chosen before it is made.
    QQuickWindow::setDefaultAlphaBuffer(true);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(CihazData::programSurumu());
    WindowHelper::kapatmaIstekleriniReddet();
    QQmlApplicationEngine engine;
    QTimer::singleShot(0, &app, [&] { calistir(engine); });
    return app.exec();
}
