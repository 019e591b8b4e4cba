/*
 * Finds and prepares the program's folders, reads files the user picks, writes files into a
 * private temporary folder and passes them to the sharer, and formats sizes. A process-wide switch
 * chooses between the platform's documents and temporary folders and subfolders of the
 * installation's data folder; the picker and the sharer are process-wide and replaceable, the
 * sharer made lazily as the desktop one. Picking first empties the "gecici" folder, asks for
 * permission, then awaits the Qt Quick dialog's accepted or rejected signal through DialogBekci.
 * Sharing writes each file with descriptor-relative calls that refuse links and foreign folders,
 * then hands all paths to the sharer at once.
 */
#include "io/FileHelper.h"

#include "io/DialogBekci.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QWindow>
#include <qcoro/qcorosignal.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "ayar/KurulumAyar.h"
#include "ayar/dil/DilGenel.h"
#include "widget/bildirim/Bildirim.h"

namespace {

// Function-local statics, made on first use, hold the switch, the picker and the sharer for the
// whole process.
bool& anahtar() {
    static bool a = false;
    return a;
}
std::shared_ptr<DosyaSecici>& seciciRef() {
    static std::shared_ptr<DosyaSecici> s;
    return s;
}
std::shared_ptr<DosyaPaylasici>& paylasiciRef() {
    static std::shared_ptr<DosyaPaylasici> p;
    return p;
}

// Drops trailing slashes but never reduces "/" to nothing; "/data/" becomes "/data", which keeps
// veriAltKlasoru from producing "//".
QString sonEgiksiz(QString yol) {
    while (yol.size() > 1 && yol.endsWith('/')) yol.chop(1);
    return yol;
}

QString veriAltKlasoru(const QString& ad) { return sonEgiksiz(FileHelper::linuxAnaKlasor()) + '/' + ad; }

// mkpath also makes missing parents and succeeds when the folder already exists; only a real
// failure throws.
void klasorYap(const QString& yol) {
    if (!QDir().mkpath(yol)) throw std::runtime_error("folder could not be made: " + yol.toStdString());
}

}  // namespace


QuickDosyaSecici::QuickDosyaSecici(QQmlEngine* motor, QWindow* pencere) : _motor(motor), _pencere(pencere) {}

QCoro::Task<std::optional<QStringList>> QuickDosyaSecici::dosyaSec() {
    if (!_motor) throw std::runtime_error("no QML engine for the file dialog");
    QQmlComponent bilesen(_motor);
    // The dialog is made from inline QML, so its type is only known at run time and the
    // connections below use the string-based SIGNAL and SLOT forms.
    bilesen.setData("import QtQuick\nimport QtQuick.Dialogs\nFileDialog { fileMode: FileDialog.OpenFile }\n", QUrl());
    QPointer<QObject> dialog = bilesen.create();
    if (!dialog) throw std::runtime_error("file dialog could not be made: " + bilesen.errorString().toStdString());
    // The unique_ptr deletes the dialog when the coroutine ends, and the watcher with it, since
    // the watcher is the dialog's child; the QPointer tells whether the dialog has already gone.
    std::unique_ptr<QObject> sahip(dialog.data());
    dialog->setProperty("parentWindow", QVariant::fromValue(_pencere));
    auto* bekci = new DialogBekci(dialog);
    QObject::connect(dialog, SIGNAL(accepted()), bekci, SLOT(kabulEdildi()));
    QObject::connect(dialog, SIGNAL(rejected()), bekci, SLOT(reddedildi()));
    // _acik is set only while the dialog is shown, so acikDialog can reach it from outside during
    // the wait.
    _acik = dialog;
    QMetaObject::invokeMethod(dialog, "open");
    co_await qCoro(bekci, &DialogBekci::bitti);
    _acik = nullptr;
    // Cancelling, a destroyed dialog and a non-local selection all give no result rather than an
    // error.
    if (!dialog || !bekci->kabul) co_return std::nullopt;
    const QUrl secilen = dialog->property("selectedFile").toUrl();
    if (!secilen.isLocalFile()) co_return std::nullopt;
    co_return QStringList{secilen.toLocalFile()};
}

QCoro::Task<> MasaustuDosyaPaylasici::paylas(QStringList yollar) {
    QSet<QString> klasorler;
    // The set keeps each folder once, so five files in one folder open one file-manager window.
    for (const QString& y : yollar) klasorler.insert(QFileInfo(y).absolutePath());
    for (const QString& k : klasorler) QDesktopServices::openUrl(QUrl::fromLocalFile(k));
    co_return;
}

