#include "io/LogHelper.h"

#include <QDebug>

LogHelper& LogHelper::inst() {
    static LogHelper l;
    return l;
}

void LogHelper::ekle(const QString& mesaj, const QString& konum) { qWarning().noquote() << konum << mesaj; }

QCoro::Task<DosyaData> LogHelper::getLoglar() { co_return DosyaData{QStringLiteral("Günlükler"), {}, QStringLiteral("log")}; }
