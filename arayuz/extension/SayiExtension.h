#pragma once

#include <QString>

namespace SayiExtension {

// The decimal text in the interface's digit set.
QString toStringDil(qint64 sayi);

}  // namespace SayiExtension
