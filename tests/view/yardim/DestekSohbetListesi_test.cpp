// The chat's list in the real window with a long conversation: "to the end"
// reaches the real end above the input bar, changes to the rows keep the place
// the user scrolled to, a kept offset comes back to the same place, and the
// not-sent label is drawn in the theme's error colour.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QMouseEvent>

#include "DestekIslemleri.h"
#include "io/InternetHelper.h"
#include "io/SesHelper.h"
#include "io/servis/ServisFixture.h"
#include "io/servis/mesaj/MesajServis.h"
#include "io/veritabani/GenelKutuServis.h"
#include "support/QmlYardim.h"
#include "style/IconlarGenel.h"
#include "view/yardim/MesajController.h"
#include "widget/Gorunum.h"
#include "widget/KabukPenceresi.h"

namespace {

// Every item under kok (kok included) of that objectName; every item for an empty name.
void ogeleriTopla(QQuickItem* kok, const QString& ad, QList<QQuickItem*>& l) {
    if (!kok) return;
    if (ad.isEmpty() || kok->objectName() == ad) l << kok;
    for (QQuickItem* c : kok->childItems()) ogeleriTopla(c, ad, l);
}
QList<QQuickItem*> ogeleriBul(QQuickItem* kok, const QString& ad) {
    QList<QQuickItem*> l;
    ogeleriTopla(kok, ad, l);
    return l;
}

QByteArray resim(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(0x3F51B5));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

class SohbetListesiTest : public ServisFixture {
protected:
    static void SetUpTestSuite() { w = test::kabukPenceresiAc({1000, 700}); }
    void SetUp() override {
        ServisFixture::SetUp();
        qputenv("TZ", "UTC");
        standin::destekIslemleriniTanimla(sunucu);
        sunucu.veri()["destek"]["saat"] = simdi;
        InternetHelper::setBaglantiIzleyici(std::make_shared<ElleBaglantiIzleyici>(true));
        SesHelper::setCalici(std::make_shared<KayitSesCalici>());
        CihazData::inst().cihazId = 512;
        GenelAyar::inst().uygulamaNo = 8;
        MesajServis::inst().testIcinSifirla();
        w->resize(1000, 700);
        test::gorunumAyarla(false, false);
        klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri-yardim");
        QDir().mkpath(klasor);
        konusmaYaz();
    }
    void TearDown() override {
        MesajEkraniKancalari::mesajEkraniKaydirildi = nullptr;
        Navigasyon::inst().testIcinSifirla();
        test::olaylariIsle(300);
        Gorunum::inst().testIcinAyarla(std::nullopt);
        SesHelper::setCalici(nullptr);
        GenelAyar::inst().uygulamaNo = 0;
        ServisFixture::TearDown();
    }

    // Sixty messages of one day, of one to several lines, both sides.
    void konusmaYaz() {
        const QString uzun = QStringLiteral("The board shows the lock screen again after the break, and the pupils wait. ");
        for (int i = 0; i < 60; ++i) {
            auto m = Mesaj::bos();
            m->id = 100 + i;
            m->zaman = simdi - 6000 + i * 60;
            m->yon = i % 3 == 0 ? 1 : 0;
            m->metin = QStringLiteral("Message %1. ").arg(i) + uzun.repeated(i % 4);
            m->okunmaZamani = 0;
            test::bekle(GenelKutuServis::ms().add(m));
        }
    }
    void resimliMesajYaz(qint64 id, qint64 zaman) {
        auto d = std::make_shared<MesajDosya>();
        d->bytes = resim(320, 200);
        test::bekle(GenelKutuServis::md().put(MesajServis::dosyaAnahtari(id), d));
        auto m = Mesaj::bos();
        m->id = id;
        m->zaman = zaman;
        m->yon = 1;
        m->metin = QStringLiteral("foto-%1.png").arg(id);
        m->dosyaAdi = m->metin;
        test::bekle(GenelKutuServis::ms().add(m));
    }

    // Opens the chat and waits until its load has moved the list and the list has settled.
    MesajController* ac(std::optional<MesajControllerArgument> arguman = std::nullopt) {
        Navigasyon::inst().tumunuDegistir(MesajController::ekran(arguman));
        auto* c = qobject_cast<MesajController*>(Navigasyon::inst().ustController());
        if (!c) return nullptr;
        QSignalSpy kaydirma(c, &MesajControllerBase::kaydirIstegi);
        EXPECT_TRUE(test::bekleKi([&] { return kaydirma.count() > 0; }));
        test::olaylariIsle(100);
        liste = nullptr;
        // The screen being replaced may still be on the stack: the list of this one.
        for (QQuickItem* e : ogeleriBul(w->contentItem(), "mesajEkran"))
            if (e->property("controller").value<QObject*>() == c) liste = test::ogeBul(e, "mesajListesi");
        EXPECT_NE(liste, nullptr);
        if (liste) durulsun();
        return c;
    }
    double ozellik(const char* ad) const { return liste->property(ad).toDouble(); }
    double contentY() const { return ozellik("contentY"); }
    // The scroll position at the real end of the content.
    double gercekSon() const {
        return std::max(ozellik("originY") - ozellik("topMargin"),
                        ozellik("originY") + ozellik("contentHeight") + ozellik("bottomMargin") - ozellik("height"));
    }
    // The distance from the top of the content, where the first row sits.
    double basaUzaklik() const { return contentY() + ozellik("topMargin"); }

