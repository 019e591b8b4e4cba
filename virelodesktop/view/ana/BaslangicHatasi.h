#pragma once
// The window shown while start-up fails before the shell's window exists: full
// screen, on top, keeping the front, with the error; the program tries again.

#include <QString>

class QQmlEngine;
class QQuickWindow;

class BaslangicHatasi {
public:
    static constexpr int yenidenDenemeMs = 10000;

    // Makes the window the first time, then only changes its text.
    static void goster(QQmlEngine& engine, const QString& metin);
    static void kapat();
    static QQuickWindow* pencere();
};
