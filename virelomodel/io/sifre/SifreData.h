#pragma once
// A numeric unlock code, decoded. The code is made outside the board; its
// digits are shifted by the local day of the month plus the installation's day
// offset, and it is good for ten minutes after its issue, on the same day.

#include <QDateTime>
#include <QString>

struct SifreData {
    qint64 miktar = 0;       // amount of the opening time
    qint64 birim = 0;        // its unit, as ZamanHelper::getSaniyeFromSure reads it
    qint64 yontemDetay = 0;  // goes to the board state's d
    qint64 dakikaUtc = 0;    // minute of issue, UTC
    qint64 saatUtc = 0;      // hour of issue, UTC
    qint64 yilinGunu = 0;    // day of the year of issue, 1 January = 1
    qint64 kullaniciId = 0;  // 0 when the code carries none

    static constexpr int enAzUzunluk = 11;
    static constexpr qint64 gecerlilikDakika = 10;

    bool operator==(const SifreData&) const = default;

    // Decodes with the local day of the month of now and the installation's
    // day offset. Throws for fewer than 11 characters.
    static SifreData sifreCoz(const QString& metin);
    static SifreData sifreCoz(const QString& metin, int ayinGunu, qint64 gunKaydirma);

    // What every digit was shifted by: (day of month + offset) mod 10, in 0..9.
    static int kaydirma(int ayinGunu, qint64 gunKaydirma);
    // [code] day_offset; throws when it is missing or not a whole number, since
    // no code could decode right without it.
    static qint64 gunKaydirma();

    qint64 acikKalmaSaniye() const;

    // Whole minutes from the issue to the given moment, by UTC hour and minute.
    // An issue time later in the day than now is taken as yesterday's, so for
    // a real time of day the result lies in 0..1439.
    qint64 gecenDakika(qint64 simdiMs) const;
    // Within ten minutes of its issue and of today's day of the year.
    bool zamanindaMi(qint64 simdiMs) const;
    // The day of the year as the issuer counts it: the seconds from local
    // midnight of 1 January of the present UTC year up to now, in days, rounded
    // up. Around New Year the UTC year is not the local one.
    static qint64 yilGunuUtcYilinda(qint64 simdiMs);
};
