// virelo-sifre --kullanici N [--miktar N] [--birim N] [--detay N] [--conf virelo.conf]
// Prints an unlock code issued now, grouped in fours, for a board whose day
// offset is that of the given config (else the installed one). Defaults: 30
// minutes (miktar 30, birim 2), detail 0.

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cstdio>

#include "ayar/KurulumAyar.h"
#include "extension/StringExtension.h"
#include "tools/sifreyapici/SifreYapici.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arg = app.arguments();
    auto sayi = [&](const char* ad, qint64 varsayilan) {
        const qsizetype i = arg.indexOf(QString::fromLatin1(ad));
        return i >= 0 && i + 1 < arg.size() ? arg[i + 1].toLongLong() : varsayilan;
    };
    const qsizetype conf = arg.indexOf(QStringLiteral("--conf"));
    if (conf >= 0 && conf + 1 < arg.size()) KurulumAyar::dosyadanYukle(arg[conf + 1]);
    const qint64 kullanici = sayi("--kullanici", -1);
    bool tamam = false;
    const qint64 k = KurulumAyar::inst().deger(QStringLiteral("code/day_offset")).toLongLong(&tamam);
    if (kullanici < 0 || !tamam) {
        std::fprintf(stderr, "usage: virelo-sifre --kullanici N [--miktar N] [--birim N] [--detay N] [--conf FILE]\n"
                             "(the config must set [code] day_offset)\n");
        return 2;
    }
    const QString kod = sifreyapici::sifreYap(QDateTime::currentDateTime(), int(sayi("--miktar", 30)),
                                              int(sayi("--birim", 2)), int(sayi("--detay", 0)), kullanici, k);
    std::printf("%s\n", qPrintable(StringExtension::gruplandir(kod)));
    return 0;
}
