#pragma once
// Helpers for tests that draw QML views: find an item by its objectName, and
// collect the QML engine's warnings while a test runs.

#include <QFont>
#include <QMap>
#include <QQuickItem>
#include <QStringList>
#include <QtGlobal>

namespace test {

// The first item of that objectName under kok (kok included), depth first.
inline QQuickItem* ogeBul(QQuickItem* kok, const QString& ad) {
    if (!kok) return nullptr;
    if (kok->objectName() == ad) return kok;
    for (QQuickItem* c : kok->childItems())
        if (QQuickItem* b = ogeBul(c, ad)) return b;
    return nullptr;
}

// Warnings and errors that name QML or a qrc: file, from construction until
// destruction; the previous handler comes back afterwards.
class QmlUyarilari {
public:
    QmlUyarilari() : _onceki(qInstallMessageHandler(&QmlUyarilari::_yakala)) { _liste().clear(); }
    ~QmlUyarilari() { qInstallMessageHandler(_onceki); }
    QmlUyarilari(const QmlUyarilari&) = delete;
    QmlUyarilari& operator=(const QmlUyarilari&) = delete;

    const QStringList& liste() const { return _liste(); }
    QString metin() const { return _liste().join('\n'); }

private:
    static QStringList& _liste() {
        static QStringList l;
        return l;
    }
    static void _yakala(QtMsgType tur, const QMessageLogContext&, const QString& m) {
        if (tur != QtDebugMsg && tur != QtInfoMsg && (m.contains("qml") || m.contains("QML") || m.contains("qrc:")))
            _liste() << m;
    }
    QtMessageHandler _onceki;
};

// The font pixel size of every visible, non-empty text under kok, by its text;
// icon-font glyphs are left out, as the text scale does not touch icons.
inline QMap<QString, int> metinBoyutlari(QQuickItem* kok) {
    QMap<QString, int> boyutlar;
    if (!kok || !kok->isVisible()) return boyutlar;
    if (kok->inherits("QQuickText") || kok->inherits("QQuickTextEdit") || kok->inherits("QQuickTextInput")) {
        const QFont f = kok->property("font").value<QFont>();
        const QString metin = kok->property("text").toString().trimmed();
        if (!metin.isEmpty() && !f.family().contains(QLatin1String("Icons"))) boyutlar.insert(metin, f.pixelSize());
    }
    for (QQuickItem* c : kok->childItems()) boyutlar.insert(metinBoyutlari(c));
    return boyutlar;
}

}  // namespace test
