#pragma once
// The board program's QML types and image providers, before its screens load.

class QQmlEngine;

namespace MasaustuQml {
void kaydet(QQmlEngine& engine);
}
