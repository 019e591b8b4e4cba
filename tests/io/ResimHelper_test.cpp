#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include "io/ResimHelper.h"
#include "support/TestYardim.h"

namespace {

// Every pixel's colour tells its own coordinates, so sampling can be checked exactly.
QImage koordinatResmi(int w, int h) {
    QImage r(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) r.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + (y / 256)));
    return r;
}

QByteArray kodla(const QImage& r, const char* bicim,
                 QImageIOHandler::Transformations donus = QImageIOHandler::TransformationNone) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, bicim);
    w.setTransformation(donus);
    EXPECT_TRUE(w.write(r)) << w.errorString().toStdString();
    return b;
}

QImage coz(const QByteArray& b) {
    QImage r;
    r.loadFromData(b);
    return r;
}

std::optional<QByteArray> boyutlandir(const QByteArray& b) { return test::bekle(ResimHelper::boyutlandir(b)); }

}  // namespace

TEST(ResimHelper, WiderThan400BecomesPng400WideByNearestNeighbour) {
    const QImage kaynak = koordinatResmi(1000, 301);
    const auto sonuc = boyutlandir(kodla(kaynak, "bmp"));
    ASSERT_TRUE(sonuc.has_value());
    EXPECT_TRUE(sonuc->startsWith("\x89PNG"));
    const QImage r = coz(*sonuc);
    ASSERT_EQ(r.width(), 400);
    EXPECT_EQ(r.height(), 301 * 400 / 1000);  // 120, the fraction cut off
    for (int y : {0, 1, 57, 119})
        for (int x : {0, 1, 2, 199, 399})
            EXPECT_EQ(r.pixel(x, y), kaynak.pixel(x * 1000 / 400, y * 301 / 120)) << x << "," << y;
}

TEST(ResimHelper, JustOverTheLimit) {
    const auto sonuc = boyutlandir(kodla(koordinatResmi(401, 10), "png"));
    ASSERT_TRUE(sonuc.has_value());
    const QImage r = coz(*sonuc);
    EXPECT_EQ(r.width(), 400);
    EXPECT_EQ(r.height(), 9);
}

TEST(ResimHelper, AtMost400WideComesBackByteForByte) {
    for (const char* bicim : {"jpg", "png", "bmp"}) {
        const QByteArray b = kodla(koordinatResmi(400, 50), bicim);
        EXPECT_EQ(boyutlandir(b), b) << bicim;
    }
}

TEST(ResimHelper, NotAnImageGivesNone) {
    EXPECT_EQ(boyutlandir(QByteArray("bu bir resim değil")), std::nullopt);
    EXPECT_EQ(boyutlandir(QByteArray()), std::nullopt);
}

TEST(ResimHelper, VeryWideStripKeepsOneRow) {
    const auto sonuc = boyutlandir(kodla(koordinatResmi(2000, 1), "png"));
    ASSERT_TRUE(sonuc.has_value());
    const QImage r = coz(*sonuc);
    EXPECT_EQ(r.width(), 400);
    EXPECT_EQ(r.height(), 1);
}

// A JPEG with an EXIF orientation tag: the APP1 segment goes right after the start marker.
QByteArray yonEtiketiEkle(const QByteArray& jpg, quint16 yon) {
    QByteArray app1 = QByteArray::fromHex("FFE10022") + QByteArray("Exif\0\0", 6) +
                      QByteArray::fromHex("4D4D002A00000008" "0001" "011200030000000100") +
                      QByteArray(1, char(yon)) + QByteArray::fromHex("0000" "00000000");
    return jpg.left(2) + app1 + jpg.mid(2);
}

TEST(ResimHelper, OrientationTagTurnsTheImageUprightFirst) {
    // Stored 300 wide and 800 high, tagged "rotate 90": upright it is 800 wide and 300 high.
    QImage kaynak(300, 800, QImage::Format_RGB32);
    kaynak.fill(Qt::white);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) kaynak.setPixel(x, y, qRgb(255, 0, 0));  // red band on top as stored
    const QByteArray jpg = yonEtiketiEkle(kodla(kaynak, "jpg"), 6);
    ASSERT_EQ(QImage::fromData(jpg).size(), QSize(300, 800));  // the plain decoder ignores the tag

    const auto sonuc = boyutlandir(jpg);
    ASSERT_TRUE(sonuc.has_value());
    const QImage r = coz(*sonuc);
    ASSERT_EQ(r.width(), 400);
    EXPECT_EQ(r.height(), 150);
    // Rotated 90 degrees clockwise, the stored top band is now on the right.
    EXPECT_GT(qRed(r.pixel(390, 75)), 200);
    EXPECT_LT(qGreen(r.pixel(390, 75)), 60);
    EXPECT_GT(qGreen(r.pixel(10, 75)), 200);

    // Tag 1 leaves it as stored: 300 wide, so the bytes come back untouched.
    const QByteArray duz = yonEtiketiEkle(kodla(kaynak, "jpg"), 1);
    EXPECT_EQ(boyutlandir(duz), duz);
}
