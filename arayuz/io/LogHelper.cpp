#include "io/LogHelper.h"

#include <QDateTime>
#include <QDebug>
#include <chrono>
#include <execinfo.h>

#include "io/Saat.h"
#include "io/veritabani/GenelKutuServis.h"

namespace {

QString yiginMetni() {
    void* adresler[48];
    const int n = ::backtrace(adresler, 48);
    char** semboller = ::backtrace_symbols(adresler, n);
    QString s;
    for (int i = 1; semboller && i < n; ++i) {
        s += QString::fromLocal8Bit(semboller[i]);
        s += '\n';
    }
    ::free(semboller);
    return s;
}

QString zamanMetni(const KutuTarih& t) {
    const qint64 ms = t.mikrosaniye / 1000;
    const QDateTime dt = t.utc ? QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC) : QDateTime::fromMSecsSinceEpoch(ms);
    QString s = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const int us = int(t.mikrosaniye % 1000);
    if (us != 0) s += QStringLiteral("%1").arg(us, 3, 10, QLatin1Char('0'));
    return s;
}

}  // namespace

LogHelper& LogHelper::inst() {
    static LogHelper l;
    return l;
}

void LogHelper::ekle(const QString& mesaj, const QString& konum) {
    try {
        if (!GenelKutuServis::isAcik()) throw std::runtime_error("the log box is not open");
        auto kayit = std::make_shared<Log>();
        // The store keeps milliseconds; the microseconds show only in this run's export.
        const qint64 us = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count() % 1000;
        kayit->zaman = KutuTarih{Saat::simdiMs() * 1000 + us, false};
        kayit->mesaj = mesaj;
        kayit->konum = konum;
        kayit->stack = yiginMetni();
        // Started and not awaited; a failure of the add is not observed.
        auto t = GenelKutuServis::lg().add(kayit);
        if (GenelKutuServis::lg().uzunluk() > LOG_EN_COK) {
            auto s = sinirla();
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << "LogHelper->ekle:" << e.what() << "|" << konum << mesaj;
    }
}

QCoro::Task<> LogHelper::sinirla() {
    KutuHam* lg = GenelKutuServis::lg().ham();
    if (lg->uzunluk() <= LOG_EN_COK) co_return;
    // Automatic keys rise, so key order is the order of writing.
    std::vector<KutuAnahtar> eskiler;
    for (const KutuAnahtar& k : lg->anahtarlar()) {
        if (int(eskiler.size()) >= lg->uzunluk() - LOG_KALAN) break;
        eskiler.push_back(k);
    }
    // One append; the store compacts the box right after it.
    co_await lg->silHepsi(std::move(eskiler));
}

QCoro::Task<DosyaData> LogHelper::getLoglar() {
    QString metin;
    for (const auto& l : GenelKutuServis::lg().degerler()) {
        metin += zamanMetni(l->zaman);
        metin += ' ';
        metin += l->konum;
        metin += ' ';
        metin += l->mesaj;
        metin += QStringLiteral("\n\n");
    }
    // Each UTF-16 code unit becomes one byte, its low eight bits.
    QByteArray b(metin.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < metin.size(); ++i) b[i] = char(metin.at(i).unicode() & 0xFF);
    co_return DosyaData{QStringLiteral("Günlükler"), b, QStringLiteral("log")};
}
