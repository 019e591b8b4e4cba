#pragma once
// The assistant's mode (setting 22): the handle at the screen edge, hidden until
// an edge swipe, or off. Switching it off asks first and says how to get it back.

#include <qcoro/qcorotask.h>

class AsistanAyarWidget {
public:
    AsistanAyarWidget() = delete;
    // The single-choice dialog; a close without a choice changes nothing.
    static QCoro::Task<> ayarDialog();
    // Stores a chosen value, after the confirmation that value 2 needs.
    static QCoro::Task<> _setAyar(int deger);
};
