// The annotation editor: strokes drawn over the image come back in the exported
// PNG where they were drawn, in the picked colour, at the sizes the export keeps.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "support/KutuFixture.h"
#include "view/yardim/ResimCizimController.h"
#include "widget/Navigasyon.h"
#include "widget/WidgetYardim.h"
#include "widget/dialog/Dialoglar.h"

namespace {

QByteArray resimOf(int w, int h, const char* tur = "PNG") {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, tur);
    return b;
}

class CizimTest : public GenelFixture {
protected:
    void SetUp() override {
        GenelFixture::SetUp();
        test::ekranAc();
    }
    void TearDown() override {
        test::dialoglariKapat();
        Navigasyon::inst().testIcinSifirla();
        test::olaylariIsle(10);
        GenelFixture::TearDown();
    }
    // The editor on the stack with its image decoded, painted once on a canvas of that size.
    ResimCizimController* ac(const QByteArray& resim, QSize tuval) {
        sonuc = test::baslat(ResimCizimController::duzenle(resim));
        auto* c = qobject_cast<ResimCizimController*>(Navigasyon::inst().ustController());
        if (!c) return nullptr;
        test::bekle(c->yuklendi());
        if (c->editor()) boya(c, tuval);
        return c;
    }
    static QImage boya(ResimCizimController* c, QSize tuval) {
        QImage img(tuval, QImage::Format_ARGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        c->editor()->paint(p, tuval);
        return img;
    }
    // Picks a colour through the dialog, which leaves the editor in drawing mode.
    static void renkSec(ResimCizimController* c, int sira) {
        c->renkSec();
        ASSERT_NE(test::ustDialog<OnayDialogIstek>(), nullptr);
        c->renkSecildi(sira);
        test::olaylariIsle(10);
        ASSERT_FALSE(c->isKaydir());
    }
    static void cizgi(ResimCizimController* c, std::initializer_list<QPointF> noktalar) {
        bool ilk = true;
        for (const QPointF& n : noktalar) {
            if (ilk)
                c->basildi(n.x(), n.y());
            else
                c->hareketEtti(n.x(), n.y());
            ilk = false;
        }
        c->birakildi();
    }
    QImage gonder(ResimCizimController* c) {
        c->tamam();
        EXPECT_TRUE(test::bitir(sonuc));
        if (!sonuc->sonuc || !*sonuc->sonuc) return {};
        return QImage::fromData(**sonuc->sonuc, "PNG");
    }
    static bool renkYakin(QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 && std::abs(qBlue(a) - b.blue()) < 40;
    }

    std::shared_ptr<test::Surec<std::optional<QByteArray>>> sonuc;
};

TEST_F(CizimTest, StrokesLandInThePngWhereTheyWereDrawnOnTheImage) {
    // The canvas (900 wide) stretches the 300x150 image; the export keeps its aspect (600x300).
    auto* c = ac(resimOf(300, 150), QSize(900, 300));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->isYuklendi());
    EXPECT_TRUE(c->isKaydir());
    renkSec(c, 5);  // blue
    const double y = ResimCizimController::ustBosluk;
    cizgi(c, {QPointF(150, y + 50), QPointF(450, y + 50)});
    // A second stroke, far below: no line joins the end of the first to it.
    cizgi(c, {QPointF(150, y + 250), QPointF(300, y + 250)});
    ASSERT_EQ(c->cizimler().size(), 6u);
    EXPECT_TRUE(c->cizimler()[2].isSon);
    EXPECT_EQ(c->cizimler()[2].offset, QPointF(0, 0));

    const QImage img = gonder(c);
    ASSERT_EQ(img.size(), QSize(600, 300));
    const QColor mavi = colors()[5];
    EXPECT_TRUE(renkYakin(img.pixel(200, 50), mavi));
    EXPECT_TRUE(renkYakin(img.pixel(100, 50), mavi));   // the first point
    EXPECT_TRUE(renkYakin(img.pixel(300, 50), mavi));   // the dot at the last point
    EXPECT_TRUE(renkYakin(img.pixel(350, 50), Qt::white));  // the stroke ends where it was drawn
    EXPECT_TRUE(renkYakin(img.pixel(150, 250), mavi));
    EXPECT_TRUE(renkYakin(img.pixel(250, 150), Qt::white));  // between the strokes
    EXPECT_TRUE(renkYakin(img.pixel(200, 60), Qt::white));
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
}

