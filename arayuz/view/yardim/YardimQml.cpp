/*
 * Registers the help area's QML types under one URI; the once_flag makes every later call do
 * nothing, so each screen builder may call it.
 */
#include <QtQml>
#include <mutex>

#include "view/yardim/MesajResim.h"
#include "view/yardim/ResimCizimController.h"

void yardimQmlTurleriniKaydet() {
    static std::once_flag bir;
    std::call_once(bir, [] {
        const char* uri = "Virelo.Yardim";
        qmlRegisterType<CizimTuvali>(uri, 1, 0, "CizimTuvali");
        qmlRegisterType<MesajResim>(uri, 1, 0, "MesajResim");
    });
}
