/*
 * Holds the process-wide device record and derives its identity values: the version number from
 * the version text, and the uid from the disk list or, failing that, the platform machine id.
 */
#include "io/servis/cihaz/CihazData.h"

#include <QSysInfo>

#include "helpers/MatematikHelper.h"
#include "io/servis/cihaz/disk/LinuxUsbHelper.h"

CihazData& CihazData::inst() {
    static CihazData c;
    return c;
}

qint64 CihazData::getSurumSayi() const { return MatematikHelper::getMetinIcindekiSayi(surum).value_or(0); }

QString CihazData::programSurumu() { return QStringLiteral(VIRELO_SURUM); }

QString CihazData::makineKimligi() { return QString::fromUtf8(QSysInfo::machineUniqueId()); }

QString CihazData::isletimSistemiAdi() { return QSysInfo::prettyProductName(); }

QCoro::Task<QString> CihazData::getCihazId(int uygulamaNo, std::shared_ptr<KabukCalistirici> kabuk,
                                           QString sysBlokKlasoru) {
    QList<LinuxDisk> diskler;
    {
        LinuxUsbHelper lister(std::move(kabuk), sysBlokKlasoru);
        diskler = co_await lister.getDiskler();
        lister.dispose();
    }
    // A fixed disk without a serial (a virtual disk, zram, a loop device) would give
    // every such board the same uid.
    for (const LinuxDisk& d : diskler)
        if (!d.isCikarilabilir && !d.serial.isEmpty()) co_return QString::number(uygulamaNo) + d.serial;
    co_return QString::number(uygulamaNo) + makineKimligi();
}
