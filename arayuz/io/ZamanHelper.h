#pragma once
// The clock in Unix seconds and its text forms. Every "now" comes from the clock seam (io/Saat.h).

#include <QDateTime>
#include <QString>
#include <optional>

class ZamanHelper {
public:
    // UTC date-time of the second, or of now; throws beyond the range of date-times.
    static QDateTime getDateTime(std::optional<qint64> timestamp = std::nullopt);
    // Unix seconds of the time (or of now), the fraction cut off.
    static qint64 getTimeStamp(std::optional<QDateTime> time = std::nullopt);
    static qint64 getTimeStampMiliSaniye();
    // Unix milliseconds, but strictly greater than every earlier result in this run.
    static qint64 getUniqueInt();

    // "01.03.2024 09.05" in local time.
    static QString getTarihUzunFromTimeSpan(qint64 saniye);
    static QString getTarihUzun(const QDateTime& zaman);
    // "9:5": local hour and minute without leading zeros.
    static QString getSaatDakika(qint64 saniye);

    // "2 dakika sonra" / "3 gün önce" / "şimdi".
    static QString getKalanGecenSure(qint64 saniye, qint64 sureKat = 1);
    // "2 dakika"; "şimdi" for 0.
    static QString getSure(qint64 saniye, qint64 sureKat = 1);

    static constexpr qint64 getBirAy() { return 2592000; }
    static constexpr qint64 getBirYil() { return 12 * getBirAy(); }
    // unit 2 minutes, 3 hours, 4 days, 5 months, 6 years, anything else seconds.
    static qint64 getSaniyeFromSure(qint64 miktar, int birim);
    // Whole days since local midnight of 1 January, rounded up.
    static qint64 getYilinKacinciGunu(const QDateTime& zaman);

    // Tests: forget the last unique number.
    static void testIcinSifirla();
};
