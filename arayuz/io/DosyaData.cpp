/*
 * Takes the extension after the last dot of the file name only, so "a.tar.gz" gives "gz" and dots
 * in folder names are ignored.
 */
#include "io/DosyaData.h"

#include <QFileInfo>

QString DosyaData::getDosyaUzantiNoktasiz(const QString& yol) {
    const QString ad = QFileInfo(yol).fileName();
    const int nokta = ad.lastIndexOf('.');
    return nokta < 0 ? QString() : ad.mid(nokta + 1);
}
