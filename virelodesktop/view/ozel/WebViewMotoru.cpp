#include "view/ozel/WebViewMotoru.h"

#include <QByteArray>
#include <QtGlobal>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <unistd.h>

namespace WebViewMotoru {

bool isKumSandigiKapali(uid_t kullanici) { return kullanici == 0; }

void hazirla() {
    // Read by the engine when it starts, in this process and its helpers.
    if (isKumSandigiKapali(geteuid())) qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    QtWebEngineQuick::initialize();
}

}  // namespace WebViewMotoru
