#pragma once
// Device registration: at every start, fill CihazData, then check the stored
// registration with the service or register the board anew.

#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "io/servis/Talep.h"

class KabukCalistirici;

class CihazServis {
public:
    static CihazServis& inst();

    // Never fails to its caller; a failing step is logged and ends it.
    QCoro::Task<> init(int uygulamaNo);
    QCoro::Task<bool> kontrolEt();
    QCoro::Task<bool> _cihaziEkle();
    QCoro::Task<> _kaydetLocal();
    QCoro::Task<std::optional<QString>> getLocaldeKayitliCihazUid();
    QCoro::Task<qint64> _getLocaldeKayitliCihazId();

    // The request bodies.
    static ojson getLocalCihazDto();
    static QCoro::Task<ojson> getCihazKontrolDto();
    // The check's locale text: the locale, completed from the locale name when it has no "_".
    static QString kontrolLocaleMetni(const QString& locale, const QString& localeName);

    // Tests: the disk list the uid is made from.
    void testIcinDiskler(std::shared_ptr<KabukCalistirici> kabuk, QString sysBlokKlasoru);
    // Tests: a new run of the program.
    void testIcinSifirla() { _karsilamayaDonuldu = false; }

private:
    CihazServis() = default;
    std::shared_ptr<KabukCalistirici> _kabuk;
    QString _sysBlok = QStringLiteral("/sys/block");
    // A signed-out check has sent the board back to the welcome screen in this run.
    bool _karsilamayaDonuldu = false;
};
