#pragma once
// This machine as the school service knows it; filled once per start by CihazServis.

#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

class KabukCalistirici;

class CihazData {
public:
    static CihazData& inst();

    qint64 cihazId = 0;
    int uygulamaNo = 0;
    int platform = 0;
    QString uid;
    QString ekBilgi;
    QString aciklama;
    QString locale;
    QString localeName;
    QString surum;
    qint64 ekSayi = 0;

    // The digits of the version as one number, 0 without any.
    qint64 getSurumSayi() const;
    // This program's version, from the build (the project's version).
    static QString programSurumu();

    // The uid: the application number and the serial of the first fixed disk
    // that has one, else the application number and the machine id.
    static QCoro::Task<QString> getCihazId(int uygulamaNo, std::shared_ptr<KabukCalistirici> kabuk = nullptr,
                                           QString sysBlokKlasoru = QStringLiteral("/sys/block"));

    // The platform's machine id and operating-system name.
    static QString makineKimligi();
    static QString isletimSistemiAdi();

    void testIcinSifirla() { *this = CihazData(); }

private:
    CihazData() = default;
};
