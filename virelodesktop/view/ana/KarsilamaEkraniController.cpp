#include "view/ana/KarsilamaEkraniController.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include "Veritabani.h"
#include "ayar/GenelAyar.h"
#include "core/Gorev.h"
#include "core/sabitler/Sabitler.h"
#include "data/VeritabaniSistem.h"
#include "helper/OturumHelper.h"
#include "helper/WindowHelper.h"
#include "io/LogHelper.h"
#include "io/YerelBildirimHelper.h"
#include "io/servis/cihaz/CihazData.h"
#include "io/servis/cihaz/CihazServis.h"
#include "view/yardim/YardimServis.h"
#include "widget/ArayuzMetin.h"
#include "widget/AnaUygulama.h"
#include "widget/Navigasyon.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"

EkranTanim KarsilamaEkraniController::karsilamaEkraniOlustur() {
    EkranTanim e;
    e.tur = QString::fromLatin1(sabitler::karsilamaEkrani);
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/ana/KarsilamaEkrani.qml"));
    e.controller = new KarsilamaEkraniController;
    return e;
}

QCoro::Task<> KarsilamaEkraniController::karsilamaEkraniniAc() {
    Navigasyon::inst().tumunuDegistir(karsilamaEkraniOlustur());
    co_return;
}

void KarsilamaEkraniController::initState() {
    if (_basladi) return;
    _basladi = true;
    auto calistir = [ben = QPointer<KarsilamaEkraniController>(this)] {
        if (ben) gorev::baslat(ben->widgetYuklendi(), QStringLiteral("KarsilamaEkrani->widgetYuklendi"));
    };
    if (QQuickWindow* w = AnaUygulama::inst().pencere(); w && w->isVisible())
        connect(w, &QQuickWindow::frameSwapped, this, calistir, Qt::SingleShotConnection);
    else
        QTimer::singleShot(0, this, calistir);
}

QCoro::Task<> KarsilamaEkraniController::widgetYuklendi() {
    QPointer<KarsilamaEkraniController> ben(this);
    try {
        GenelAyar& g = GenelAyar::inst();
        g.ayarServis().setAsistan(2);
        // The shell drew its layers before this; they read the setting again.
        YuzenDugmeServis::inst().katmanlariOku();
        WindowHelper::yonetici().setBaslik(QStringLiteral("Virelo Desktop"));
        WindowHelper::yonetici().ortala();
        co_await g.servisleriBaslat();
        // The settings facade registers the device; until it does, register here.
        if (CihazData::inst().cihazId == 0) co_await CihazServis::inst().init(g.uygulamaNo);
        co_await g.dilCevirileriniYukle(g.locale(), false);
        ArayuzMetin::inst().yenile();
        co_await YerelBildirimHelper::init();
        co_await Veritabani::inst().init(VeritabaniType::restVeKutu);
        co_await VeritabaniSistem::inst().init(VeritabaniType::restVeKutu);
        g.esitleCallback = [](bool isBildirimGoster, int yontem) -> QCoro::Task<> {
            co_await Veritabani::inst().sunucuIleEsitle(yontem, isBildirimGoster);
        };
        gorev::baslat(YardimServis::inst().guncellemeKontrol(), QStringLiteral("KarsilamaEkrani->widgetYuklendi"));
        co_await OturumHelper::uygunEkranaGit();
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), QStringLiteral("KarsilamaEkrani->widgetYuklendi"));
        // The welcome view would otherwise stay for good: try the list again
        // while this screen is still the one shown.
        if (ben)
            QTimer::singleShot(yenidenDenemeMs, ben.data(), [ben] {
                if (ben) gorev::baslat(ben->widgetYuklendi(), QStringLiteral("KarsilamaEkrani->widgetYuklendi"));
            });
    }
}