    // Waits until the list has stopped moving and laying out.
    void durulsun() {
        double onceki = -1e9, oncekiYukseklik = -1;
        for (int i = 0; i < 60; ++i) {
            test::olaylariIsle(150);
            const double y = contentY(), h = ozellik("contentHeight");
            if (std::abs(y - onceki) < 0.01 && std::abs(h - oncekiYukseklik) < 0.01 && !liste->property("moving").toBool())
                return;
            onceki = y;
            oncekiYukseklik = h;
        }
        ADD_FAILURE() << "the list did not settle";
    }

    // The list's rows now laid out, top to bottom, as (row item, its rect in the list's own coordinates).
    std::vector<std::pair<QQuickItem*, QRectF>> satirlar() const {
        auto* icerik = liste->property("contentItem").value<QQuickItem*>();
        std::vector<std::pair<QQuickItem*, QRectF>> l;
        for (QQuickItem* s : icerik->childItems()) {
            if (!s->isVisible() || s->height() <= 0) continue;
            l.push_back({s, s->mapRectToItem(liste, QRectF(0, 0, s->width(), s->height()))});
        }
        std::sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.second.y() < b.second.y(); });
        return l;
    }
    // The first row whose top is in view, and its top.
    std::pair<QQuickItem*, double> ilkGorunen() const {
        for (const auto& [s, r] : satirlar())
            if (r.y() >= 0) return {s, r.y()};
        return {nullptr, 0};
    }
    // Where the list's viewport ends, above the input bar, in the list's coordinates.
    double gorunurAlt() const { return liste->height(); }
    QQuickItem* enAltSatir() const {
        auto l = satirlar();
        return l.empty() ? nullptr : l.back().first;
    }
    // Whether an item lies wholly inside the list's viewport.
    bool gorunurde(QQuickItem* o) const {
        const QRectF r = o->mapRectToItem(liste, QRectF(0, 0, o->width(), o->height()));
        return r.top() >= -0.5 && r.bottom() <= gorunurAlt() + 0.5;
    }
    // Drags the list with a finger-like mouse press, by dy towards the start when
    // positive, holding still before the release so that it does not flick on.
    void surukle(double dy) {
        const QPointF bas = liste->mapToScene(QPointF(liste->width() / 2, dy > 0 ? 40 : liste->height() - 40));
        auto fare = [&](QEvent::Type t, QPointF p, Qt::MouseButtons b) {
            QMouseEvent e(t, p, w->mapToGlobal(p), t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, b,
                          Qt::NoModifier);
            QGuiApplication::sendEvent(w, &e);
        };
        fare(QEvent::MouseButtonPress, bas, Qt::LeftButton);
        test::olaylariIsle(20);
        const int adim = 20;
        for (int i = 1; i <= adim; ++i) {
            fare(QEvent::MouseMove, bas + QPointF(0, dy * i / adim), Qt::LeftButton);
            test::olaylariIsle(16);
        }
        test::olaylariIsle(300);
        fare(QEvent::MouseMove, bas + QPointF(0, dy), Qt::LeftButton);
        fare(QEvent::MouseButtonRelease, bas + QPointF(0, dy), Qt::NoButton);
        durulsun();
    }
    void kaydet(const QString& ad) { EXPECT_TRUE(w->grabWindow().save(klasor + "/" + ad)); }

    static inline QQuickWindow* w = nullptr;
    QQuickItem* liste = nullptr;
    QString klasor;
};

TEST_F(SohbetListesiTest, ToTheEndReachesTheRealEndAboveTheInputBar) {
    auto* c = ac();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->mesajListe().size(), 61u);
    kaydet("sohbet-liste-son.png");
    EXPECT_NEAR(contentY(), gercekSon(), 1.0);
    EXPECT_TRUE(liste->property("atYEnd").toBool());
    QQuickItem* son = enAltSatir();
    ASSERT_NE(son, nullptr);
    EXPECT_TRUE(gorunurde(son)) << "the newest row stays above the input bar";

    // Dragged up, then the end again: at the end once more.
    surukle(450);
    ASSERT_LT(contentY(), gercekSon() - 200);
    test::bekle(c->listeyiSonaKaydir());
    test::olaylariIsle(100);
    durulsun();
    EXPECT_NEAR(contentY(), gercekSon(), 1.0);
    EXPECT_TRUE(gorunurde(enAltSatir()));
}

