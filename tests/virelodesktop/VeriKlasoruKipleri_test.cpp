// The data folder after a real start of the program: the school box holds the
// key secret, so the folder and everything in it are root's alone, whether the
// program made the folder or found it open to every user, and whatever its umask.

#include "XvfbTahta.h"

#include <QDirIterator>
#include <sys/stat.h>
#include <sys/types.h>

#include "support/BozukKutu.h"

namespace {

struct Durum {
    const char* ad;
    bool hazirKlasor;  // the folder and its files made beforehand, open to every user
    mode_t umask;      // the program's
};
void PrintTo(const Durum& d, std::ostream* o) { *o << d.ad; }

class VeriKlasoruKipleriTest : public XvfbTahta, public ::testing::WithParamInterface<Durum> {
protected:
    QString veri;

    // The locked main screen itself, not the lock window of a failing start (the
    // primary colour all over): under the title bar the page, and one window.
    bool anaEkranda() {
        if (!anaEkranTamEkran()) return false;
        const QImage img = ekranAl(QStringLiteral("ana-govde"));
        const QStringList gorunen =
            calistir(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(program.processId())})
                .split('\n', Qt::SkipEmptyParts);
        return !img.isNull() && img.pixelColor(960, 540) != QColor(0x25, 0x68, 0x7C) && gorunen.size() == 1;
    }

    static mode_t kip(const QString& yol) {
        struct stat st;
        return ::lstat(QFile::encodeName(yol).constData(), &st) == 0 ? st.st_mode : 0;
    }
    static bool kipYap(const QString& yol, mode_t k) { return ::chmod(QFile::encodeName(yol).constData(), k) == 0; }

    // Every entry under the folder with a mode that is not the owner's alone.
    QStringList genisKipliler() const {
        QStringList l;
        if ((kip(veri) & 07777) != 0700) l << QStringLiteral(". %1").arg(kip(veri) & 07777, 0, 8);
        QDirIterator it(veri, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString y = it.next();
            const mode_t m = kip(y);
            if (S_ISLNK(m)) continue;
            const mode_t beklenen = S_ISDIR(m) ? 0700 : 0600;
            if ((m & 07777) != beklenen) l << QStringLiteral("%1 %2").arg(QDir(veri).relativeFilePath(y)).arg(m & 07777, 0, 8);
        }
        return l;
    }
};

TEST_P(VeriKlasoruKipleriTest, TheFolderAndEveryFileInItAreTheOwnersAloneAfterAStart) {
    const Durum d = GetParam();
    veri = dir.filePath(QStringLiteral("tahta/veri"));
    ekAyarlar["store/data_folder"] = veri + '/';
    const QString disarisi = dir.filePath(QStringLiteral("disarisi.txt"));
    ASSERT_TRUE(bozuk::yaz(disarisi, "not the program's"));
    ASSERT_TRUE(kipYap(disarisi, 0644));
    if (d.hazirKlasor) {
        // As an older build left it: folders 0755, files 0644 and wider, a stale
        // lock file, an earlier damaged copy, a settings box that cannot be read.
        ASSERT_TRUE(QDir().mkpath(veri + "/app/resim"));
        const std::pair<const char*, mode_t> dosyalar[] = {
            {"lg.kutu", 0644}, {"ay.lock", 0644}, {"Oturum.data", 0644},
            {"virelo_e.kutu.damaged-20250101T000000Z", 0644}, {"app/resim/a.png", 0666}, {"app/not.txt", 0640}};
        for (const auto& [ad, k] : dosyalar) {
            ASSERT_TRUE(bozuk::yaz(veri + '/' + ad, "x"));
            ASSERT_TRUE(kipYap(veri + '/' + ad, k));
        }
        ASSERT_TRUE(bozuk::yaz(veri + "/lg.kutu", {}));
        ASSERT_TRUE(bozuk::yaz(veri + "/ay.kutu", bozuk::cerceve(bozuk::intAnahtar(0), bozuk::buyukTamsayi("17"))));
        ASSERT_TRUE(kipYap(veri + "/ay.kutu", 0644));
        for (const char* k : {"", "/app", "/app/resim"}) ASSERT_TRUE(kipYap(veri + k, 0755));
        // A link is neither followed nor changed.
        ASSERT_TRUE(QFile::link(disarisi, veri + "/baglanti"));
    }
    program.setChildProcessModifier([m = d.umask] { ::umask(m); });

    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return program.state() != QProcess::Running || anaEkranda(); }, 60000))
        << durum().toStdString();
    ASSERT_EQ(program.state(), QProcess::Running);
    // The sync started at the end of start-up writes boxes too.
    test::olaylariIsle(3000);

    // The files a locked board holds, so that the check is not of an empty folder.
    for (const char* ad : {"ay.kutu", "ay.lock", "lg.kutu", "lg.lock", "virelo_e.kutu", "virelo_e.lock", "Oturum.data"})
        EXPECT_TRUE(QFileInfo::exists(veri + '/' + ad)) << ad;
    if (d.hazirKlasor) {
        ASSERT_EQ(bozuk::kenaraAlinanlar(veri, "ay").size(), 1);
        EXPECT_TRUE(QFileInfo::exists(veri + "/app/resim/a.png"));
    }
    EXPECT_EQ(genisKipliler().join(", ").toStdString(), "");
    EXPECT_EQ(kip(disarisi) & 07777, mode_t(0644));
}

INSTANTIATE_TEST_SUITE_P(Klasorler, VeriKlasoruKipleriTest,
                         ::testing::Values(Durum{"LeftOpenByAnOlderBuild", true, 022},
                                           Durum{"MadeByTheProgramWithNoUmask", false, 0}),
                         [](const auto& i) { return std::string(i.param.ad); });

}  // namespace
