// The welcome screen's start-up as the board runs it: the real screen in the
// shell's window, the stand-in service on 127.0.0.1, the stores in a temporary
// folder; only the window manager and the disk list are fakes.

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "SahteTahta.h"
#include "core/sabitler/Sabitler.h"
#include "io/Sifreleme.h"
#include "io/servis/cihaz/CihazServis.h"
#include "io/servis/kullanici/KullaniciServis.h"
#include "io/veritabani/GenelKutuServis.h"
#include "support/QmlYardim.h"
#include "view/MasaustuQml.h"
#include "view/ana/BaslangicHatasi.h"
#include "view/ana/KarsilamaEkraniController.h"
#include "virelomodel/OkulFixture.h"
#include "widget/AnaUygulama.h"
#include "widget/Gorunum.h"

namespace {

class LsblkCiktisi : public KabukCalistirici {
public:
    QCoro::Task<QString> calistir(QString, QStringList) override {
        co_return QStringLiteral("SERIAL           RM NAME          SIZE MODEL\n"
                                 "S3Z9NB0K123456A   0 sda   500107862016 Samsung SSD 860\n");
    }
};

class KarsilamaEkraniTest : public OkulServisFixture {
protected:
    void SetUp() override {
        OkulServisFixture::SetUp();
        tahtayiSifirla();
        WindowHelper::setYonetici(std::make_shared<SahtePencereYonetici>());
        ASSERT_TRUE(sys.isValid());
        QDir(sys.path()).mkdir("sda");
        CihazServis::inst().testIcinDiskler(std::make_shared<LsblkCiktisi>(), sys.path());
        CihazServis::inst().testIcinSifirla();
        KorvistaServis::inst().testIcinSifirla();
        KullaniciServis::inst().testIcinSifirla();
        GenelAyar::inst().karsilamaCallback = &KarsilamaEkraniController::karsilamaEkraniniAc;
        w = AnaUygulama::inst().baslat(motor());
        ASSERT_NE(w, nullptr);
        w->resize(1280, 800);
        w->show();
    }
    void TearDown() override {
        BaslangicHatasi::kapat();
        Navigasyon::inst().testIcinSifirla();
        test::olaylariIsle(700);
        delete w;
        GenelAyar::inst().karsilamaCallback = nullptr;
        CihazServis::inst().testIcinDiskler(nullptr, QStringLiteral("/sys/block"));
        KorvistaServis::inst().testIcinSifirla();
        KullaniciServis::inst().testIcinSifirla();
        tahtayiSifirla();
        OkulServisFixture::TearDown();
    }

    // The board as main leaves it: the welcome screen, whose first frame starts it all.
    void basla() { Navigasyon::inst().tumunuDegistir(KarsilamaEkraniController::karsilamaEkraniOlustur()); }
    bool ekranda(const char* tur) { return Navigasyon::inst().ustTur() == QLatin1String(tur); }
    int istekSayisi(int s, int i) {
        int n = 0;
        for (const standin::Istek& r : sunucu.istekler("islem")) n += r.s == s && r.i == i;
        return n;
    }
    QStringList loglar(const QString& konum) {
        QStringList l;
        for (const auto& k : GenelKutuServis::lg().degerler())
            if (k->konum == konum) l << k->mesaj;
        return l;
    }
    // The registration an earlier run left: this board's uid and the id 512.
    void kayitliCihaz() {
        auto kayit = std::make_shared<Cihaz>();
        kayit->cihazId = Sifreleme::sifrele(QStringLiteral("512"));
        kayit->uid = QStringLiteral("8S3Z9NB0K123456A");
        test::bekle(GenelKutuServis::ch().add(kayit));
    }

    // The shell's singletons belong to one engine for the whole binary.
    static QQmlEngine& motor() {
        static QQmlEngine* e = [] {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            AnaUygulama::qmlTurleriniKaydet();
            auto* m = new QQmlEngine;
            MasaustuQml::kaydet(*m);
            return m;
        }();
        return *e;
    }