TEST_F(SohbetListesiTest, ARebuildAndAPictureLoadingKeepThePlaceScrolledTo) {
    auto* c = ac();
    ASSERT_NE(c, nullptr);
    surukle(500);
    surukle(450);
    const auto [ilk, ust] = ilkGorunen();
    ASSERT_NE(ilk, nullptr);
    const double y = contentY();
    ASSERT_GT(y, 500) << "well away from the top";

    // A rebuild with a new picture message at the end, whose picture loads after the build.
    resimliMesajYaz(900, simdi + 60);
    test::bekle(c->mesajlariEkranaGetir());
    durulsun();
    ASSERT_EQ(c->mesajListe().size(), 62u);
    EXPECT_NEAR(contentY(), y, 1.0) << "the list did not move";
    const auto [ilk2, ust2] = ilkGorunen();
    EXPECT_EQ(ilk2, ilk) << "the same row on top";
    EXPECT_NEAR(ust2, ust, 1.0);

    // At the end the picture is drawn in its row.
    test::bekle(c->listeyiSonaKaydir());
    test::olaylariIsle(100);
    durulsun();
    QQuickItem* resimOgesi = test::ogeBul(liste, "mesajResmi");
    ASSERT_NE(resimOgesi, nullptr);
    ASSERT_TRUE(gorunurde(resimOgesi));
    const QPointF orta = resimOgesi->mapToScene(QPointF(resimOgesi->width() / 2, resimOgesi->height() / 2));
    EXPECT_EQ(QColor(w->grabWindow().pixel(orta.toPoint())), QColor(0x3F51B5));
}

TEST_F(SohbetListesiTest, ASendWhoseFailureComesAfterTheScrollShowsTheLabelAndTheNoticeAboveTheInputBar) {
    auto* c = ac();
    ASSERT_NE(c, nullptr);
    // The service fails the send slowly, after the list has gone to the end.
    hata({{"uc", "islem"}, {"s", 2}, {"i", 1}, {"durum", 500}, {"gecikmeMs", 1200}});
    c->setMetin(QStringLiteral("The projector does not turn on."));
    test::bekle(c->mesajGonder(), 10000);
    durulsun();
    kaydet("sohbet-liste-gonderilemedi.png");
    ASSERT_EQ(c->mesajListe().size(), 63u);
    EXPECT_LE(c->mesajListe()[61]->id, 0);
    EXPECT_NEAR(contentY(), gercekSon(), 1.0) << "still at the end";
    QQuickItem* etiket = nullptr;
    for (QQuickItem* o : ogeleriBul(liste, "gonderilemedi"))
        if (o->isVisible()) etiket = o;
    ASSERT_NE(etiket, nullptr) << "the not-sent label is laid out";
    EXPECT_TRUE(gorunurde(etiket));
    EXPECT_TRUE(gorunurde(enAltSatir())) << "the info notice stays above the input bar";
    // In the theme's error colour, light and dark.
    EXPECT_EQ(etiket->property("color").value<QColor>(), QColor(0xB0, 0x00, 0x20));
    test::gorunumAyarla(true, false);
    test::olaylariIsle(100);
    EXPECT_EQ(etiket->property("color").value<QColor>(), QColor(0xCF, 0x66, 0x79));
}

TEST_F(SohbetListesiTest, AKeptOffsetComesBackToTheSamePlace) {
    std::vector<double> verilen;
    MesajEkraniKancalari::mesajEkraniKaydirildi = [&](double k) -> QCoro::Task<> {
        verilen.push_back(k);
        co_return;
    };
    auto* c = ac();
    ASSERT_NE(c, nullptr);
    surukle(550);
    surukle(500);
    ASSERT_FALSE(verilen.empty());
    const double kept = verilen.back();
    const double uzaklik = basaUzaklik();
    EXPECT_NEAR(kept, uzaklik, 0.5) << "the offset handed over is the distance from the start";
    const auto [ilk, ust] = ilkGorunen();
    ASSERT_NE(ilk, nullptr);
    const int sira = ilk->property("index").toInt();

    auto* c2 = ac(MesajControllerArgument{kept});
    ASSERT_NE(c2, nullptr);
    EXPECT_NEAR(basaUzaklik(), kept, 0.5);
    const auto [ilk2, ust2] = ilkGorunen();
    ASSERT_NE(ilk2, nullptr);
    EXPECT_EQ(ilk2->property("index").toInt(), sira) << "the same row on top";
    EXPECT_NEAR(ust2, ust, 1.0);
}

TEST_F(SohbetListesiTest, TheArchiveModeGoesBackWithTheSharedBackArrow) {
    auto* c = ac();
    ASSERT_NE(c, nullptr);
    c->arsivModunaGec();
    durulsun();
    auto* dugme = test::ogeBul(w->contentItem(), "solDugme");
    ASSERT_NE(dugme, nullptr);
    bool bulundu = false;
    for (QQuickItem* o : ogeleriBul(dugme, QString()))
        if (o->property("source").toString().endsWith("/" + IconlarGenel::geri() + ".svg")) bulundu = o->isVisible();
    EXPECT_TRUE(bulundu) << "the leading button shows the shared back arrow";
}

}  // namespace
