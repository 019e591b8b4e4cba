/*
 * Turns the language facade's texts and the program's own table into two QVariantMaps for QML,
 * rebuilt on every look change, so bound views re-read them through degisti.
 */
#include "widget/ArayuzMetin.h"

#include "ayar/dil/DilGenel.h"
#include "widget/Gorunum.h"

ArayuzMetin& ArayuzMetin::inst() {
    static ArayuzMetin* m = new ArayuzMetin;
    return *m;
}

ArayuzMetin::ArayuzMetin() {
    connect(&Gorunum::inst(), &Gorunum::degisti, this, &ArayuzMetin::yenile);
    yenile();
}

void ArayuzMetin::setUygulamaMetinleri(std::function<QVariantMap()> kaynak) {
    _uygulamaKaynak = std::move(kaynak);
    yenile();
}

QString ArayuzMetin::doldur(const QString& sablonAnahtari, const QString& item, const QString& miktar) const {
    QString s = DilGenel::inst().metin(sablonAnahtari);
    s.replace(QStringLiteral("_item"), item);
    // The default {} is a null string, so _miktar stays in the text when no amount is passed.
    if (!miktar.isNull()) s.replace(QStringLiteral("_miktar"), miktar);
    return s;
}

void ArayuzMetin::yenile() {
    QVariantMap g;
    const DilGenel& d = DilGenel::inst();
// Each key in DIL_GENEL_ANAHTARLARI goes in under the name of its DilGenel field.
#define ARAYUZ_METIN(ad) g.insert(QStringLiteral(#ad), d.ad);
    DIL_GENEL_ANAHTARLARI(ARAYUZ_METIN)
#undef ARAYUZ_METIN
    _genel = g;
    _uygulama = _uygulamaKaynak ? _uygulamaKaynak() : QVariantMap();
    emit degisti();
}
