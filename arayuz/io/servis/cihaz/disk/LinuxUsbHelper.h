#pragma once
// The machine's disks on Linux: the lsblk list, a one-second watch of the
// removable ones by serial, and mounting a stick's first partition.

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

    static const QString kLsblkKomutu;

signals:
    // The watch's changes; nothing is sent after dispose.
    void scUsbDurum(const UsbDurumData& durum);
    void scUsbDurumKapandi();

private:
    QCoro::Task<> _tik();

    std::shared_ptr<KabukCalistirici> _shell;
    QString _sysBlok;
    std::unique_ptr<QTimer> _timer;
    bool _isBasladi = false;
    bool _isMesgul = false;
    bool _isKapali = false;
    QList<LinuxDisk> _usbDiskler;
    std::shared_ptr<bool> _yasiyor = std::make_shared<bool>(true);
};
