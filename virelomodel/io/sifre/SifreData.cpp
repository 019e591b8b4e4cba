#include "io/sifre/SifreData.h"

#include <cmath>
#include <stdexcept>

#include "ayar/KurulumAyar.h"
#include "io/Saat.h"
#include "io/ZamanHelper.h"

namespace {

// The digits as a decimal integer; empty or too long for 64 bits gives 0.
qint64 oku(const QString& rakamlar) {
    bool tamam = false;
    const qint64 deger = rakamlar.toLongLong(&tamam, 10);
    return tamam ? deger : 0;
}

}  // namespace

int SifreData::kaydirma(int ayinGunu, qint64 gunKaydirma) {
    const qint64 k = (qint64(ayinGunu) + gunKaydirma) % 10;
    return int(k < 0 ? k + 10 : k);
}

qint64 SifreData::gunKaydirma() {
    const QString metin = KurulumAyar::inst().deger(QStringLiteral("code/day_offset")).trimmed();
    bool tamam = false;
    const qint64 k = metin.toLongLong(&tamam, 10);
    if (!tamam) throw std::runtime_error("the code's day offset ([code] day_offset) is not set to a whole number");
    return k;
}

SifreData SifreData::sifreCoz(const QString& metin) {
    return sifreCoz(metin, Saat::simdiYerel().date().day(), gunKaydirma());
}

SifreData SifreData::sifreCoz(const QString& metin, int ayinGunu, qint64 gunKaydirma) {
    if (metin.size() < enAzUzunluk)
        throw std::runtime_error("a code has at least 11 digits, this one has " + std::to_string(metin.size()));
    const int k = kaydirma(ayinGunu, gunKaydirma);
    QString acik;
    acik.reserve(metin.size());
    for (const QChar c : metin) {
        // Any script's decimal digit counts by its value; anything else as 0.
        const int v = c.isDigit() ? c.digitValue() : 0;
        acik += QChar(u'0' + (v - k + 10) % 10);
    }
    SifreData s;
    s.miktar = oku(acik.mid(0, 2));
    s.birim = oku(acik.mid(2, 1));
    s.yontemDetay = oku(acik.mid(3, 1));
    s.dakikaUtc = oku(acik.mid(4, 2));
    s.saatUtc = oku(acik.mid(6, 2));
    s.yilinGunu = oku(acik.mid(8, 3));
    s.kullaniciId = oku(acik.mid(11));
    return s;
}

qint64 SifreData::acikKalmaSaniye() const { return ZamanHelper::getSaniyeFromSure(miktar, int(birim)); }

qint64 SifreData::gecenDakika(qint64 simdiMs) const {
    const QTime simdi = QDateTime::fromMSecsSinceEpoch(simdiMs, Qt::UTC).time();
    const qint64 fark = (simdi.hour() * 3600 + simdi.minute() * 60) - (saatUtc * 3600 + dakikaUtc * 60);
    // Rounded up; both sides are whole minutes.
    qint64 dakika = fark >= 0 ? (fark + 59) / 60 : -((-fark) / 60);
    // The code holds no UTC date: one issued at 23:58 UTC is five minutes old
    // at 00:03 UTC. Only a real time of day is counted across midnight.
    if (dakika < 0 && saatUtc < 24 && dakikaUtc < 60) dakika += 24 * 60;
    return dakika;
}

bool SifreData::zamanindaMi(qint64 simdiMs) const {
    const qint64 dakika = gecenDakika(simdiMs);
    if (dakika < 0 || dakika > gecerlilikDakika) return false;
    return yilGunuUtcYilinda(simdiMs) == yilinGunu;
}

qint64 SifreData::yilGunuUtcYilinda(qint64 simdiMs) {
    const QDateTime simdi = QDateTime::fromMSecsSinceEpoch(simdiMs, Qt::UTC);
    const QDateTime yilBasi(QDate(simdi.date().year(), 1, 1), QTime(0, 0), Qt::LocalTime);
    return static_cast<qint64>(std::ceil(static_cast<double>(yilBasi.secsTo(simdi)) / 86400.0));
}
