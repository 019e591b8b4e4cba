/*
 * Tests the file helpers against the fixture's temporary data folder, with a fake picker and a
 * fake sharer installed through static setters so no real dialog or share runs. SetUp installs the
 * fakes and a KayitSesCalici for SesHelper, and TearDown clears them again so later tests start
 * without them. The cases cover how the data-folder switch chooses folders, making and emptying
 * folders, and writing shareable files into a private per-user folder without following links.
 * They also cover file-name cleaning, size texts, image detection, and a real QML file dialog
 * driven through its accept and reject.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

#include "ayar/AyarTestFixture.h"
#include "io/FileHelper.h"
#include "io/SesHelper.h"
#include "widget/bildirim/Bildirim.h"

namespace {

// Returns whatever cevap holds, where nullopt means the dialog was cancelled, and increments cagri
// on each call.
class SahteDosyaSecici : public DosyaSecici {
public:
    std::optional<QStringList> cevap;
    int cagri = 0;
    QCoro::Task<std::optional<QStringList>> dosyaSec() override {
        ++cagri;
        co_return cevap;
    }
};

// Keeps each list of paths passed to paylas, so a test can check that a single share call carried
// every file.
class SahtePaylasici : public DosyaPaylasici {
public:
    QList<QStringList> paylasilanlar;
    QCoro::Task<> paylas(QStringList yollar) override {
        paylasilanlar << yollar;
        co_return;
    }
};

// The data folder points at the fixture's temporary folder; the switch is off, so the
// documents and temporary folders are inside it.
class FileHelperTest : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        // With the switch off, the folders come from the fixture's temporary folder rather than
        // the system documents and temp locations.
        FileHelper::setVeriKlasoruAnahtari(false);
        FileHelper::setDosyaSecici(secici);
        FileHelper::setDosyaPaylasici(paylasici);
        SesHelper::setCalici(std::make_shared<KayitSesCalici>());
    }
    void TearDown() override {
        FileHelper::setVeriKlasoruAnahtari(false);
        FileHelper::setDosyaSecici(nullptr);
        FileHelper::setDosyaPaylasici(nullptr);
        SesHelper::setCalici(nullptr);
        AyarTestFixture::TearDown();
    }
    // Writes the bytes into kaynak, a temporary folder separate from the fixture's data folder,
    // and returns the path so the fake picker can hand it out.
    QString dosyaYaz(const QString& ad, const QByteArray& b) {
        const QString yol = kaynak.filePath(ad);
        QFile f(yol);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return yol;
    }
    // Gives empty bytes when the file cannot be opened, so a missing file never matches any
    // expected non-empty content.
    QByteArray oku(const QString& yol) {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::shared_ptr<SahteDosyaSecici> secici = std::make_shared<SahteDosyaSecici>();
    std::shared_ptr<SahtePaylasici> paylasici = std::make_shared<SahtePaylasici>();
    QTemporaryDir kaynak;
};

}  // namespace

// With store/data_folder removed, the base folder falls back to a fixed path; a configured folder
// gets a trailing slash. The last line puts back the test defaults for later tests.
TEST(FileHelperVeriKlasoru, DefaultsToTheFixedFolder) {
    auto ayar = KurulumAyar::testDegerleri();
    ayar.remove("store/data_folder");
    KurulumAyar::testIcinAyarla(ayar);
    EXPECT_EQ(FileHelper::linuxAnaKlasor(), "/usr/bin/korvista/8/");
    ayar["store/data_folder"] = "/srv/virelo";
    KurulumAyar::testIcinAyarla(ayar);
    EXPECT_EQ(FileHelper::linuxAnaKlasor(), "/srv/virelo/");
    KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
}

TEST_F(FileHelperTest, SwitchChoosesTheFolders) {
    EXPECT_EQ(test::bekle(FileHelper::getAppDocKlasor()), dir.path() + "/app");
    EXPECT_EQ(test::bekle(FileHelper::getTempKlasor()), dir.path() + "/temp");
    FileHelper::setVeriKlasoruAnahtari(true);
    EXPECT_EQ(test::bekle(FileHelper::getAppDocKlasor()),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(test::bekle(FileHelper::getTempKlasor()), QStandardPaths::writableLocation(QStandardPaths::TempLocation));
}

TEST_F(FileHelperTest, FoldersAreMadeAndEmptied) {
    // getKlasor creates the relative path under the app folder and returns it with a trailing
    // slash.
    const QString k = test::bekle(FileHelper::getKlasor("a/b"));
    EXPECT_EQ(k, dir.path() + "/app/a/b/");
    EXPECT_TRUE(QDir(k).exists());
    QDir(k).mkpath("ic/ice");
    QFile f(k + "ic/x.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Emptying removes nested folders and files but keeps the folder itself; the isEmpty flags
    // also count hidden entries.
    test::bekle(FileHelper::klasoruBosalt(k));
    EXPECT_TRUE(QDir(k).exists());
    EXPECT_TRUE(QDir(k).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    const QString g = test::bekle(FileHelper::getGeciciKlasor());
    EXPECT_EQ(g, dir.path() + "/app/gecici/");
    QFile eski(g + "eski.bin");
    ASSERT_TRUE(eski.open(QIODevice::WriteOnly));
    eski.close();
    // A second call to getGeciciKlasor empties the folder again, so a file left over from earlier
    // use is gone.
    test::bekle(FileHelper::getGeciciKlasor());
    EXPECT_FALSE(QFile::exists(g + "eski.bin"));
}

TEST_F(FileHelperTest, TemporaryFileNameLosesSeparatorsAndReplacesEarlierFile) {
    // The private share folder's name ends with the effective user id, giving each user a folder
    // of its own under the shared temp folder.
    const QString ozel = dir.path() + "/temp/virelo-paylas-" + QString::number(::geteuid());
    // Slashes and backslashes are removed and leading dots stripped: "../../etc/pass\\wd" becomes
    // "....etcpasswd" and then "etcpasswd". By the same steps "/./" and "..." end up empty, and
    // "\n" loses its control character, so those names throw.
    const QString yol = test::bekle(FileHelper::dosyaYazGecici("bir", "../../etc/pass\\wd"));
    EXPECT_EQ(yol, ozel + "/etcpasswd");
    EXPECT_EQ(oku(yol), "bir");
    // The same name writes over the earlier file instead of making a second one.
    test::bekle(FileHelper::dosyaYazGecici("iki", "../../etc/pass\\wd"));
    EXPECT_EQ(oku(yol), "iki");
    // Names that are folders, hidden files or nothing once cleaned are refused or made plain.
    for (const QString& ad : {QString("/"), QString(".."), QString("/./"), QString(), QString("..."), QString("\n")})
        EXPECT_THROW(test::bekle(FileHelper::dosyaYazGecici("x", ad)), std::runtime_error) << ad.toStdString();
    const struct {
        QString verilen, duz;
    } adlar[] = {{".bashrc", "bashrc"},
                 {"..\\..\\.ssh", "ssh"},
                 {"not..txt", "not..txt"},
                 {"sat\nir\t.txt", "satir.txt"},
                 {"Günlükler.log", "Günlükler.log"}};
    for (const auto& a : adlar) EXPECT_EQ(FileHelper::duzDosyaAdi(a.verilen), a.duz) << a.verilen.toStdString();
    // A 300-character name is refused outright rather than cut short.
    EXPECT_THROW(FileHelper::duzDosyaAdi(QString(300, 'a')), std::runtime_error);
}

// The shared temporary folder is anybody's: links planted there or in the
// program's own folder are never followed, and a folder that is not the
// program's own is not written into.
TEST_F(FileHelperTest, SharingWritesOnlyIntoAPrivateFolderAndFollowsNoLink) {
    const QString temp = dir.path() + "/temp";
    const QString ozel = temp + "/virelo-paylas-" + QString::number(::geteuid());
    QDir().mkpath(temp);
    const QString hedef = kaynak.filePath("hedef");
    QFile h(hedef);
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    h.write("dokunulmamali");
    h.close();
    auto hedefAyni = [&] { return oku(hedef) == "dokunulmamali"; };

    // Where the file used to go: a link named as the attachment.
    ASSERT_TRUE(QFile::link(hedef, temp + "/rapor.txt"));
    // The file goes into the private folder, not the temp root where the link waits, so the link's
    // target keeps its content.
    const QString yol = test::bekle(FileHelper::dosyaYazGecici("ek", "rapor.txt"));
    EXPECT_EQ(yol, ozel + "/rapor.txt");
    EXPECT_TRUE(hedefAyni());
    // lstat does not follow links, so these checks prove the private folder is a real directory
    // with mode 0700 owned by the effective user, and the file is a regular file with no group or
    // other permission bits.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(ozel).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    ASSERT_EQ(::lstat(QFile::encodeName(yol).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0077, 0u);

    // A link inside the program's folder is replaced by the file, not written through.
    ASSERT_TRUE(QFile::remove(yol));
    ASSERT_TRUE(QFile::link(hedef, yol));
    test::bekle(FileHelper::dosyaYazGecici("ek2", "rapor.txt"));
    EXPECT_TRUE(hedefAyni());
    ASSERT_EQ(::lstat(QFile::encodeName(yol).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(oku(yol), "ek2");

    // The folder itself planted as a link to another folder, or made by another
    // user, or open to others: nothing is written.
    QDir(ozel).removeRecursively();
    const QString baska = kaynak.filePath("baska");
    QDir().mkpath(baska);
    // The private folder's path is now a link to another folder, so the write must throw and leave
    // baska empty.
    ASSERT_TRUE(QFile::link(baska, ozel));
    EXPECT_THROW(test::bekle(FileHelper::dosyaYazGecici("x", "rapor.txt")), std::runtime_error);
    EXPECT_FALSE(QFile::exists(baska + "/rapor.txt"));
    QFile::remove(ozel);
    ASSERT_EQ(::mkdir(QFile::encodeName(ozel).constData(), 0700), 0);
    // Changing the owner needs root, so the foreign-owner case runs only then; ownership goes back
    // to 0 afterwards so the chmod below and the cleanup still work.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(ozel).constData(), 65534, 65534), 0);
        EXPECT_THROW(test::bekle(FileHelper::dosyaYazGecici("x", "rapor.txt")), std::runtime_error);
        ASSERT_EQ(::chown(QFile::encodeName(ozel).constData(), 0, 0), 0);
    }
    // A folder open to everyone is refused even when the user owns it, and nothing is created
    // inside it.
    ASSERT_EQ(::chmod(QFile::encodeName(ozel).constData(), 0777), 0);
    EXPECT_THROW(test::bekle(FileHelper::dosyaYazGecici("x", "rapor.txt")), std::runtime_error);
    EXPECT_FALSE(QFile::exists(ozel + "/rapor.txt"));
}

TEST_F(FileHelperTest, ShareWritesEveryFileThenHandsThemOverAtOnce) {
    // Each DosyaData holds a name, the content and an extension; the shared path is the name plus
    // "." plus the extension.
    const QList<DosyaData> dosyalar = {{"Günlükler", "log içerik", "log"}, {"resim", "\x89PNG", "png"}};
    EXPECT_TRUE(test::bekle(FileHelper::paylasVeyaIndir(dosyalar)));
    // Exactly one paylas call, carrying both paths in input order, shows that every file is
    // written first and then all are shared together.
    ASSERT_EQ(paylasici->paylasilanlar.size(), 1);
    const QStringList yollar = paylasici->paylasilanlar.front();
    const QString ozel = dir.path() + "/temp/virelo-paylas-" + QString::number(::geteuid());
    EXPECT_EQ(yollar, (QStringList{ozel + "/Günlükler.log", ozel + "/resim.png"}));
    EXPECT_EQ(oku(yollar[0]), "log içerik");
    EXPECT_TRUE(test::bekle(FileHelper::dosyaAc(dosyalar[0])));
}

TEST_F(FileHelperTest, PickedFilesBecomeDosyaData) {
    // The callback runs only on refusal; the desktop never refuses, so FAIL inside it flags any
    // call.
    EXPECT_TRUE(test::bekle(FileHelper::isYetkiVar([] { FAIL() << "the desktop never refuses"; })));

    secici->cevap = QStringList{dosyaYaz("rapor.tar.gz", "gz"), dosyaYaz("BENIOKU", "metin")};
    const auto liste = test::bekle(FileHelper::dosyaDataSecDialog());
    ASSERT_EQ(liste.size(), 2);
    // Only the last dot splits the name: "rapor.tar.gz" gives ad "rapor.tar" and uzanti "gz",
    // while "BENIOKU" gets an empty extension.
    EXPECT_EQ(liste[0].ad, "rapor.tar");
    EXPECT_EQ(liste[0].uzanti, "gz");
    EXPECT_EQ(liste[0].bytes, "gz");
    EXPECT_EQ(liste[1].ad, "BENIOKU");
    EXPECT_EQ(liste[1].uzanti, "");
    EXPECT_EQ(liste[1].bytes, "metin");
    // The temporary pick folder is prepared empty.
    EXPECT_TRUE(QDir(dir.path() + "/app/gecici").exists());

    secici->cevap = std::nullopt;  // cancelled
    EXPECT_TRUE(test::bekle(FileHelper::dosyaDataSecDialog()).isEmpty());
}

TEST_F(FileHelperTest, UnreadablePickShowsAnErrorAndKeepsWhatWasRead) {
    // The middle path was never written, so reading it fails.
    secici->cevap = QStringList{dosyaYaz("a.txt", "A"), kaynak.filePath("olmayan.txt"), dosyaYaz("c.txt", "C")};
    QSignalSpy bar(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
    const auto liste = test::bekle(FileHelper::dosyaDataSecDialog());
    // Reading stops at the unreadable file: "a.txt" is kept, "c.txt" after it is not read, and a
    // single notification is shown.
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste[0].ad, "a");
    ASSERT_EQ(bar.count(), 1);
    // The first argument of bildirimGosterildi carries the notification colour, here the error
    // colour.
    EXPECT_EQ(bar.at(0).at(0).value<QColor>().rgba(), Bildirim::hataRengi);
}

TEST(FileHelperSaf, FileSizeTexts) {
    // Sizes step by 1024 with one decimal; 0 and negative values give "0 B" with no decimal. For
    // example 1536 / 1024 gives 1.5 KB, and 1048575 bytes is 1023.999 KB, which rounds to "1024.0
    // KB".
    const std::pair<qint64, const char*> durumlar[] = {
        {0, "0 B"},          {-3, "0 B"},          {1, "1.0 B"},
        {1023, "1023.0 B"},  {1024, "1.0 KB"},     {1536, "1.5 KB"},
        {1048576, "1.0 MB"}, {1073741824, "1.0 GB"}, {1099511627776LL, "1.0 TB"},
        {1048575, "1024.0 KB"},  // one decimal rounds up, the unit does not change
    };
    for (auto [b, metin] : durumlar) EXPECT_EQ(FileHelper::getFileSize(b), metin) << b;
}

TEST(FileHelperSaf, ImageFilesByExtension) {
    // Only the last extension counts, ignoring case: "B.JPG" and "e.tar.png" match. "a.png.txt", a
    // bare "png", gif, and a folder named x.png do not.
    for (const char* y : {"a.png", "/x/y/B.JPG", "c.jpeg", "d.bmp", "e.tar.png"})
        EXPECT_TRUE(FileHelper::isResimDosyasi(QString(y))) << y;
    for (const char* y : {"a.gif", "png", "a.png.txt", "/x.png/y", ""})
        EXPECT_FALSE(FileHelper::isResimDosyasi(QString(y))) << y;
    EXPECT_FALSE(FileHelper::isResimDosyasi(std::nullopt));
    EXPECT_EQ(DosyaData::getDosyaUzantiNoktasiz("/a/b/BENIOKU"), "");
    EXPECT_EQ(DosyaData::getDosyaUzantiNoktasiz("/a/b/arsiv.tar.gz"), "gz");
}

// Drives a real QML file dialog over a shown window: the test sets the selected file on the
// dialog's on-screen part and accepts, then a second run rejects.
TEST(QuickDosyaSecici, AcceptedDialogGivesThePathCancelGivesNone) {
    QTemporaryDir d;
    const QString yol = d.filePath("secilen.txt");
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    QQmlEngine motor;
    QQuickWindow pencere;
    pencere.resize(800, 600);
    pencere.show();
    QuickDosyaSecici secici(&motor, &pencere);

    // The outer optional shows whether the coroutine has finished; the inner one is the picker's
    // answer, empty on cancel.
    std::optional<std::optional<QStringList>> sonuc;
    auto calistir = [&]() -> QCoro::Task<> { sonuc = co_await secici.dosyaSec(); };
    // The task is kept in t so the coroutine stays alive while bekleKi runs the event loop.
    auto t = calistir();
    ASSERT_TRUE(test::bekleKi([&] { return secici.acikDialog() != nullptr; }));
    QObject* dialog = secici.acikDialog();
    EXPECT_TRUE(dialog->property("visible").toBool());
    // The dialog takes the file its on-screen part has selected, as a user's click would.
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(d.path()));
    QObject* ekran = nullptr;
    // The on-screen dialog part appears as a child of the window only after the dialog shows, so
    // the test waits for it by class name.
    ASSERT_TRUE(test::bekleKi([&] {
        for (QObject* o : pencere.findChildren<QObject*>())
            if (o->inherits("QQuickFileDialogImpl")) ekran = o;
        return ekran != nullptr;
    }));
    ekran->setProperty("selectedFile", QUrl::fromLocalFile(yol));
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(test::bekleKi([&] { return sonuc.has_value(); }));
    ASSERT_TRUE(sonuc->has_value());
    EXPECT_EQ(**sonuc, QStringList{yol});

    sonuc.reset();
    // A fresh call opens a new dialog; rejecting it must finish with an empty inner optional.
    auto t2 = calistir();
    ASSERT_TRUE(test::bekleKi([&] { return secici.acikDialog() != nullptr; }));
    QMetaObject::invokeMethod(secici.acikDialog(), "reject");
    ASSERT_TRUE(test::bekleKi([&] { return sonuc.has_value(); }));
    EXPECT_FALSE(sonuc->has_value());
}
