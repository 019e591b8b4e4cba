#pragma once
// Language codes as the locale type reads them: deprecated codes of the IANA
// language subtag registry replaced by their preferred values.

#include <QString>

namespace LocaleHelper {

// The lower-case language code with a deprecated code replaced ("iw" -> "he"); an
// unknown or current code is returned lower-cased.
QString dilKoduNormallestir(const QString& dil);

}  // namespace LocaleHelper
