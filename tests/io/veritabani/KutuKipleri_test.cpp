// The modes of the store's files on disk: the folder the owner's alone, every
// file in it readable by the owner only, also those made after the store opens
// (a box's compaction file takes the box file's place) and whatever the umask.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "io/veritabani/KutuDeposu.h"
#include "support/BozukKutu.h"
#include "support/TestYardim.h"

namespace {

mode_t kip(const QString& yol) {
    struct stat st;
    return ::lstat(QFile::encodeName(yol).constData(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

class KutuKipleri : public ::testing::TestWithParam<mode_t> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        _eski = ::umask(GetParam());
        KutuDeposu::inst().testIcinSifirla();
    }
    void TearDown() override {
        KutuDeposu::inst().testIcinSifirla();
        ::umask(_eski);
    }
    QTemporaryDir dir;
    mode_t _eski = 022;
};

TEST_P(KutuKipleri, BoxLockAndCompactedFilesAreTheOwnersAlone) {
    const QString veri = dir.filePath("a/veri");
    KutuDeposu::inst().init(veri);
    EXPECT_EQ(kip(veri), mode_t(0700)) << std::oct << kip(veri);
    // A box file an older build left open to everyone.
    ASSERT_TRUE(bozuk::yaz(veri + "/eski.kutu", {}));
    ASSERT_EQ(::chmod(QFile::encodeName(veri + "/eski.kutu").constData(), 0666), 0);

    for (const char* ad : {"yeni", "eski"}) {
        SCOPED_TRACE(ad);
        KutuHam* k = test::bekle(KutuDeposu::inst().kutuAc(ad));
        for (int i = 0; i < 200; ++i) test::bekle(k->put(KutuAnahtar(quint32(i % 10)), KutuDeger(qint64(i))));
        // Compacted on the way: the box file is now the compaction file.
        EXPECT_LT(k->eskimisSayisi(), 100);
        test::bekle(k->sikistir());
        EXPECT_EQ(k->eskimisSayisi(), 0);
        EXPECT_EQ(kip(k->dosyaYolu()), mode_t(0600)) << std::oct << kip(k->dosyaYolu());
        EXPECT_EQ(kip(veri + '/' + ad + ".lock"), mode_t(0600)) << std::oct << kip(veri + '/' + ad + ".lock");
    }
}

INSTANTIATE_TEST_SUITE_P(Umask, KutuKipleri, ::testing::Values(mode_t(022), mode_t(0), mode_t(0277)),
                         [](const auto& i) { return "umask0" + QString::number(i.param, 8).toStdString(); });

}  // namespace