QString FileHelper::linuxAnaKlasor() { return KurulumAyar::inst().veriKlasoru(); }

void FileHelper::setVeriKlasoruAnahtari(bool acik) { anahtar() = acik; }
bool FileHelper::veriKlasoruAnahtari() { return anahtar(); }

QCoro::Task<QString> FileHelper::getAppDocKlasor() {
    // With the switch on, the platform folder is used with trailing slashes dropped; off, the
    // "app" folder inside the data folder.
    if (anahtar()) co_return sonEgiksiz(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    co_return veriAltKlasoru(QStringLiteral("app"));
}

QCoro::Task<QString> FileHelper::getTempKlasor() {
    if (anahtar()) co_return sonEgiksiz(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    co_return veriAltKlasoru(QStringLiteral("temp"));
}

QCoro::Task<QString> FileHelper::getKlasor(QString ad) {
    // The path ends in "/" and is made, with its parents, before it is returned.
    const QString yol = co_await getAppDocKlasor() + '/' + ad + '/';
    klasorYap(yol);
    co_return yol;
}

QCoro::Task<> FileHelper::klasoruBosalt(QString klasor) {
    QDir d(klasor);
    // A missing folder is simply made; one that cannot be fully removed throws before anything is
    // made again.
    if (d.exists() && !d.removeRecursively())
        throw std::runtime_error("folder could not be emptied: " + klasor.toStdString());
    klasorYap(klasor);
    co_return;
}

QCoro::Task<QString> FileHelper::getGeciciKlasor() {
    const QString yol = co_await getKlasor(QStringLiteral("gecici"));
    // Each call wipes whatever an earlier one left in the folder.
    co_await klasoruBosalt(yol);
    co_return yol;
}

QCoro::Task<bool> FileHelper::isYetkiVar(std::function<void()> reddedildi) {
    // The desktop knows no storage permission: it counts as granted.
    co_return true;
}

QCoro::Task<QList<DosyaData>> FileHelper::dosyaDataSecDialog() {
    // Empties the "gecici" folder before any picking; its path is not used further here.
    co_await getGeciciKlasor();
    const bool yetki =
        co_await isYetkiVar([] { Bildirim::hata(DilGenel::inst().islemIcinIzinVermediniz); });
    if (!yetki) co_return QList<DosyaData>{};

    QList<DosyaData> sonuc;
    try {
        DosyaSecici* secici = dosyaSecici();
        if (!secici) throw std::runtime_error("no file dialog on this display");
        const auto yollar = co_await secici->dosyaSec();
        // Cancel gives an empty list; a file that cannot be opened throws inside the try, so a
        // Bildirim error is shown and the files read before it are still returned.
        if (!yollar) co_return sonuc;
        for (const QString& yol : *yollar) {
            QFile f(yol);
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("file could not be read: " + yol.toStdString());
            DosyaData d;
            d.uzanti = DosyaData::getDosyaUzantiNoktasiz(yol);
            const QString ad = QFileInfo(yol).fileName();
            // The name loses the extension and its dot: "rapor.pdf" gives ad "rapor" and uzanti
            // "pdf"; without a dot the whole name stays and uzanti is empty.
            d.ad = d.uzanti.isEmpty() ? ad : ad.left(ad.size() - d.uzanti.size() - 1);
            d.bytes = f.readAll();
            sonuc << d;
        }
    } catch (const std::exception& e) {
        Bildirim::hata(QString::fromStdString(e.what()));
    }
    co_return sonuc;
}

QString FileHelper::duzDosyaAdi(QString ad) {
    ad.remove('/').remove('\\');
    ad.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    // No hidden file, and nothing left of "." or "..".
    while (ad.startsWith('.')) ad.remove(0, 1);
    // The limit is on the name's bytes in the file-system encoding, not on QChars; "../a.txt" ends
    // as "a.txt", while ".." ends empty and throws.
    if (ad.isEmpty() || QFile::encodeName(ad).size() > NAME_MAX)
        throw std::runtime_error("not a file name: " + ad.toStdString());
    return ad;
}

QCoro::Task<QString> FileHelper::dosyaYazGecici(QByteArray bytes, QString ad) {
    ad = duzDosyaAdi(ad);
    const QString ust = co_await getTempKlasor();
    klasorYap(ust);
    // The shared temporary folder is anybody's: the files go into a folder of
    // this user's own inside it, and nothing there is followed as a link.
    const QString klasor = ust + QStringLiteral("/virelo-paylas-") + QString::number(::geteuid());
    const QByteArray k = QFile::encodeName(klasor);
    // An existing entry is accepted here only to be checked after opening: O_NOFOLLOW fails on a
    // link, and fstat requires a directory owned by this user with no group or other permission
    // bits.
    if (::mkdir(k.constData(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("folder could not be made: " + klasor.toStdString() + ": " + std::strerror(errno));
    const int kfd = ::open(k.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (kfd < 0 || ::fstat(kfd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077)) {
        if (kfd >= 0) ::close(kfd);
        throw std::runtime_error("not a private folder of this program: " + klasor.toStdString());
    }
    const QByteArray a = QFile::encodeName(ad);
    // The bytes replace an earlier file of the name: it goes first, and the new one is made afresh.
    if (::unlinkat(kfd, a.constData(), 0) != 0 && errno != ENOENT) {
        ::close(kfd);
        throw std::runtime_error("file could not be replaced: " + ad.toStdString());
    }
    const int fd = ::openat(kfd, a.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(kfd);
    const QString yol = klasor + '/' + ad;
    bool tamam = fd >= 0;
    // write may take fewer bytes than asked, so the loop resumes at the offset; an interruption
    // retries, and 0 or any other error ends it as a failure; empty bytes skip the loop entirely.
    for (qsizetype yazilan = 0; tamam && yazilan < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + yazilan, static_cast<size_t>(bytes.size() - yazilan));
        if (n < 0 && errno == EINTR) continue;
        tamam = n > 0;
        if (tamam) yazilan += n;
    }
    // A failing close also counts as a failed write, since some write errors surface only there.
    if (fd >= 0 && ::close(fd) != 0) tamam = false;
    if (!tamam) throw std::runtime_error("file could not be written: " + yol.toStdString());
    co_return yol;
}

QCoro::Task<bool> FileHelper::paylasVeyaIndir(QList<DosyaData> dosyalar) {
    QStringList yollar;
    // Files are written one at a time; a write that throws stops the whole call before anything is
    // shared.
    for (const DosyaData& d : dosyalar) yollar << co_await dosyaYazGecici(d.bytes, d.adVeUzanti());
    std::shared_ptr<DosyaPaylasici> p = paylasiciRef();
    // Made lazily as the desktop sharer when no sharer has been set.
    if (!p) p = paylasiciRef() = std::make_shared<MasaustuDosyaPaylasici>();
    co_await p->paylas(yollar);
    co_return true;
}

QCoro::Task<bool> FileHelper::dosyaAc(DosyaData) { co_return true; }

QString FileHelper::getFileSize(qint64 bayt) {
    // Zero and negative sizes both give "0 B".
    if (bayt < 1) return QStringLiteral("0 B");
    static const char* birimler[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    // floor(log1024(b)) by whole divisions, exact at the powers of 1024.
    int n = 0;
    // 1536 bytes: one division leaves 1, so n is 1 and 1536/1024 prints as "1.5 KB"; 1024 itself
    // gives "1.0 KB".
    for (qint64 b = bayt; b >= 1024 && n < 8; b /= 1024) ++n;
    double deger = static_cast<double>(bayt);
    for (int i = 0; i < n; ++i) deger /= 1024.0;
    return QString::number(deger, 'f', 1) + QLatin1Char(' ') + QLatin1String(birimler[n]);
}

bool FileHelper::isResimDosyasi(const std::optional<QString>& yol) {
    if (!yol) return false;
    const QString ad = QFileInfo(*yol).fileName();
    const qsizetype nokta = ad.lastIndexOf('.');
    if (nokta < 0) return false;
    static const QSet<QString> resimler = {".png", ".jpg", ".jpeg", ".bmp"};
    // The extension is taken from the last dot with the dot kept and lowered, so "foto.JPG"
    // matches ".jpg".
    return resimler.contains(ad.mid(nokta).toLower());
}

// A raw pointer; null until setDosyaSecici has been called, which dosyaDataSecDialog reports as an
// error.
DosyaSecici* FileHelper::dosyaSecici() { return seciciRef().get(); }
void FileHelper::setDosyaSecici(std::shared_ptr<DosyaSecici> s) { seciciRef() = std::move(s); }

DosyaPaylasici& FileHelper::dosyaPaylasici() {
    auto& p = paylasiciRef();
    if (!p) p = std::make_shared<MasaustuDosyaPaylasici>();
    return *p;
}
void FileHelper::setDosyaPaylasici(std::shared_ptr<DosyaPaylasici> p) { paylasiciRef() = std::move(p); }

