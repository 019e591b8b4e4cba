#pragma once
// The one error log, in box "lg". Entries are never trimmed.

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

private:
    LogHelper() = default;
};
