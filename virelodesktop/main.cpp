#include <QGuiApplication>

#include "ayar/KurulumAyar.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    (void)KurulumAyar::inst();
    return 0;
}
