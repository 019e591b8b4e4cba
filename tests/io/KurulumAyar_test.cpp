#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ayar/KurulumAyar.h"

TEST(KurulumAyar, ReadsGroupsAndDefaultsTheDataFolder) {
    QTemporaryDir dir;
    const QString yol = dir.filePath("virelo.conf");
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[store]\ndata_folder=/tmp/x\n[service]\nhost=127.0.0.1:9\n");
    f.close();
    KurulumAyar::dosyadanYukle(yol);
    EXPECT_EQ(KurulumAyar::inst().veriKlasoru(), "/tmp/x/");
    EXPECT_EQ(KurulumAyar::inst().servisHost(), "127.0.0.1:9");
    EXPECT_EQ(KurulumAyar::inst().kaynak(), yol);

    KurulumAyar::testIcinAyarla({});
    EXPECT_EQ(KurulumAyar::inst().veriKlasoru(), "/usr/bin/korvista/8/");
    KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
}
