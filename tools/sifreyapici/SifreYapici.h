#pragma once
// Makes numeric unlock codes the way the school's issuer does, for the tests
// and the demo: the fields as fixed-width digits, every digit shifted up by
// (day of month + day offset) mod 10.

#include <QDateTime>
#include <QString>
#include <cmath>
#include <optional>

namespace sifreyapici {

struct Alanlar {
    int miktar = 1;     // 0..99
    int birim = 2;      // 0..9
    int detay = 0;      // 0..9
    int dakikaUtc = 0;  // 0..99
    int saatUtc = 0;    // 0..99
    int yilinGunu = 1;  // 0..999
    QString kullanici;  // any digits, may be empty
};

// The plain digits, before the shift.
inline QString acikMetin(const Alanlar& a) {
    auto rakam = [](int deger, int genislik) { return QStringLiteral("%1").arg(deger, genislik, 10, QLatin1Char('0')); };
    return rakam(a.miktar, 2) + rakam(a.birim, 1) + rakam(a.detay, 1) + rakam(a.dakikaUtc, 2) + rakam(a.saatUtc, 2) +
           rakam(a.yilinGunu, 3) + a.kullanici;
}

// Shifts plain digits for entry on the given day of the month.
inline QString kaydir(const QString& acik, int ayinGunu, qint64 gunKaydirma) {
    const int k = int((((ayinGunu + gunKaydirma) % 10) + 10) % 10);
    QString kod;
    for (QChar c : acik) kod += QChar(u'0' + (c.unicode() - u'0' + k) % 10);
    return kod;
}

// The fields of a code issued at the given moment: UTC minute and hour, and the
// day of the year counted from local midnight of 1 January of the UTC year (the
// seconds since, in days, rounded up).
inline Alanlar alanlar(const QDateTime& verilis, int miktar, int birim, int detay, qint64 kullaniciId) {
    const QDateTime utc = verilis.toUTC();
    Alanlar a;
    a.miktar = miktar;
    a.birim = birim;
    a.detay = detay;
    a.dakikaUtc = utc.time().minute();
    a.saatUtc = utc.time().hour();
    const QDateTime yilBasi(QDate(utc.date().year(), 1, 1), QTime(0, 0), Qt::LocalTime);
    a.yilinGunu = int(std::ceil(double(yilBasi.secsTo(utc)) / 86400.0));
    a.kullanici = QString::number(kullaniciId);
    return a;
}

// A code issued at that moment, to be entered on the local day of `girilen`
// (the issue day unless given).
inline QString sifreYap(const QDateTime& verilis, int miktar, int birim, int detay, qint64 kullaniciId,
                        qint64 gunKaydirma, std::optional<QDateTime> girilen = std::nullopt) {
    const int gun = (girilen ? *girilen : verilis).toLocalTime().date().day();
    return kaydir(acikMetin(alanlar(verilis, miktar, birim, detay, kullaniciId)), gun, gunKaydirma);
}

}  // namespace sifreyapici
