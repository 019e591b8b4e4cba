/*
 * Converts between Unix seconds, milliseconds and QDateTime, and renders times as local date texts
 * and as rounded durations in the language held by DilGenel. Every reading of now goes through
 * Saat, so the clock can be fixed from outside. getUniqueInt keeps one counter for the whole run,
 * which testIcinSifirla clears.
 */
#include "io/ZamanHelper.h"

#include <QTimeZone>
#include <cmath>
#include <stdexcept>

#include "ayar/dil/DilGenel.h"
#include "extension/ListeExtension.h"
#include "extension/SayiExtension.h"
#include "helpers/MatematikHelper.h"
#include "io/Saat.h"

namespace {
qint64& oncekiUnique() {
    static qint64 p = 0;
    return p;
}
QString ikiHane(int n) { return MatematikHelper::basinaSifirKoyarakBasamagaTamamla(n); }
}  // namespace

QDateTime ZamanHelper::getDateTime(std::optional<qint64> timestamp) {
    if (!timestamp) return QDateTime::fromMSecsSinceEpoch(Saat::simdiMs(), Qt::UTC);
    const QDateTime d = QDateTime::fromSecsSinceEpoch(*timestamp, Qt::UTC);
    if (!d.isValid()) throw std::runtime_error("time stamp is out of the range of date-times");
    return d;
}

qint64 ZamanHelper::getTimeStamp(std::optional<QDateTime> time) {
    const qint64 ms = time ? time->toMSecsSinceEpoch() : Saat::simdiMs();
    // Integer division truncates toward zero, so -1500 ms before the epoch gives -1, not -2.
    return ms / 1000;
}

qint64 ZamanHelper::getTimeStampMiliSaniye() { return Saat::simdiMs(); }

qint64 ZamanHelper::getUniqueInt() {
    const qint64 t = Saat::simdiMs();
    qint64& p = oncekiUnique();
    // Uses the clock when it has moved past the last result, and otherwise steps one past that
    // result. At clock 1000 after a result of 1000 it returns 1001, so calls within the same
    // millisecond still differ.
    p = p < t ? t : p + 1;
    return p;
}

void ZamanHelper::testIcinSifirla() { oncekiUnique() = 0; }

// Only getDateTime fails on a second beyond the range of date-times; the text forms give "".
QString ZamanHelper::getTarihUzunFromTimeSpan(qint64 saniye) {
    const QDateTime d = QDateTime::fromSecsSinceEpoch(saniye, Qt::UTC);
    return d.isValid() ? getTarihUzun(d) : QString();
}

QString ZamanHelper::getTarihUzun(const QDateTime& zaman) {
    if (!zaman.isValid()) return {};
    const QDateTime y = zaman.toLocalTime();
    const QDate g = y.date();
    const QTime s = y.time();
    return ikiHane(g.day()) + '.' + ikiHane(g.month()) + '.' + QString::number(g.year()) + ' ' + ikiHane(s.hour()) +
           '.' + ikiHane(s.minute());
}

QString ZamanHelper::getSaatDakika(qint64 saniye) {
    const QDateTime d = QDateTime::fromSecsSinceEpoch(saniye, Qt::UTC);
    if (!d.isValid()) return {};
    const QTime s = d.toLocalTime().time();
    return QString::number(s.hour()) + ':' + QString::number(s.minute());
}

QString ZamanHelper::getKalanGecenSure(qint64 saniye, qint64 sureKat) {
    const qint64 simdi = Saat::simdiSaniye();
    const qint64 fark = std::llabs(saniye - simdi);
    const DilGenel& d = DilGenel::inst();
    if (fark == 0) return d.simdi;
    // The distance is absolute, so past and future share the same duration text and only the
    // trailing word differs.
    return ListeExtension::toDizDil({getSure(fark, sureKat), saniye > simdi ? d.sonra : d.once});
}

QString ZamanHelper::getSure(qint64 a, qint64 k) {
    const DilGenel& d = DilGenel::inst();
    if (a == 0) return d.simdi;
    // Nearest integer, halves away from zero.
    auto yuvarla = [a](qint64 birim) { return static_cast<qint64>(std::llround(static_cast<double>(a) / birim)); };
    qint64 sayi;
    QString kelime;
    // The first unit whose k-fold length is strictly below the amount wins. With k=1, 150 seconds
    // passes the minute test and 2.5 rounds to 3 minutes. With k=3 the minute threshold is 180, so
    // the result stays 150 seconds.
    if (k * getBirYil() < a) {
        sayi = yuvarla(getBirYil());
        kelime = d.yil;
    } else if (k * getBirAy() < a) {
        sayi = yuvarla(getBirAy());
        kelime = d.ay;
    } else if (k * 86400 < a) {
        sayi = yuvarla(86400);
        kelime = d.gun;
    } else if (k * 3600 < a) {
        sayi = yuvarla(3600);
        kelime = d.saat;
    } else if (k * 60 < a) {
        sayi = yuvarla(60);
        kelime = d.dakika;
    } else if (a < 1) {
        sayi = 0;
    } else {
        sayi = a;
        kelime = d.saniye;
    }
    return ListeExtension::toDizDil({SayiExtension::toStringDil(sayi), kelime});
}

qint64 ZamanHelper::getSaniyeFromSure(qint64 miktar, int birim) {
    switch (birim) {
        case 2: return miktar * 60;
        case 3: return miktar * 3600;
        case 4: return miktar * 86400;
        case 5: return miktar * getBirAy();
        case 6: return miktar * getBirYil();
        default: return miktar;
    }
}

qint64 ZamanHelper::getYilinKacinciGunu(const QDateTime& zaman) {
    const QDateTime yerel = zaman.toLocalTime();
    const QDateTime yilBasi(QDate(yerel.date().year(), 1, 1), QTime(0, 0), Qt::LocalTime);
    const qint64 saniye = yilBasi.secsTo(yerel);
    // Rounding up counts a day that has started: local midnight on 1 January gives 0, one second
    // later gives 1, and noon on 2 January (1.5 days) gives 2.
    return static_cast<qint64>(std::ceil(static_cast<double>(saniye) / 86400.0));
}
