// The chat and the annotation editor in the real window: drawn light and dark,
// left-to-right and right-to-left, into <build>/ekran-goruntuleri-yardim/ for a
// look; a stroke dragged with the mouse over the editor ends up in its PNG.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "DestekIslemleri.h"
#include "io/InternetHelper.h"
#include "io/SesHelper.h"
#include "io/servis/ServisFixture.h"
#include "io/servis/mesaj/MesajServis.h"
#include "io/veritabani/GenelKutuServis.h"
#include "support/QmlYardim.h"
#include "view/yardim/MesajController.h"
#include "view/yardim/ResimCizimController.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/Gorunum.h"
#include "widget/KabukPenceresi.h"

namespace {

// Drives the real window through the support chat and the image annotation editor, saves
// screenshots of them, and checks what is laid out. One QQmlEngine and window are made in the
// first SetUp and reused by every test through static pointers, while each TearDown resets
// navigation, the look and the sound player. konusmaYaz seeds the local message box with a fixed
// conversation timed from simdi, dil switches the interface language, and kaydet grabs the window
// into the output folder. resim makes a PNG of a gradient for the picture messages and the editor.
QByteArray resim(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(0x3F51B5));
    g.setColorAt(1, QColor(0xFFC107));
    p.fillRect(img.rect(), g);
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

class DestekEkranTest : public ServisFixture {
protected:
    void SetUp() override {
        ServisFixture::SetUp();
        // TZ is fixed to UTC so the day separators and times built from simdi come out the same
        // everywhere.
        qputenv("TZ", "UTC");
        standin::destekIslemleriniTanimla(sunucu);
        sunucu.veri()["destek"]["saat"] = simdi;
        InternetHelper::setBaglantiIzleyici(std::make_shared<ElleBaglantiIzleyici>(true));
        // A recording sound player replaces real playback; TearDown sets it back to null.
        SesHelper::setCalici(std::make_shared<KayitSesCalici>());
        CihazData::inst().cihazId = 512;
        GenelAyar::inst().uygulamaNo = 8;
        // One engine and window for the whole suite: the kit's singletons belong to the first engine.
        if (!w) {
            // The software renderer has to be chosen before the first window exists, which is why
            // it sits inside the once-only block.
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            AnaUygulama::qmlTurleriniKaydet();
            engine = new QQmlEngine;
            w = AnaUygulama::inst().baslat(*engine);
        }
        klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri-yardim");
        QDir().mkpath(klasor);
    }
    void TearDown() override {
        // Navigation is reset first and 700 ms of events are processed, so the screen changes this
        // starts can finish before the look and the services are reset.
        Navigasyon::inst().testIcinSifirla();
        test::olaylariIsle(700);
        // std::nullopt drops the look override that gorunumAyarla or testIcinAyarla put in place.
        Gorunum::inst().testIcinAyarla(std::nullopt);
        SesHelper::setCalici(nullptr);
        GenelAyar::inst().uygulamaNo = 0;
        ServisFixture::TearDown();
    }
    void dil(const QString& kod) {
        // Waits for the language to load from the bare locale tag, then refreshes the interface
        // texts so screens already built pick up the new strings.
        test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{kod, {}, {}}));
        ArayuzMetin::inst().yenile();
    }
    void kaydet(const QString& ad) {
        const QImage img = w->grabWindow();
        ASSERT_FALSE(img.isNull());
        EXPECT_TRUE(img.save(klasor + "/" + ad));
    }
    void konusmaYaz() {
        // Adds one stored message and waits for it; okunma defaults to 1, so a message counts as
        // read unless 0 is passed.
        auto ekle = [](qint64 id, qint64 zaman, int yon, QString metin, std::optional<QString> ceviri = std::nullopt,
                       QString dosyaAdi = {}, qint64 okunma = 1) {
            auto m = Mesaj::bos();
            m->id = id;
            m->zaman = zaman;
            m->yon = yon;
            m->metin = metin;
            m->ceviri = ceviri;
            m->dosyaAdi = dosyaAdi;
            m->okunmaZamani = okunma;
            test::bekle(GenelKutuServis::ms().add(m));
        };
        // Twenty days old and read: the archive rule hides it, which gives gizlenenSayisi 1 and
        // the archive card.
        ekle(1, simdi - 20 * 86400, 0, "an old, read message");
        ekle(2, simdi - 86400 - 600, 0, "The board freezes when I open the web view. Screenshot follows.");
        ekle(3, simdi - 86400 - 500, 0, "ekran.png", std::nullopt, "ekran.png");
        // The file's bytes are stored apart from the message, under the key dosyaAnahtari derives
        // from message id 3.
        auto d = std::make_shared<MesajDosya>();
        d->bytes = resim(320, 180);
        test::bekle(GenelKutuServis::md().put(MesajServis::dosyaAnahtari(3), d));
        ekle(4, simdi - 3000, 1, "Merhaba! Sorunu inceliyoruz.", QStringLiteral("Hello! We are looking into it; see https://example.invalid/help or write to support@example.invalid."), {}, 0);
        ekle(5, simdi - 2000, 1, "Günlükler.log", std::nullopt, "Günlükler.log", 0);
        // An id of 0 is not above zero, the condition the other tests use for a message that has
        // not been sent.
        ekle(0, simdi - 60, 0, "Thank you, this one could not be sent yet.", std::nullopt, {}, 0);
    }

    // Static, so the engine and window outlive each test; they are created once in SetUp and not
    // deleted here.
    static inline QQmlEngine* engine = nullptr;
    static inline QQuickWindow* w = nullptr;
    QString klasor;
};

