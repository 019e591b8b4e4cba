#include "ayar/dil/DilGenel.h"

DilGenel& DilGenel::inst() {
    static DilGenel d;
    return d;
}

void DilGenel::setDilFromJson(const QJsonObject& json) {
    // Each text replaces its field at once, so a failing key leaves the earlier ones set.
#define DIL_GENEL_OKU(ad) ad = metinAl(json, #ad);
    DIL_GENEL_ANAHTARLARI(DIL_GENEL_OKU)
#undef DIL_GENEL_OKU
}

QString DilGenel::metin(const QString& anahtar) const {
#define DIL_GENEL_BUL(ad) \
    if (anahtar == QLatin1String(#ad)) return ad;
    DIL_GENEL_ANAHTARLARI(DIL_GENEL_BUL)
#undef DIL_GENEL_BUL
    return QStringLiteral("UNDEFINED");
}
