#pragma once
// A file held in memory.

#include <QByteArray>
#include <QString>

struct DosyaData {
    QString ad;       // name without extension
    QByteArray bytes;
    QString uzanti;   // extension without its dot

    QString adVeUzanti() const { return ad + QLatin1Char('.') + uzanti; }
    // The path's extension without its dot, empty when there is none.
    static QString getDosyaUzantiNoktasiz(const QString& yol);
};