TEST_F(DestekEkranTest, ChatLightDarkLtrRtl) {
    konusmaYaz();
    for (bool koyu : {false, true})
        for (bool rtl : {false, true}) {
            const QString ad = QStringLiteral("sohbet-%1-%2.png").arg(koyu ? "koyu" : "acik", rtl ? "rtl" : "ltr");
            SCOPED_TRACE(ad.toStdString());
            dil(rtl ? "ar" : "en");
            test::gorunumAyarla(koyu, rtl);
            w->resize(1280, 800);
            w->show();
            Navigasyon::inst().tumunuDegistir(MesajController::ekran());
            // 1800 ms of events for the load and the layout to finish.
            test::olaylariIsle(1800);
            auto* liste = test::ogeBul(w->contentItem(), "mesajListesi");
            ASSERT_NE(liste, nullptr);
            // Separators, the five shown messages and the archive card for the old one.
            auto* c = qobject_cast<MesajController*>(Navigasyon::inst().ustController());
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->gizlenenSayisi(), 1);
            // Seven rows: of the six messages one is hidden, and the five left fall on two UTC
            // days, yesterday and today (simdi is late in its day), giving two separators.
            EXPECT_EQ(c->mesajListe().size(), 7u);
            auto* kart = test::ogeBul(w->contentItem(), "arsivKarti");
            ASSERT_NE(kart, nullptr);
            EXPECT_TRUE(kart->isVisible());
            EXPECT_FALSE(c->yukleniyor());
            kaydet(ad);
        }
}

