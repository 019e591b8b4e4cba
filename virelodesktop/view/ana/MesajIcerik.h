#pragma once
// How a message body is shown: a rich-text document (a delta: a JSON array of
// operations with "insert" and optional "attributes") or plain text.

#include <QObject>
#include <QString>

class MesajIcerik : public QObject {
    Q_OBJECT
public:
    static MesajIcerik& inst();

    // The body holds the word insert in double quotation marks.
    Q_INVOKABLE static bool isZengin(const QString& govde);
    // The document's text; an unreadable document is empty.
    static QString duzMetin(const QString& delta);
    // The document as HTML for the read-only viewer; an unreadable one is empty.
    Q_INVOKABLE static QString html(const QString& delta);
    // The carousel's text: a document as its summarised text, plain text whole.
    Q_INVOKABLE static QString ozetMetin(const QString& govde);
    // Plain text, HTML-escaped, with web addresses made links; e-mail addresses stay text.
    Q_INVOKABLE static QString linkliMetin(const QString& metin);
    // An address the web view has a page for.
    static bool isWebAdresi(const QString& adres);
    // A tapped link, when it is a web address; title empty takes the address.
    Q_INVOKABLE static void linkAc(const QString& adres, const QString& baslik);
    Q_INVOKABLE static QString ozet(const QString& metin);

private:
    MesajIcerik() = default;
};
