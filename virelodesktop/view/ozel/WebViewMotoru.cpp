#include "view/ozel/WebViewMotoru.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTimer>
#include <QtGlobal>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <malloc.h>
#include <unistd.h>

namespace WebViewMotoru {

bool isKumSandigiKapali(uid_t kullanici) { return kullanici == 0; }

void hazirla() {
    // Read by the engine when it starts, in this process and its helpers.
    if (isKumSandigiKapali(geteuid())) qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    QtWebEngineQuick::initialize();
}

void sayfaKapandi() {
    // The heap keeps the freed frames, tiles and canvases of a heavy page for
    // reuse, hundreds of megabytes on a board that then sits locked for hours.
    // The engine's threads free the rest of the page over the next seconds,
    // later on a busy board, hence the later passes.
    malloc_trim(0);
    if (QCoreApplication* uygulama = QCoreApplication::instance())
        for (int ms : {2000, 10000, 30000}) QTimer::singleShot(ms, uygulama, [] { malloc_trim(0); });
}

}  // namespace WebViewMotoru
