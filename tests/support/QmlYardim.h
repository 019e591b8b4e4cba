#pragma once
// Helpers for tests that draw QML views: find an item by its objectName, and
// collect the QML engine's warnings while a test runs.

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

}  // namespace test
