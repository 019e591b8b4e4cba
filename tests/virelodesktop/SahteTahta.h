/*
 * Stands in for the board's outside in tests. The window manager fake keeps a window manager's
 * state in plain fields and logs most calls as a text entry; the shell runner fake logs each
 * command line; the listener fake counts starts and keeps the states written to it. Two helpers
 * fix Saat to a given moment, and a reset helper sets the clock, the board and session helpers,
 * the window helper's manager and navigation back. Tests read the fakes' fields and logs
 * afterwards, and setting hataVer makes the screen size or command calls throw.
 */
#pragma once
// Fakes of the board's outside: the window manager, the shell runner and the
// board node's listener; and a clock fixed to a local time.

#include <QDateTime>
#include <QStringList>

#include "helper/OturumHelper.h"
#include "helper/PencereYonetici.h"
#include "helper/TahtaYonetimHelper.h"
#include "helper/WindowHelper.h"
#include "io/Saat.h"
#include "io/servis/cihaz/disk/KabukCalistirici.h"
#include "widget/Navigasyon.h"

// Records every call, in order, and keeps the state a window manager would.
class SahtePencereYonetici : public PencereYonetici {
public:
    QSize ekran{1920, 1080};
    // One entry per call in call order, so a test can check both which calls came and their
    // sequence.
    QStringList kayit;
    bool tamEkran = false, buyuk = false, kucuk = false, ustte = false, gorunur = false, gorevGizli = false;
    bool baslikGizli = false, dugmeler = true;
    QSize boyut{1280, 800}, maksimum{16777215, 16777215}, minimum{0, 0};
    QPoint konum;
    QColor arkaPlan = Qt::white;
    double opaklik = 1.0;
    QString baslik;
    bool hataVer = false;

    QSize ekranBoyutu() override {
        if (hataVer) throw std::runtime_error("no display");
        return ekran;
    }
    QCoro::Task<> gostermeyeHazirBekle() override {
        kayit << "hazir";
        co_return;
    }
    bool isTamEkran() override { return tamEkran; }
    bool isBuyutulmus() override { return buyuk; }
    bool isKucultulmus() override { return kucuk; }
    // The comma operator sets the state first, then logs the call.
    void setTamEkran(bool t) override { tamEkran = t, kayit << QStringLiteral("tamEkran=%1").arg(t); }
    void buyutmeyiKaldir() override { buyuk = false, kayit << "buyutmeyiKaldir"; }
    void geriYukle() override { kucuk = false, kayit << "geriYukle"; }
    void setBoyut(QSize b) override { boyut = b, kayit << QStringLiteral("boyut=%1x%2").arg(b.width()).arg(b.height()); }
    void setMaksimumBoyut(QSize b) override {
        maksimum = b, kayit << QStringLiteral("maksimum=%1x%2").arg(b.width()).arg(b.height());
    }
    void setMinimumBoyut(QSize b) override {
        minimum = b, kayit << QStringLiteral("minimum=%1x%2").arg(b.width()).arg(b.height());
    }
    void ortala() override {
        // Centres the current boyut on ekran: with the defaults, 1920x1080 and 1280x800, this
        // gives (320,140).
        konum = QPoint((ekran.width() - boyut.width()) / 2, (ekran.height() - boyut.height()) / 2);
        kayit << "ortala";
    }
    void konumla(QPoint p) override { konum = p, kayit << QStringLiteral("konum=%1,%2").arg(p.x()).arg(p.y()); }
    void setUstteKal(bool u) override { ustte = u, kayit << QStringLiteral("ustte=%1").arg(u); }
    void setArkaPlanRengi(QColor r) override { arkaPlan = r, kayit << "arkaPlan=" + r.name(QColor::HexArgb); }
    void setGorevCubugundaGizle(bool g) override { gorevGizli = g, kayit << QStringLiteral("gorevGizli=%1").arg(g); }
    void setBaslikCubugu(bool g, bool d) override {
        baslikGizli = g, dugmeler = d;
        kayit << QStringLiteral("baslikGizli=%1,dugmeler=%2").arg(g).arg(d);
    }
    void setOpaklik(double o) override { opaklik = o, kayit << QStringLiteral("opaklik=%1").arg(o); }
    void setBaslik(QString b) override { baslik = b, kayit << "baslik=" + b; }
    void goster() override { gorunur = true, kayit << "goster"; }
    void gizle() override { gorunur = false, kayit << "gizle"; }
    void odakla() override { kayit << "odakla"; }
    // No X server behind it: nothing to read.
    QStringList hedeftenFarklar(const PencereHedefi&, bool) override { return {}; }
    bool yoneticiDisi = false, nobette = false;
    QCoro::Task<> setYoneticiDisi(bool d) override {
        // Only a real change hides the window and is logged; asking for the current value again
        // leaves gorunur and kayit as they were.
        if (d != yoneticiDisi) gorunur = false, kayit << QStringLiteral("yoneticiDisi=%1").arg(d);
        yoneticiDisi = d;
        co_return;
    }
    bool isYoneticiDisi() override { return yoneticiDisi; }
    // The callback is dropped, and only the first start is logged; nobetiBitir logs only while a
    // watch runs.
    void nobetiBaslat(const PencereHedefi&, std::function<void(const QStringList&)>) override {
        if (!nobette) kayit << "nobet";
        nobette = true;
    }
    void nobetiBitir() override {
        if (nobette) kayit << "nobetBitti";
        nobette = false;
    }
};

class SahteKabuk : public KabukCalistirici {
public:
    QStringList komutlar;
    bool hataVer = false;
    QCoro::Task<QString> calistir(QString program, QStringList argumanlar) override {
        // The command is logged before the failure is thrown, so failed runs still show in
        // komutlar.
        komutlar << (QStringList{program} + argumanlar).join(' ');
        if (hataVer) throw std::runtime_error("exit code 1");
        co_return QString();
    }
};

class SahteDinleyici : public TahtaDinleyiciArayuz {
public:
    int initSayisi = 0;
    std::vector<TahtaDurumDto> yazilanlar;
    // Runs as the listener starts: what the database delivers meanwhile.
    std::function<void()> initte;
    // initte runs before init completes, so what it writes reaches the listener during its start.
    QCoro::Task<> init() override {
        ++initSayisi;
        if (initte) initte();
        co_return;
    }
    void setTahtaDurum(const TahtaDurumDto& d) override { yazilanlar.push_back(d); }
    // How often a remote record taken as the board's had its presence said again.
    int varlikYazisi = 0;
    void varligiYaz() override { ++varlikYazisi; }
};

// Fixes the clock at a local date and time.
inline qint64 saatiAyarla(const QDateTime& yerel) {
    // Returns whole seconds, truncating the millisecond part: 1500 ms gives 1.
    const qint64 ms = yerel.toMSecsSinceEpoch();
    Saat::testIcinAyarla([ms] { return ms; });
    return ms / 1000;
}
inline qint64 saatiAyarlaSaniye(qint64 saniye) {
    // Stores milliseconds, as the clock reads them, but returns the seconds it was given.
    Saat::testIcinAyarla([saniye] { return saniye * 1000; });
    return saniye;
}

// Every test starts from a fresh run of the board: locked, no session, no screens.
inline void tahtayiSifirla() {
    // A null function in place of the fixed clocks that the two setters above install.
    Saat::testIcinAyarla(nullptr);
    TahtaYonetimHelper::testIcinSifirla();
    OturumHelper::testIcinSifirla();
    WindowHelper::setYonetici(nullptr);
    Navigasyon::inst().testIcinSifirla();
}
