// The floor of the web view's times: the same engine showing one address in a
// bare window of its own at the given place, and nothing else.
//
//   virelo-sayfa-taban ADDRESS X Y W H

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 6) return 2;
    // As the board's page process does it.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QtWebEngineQuick::initialize();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QStringLiteral(R"(import QtQuick
import QtWebEngine
Window {
    flags: Qt.FramelessWindowHint; x: %2; y: %3; width: %4; height: %5; visible: true
    WebEngineView { anchors.fill: parent; url: "%1" }
})").arg(QString::fromUtf8(argv[1]), argv[2], argv[3], argv[4], argv[5]).toUtf8());
    return engine.rootObjects().isEmpty() ? 3 : app.exec();
}
