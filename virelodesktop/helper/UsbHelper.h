#pragma once
// Opening the board with a USB key: watches the sticks, mounts an added one
// while the board is locked, looks for key files of this school made for this
// stick, and opens the board for its user. Pulling the opening stick locks the
// board again while it is still open by USB key.

#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "io/servis/cihaz/disk/LinuxUsbHelper.h"

class UsbHelper {
public:
    UsbHelper() = delete;

    // The key file extension, compared without regard to case.
    static inline const QString anahtarUzantisi = QStringLiteral("vrlk");

    static LinuxUsbHelper& linuxUsbHelper();
    static inline LinuxDisk _tahtayiAcanUsb;
    static inline bool isKontrolEdiliyor = false;
    static inline bool isDinlemeBasladi = false;

    // Starts the watch; only the first call does anything.
    static QCoro::Task<> init();
    static QCoro::Task<> _usbKontrol(UsbDurumData durum);
    static QCoro::Task<> _tahtayiAc(qint64 kullaniciId);
    static QCoro::Task<> _kilitleKontrol();
    static QCoro::Task<std::optional<qint64>> _getAnahtarKullaniciId(LinuxDisk disk);
    static QCoro::Task<std::optional<qint64>> _getKlasorAnahtarKullaniciId(QString serial, QString klasor,
                                                                          bool isAnaDizin = false);
    static QCoro::Task<std::optional<qint64>> _getDosyaAnahtarKullaniciId(QString yol, QString serial);

    // The key file's name for the school code; none for a code that is not a
    // plain file name (it would leave the folder it is written to).
    static std::optional<QString> anahtarDosyaAdi(const QString& okulKodu);

    // A lister of its own for a screen, with the same shell and device folder.
    static std::unique_ptr<LinuxUsbHelper> yeniLister();

    // Writes the whole text and makes sure it reached the device before
    // returning: a temporary file beside it, flushed to disk, renamed over the target.
    static void kaliciYaz(const QString& yol, const QString& metin);

    // Where the mount folders lie: a board uses them as they are; tests put
    // them under a temporary folder.
    static QString gercekYol(const QString& yol);

    // Tests: the lister's shell and kernel device folder, and the folder that stands for "/".
    static void testIcinAyarla(std::shared_ptr<KabukCalistirici> kabuk, QString sysBlokKlasoru, QString kokKlasor);
    static void testIcinSifirla();
};
