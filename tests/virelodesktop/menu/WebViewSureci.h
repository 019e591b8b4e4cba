#pragma once
// The web engine's renderers of a process, read from /proc: its helpers that
// its zygotes forked. The zygotes are its own children and stay for the run.

#include <QDir>
#include <QFile>
#include <QMap>
#include <sys/types.h>

namespace test {

inline int webRendererSayisi(pid_t kok) {
    struct Surec {
        pid_t ebeveyn;
        QByteArray ad;
    };
    QMap<pid_t, Surec> surecler;
    for (const QString& s : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool sayi = false;
        const pid_t pid = s.toInt(&sayi);
        if (!sayi) continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(s));
        if (!f.open(QIODevice::ReadOnly)) continue;
        // pid (comm) state ppid ...; comm may hold spaces and parentheses.
        const QByteArray satir = f.readAll();
        const int ac = satir.indexOf('('), kapa = satir.lastIndexOf(')');
        if (ac < 0 || kapa < ac) continue;
        const QList<QByteArray> alanlar = satir.mid(kapa + 2).split(' ');
        if (alanlar.size() < 2) continue;
        surecler.insert(pid, {pid_t(alanlar[1].toInt()), satir.mid(ac + 1, kapa - ac - 1)});
    }
    int n = 0;
    for (auto i = surecler.cbegin(); i != surecler.cend(); ++i) {
        const auto zygote = surecler.constFind(i->ebeveyn);
        if (i->ad.startsWith("QtWebEngine") && zygote != surecler.cend() && zygote->ad.startsWith("QtWebEngine") &&
            zygote->ebeveyn == kok)
            ++n;
    }
    return n;
}

}  // namespace test
