#pragma once
// The machine's disks on Linux: the lsblk list, a one-second watch of the
// removable ones by serial, and mounting a stick's first partition. The watch
// reads the kernel's device folder each second and runs lsblk only when what it
// lists there changes.

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "io/servis/cihaz/disk/KabukCalistirici.h"

struct LinuxDisk {
    QString serial;
    QString cihazAdi;  // kernel device name, e.g. sdb
    qint64 boyutBayt = 0;
    QString model;
    bool isCikarilabilir = false;
    bool operator==(const LinuxDisk&) const = default;
};

struct UsbDurumData {
    QList<LinuxDisk> eklenenler;
    QList<LinuxDisk> cikarilanlar;
};

class LinuxUsbHelper : public QObject {
    Q_OBJECT
public:
    // sysBlokKlasoru: where the kernel lists its block devices (tests give their own).
    explicit LinuxUsbHelper(std::shared_ptr<KabukCalistirici> shell = nullptr,
                            QString sysBlokKlasoru = QStringLiteral("/sys/block"), QObject* parent = nullptr);
    ~LinuxUsbHelper() override;

    QCoro::Task<QList<LinuxDisk>> getDiskler(bool isSadeceUsb = false);
    QCoro::Task<> initOlayDinleme();
    QCoro::Task<UsbDurumData> _getUsbDurumData();
    // Mounts the first partition; the folder, or none on failure.
    QCoro::Task<std::optional<QString>> getDiskAnaKlasorYol(LinuxDisk disk);
    QCoro::Task<bool> diskiKaldir(LinuxDisk disk);
    // Closes the channel and stops the watch; the lister is not started again.
    void dispose();

    bool isBasladi() const { return _isBasladi; }
    bool isKapali() const { return _isKapali; }
    const QList<LinuxDisk>& usbDiskler() const { return _usbDiskler; }

    // Reads lsblk's table by the header's column positions. Lines that cannot be
    // read or name no plain block device under sysBlokKlasoru are skipped and logged.
    static QList<LinuxDisk> lsblkOku(const QString& cikti, const QString& sysBlokKlasoru);
    // A plain kernel block-device name that the kernel lists.
    static bool isGecerliCihazAdi(const QString& ad, const QString& sysBlokKlasoru);
    // What the device folder says of each device (name, removable flag, size and
    // the device entry it points to), one line each, sorted. Equal texts: lsblk
    // would print the same.
    static QString sysBlokDurumu(const QString& sysBlokKlasoru);
    // The options a stick is mounted with: nothing on it runs, as a program, a
    // set-id program or a device node.
    static const QString kBaglamaSecenekleri;

    static const QString kLsblkKomutu;

signals:
    // The watch's changes; nothing is sent after dispose.
    void scUsbDurum(const UsbDurumData& durum);
    void scUsbDurumKapandi();

private:
    struct Liste {
        QList<LinuxDisk> diskler;
        std::optional<QString> hata;
    };
    QCoro::Task<Liste> _listele();
    QCoro::Task<> _tik();

    std::shared_ptr<KabukCalistirici> _shell;
    QString _sysBlok;
    std::unique_ptr<QTimer> _timer;
    bool _isBasladi = false;
    bool _isMesgul = false;
    bool _isKapali = false;
    QList<LinuxDisk> _usbDiskler;
    // The device folder as of the last listing, and whether that listing worked;
    // a failed one is tried again at the next tick.
    QString _sysDurum;
    bool _isListeGecerli = false;
    // The watch's last failure, logged once until the listing works again.
    std::optional<QString> _sonHata;
    std::shared_ptr<bool> _yasiyor = std::make_shared<bool>(true);
};
