// virelo-standin <port> [--veri <fixture.json>]
// Serves the stand-in school service on 127.0.0.1; port 0 picks a free one.
// The first line on stdout is "PORT <n>".

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "DestekIslemleri.h"
#include "DestekIslemleri.h"
#include "OgreticiIslemleri.h"
#include "OkulVerisi.h"
#include "StandinSunucu.h"
#include "StandinVeritabani.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 port = 0;
    QString veri;
    // "--veri" takes the next argument; any other argument must be a number up to 65535, and the
    // last one wins. A trailing "--veri" with no value fails the number check and exits 2.
    for (int k = 1; k < args.size(); ++k) {
        if (args[k] == "--veri" && k + 1 < args.size()) {
            veri = args[++k];
        } else {
            bool ok = false;
            const uint p = args[k].toUInt(&ok);
            if (!ok || p > 65535) {
                std::fprintf(stderr, "usage: virelo-standin <port> [--veri <fixture.json>]\n");
                return 2;
            }
            port = static_cast<quint16>(p);
        }
    }
    // Constructors may throw (veriYukle does on a file that is not a JSON object); that ends with
    // status 1.
    try {
        standin::StandinSunucu sunucu(veri);
        standin::okulIslemleriniTanimla(sunucu);
        standin::destekIslemleriniTanimla(sunucu);
        standin::destekIslemleriniTanimla(sunucu);
        standin::ogreticiIslemleriniTanimla(sunucu);
        // Its routes are added before dinle; declared after sunucu, it is destroyed first.
        standin::StandinVeritabani veritabani(sunucu);  // database and identity on the same port
        const quint16 p = sunucu.dinle(port);
        if (p == 0) {
            std::fprintf(stderr, "virelo-standin: cannot listen on 127.0.0.1:%u\n", unsigned(port));
            return 1;
        }
        // Flushed at once, because a parent reading through a pipe would otherwise not see the
        // port line until the buffer fills.
        std::printf("PORT %u\n", unsigned(p));
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "virelo-standin: %s\n", e.what());
        return 1;
    }
}
