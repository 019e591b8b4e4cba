#pragma once
// The web view's processes under a process, read from /proc: the page
// processes it started, those that show a page and those that wait without
// one, and the web engine's renderers anywhere below it (the helpers that the
// engine's zygotes forked).

#include <QDir>
#include <QFile>
#include <QMap>
#include <sys/types.h>

namespace test {

struct SurecBilgisi {
    pid_t ebeveyn;
    QByteArray ad;
    // Started as a web page's process.
    bool sayfa;
};

inline QMap<pid_t, SurecBilgisi> surecler() {
    QMap<pid_t, SurecBilgisi> s;
    for (const QString& ad : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool sayi = false;
        const pid_t pid = ad.toInt(&sayi);
        if (!sayi) continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(ad));
        if (!f.open(QIODevice::ReadOnly)) continue;
        // pid (comm) state ppid ...; comm may hold spaces and parentheses.
        const QByteArray satir = f.readAll();
        const int ac = satir.indexOf('('), kapa = satir.lastIndexOf(')');
        if (ac < 0 || kapa < ac) continue;
        const QList<QByteArray> alanlar = satir.mid(kapa + 2).split(' ');
        if (alanlar.size() < 2) continue;
        QFile k(QStringLiteral("/proc/%1/cmdline").arg(ad));
        const QList<QByteArray> arg = k.open(QIODevice::ReadOnly) ? k.readAll().split('\0') : QList<QByteArray>{};
        s.insert(pid, {pid_t(alanlar[1].toInt()), satir.mid(ac + 1, kapa - ac - 1),
                       arg.size() > 1 && arg[1] == "--web-sayfasi"});
    }
    return s;
}

// A renderer is a helper of the engine's that one of its zygotes forked: the
// zygote it came from, or none.
inline const SurecBilgisi* rendererZygotu(const QMap<pid_t, SurecBilgisi>& s, const SurecBilgisi& c) {
    if (!c.ad.startsWith("QtWebEngine")) return nullptr;
    const auto z = s.constFind(c.ebeveyn);
    return z != s.cend() && z->ad.startsWith("QtWebEngine") ? &*z : nullptr;
}

// Whether a page process shows a page: a renderer runs below it. One that
// waits has its engine's zygotes, no renderer.
inline bool sayfali(const QMap<pid_t, SurecBilgisi>& s, pid_t p) {
    for (const SurecBilgisi& c : s)
        if (const SurecBilgisi* z = rendererZygotu(s, c); z && z->ebeveyn == p) return true;
    return false;
}

// The page processes that the process started: those with a page or those
// that wait without one.
inline QList<pid_t> sayfaSurecleri(pid_t kok, bool sayfaGosteren) {
    const QMap<pid_t, SurecBilgisi> s = surecler();
    QList<pid_t> l;
    for (auto i = s.cbegin(); i != s.cend(); ++i)
        if (i->sayfa && i->ebeveyn == kok && sayfali(s, i.key()) == sayfaGosteren) l << i.key();
    return l;
}

struct WebSurecleri {
    int sayfa = 0;
    int bekleyen = 0;
    int renderer = 0;
};

inline WebSurecleri webSurecleri(pid_t kok) {
    const QMap<pid_t, SurecBilgisi> s = surecler();
    auto altinda = [&](pid_t p) {
        for (int i = 0; i < 64 && p > 1; ++i) {
            const auto b = s.constFind(p);
            if (b == s.cend()) return false;
            if (b->ebeveyn == kok) return true;
            p = b->ebeveyn;
        }
        return false;
    };
    WebSurecleri n;
    for (auto i = s.cbegin(); i != s.cend(); ++i) {
        if (!altinda(i.key())) continue;
        if (i->sayfa) ++(sayfali(s, i.key()) ? n.sayfa : n.bekleyen);
        if (rendererZygotu(s, *i)) ++n.renderer;
    }
    return n;
}

// A page process that the process started, 0 if none runs.
inline pid_t webSayfaSurecNo(pid_t kok) {
    const QMap<pid_t, SurecBilgisi> s = surecler();
    for (auto i = s.cbegin(); i != s.cend(); ++i)
        if (i->sayfa && i->ebeveyn == kok) return i.key();
    return 0;
}

}  // namespace test
