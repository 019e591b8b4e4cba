#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <iostream>

// The screenshot tour runs under Xvfb and writes every scene in every look.
TEST(EkranTuruTest, WritesEveryImageAndNoneIsBlank) {
    const QString arac = VIRELO_BINARY_DIR "/tools/screenshot-tour/screenshot-tour";
    ASSERT_TRUE(QFile::exists(arac)) << "the tour is built with everything else";
    // A folder of its own, so that two runs at once do not clear each other's pictures;
    // kept when the test fails, for a look.
    QTemporaryDir klasor(QDir::tempPath() + "/ekran-turu-XXXXXX");
    ASSERT_TRUE(klasor.isValid());
    const QString cikti = klasor.path();

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", {VIRELO_SOURCE_DIR "/tools/screenshot-tour/run-tour.sh", arac, cikti});
    ASSERT_TRUE(p.waitForFinished(280000)) << p.readAll().toStdString();
    const QString gunluk = QString::fromLocal8Bit(p.readAll());
    ASSERT_EQ(p.exitCode(), 0) << gunluk.toStdString();
    EXPECT_FALSE(gunluk.contains("qrc:/") || gunluk.contains("file:///")) << "QML warnings:\n" << gunluk.toStdString();

    const QStringList resimler = QDir(cikti).entryList({"*.png"}, QDir::Files);
    EXPECT_EQ(resimler.size(), 2 * 2 * 2 * 14 + 2);
    for (const QString& r : resimler) {
        const QImage img(cikti + "/" + r);
        ASSERT_FALSE(img.isNull()) << r.toStdString();
        EXPECT_EQ(img.size(), QSize(1280, 800)) << r.toStdString();
        QSet<QRgb> renkler;
        for (int y = 0; y < img.height(); y += 9)
            for (int x = 0; x < img.width(); x += 9) renkler.insert(img.pixel(x, y));
        EXPECT_GT(renkler.size(), 3) << r.toStdString() << " looks blank";
    }
    if (HasFailure()) {
        klasor.setAutoRemove(false);
        std::cerr << "pictures kept in " << cikti.toStdString() << "\n";
    }
}
