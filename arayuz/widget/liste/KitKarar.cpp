/*
 * Serves one shared KitKarar, flattens the shared button style into a map keyed by property name
 * for the views, and forwards the shared back icon's name.
 */
#include "widget/liste/KitKarar.h"

#include <QMetaProperty>

#include "style/ButonStili.h"
#include "style/IconlarGenel.h"

KitKarar& KitKarar::inst() {
    static KitKarar* k = new KitKarar;
    return *k;
}

QVariantMap KitKarar::butonStili() {
    const ButonStili stil = getButtonStyle();
    QVariantMap m;
    const QMetaObject& mo = ButonStili::staticMetaObject;
    // Starting at propertyOffset keeps only ButonStili's own properties.
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
        m.insert(QString::fromLatin1(mo.property(i).name()), mo.property(i).readOnGadget(&stil));
    return m;
}

QString KitKarar::geriIkon() { return IconlarGenel::geri(); }