TEST_F(CizimTest, PaintingStretchesTheImageBelowTheBarAndDrawsAStrokeAsLineAndDot) {
    auto* c = ac(resimOf(100, 100), QSize(400, 300));
    ASSERT_NE(c, nullptr);
    renkSec(c, 0);
    cizgi(c, {QPointF(50, 150), QPointF(150, 150)});
    // A lone tap: a dot only.
    cizgi(c, {QPointF(300, 250)});
    const QImage t = boya(c, QSize(400, 300));
    EXPECT_EQ(t.pixel(200, 40), qRgb(0, 0, 0));      // above 84 the canvas stays as it was
    EXPECT_EQ(t.pixel(200, 100), qRgb(255, 255, 255));
    EXPECT_TRUE(renkYakin(t.pixel(100, 150), colors()[0]));
    EXPECT_TRUE(renkYakin(t.pixel(300, 250), colors()[0]));
    EXPECT_TRUE(renkYakin(t.pixel(305, 250), Qt::white));
    EXPECT_EQ(c->editor()->sonBoyut(), QSizeF(400, 300));
}

TEST_F(CizimTest, ExportSizesAndTheResizeFrom410PixelsUp) {
    struct D {
        QSize kaynak;
        int tuvalYuksekligi;
        QSize beklenen;
    };
    for (const D& d : {D{{300, 150}, 700, {1400, 700}}, D{{409, 409}, 300, {300, 300}},
                       D{{410, 410}, 300, {300, 300}}, D{{410, 205}, 300, {400, 200}},
                       D{{1000, 500}, 700, {400, 200}}, D{{1000, 500}, 100, {200, 100}}}) {
        SCOPED_TRACE(QStringLiteral("%1x%2 on %3").arg(d.kaynak.width()).arg(d.kaynak.height()).arg(d.tuvalYuksekligi).toStdString());
        auto* c = ac(resimOf(d.kaynak.width(), d.kaynak.height()), QSize(800, d.tuvalYuksekligi));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(gonder(c).size(), d.beklenen);
    }
}

TEST_F(CizimTest, PanModeAddsNoPointsAndTheDialogAlwaysEndsInDrawingMode) {
    auto* c = ac(resimOf(200, 100), QSize(400, 200));
    ASSERT_NE(c, nullptr);
    cizgi(c, {QPointF(10, 100), QPointF(50, 100)});
    EXPECT_TRUE(c->cizimler().empty());  // pan-and-zoom right after loading

    // A tap outside the colour dialog changes no colour but still starts drawing.
    c->renkSec();
    auto* d = test::ustDialog<OnayDialogIstek>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->baslikVar());
    EXPECT_FALSE(d->olumluVar());
    EXPECT_FALSE(d->olumsuzVar());
    d->disariTiklandi();
    test::olaylariIsle(10);
    EXPECT_FALSE(c->isKaydir());
    EXPECT_EQ(c->renk(), colors()[0]);
    cizgi(c, {QPointF(10, 100), QPointF(50, 100)});
    EXPECT_EQ(c->cizimler().size(), 3u);

    c->kaydirmaModu();
    cizgi(c, {QPointF(10, 150), QPointF(50, 150)});
    EXPECT_EQ(c->cizimler().size(), 3u);  // switching modes keeps the strokes

    c->cizimleriTemizle();
    EXPECT_TRUE(c->cizimler().empty());
}

TEST_F(CizimTest, ClosingGivesNothingAndAnUndecodableImageNeverSendsBytes) {
    auto* c = ac(resimOf(50, 50), QSize(100, 100));
    ASSERT_NE(c, nullptr);
    c->kapat();
    ASSERT_TRUE(test::bitir(sonuc));
    EXPECT_FALSE(*sonuc->sonuc);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");

    c = ac("not an image", QSize(100, 100));
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isYuklendi());
    c->tamam();
    test::olaylariIsle(50);
    EXPECT_FALSE(sonuc->bitti);  // the press is ignored, the editor stays
    EXPECT_EQ(Navigasyon::inst().ustController(), c);
    // The system back takes the screen away: the wait ends with nothing.
    Navigasyon::inst().geri();
    ASSERT_TRUE(test::bekleKi([&] { return sonuc->bitti; }, 3000));
    EXPECT_FALSE(*sonuc->sonuc);
}

TEST_F(CizimTest, TheTwentyColoursInOrder) {
    ASSERT_EQ(colors().size(), 20u);
    EXPECT_EQ(colors().front(), QColor(0xF44336));
    EXPECT_EQ(colors()[5], QColor(0x2196F3));
    EXPECT_EQ(colors()[12], QColor(0xFFEB3B));
    EXPECT_EQ(colors()[18], QColor(0x607D8B));
    EXPECT_EQ(colors().back(), QColor(Qt::black));
}

}  // namespace
