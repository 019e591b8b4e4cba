#include "ayar/dil/DilGenel.h"

DilGenel& DilGenel::inst() {
    static DilGenel d;
    return d;
}

void DilGenel::setDilFromJson(const QJsonObject& json) {
    // Every text is read before any is replaced: a bad value leaves the store as it was,
    // never half in one language and half in another.
#define DIL_GENEL_OKU(ad) const QString yeni_##ad = metinAl(json, #ad);
#define DIL_GENEL_YAZ(ad) ad = yeni_##ad;
    DIL_GENEL_ANAHTARLARI(DIL_GENEL_OKU)
    DIL_GENEL_ANAHTARLARI(DIL_GENEL_YAZ)
#undef DIL_GENEL_OKU
#undef DIL_GENEL_YAZ
}

QString DilGenel::metin(const QString& anahtar) const {
#define DIL_GENEL_BUL(ad) \
    if (anahtar == QLatin1String(#ad)) return ad;
    DIL_GENEL_ANAHTARLARI(DIL_GENEL_BUL)
#undef DIL_GENEL_BUL
    return QStringLiteral("UNDEFINED");
}
