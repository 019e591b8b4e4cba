#include "view/ana/KarsilamaEkraniController.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <memory>
#include <utility>

#include "Veritabani.h"
#include "ayar/GenelAyar.h"
#include "ayar/KurulumAyar.h"
#include "core/Gorev.h"
#include "core/sabitler/Sabitler.h"
#include "data/VeritabaniSistem.h"
#include "helper/OturumHelper.h"
#include "helper/WindowHelper.h"
#include "io/LogHelper.h"
#include "io/YerelBildirimHelper.h"
#include "view/ana/BaslangicHatasi.h"
#include "view/yardim/YardimServis.h"
#include "widget/ArayuzMetin.h"
#include "widget/AnaUygulama.h"
#include "widget/Navigasyon.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"

namespace {
constexpr int ilkKareSiniriMs = 1500;

// The welcome window is a small centred one: a start that cannot go on holds the
// board under the full-screen lock window, with the reason, until it can.
void kilitPenceresiniGoster(const QString& metin) {
    QQuickWindow* w = AnaUygulama::inst().pencere();
    if (QQmlEngine* e = w ? qmlEngine(w) : nullptr) BaslangicHatasi::goster(*e, metin);
}
}  // namespace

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
    // Once: after the first frame, or after a while without one. A window that
    // is not drawn (unmapped, the window manager not up yet) holds nothing up.
    auto bekliyor = std::make_shared<bool>(true);
    auto calistir = [ben = QPointer<KarsilamaEkraniController>(this), bekliyor] {
        if (!std::exchange(*bekliyor, false)) return;
        if (ben) gorev::baslat(ben->widgetYuklendi(), QStringLiteral("KarsilamaEkrani->widgetYuklendi"));
    };
    if (QQuickWindow* w = AnaUygulama::inst().pencere(); w && w->isVisible()) {
        connect(w, &QQuickWindow::frameSwapped, this, calistir, Qt::SingleShotConnection);
        QTimer::singleShot(ilkKareSiniriMs, this, calistir);
    } else {
        QTimer::singleShot(0, this, calistir);
    }
}

QCoro::Task<> KarsilamaEkraniController::widgetYuklendi() {
    QPointer<KarsilamaEkraniController> ben(this);
    // Read now: the routing below may end this screen.
    const int basarisiz = _basarisizDeneme;
    try {
        GenelAyar& g = GenelAyar::inst();
        g.ayarServis().setAsistan(2);
        // The shell drew its layers before this; they read the setting again.
        YuzenDugmeServis::inst().katmanlariOku();
        WindowHelper::yonetici().setBaslik(QStringLiteral("Virelo Desktop"));
        WindowHelper::yonetici().ortala();
        // Everything from here on encrypts or decrypts (the device id, the session,
        // USB keys): with cipher texts it cannot use, the board stays here and says why.
        if (const auto sifreHatasi = KurulumAyar::inst().sifreAyarHatasi()) {
            LogHelper::inst().ekle(*sifreHatasi, QStringLiteral("KarsilamaEkrani->widgetYuklendi"));
            qCritical("%s", qPrintable(*sifreHatasi));
            _hata = *sifreHatasi;
            emit hataDegisti();
            kilitPenceresiniGoster(*sifreHatasi);
            co_return;
        }
        co_await g.servisleriBaslat();
        // A signed-out reply to the device check shows a new welcome screen, whose
        // start-up does the rest; this one ends here.
        if (!ben || Navigasyon::inst().ustController() != ben.data()) co_return;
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
        BaslangicHatasi::kapat();
        if (basarisiz > 0)
            LogHelper::inst().ekle(QStringLiteral("start-up went on after %1 failed tries").arg(basarisiz),
                                   QStringLiteral("KarsilamaEkrani->widgetYuklendi"));
        if (ben) {
            _basarisizDeneme = 0;
            _sonHata.clear();
        }
    } catch (...) {
        const QString metin = gorev::hataMetni(std::current_exception());
        // Once per fault, not once per try: a board can fail like this for weeks.
        if (!ben || metin != _sonHata) {
            LogHelper::inst().ekle(metin, QStringLiteral("KarsilamaEkrani->widgetYuklendi"));
            qCritical("%s", qPrintable(metin));
        }
        if (ben) {
            _sonHata = metin;
            ++_basarisizDeneme;
        }
        kilitPenceresiniGoster(metin);
        // The welcome view would otherwise stay for good: try the list again
        // while this screen is still the one shown.
        if (ben)
            QTimer::singleShot(yenidenDenemeMs, ben.data(), [ben] {
                if (ben) gorev::baslat(ben->widgetYuklendi(), QStringLiteral("KarsilamaEkrani->widgetYuklendi"));
            });
    }
}
