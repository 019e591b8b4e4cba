/*
 * Formats the number in decimal, then GenelAyar maps its digits to the interface's set.
 */
#include "extension/SayiExtension.h"

#include "ayar/GenelAyar.h"

QString SayiExtension::toStringDil(qint64 sayi) { return GenelAyar::inst().toStringDil(QString::number(sayi)); }
