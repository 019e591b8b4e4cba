#pragma once
// Folders and files of the program. On the desktop there is no storage
// permission to ask for and the file picker keeps no copies of its own.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "io/DosyaData.h"

// The file-open dialog seam: the chosen paths, or none when cancelled.
class DosyaSecici {
public:
    virtual ~DosyaSecici() = default;
    virtual QCoro::Task<std::optional<QStringList>> dosyaSec() = 0;
};

// The file-sharing seam: hands the written files to the platform at once.
class DosyaPaylasici {
public:
    virtual ~DosyaPaylasici() = default;
    virtual QCoro::Task<> paylas(QStringList yollar) = 0;
};

// Desktop sharing: the folder holding the files opens in the file manager.
class MasaustuDosyaPaylasici : public DosyaPaylasici {
public:
    QCoro::Task<> paylas(QStringList yollar) override;
};

class QQmlEngine;
class QWindow;

// Qt Quick's file-open dialog, shown over the program's window.
class QuickDosyaSecici : public DosyaSecici {
public:
    QuickDosyaSecici(QQmlEngine* motor, QWindow* pencere);
    QCoro::Task<std::optional<QStringList>> dosyaSec() override;
    // The dialog while it is open, else nullptr.
    QObject* acikDialog() const { return _acik; }

private:
    QQmlEngine* _motor;
    QWindow* _pencere;
    QObject* _acik = nullptr;
};

class FileHelper {
public:
    // The data folder of the installation, ending in "/" ("/usr/bin/korvista/8/" by default).
    static QString linuxAnaKlasor();

    // The data-folder switch; start-up sets it. On: the platform's documents and
    // temporary folders. Off: "app" and "temp" inside the data folder.
    static void setVeriKlasoruAnahtari(bool acik);
    static bool veriKlasoruAnahtari();

    static QCoro::Task<QString> getAppDocKlasor();
    static QCoro::Task<QString> getTempKlasor();
    // The documents folder, "/", the name and "/"; made with its parents.
    static QCoro::Task<QString> getKlasor(QString ad);
    // Deletes the folder with everything in it and makes it again, empty.
    static QCoro::Task<> klasoruBosalt(QString klasor);
    static QCoro::Task<QString> getGeciciKlasor();

    // Always granted on the desktop; the action runs only when refused.
    static QCoro::Task<bool> isYetkiVar(std::function<void()> reddedildi);
    static QCoro::Task<QList<DosyaData>> dosyaDataSecDialog();
    // Writes the bytes under the plain file name into a folder of this user's
    // own (0700) inside the temporary folder; gives the file's path.
    static QCoro::Task<QString> dosyaYazGecici(QByteArray bytes, QString ad);
    // The name without "/", "\", control characters and leading dots; throws
    // when nothing is left.
    static QString duzDosyaAdi(QString ad);
    static QCoro::Task<bool> paylasVeyaIndir(QList<DosyaData> dosyalar);
    // Phones open the file with their default application; the desktop does nothing.
    static QCoro::Task<bool> dosyaAc(DosyaData dosya);

    // "1.5 KB".
    static QString getFileSize(qint64 bayt);
    static bool isResimDosyasi(const std::optional<QString>& yol);

    static DosyaSecici* dosyaSecici();
    static void setDosyaSecici(std::shared_ptr<DosyaSecici> secici);
    static DosyaPaylasici& dosyaPaylasici();
    static void setDosyaPaylasici(std::shared_ptr<DosyaPaylasici> paylasici);
};
