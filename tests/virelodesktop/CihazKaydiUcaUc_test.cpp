// End to end: what the real program tells the service about itself at start,
// under a Turkish platform locale.

#include "XvfbTahta.h"

#include <QRegularExpression>

namespace {

// The version the top CMakeLists.txt gives the project, read from the file itself.
QString projeSurumu() {
    QFile f(QStringLiteral(VIRELO_SOURCE_DIR "/CMakeLists.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto m = QRegularExpression(QStringLiteral(R"(project\(\s*virelo\s+VERSION\s+([0-9][0-9.]*))"))
                       .match(QString::fromUtf8(f.readAll()));
    return m.hasMatch() ? m.captured(1) : QString();
}

// The board's platform locale: LANG alone, as a Turkish installation sets it.
// Only the program started while it is set sees it.
class TurkceOrtam {
public:
    TurkceOrtam() {
        for (const char* ad : kAdlar) _eski.emplace_back(ad, qgetenv(ad), qEnvironmentVariableIsSet(ad));
        for (const char* ad : kAdlar) qunsetenv(ad);
        qputenv("LANG", "tr_TR.UTF-8");
    }
    ~TurkceOrtam() {
        for (const auto& [ad, deger, var] : _eski)
            if (var) qputenv(ad, deger);
            else qunsetenv(ad);
    }

private:
    static constexpr const char* kAdlar[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LC_NUMERIC"};
    std::vector<std::tuple<const char*, QByteArray, bool>> _eski;
};

class CihazKaydiUcaUcTest : public XvfbTahta {
protected:
    std::optional<standin::Istek> ilkIstek(int s, int i, int beklemeMs) {
        std::optional<standin::Istek> bulunan;
        test::bekleKi([&] {
            for (const standin::Istek& r : sunucu->istekler())
                if (r.s == s && r.i == i) {
                    bulunan = r;
                    return true;
                }
            return false;
        }, beklemeMs);
        return bulunan;
    }
    void durdur() {
        program.terminate();
        if (!program.waitForFinished(5000)) program.kill();
        program.waitForFinished(2000);
        QFile::remove(dir.filePath(QStringLiteral("calisma/virelodesktop")));
    }
};

TEST_F(CihazKaydiUcaUcTest, RegistrationAndCheckCarryTheBuildsVersionAndThePlatformsLocale) {
    const std::string surum = projeSurumu().toStdString();
    ASSERT_FALSE(surum.empty());
    {
        TurkceOrtam ortam;
        programiBaslat();
    }
    const auto kayit = ilkIstek(1, 1, 60000);
    ASSERT_TRUE(kayit) << "no registration";
    EXPECT_EQ(kayit->d["g"], surum);
    EXPECT_EQ(kayit->d["e"], "tr_TR");
    ASSERT_TRUE(test::bekleKi([&] { return QDir(dir.filePath("calisma/veri")).entryList({"ch.*"}).size() > 0; }, 10000));
    test::olaylariIsle(1000);
    durdur();

    // The next start only checks the stored registration.
    {
        TurkceOrtam ortam;
        programiBaslat();
    }
    const auto kontrol = ilkIstek(1, 2, 60000);
    ASSERT_TRUE(kontrol) << "no check";
    EXPECT_EQ(kontrol->d["e"], surum);
    EXPECT_EQ(kontrol->d["h"], "tr_TR");
}

}  // namespace
