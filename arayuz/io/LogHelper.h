#pragma once
// The one error log, in box "lg".

#include <QString>
#include <qcoro/qcorotask.h>

#include "io/DosyaData.h"

class LogHelper {
public:
    static LogHelper& inst();
    // Adds {local time, message, location, call stack}; starts the write and
    // returns; never fails.
    void ekle(const QString& mesaj, const QString& konum = {});
    // The whole log as one file "Günlükler.log".
    QCoro::Task<DosyaData> getLoglar();

    // A board left failing for months must not fill its disk and memory with
    // the same errors: past LOG_EN_COK entries only the newest LOG_KALAN are kept.
    static constexpr int LOG_EN_COK = 1000;
    static constexpr int LOG_KALAN = 500;
    QCoro::Task<> sinirla();

private:
    LogHelper() = default;
};
