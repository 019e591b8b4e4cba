#pragma once
// Text from the service, the database or a stick, drawn in a QML view: a text
// that looks like markup, a local HTTP server that records every request it
// gets (the markup's picture points at it), and a check that a text item draws
// its text as it stands.

#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <cmath>
#include <memory>
#include <string>

namespace test {

// Every request that reaches 127.0.0.1 on its port, by its first line; each is
// answered with an empty 200.
class IstekKaydedici : public QObject {
public:
    IstekKaydedici() {
        _sunucu.listen(QHostAddress::LocalHost, 0);
        connect(&_sunucu, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = _sunucu.nextPendingConnection()) {
                ++_baglanti;
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray satir = s->readLine().trimmed();
                    if (!satir.isEmpty()) _istekler << QString::fromLatin1(satir);
                    s->readAll();
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return _sunucu.serverPort(); }
    // Connections made and request lines read.
    int baglanti() const { return _baglanti; }
    QStringList istekler() const { return _istekler; }

private:
    QTcpServer _sunucu;
    int _baglanti = 0;
    QStringList _istekler;
};

// Bold, the largest font size and a picture from the server: drawn as markup it
// is short, tall and fetches; drawn as text it is one long line of tags.
inline QString isaretliMetin(quint16 port) {
    return QStringLiteral("<b>Kalin</b> <font size=7>Buyuk</font> <img src=http://127.0.0.1:%1/x.png> "
                          "<img src=\"http://127.0.0.1:%1/y.png\"> &amp;")
        .arg(port);
}
// What every such text still holds, whatever its letter case.
inline bool isaretliMi(const QString& metin) { return metin.contains(QLatin1String("<font size=7>"), Qt::CaseInsensitive); }

// Empty when the text item draws its text as plain text: a plain-text item of
// the same font, width, wrapping and padding has the same size and lines.
// Otherwise what differs.
inline std::string duzCizimFarki(QQuickItem* oge) {
    QQmlEngine* motor = qmlEngine(oge);
    if (!motor) return "no engine";
    QQmlComponent c(motor);
    c.setData("import QtQuick\nText { textFormat: Text.PlainText }", QUrl());
    std::unique_ptr<QObject> o(c.create());
    auto* ref = qobject_cast<QQuickItem*>(o.get());
    if (!ref) return c.errorString().toStdString();
    for (const char* p : {"font", "wrapMode", "elide", "maximumLineCount", "lineHeight", "lineHeightMode",
                          "leftPadding", "rightPadding", "topPadding", "bottomPadding", "text"})
        ref->setProperty(p, oge->property(p));
    ref->setWidth(oge->width());
    QString fark;
    for (const char* p : {"implicitWidth", "implicitHeight", "lineCount"}) {
        const double a = oge->property(p).toDouble(), b = ref->property(p).toDouble();
        if (std::abs(a - b) > 0.5) fark += QStringLiteral("%1 %2, as text %3; ").arg(QLatin1String(p)).arg(a).arg(b);
    }
    return fark.toStdString();
}

// The characters a rich-text item shows.
inline QString zenginMetninYazisi(const QString& html) {
    QTextDocument d;
    d.setHtml(html);
    return d.toPlainText();
}

// Every shown text item under kok that holds such a text.
inline QList<QQuickItem*> isaretliOgeler(QQuickItem* kok) {
    QList<QQuickItem*> l;
    if (!kok || !kok->isVisible()) return l;
    if (kok->inherits("QQuickText") && isaretliMi(kok->property("text").toString())) l << kok;
    for (QQuickItem* c : kok->childItems()) l << isaretliOgeler(c);
    return l;
}

// Every shown item of that objectName under kok.
inline QList<QQuickItem*> ogelerBul(QQuickItem* kok, const QString& ad) {
    QList<QQuickItem*> l;
    if (!kok || !kok->isVisible()) return l;
    if (kok->objectName() == ad) l << kok;
    for (QQuickItem* c : kok->childItems()) l << ogelerBul(c, ad);
    return l;
}

}  // namespace test
