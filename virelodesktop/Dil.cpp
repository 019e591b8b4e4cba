#include "Dil.h"

Dil& Dil::inst() {
    static Dil d;
    return d;
}

void Dil::setDilFromJson(const QJsonObject& json) {
    // Every value is checked before any text is replaced: a bad one leaves the table as it was.
#define DIL_OKU(ad) const QString yeni_##ad = metinAl(json, #ad);
#define DIL_DENETLE(ad) metinAl(json, #ad);
#define DIL_YAZ(ad) ad = yeni_##ad;
#define DIL_YOK(ad)
    DIL_ANAHTARLARI(DIL_OKU, DIL_DENETLE)
    DIL_ANAHTARLARI(DIL_YAZ, DIL_YOK)
#undef DIL_OKU
#undef DIL_DENETLE
#undef DIL_YAZ
#undef DIL_YOK
}

QString Dil::metin(const QString& anahtar) const {
#define DIL_BUL(ad) \
    if (anahtar == QLatin1String(#ad)) return ad;
#define DIL_YOK(ad)
    DIL_ANAHTARLARI(DIL_BUL, DIL_YOK)
#undef DIL_BUL
#undef DIL_YOK
    return QStringLiteral("UNDEFINED");
}

QStringList Dil::anahtarlar() {
    QStringList l;
#define DIL_AD(ad) l << QStringLiteral(#ad);
#define DIL_YOK(ad)
    DIL_ANAHTARLARI(DIL_AD, DIL_YOK)
#undef DIL_AD
#undef DIL_YOK
    return l;
}
