#include <gtest/gtest.h>
#include <QGuiApplication>

#include "ayar/KurulumAyar.h"

// Every test binary gets one application object and the event loop the
// coroutines run on; views and timers need a GUI application.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests without a display render offscreen; window tests set their own platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
    return RUN_ALL_TESTS();
}
