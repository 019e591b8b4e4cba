// The whole program under Xvfb: a notice with markup written to the board node
// of the stand-in's database takes the screen with its text drawn as it
// stands (six lines of tags, not one short bold line), and the program asks
// nothing of the address its picture names.

#include <QDateTime>

#include "support/DuzMetin.h"
#include "virelodesktop/XvfbTahta.h"

namespace {

using Json = nlohmann::ordered_json;

class ProgramBildirimMetniTest : public XvfbTahta {
protected:
    static QString tahta(const QString& c) { return "/7/a/70/" + c; }
    bool sekizAbonelik() {
        for (const QString& y : {"/7/a/70/a", "/7/a/70/c", "/7/a/70/d", "/7/a/70/f", "/7/a/70/b", "/7/b", "/7/d", "/7/e"})
            if (veritabani->rtdb().dinlemeSayisi(y) != 1) return false;
        return true;
    }
    // The rows of the notice's white blocks (its text and its time) down the middle.
    static int beyazYukseklik(const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            if (img.pixelColor(img.width() / 2, y) == QColor(Qt::white)) ++n;
        return n;
    }
};

TEST_F(ProgramBildirimMetniTest, ANoticesMarkupIsDrawnAsTextAndFetchesNothing) {
    test::IstekKaydedici sunucu;
    ASSERT_NE(sunucu.port(), 0);
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    ASSERT_TRUE(test::bekleKi([&] { return sekizAbonelik(); }, 30000));

    const QString isaretli = test::isaretliMetin(sunucu.port());
    veritabani->rtdb().yaz(tahta("e"), Json{{"a", 41}, {"b", isaretli.toStdString()},
                                            {"c", QDateTime::currentSecsSinceEpoch() - 120}});
    veritabani->rtdb().yaz(tahta("d"), 1);
    QImage img;
    // The notice on black.
    ASSERT_TRUE(test::bekleKi([&] {
        img = ekranAl(QStringLiteral("bildirim-metni"));
        return !img.isNull() && img.pixelColor(10, 10) == QColor(Qt::black) && beyazYukseklik(img) > 0;
    }, 20000));
    test::olaylariIsle(1500);  // time for a picture to be asked for
    img = ekranAl(QStringLiteral("bildirim-metni"));
    // Six lines of text at the notice's size; drawn as markup it is one line.
    EXPECT_GT(beyazYukseklik(img), 300) << beyazYukseklik(img);
    EXPECT_EQ(sunucu.baglanti(), 0) << sunucu.istekler().join(" | ").toStdString();
}

}  // namespace
