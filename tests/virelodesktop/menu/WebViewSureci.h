#pragma once
// The web view's processes under a process, read from /proc: the page
// processes it started, and the web engine's renderers anywhere below it (the
// helpers that the engine's zygotes forked).

#include <QDir>
#include <QFile>
#include <QMap>
#include <sys/types.h>

namespace test {

struct WebSurecleri {
    int sayfa = 0;
    int renderer = 0;
};

inline WebSurecleri webSurecleri(pid_t kok) {
    struct Surec {
        pid_t ebeveyn;
        QByteArray ad;
        bool sayfa;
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
        QFile k(QStringLiteral("/proc/%1/cmdline").arg(s));
        const QList<QByteArray> arg = k.open(QIODevice::ReadOnly) ? k.readAll().split('\0') : QList<QByteArray>{};
        surecler.insert(pid, {pid_t(alanlar[1].toInt()), satir.mid(ac + 1, kapa - ac - 1),
                              arg.size() > 1 && arg[1] == "--web-sayfasi"});
    }
    auto altinda = [&](pid_t p) {
        for (int i = 0; i < 64 && p > 1; ++i) {
            const auto s = surecler.constFind(p);
            if (s == surecler.cend()) return false;
            if (s->ebeveyn == kok) return true;
            p = s->ebeveyn;
        }
        return false;
    };
    WebSurecleri n;
    for (auto i = surecler.cbegin(); i != surecler.cend(); ++i) {
        if (!altinda(i.key())) continue;
        if (i->sayfa) ++n.sayfa;
        const auto zygote = surecler.constFind(i->ebeveyn);
        if (i->ad.startsWith("QtWebEngine") && zygote != surecler.cend() && zygote->ad.startsWith("QtWebEngine")) ++n.renderer;
    }
    return n;
}

// The page process that the process started, 0 if none runs.
inline pid_t webSayfaSurecNo(pid_t kok) {
    for (const QString& s : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile k(QStringLiteral("/proc/%1/cmdline").arg(s)), st(QStringLiteral("/proc/%1/stat").arg(s));
        if (!k.open(QIODevice::ReadOnly) || !st.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> arg = k.readAll().split('\0');
        const QByteArray satir = st.readAll();
        const QList<QByteArray> alanlar = satir.mid(satir.lastIndexOf(')') + 2).split(' ');
        if (arg.size() > 1 && arg[1] == "--web-sayfasi" && alanlar.size() > 1 && alanlar[1].toInt() == kok)
            return pid_t(s.toInt());
    }
    return 0;
}

}  // namespace test
