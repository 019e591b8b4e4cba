// The refused-code count and its wait as the data folder keeps them: a new
// object over the same folder is the program started again. The wall clock,
// the clock since boot and the boot's id are the test's own.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#include "helper/SifreDenemeSiniri.h"
#include "io/LogHelper.h"
#include "support/KutuFixture.h"

namespace {

constexpr qint64 dakika = 60 * 1000;
constexpr qint64 saat = 60 * dakika;

class SifreDenemeSiniriTest : public GenelFixture {
protected:
    void SetUp() override {
        GenelFixture::SetUp();
        Saat::testIcinAyarla([this] { return duvar; });
        SifreDenemeSiniri::testIcinAcilisSaatiAyarla({[this] { return acilis; }, [this] { return kimlik; }});
    }
    void TearDown() override {
        SifreDenemeSiniri::testIcinAcilisSaatiAyarla({});
        GenelFixture::TearDown();
    }
    // Both clocks move on together, as time passes.
    void gecsin(qint64 ms) {
        duvar += ms;
        acilis += ms;
    }
    // The machine starts again: a new boot whose clock starts near 0.
    void yenidenAcilsin(qint64 aradaMs) {
        duvar += aradaMs;
        acilis = 5000;
        kimlik = QStringLiteral("acilis-%1").arg(++acilisNo);
    }
    static void uc(SifreDenemeSiniri& s) {
        for (int i = 0; i < SifreDenemeSiniri::serbestYanlis; ++i) s.denendi();
    }
    QByteArray dosya() const {
        QFile f(SifreDenemeSiniri::dosyaYolu());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray log() { return test::bekle(LogHelper::inst().getLoglar()).bytes; }

    qint64 duvar = 1'700'000'000'000;
    qint64 acilis = 3'600'000;
    QString kimlik = QStringLiteral("acilis-0");
    int acilisNo = 0;
};

// The first wait (one minute) is started; then the clocks move, with or
// without a restart of the program or of the machine in between.
TEST_F(SifreDenemeSiniriTest, TheWaitByTheClocksWithinARunAcrossARestartAndAcrossAReboot) {
    enum class Ara { yok, programYeniden, makineYeniden };
    struct Durum {
        const char* ad;
        Ara ara;
        qint64 duvarMs;   // the wall clock's move
        qint64 acilisMs;  // the clock since boot's (within one boot)
        qint64 kalanMs;
    };
    const Durum durumlar[] = {
        {"20 s pass", Ara::yok, 20000, 20000, 40000},
        {"the clock set forward an hour within the run", Ara::yok, saat, 10000, 50000},
        {"the clock set back an hour within the run", Ara::yok, -saat, 10000, 50000},
        {"a restart 20 s on", Ara::programYeniden, 20000, 20000, 40000},
        {"the clock set forward an hour, then a restart", Ara::programYeniden, saat, 10000, 50000},
        {"the clock set back an hour, then a restart", Ara::programYeniden, -saat, 10000, 50000},
        {"a restart after the wait", Ara::programYeniden, dakika, dakika, 0},
        {"a reboot 20 s on", Ara::makineYeniden, 20000, 0, 40000},
        {"a reboot with the clock set back an hour", Ara::makineYeniden, -saat, 0, dakika},
        {"a reboot with the clock set forward past the end", Ara::makineYeniden, 2 * dakika, 0, 0},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        QFile::remove(SifreDenemeSiniri::dosyaYolu());
        std::optional<SifreDenemeSiniri> s(std::in_place);
        uc(*s);
        ASSERT_EQ(s->kalanMs(), dakika);
        if (d.ara == Ara::makineYeniden) {
            yenidenAcilsin(d.duvarMs);
        } else {
            duvar += d.duvarMs;
            acilis += d.acilisMs;
        }
        if (d.ara != Ara::yok) s.emplace();
        EXPECT_EQ(s->kalanMs(), d.kalanMs);
        EXPECT_EQ(s->arkaArkayaYanlis(), 3);
    }
}

// After a reboot the rest of the wait runs by the new boot's clock: setting
// the wall clock forward then, with a restart or without, does not end it.
TEST_F(SifreDenemeSiniriTest, AfterARebootTheRestRunsByTheNewBootsClock) {
    {
        SifreDenemeSiniri s;
        uc(s);
    }
    yenidenAcilsin(20000);
    SifreDenemeSiniri s;
    EXPECT_EQ(s.kalanMs(), 40000);
    duvar += saat;
    acilis += 10000;
    EXPECT_EQ(s.kalanMs(), 30000);
    EXPECT_EQ(SifreDenemeSiniri().kalanMs(), 30000);
}

TEST_F(SifreDenemeSiniriTest, TheCountGoesOnAcrossRestartsAndARightCodeClearsItForTheNextRunToo) {
    SifreDenemeSiniri().denendi();
    SifreDenemeSiniri().denendi();
    EXPECT_EQ(SifreDenemeSiniri().kalanMs(), 0);
    // The third refused code, in a third run, starts the wait.
    SifreDenemeSiniri().denendi();
    EXPECT_EQ(SifreDenemeSiniri().arkaArkayaYanlis(), 3);
    EXPECT_EQ(SifreDenemeSiniri().kalanMs(), dakika);
    gecsin(dakika);
    // The fourth doubles it, across a reboot as well.
    SifreDenemeSiniri().denendi();
    yenidenAcilsin(0);
    EXPECT_EQ(SifreDenemeSiniri().kalanMs(), 2 * dakika);
    gecsin(2 * dakika);
    SifreDenemeSiniri().dogru();
    EXPECT_EQ(SifreDenemeSiniri().arkaArkayaYanlis(), 0);
    SifreDenemeSiniri s;
    s.denendi();
    s.denendi();
    EXPECT_EQ(s.kalanMs(), 0);
}

// What a file that cannot be read or makes no sense gives: no fresh guesses.
// It counts as three codes refused just now, so the first wait runs, and it
// is logged and written over with a good one.
TEST_F(SifreDenemeSiniriTest, ADamagedFileOpensNoDoorItStartsTheFirstWait) {
    const std::string iyi = R"({"yanlis":0,"sureMs":0,"duvarBitisMs":0,"acilis":"","acilisBitisMs":0})";
    struct Durum {
        const char* ad;
        QByteArray icerik;
        bool klasor = false;  // a folder where the file should be
    };
    const Durum durumlar[] = {
        {"empty", ""},
        {"not JSON", "\x01\x02garbage"},
        {"cut short", QByteArray::fromStdString(iyi.substr(0, iyi.size() / 2))},
        {"a count below 0", R"({"yanlis":-1,"sureMs":0})"},
        {"a wait the count has not earned", R"({"yanlis":1,"sureMs":60000,"duvarBitisMs":0,"acilis":"x","acilisBitisMs":0})"},
        {"three without their wait", R"({"yanlis":3,"sureMs":0,"duvarBitisMs":0,"acilis":"","acilisBitisMs":0})"},
        {"a count as text", R"({"yanlis":"0","sureMs":0})"},
        {"a count as a fraction", R"({"yanlis":0.5,"sureMs":0})"},
        {"an end past the type's range",
         R"({"yanlis":3,"sureMs":60000,"duvarBitisMs":18446744073709551615,"acilis":"acilis-0","acilisBitisMs":1})"},
        {"a wait without its ends", R"({"yanlis":3,"sureMs":60000})"},
        {"an array", "[0,0,0,0,0]"},
        {"too long to be the count's", QByteArray(8000, ' ') + QByteArray::fromStdString(iyi)},
        {"a folder", "", true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString yol = SifreDenemeSiniri::dosyaYolu();
        QFile::remove(yol);
        QDir(yol).removeRecursively();
        if (d.klasor) {
            ASSERT_TRUE(QDir().mkdir(yol));
        } else {
            QFile f(yol);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(d.icerik);
        }
        const int logOnce = int(log().count("the refused-code count is damaged"));
        SifreDenemeSiniri s;
        EXPECT_EQ(s.kalanMs(), dakika);
        EXPECT_EQ(s.arkaArkayaYanlis(), 3);
        EXPECT_EQ(log().count("the refused-code count is damaged"), logOnce + 1);
        s.denendi();
        EXPECT_EQ(s.kalanMs(), 2 * dakika);
        // Written over: the next run reads the count it left.
        if (!d.klasor) {
            EXPECT_EQ(SifreDenemeSiniri().kalanMs(), 2 * dakika) << dosya().toStdString();
        }
    }
    // A good file is not damaged.
    QDir(SifreDenemeSiniri::dosyaYolu()).removeRecursively();
    QFile f(SifreDenemeSiniri::dosyaYolu());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(iyi));
    f.close();
    EXPECT_EQ(SifreDenemeSiniri().kalanMs(), 0);
    EXPECT_EQ(SifreDenemeSiniri().arkaArkayaYanlis(), 0);
}

// The school's secret lies in the same folder: the file is the owner's alone,
// whatever the umask, and every write replaces the whole file at once (a
// power cut then leaves the old count or the new), never writing into it.
TEST_F(SifreDenemeSiniriTest, TheFileIsTheOwnersAloneAndReplacedWhole) {
    const QString yol = SifreDenemeSiniri::dosyaYolu();
    const QString eski = dir.filePath(QStringLiteral("eski"));
    for (mode_t umask : {mode_t(0), mode_t(022), mode_t(0277)}) {
        SCOPED_TRACE(umask);
        QFile::remove(yol);
        const mode_t onceki = ::umask(umask);
        SifreDenemeSiniri s;
        s.denendi();
        const QByteArray ilk = dosya();
        QFile::remove(eski);
        ASSERT_EQ(::link(QFile::encodeName(yol).constData(), QFile::encodeName(eski).constData()), 0);
        s.denendi();
        ::umask(onceki);
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(yol).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        // The old file was left as it was, under its other name.
        QFile e(eski);
        ASSERT_TRUE(e.open(QIODevice::ReadOnly));
        EXPECT_EQ(e.readAll(), ilk);
        EXPECT_NE(dosya(), ilk);
        EXPECT_FALSE(QFile::exists(yol + QStringLiteral(".tmp")));
    }
}

// A count that cannot be written still holds for the run, and the log says so.
TEST_F(SifreDenemeSiniriTest, ACountThatCannotBeKeptStillHoldsForTheRun) {
    auto a = KurulumAyar::testDegerleri();
    a["store/data_folder"] = dir.filePath(QStringLiteral("yok/veri"));
    KurulumAyar::testIcinAyarla(a);
    SifreDenemeSiniri s;
    uc(s);
    gecsin(10000);
    EXPECT_EQ(s.kalanMs(), 50000);
    EXPECT_FALSE(QFile::exists(SifreDenemeSiniri::dosyaYolu()));
    a["store/data_folder"] = dir.path();
    KurulumAyar::testIcinAyarla(a);
    EXPECT_TRUE(log().contains("the refused-code count cannot be kept")) << log().toStdString();
}

}  // namespace