    QTemporaryDir sys;
    QQuickWindow* w = nullptr;
};

}  // namespace

TEST_F(KarsilamaEkraniTest, AFirstStartWithoutNetworkRegistersOnce) {
    hata({{"uc", "islem"}, {"tur", "kopar"}});
    basla();
    ASSERT_TRUE(test::bekleKi([&] { return ekranda(sabitler::kurulumEkran); }, 30000)) << Navigasyon::inst().ustTur().toStdString();
    test::olaylariIsle(500);
    EXPECT_EQ(istekSayisi(1, 1), 1);
    EXPECT_EQ(istekSayisi(1, 2), 0);
    EXPECT_EQ(CihazData::inst().cihazId, 0);
    EXPECT_EQ(GenelKutuServis::ch().uzunluk(), 0);
}

TEST_F(KarsilamaEkraniTest, ASignedOutCheckShowsTheWelcomeScreenOnceThenTheRoutingGoesOn) {
    kayitliCihaz();
    hata({{"uc", "islem"}, {"s", 1}, {"i", 2}, {"m", 11}, {"d", "{}"}});
    basla();
    ASSERT_TRUE(test::bekleKi([&] { return ekranda(sabitler::kurulumEkran); }, 30000)) << Navigasyon::inst().ustTur().toStdString();
    // Time for any further round to show itself.
    test::olaylariIsle(3000);
    EXPECT_TRUE(ekranda(sabitler::kurulumEkran)) << Navigasyon::inst().ustTur().toStdString();
    EXPECT_EQ(istekSayisi(1, 2), 2);  // the first start-up's check and the new welcome screen's
    EXPECT_EQ(istekSayisi(4, 5), 1);  // one session routing
    EXPECT_EQ(istekSayisi(1, 1), 0);  // the registration stays
    EXPECT_EQ(CihazData::inst().cihazId, 512);
    EXPECT_EQ(loglar(QStringLiteral("CihazServis->kontrolEt")).size(), 2);
}

TEST_F(KarsilamaEkraniTest, UnusableCipherTextsStopTheStartAndSayWhyOnTheScreen) {
    const QString anahtar = QStringLiteral("0123456789abcdef");  // a valid AES-128 key, not the installation's 32 bytes
    auto a = KurulumAyar::testDegerleri();
    a["store/data_folder"] = dir.path();
    a["service/host"] = sunucu.host();
    a["cipher/key_text"] = anahtar;
    KurulumAyar::testIcinAyarla(a);
    basla();
    QQuickItem* metin = nullptr;
    ASSERT_TRUE(test::bekleKi([&] {
        metin = test::ogeBul(w->contentItem(), QStringLiteral("karsilamaHata"));
        return metin && metin->isVisible();
    }, 15000));
    const QString gosterilen = metin->property("text").toString();
    EXPECT_TRUE(gosterilen.contains("key_text") && gosterilen.contains("exactly 32 bytes")) << gosterilen.toStdString();
    EXPECT_FALSE(gosterilen.contains(anahtar));
    const QImage img = w->grabWindow();
    QDir().mkpath(QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri"));
    img.save(QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri/karsilama-sifre-hatasi.png"));

    // The welcome window is small and centred: the board is held under the
    // full-screen lock window, which says the same.
    QQuickWindow* kilit = nullptr;
    ASSERT_TRUE(test::bekleKi([&] {
        kilit = BaslangicHatasi::pencere();
        return kilit && kilit->isVisible();
    }, 5000));
    EXPECT_EQ(kilit->visibility(), QWindow::FullScreen);
    EXPECT_EQ(kilit->property("metin").toString(), gosterilen);

    test::olaylariIsle(1000);
    EXPECT_TRUE(ekranda(sabitler::karsilamaEkrani));
    EXPECT_TRUE(sunucu.istekler().isEmpty());  // no registration, no session: nothing encrypted
    EXPECT_EQ(GenelKutuServis::ch().uzunluk(), 0);
    const QStringList log = loglar(QStringLiteral("KarsilamaEkrani->widgetYuklendi"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0], gosterilen);
}
