// Runs the local realtime-database server alone:
//   rtdb-sunucu [--port N] [--no-rules] [--data file.json]
// Prints "rtdb listening on 127.0.0.1:N" once it accepts connections.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "RtdbSunucu.h"

// Ports above 65535 wrap when cast to quint16, and a value that is not a number reads as 0, which
// asks for a free port.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({"port", "Port on 127.0.0.1 (0: a free one).", "port", "0"});
    p.addOption({"no-rules", "Allow every read and write."});
    p.addOption({"data", "JSON file to start the database with.", "file"});
    p.process(app);

    RtdbSunucu sunucu;
    // Rules stay on unless --no-rules is given.
    sunucu.setKurallar(!p.isSet("no-rules"));
    if (p.isSet("data")) {
        QFile f(p.value("data"));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(p.value("data")));
            return 1;
        }
        // The third argument turns off exceptions, so malformed text comes back as a discarded
        // value instead of throwing.
        auto j = RtdbSunucu::Json::parse(f.readAll().toStdString(), nullptr, false);
        if (j.is_discarded()) {
            std::fprintf(stderr, "%s is not JSON\n", qPrintable(p.value("data")));
            return 1;
        }
        // The whole file becomes the root before the server listens, so the first client already
        // sees it.
        sunucu.yaz("/", j);
    }
    if (!sunucu.baslat(quint16(p.value("port").toUInt()))) {
        std::fprintf(stderr, "cannot listen on port %s\n", qPrintable(p.value("port")));
        return 1;
    }
    std::printf("rtdb listening on %s\n", qPrintable(sunucu.adres()));
    // Flushed at once, since a piped stdout is buffered and a parent process waiting for this line
    // would otherwise stall.
    std::fflush(stdout);
    return app.exec();
}