TEST_F(DestekEkranTest, AStrokeDraggedOverTheEditorIsInItsPng) {
    dil("en");
    w->resize(1000, 700);
    w->show();
    Navigasyon::inst().tumunuDegistir(MesajController::ekran());
    test::olaylariIsle(600);
    // test::baslat starts the editor without waiting, so the test can work in it while sonuc waits
    // for the result.
    auto sonuc = test::baslat(ResimCizimController::duzenle(resim(500, 350)));
    test::olaylariIsle(1200);
    auto* c = qobject_cast<ResimCizimController*>(Navigasyon::inst().ustController());
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->isYuklendi());
    kaydet("cizim-kaydirma.png");

    // The pencil opens the colour blocks; picking green starts drawing.
    c->renkSec();
    test::olaylariIsle(400);
    kaydet("cizim-renkler.png");
    // After index 9 of colors() is picked, the editor leaves scroll mode (isKaydir false), so a
    // drag draws instead of scrolling.
    c->renkSecildi(9);
    test::olaylariIsle(300);
    ASSERT_FALSE(c->isKaydir());

    auto fare = [&](QEvent::Type t, QPointF p, Qt::MouseButtons b) {
        // The event's own button is LeftButton for press and release and NoButton for moves, while
        // b holds the buttons down; each event gets 15 ms of processing.
        QMouseEvent e(t, p, w->mapToGlobal(p), t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, b, Qt::NoModifier);
        QGuiApplication::sendEvent(w, &e);
        test::olaylariIsle(15);
    };
    fare(QEvent::MouseButtonPress, {200, 300}, Qt::LeftButton);
    // Twenty-five moves along y = 300 + 0.4·(x − 200), from (220, 308) to (700, 500), where the
    // release also lands.
    for (int x = 220; x <= 700; x += 20) fare(QEvent::MouseMove, {double(x), 300 + (x - 200) * 0.4}, Qt::LeftButton);
    fare(QEvent::MouseButtonRelease, {700, 500}, Qt::NoButton);
    test::olaylariIsle(300);
    // The drag left more than ten points, and after the release the last one has isSon set.
    ASSERT_GT(c->cizimler().size(), 10u);
    EXPECT_TRUE(c->cizimler().back().isSon);
    kaydet("cizim-cizgi.png");

    c->tamam();
    ASSERT_TRUE(test::bitir(sonuc));
    // The result and its inner value must both be present before the bytes are read as PNG.
    ASSERT_TRUE(sonuc->sonuc && *sonuc->sonuc);
    const QImage png = QImage::fromData(**sonuc->sonuc, "PNG");
    // 700 high on a 500x350 image: 1000x700, reduced to 400 wide.
    ASSERT_EQ(png.size(), QSize(400, 280));
    // The stroke's middle, (450, 400) on the canvas: x 450 of 1000, y 316 of 700.
    const QColor yesil = colors()[9];
    bool bulundu = false;
    for (int dy = -3; dy <= 3 && !bulundu; ++dy)
        for (int dx = -3; dx <= 3 && !bulundu; ++dx) {
            // In the 400x280 output the point becomes 450·0.4 = 180 and 316·0.4 = 126; the 7x7
            // search around it absorbs rounding in the scaling and in the stroke's place.
            const QColor p = png.pixelColor(180 + dx, int(316 * 0.4) + dy);
            // Each channel may be off by up to 50, allowing for antialiasing and the downscaling
            // of the PNG.
            bulundu = std::abs(p.red() - yesil.red()) < 50 && std::abs(p.green() - yesil.green()) < 50 &&
                      std::abs(p.blue() - yesil.blue()) < 50;
        }
    EXPECT_TRUE(bulundu);
    png.save(klasor + "/cizim-sonuc.png");
    test::olaylariIsle(700);
    // After tamam the editor closes and the chat under it is on top again.
    EXPECT_EQ(Navigasyon::inst().ustTur(), "MesajEkran");
}

// Setting 18 reaches every text of the chat: the day chips, the times, the file
// names and the messages grow with it, and only the icons keep their size.
TEST_F(DestekEkranTest, TheChatsTextsFollowTheTextScale) {
    konusmaYaz();
    dil("en");
    w->resize(1280, 800);
    w->show();
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "rtl" : "ltr");
        GorunumDurum g;
        g.rtl = rtl;
        Gorunum::inst().testIcinAyarla(g);
        Navigasyon::inst().tumunuDegistir(MesajController::ekran());
        test::olaylariIsle(1500);
        auto* liste = test::ogeBul(w->contentItem(), "mesajListesi");
        ASSERT_NE(liste, nullptr);
        // Text sizes before the change, one entry per text found in the list; more than eight are
        // required.
        const QMap<QString, int> once = test::metinBoyutlari(liste);
        ASSERT_GT(once.size(), 8);
        g.metinOlcekAyari = 4;  // 1.4
        Gorunum::inst().testIcinAyarla(g);
        test::olaylariIsle(600);
        kaydet(QStringLiteral("sohbet-olcek-%1.png").arg(rtl ? "rtl" : "ltr"));
        const QMap<QString, int> sonra = test::metinBoyutlari(liste);
        int karsilastirilan = 0;
        for (auto it = once.begin(); it != once.end(); ++it) {
            if (!sonra.contains(it.key())) continue;
            ++karsilastirilan;
            // Each text measured both times must be 1.4 times its first size within 1, for example
            // 14 becomes 19.6.
            EXPECT_NEAR(sonra.value(it.key()), it.value() * 1.4, 1.0) << it.key().toStdString();
        }
        // At most two of the first texts may be missing after the change; all the others must have
        // been compared.
        EXPECT_GE(karsilastirilan, once.size() - 2);
    }
}

}  // namespace
