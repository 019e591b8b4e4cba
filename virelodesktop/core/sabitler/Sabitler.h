#pragma once
// Fixed numbers and colours of the board program.

#include <QColor>

namespace sabitler {

// Names the data folder and goes to the service with every device request.
inline constexpr int uygulamaNo = 8;
inline constexpr QRgb birincilRenk = 0xFF25687C;

// Screen kinds, for the navigation's duplicate prevention.
inline const char* const anaEkran = "AnaEkran";
inline const char* const kilitAcikEkran = "KilitAcikEkran";
inline const char* const kurulumEkran = "KurulumEkran";
inline const char* const karsilamaEkrani = "KarsilamaEkrani";

}  // namespace sabitler
