#include "widget/Applikasyon.h"

void Applikasyon::_setPlatform() {
    if (_hazir) return;
    _hazir = true;
    _isWindows = false;
    _isMacos = false;
    _isLinux = true;
    _isMasaustu = true;
    // The phone flags keep their initial false.
}
