#pragma once
// A small multipart/form-data reader for the file transfer endpoints.

#include <QByteArray>
#include <QList>
#include <QString>

namespace standin {

struct Parca {
    QString ad;         // the form field's name
    QString dosyaAdi;   // the file name, empty for a text field
    QByteArray icerikTuru;
    QByteArray veri;
};

// Splits a body by the boundary named in its content type. Anything that is not
// a well-formed multipart body gives an empty list.
QList<Parca> cokParcaliOku(const QByteArray& icerikTuru, const QByteArray& govde);

}  // namespace standin
