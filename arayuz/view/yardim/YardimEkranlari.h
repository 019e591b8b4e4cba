#pragma once
// The pages of the help area, each made fresh when it is opened, and opening a
// page so that the opener waits until it has gone.

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "widget/Navigasyon.h"

class OgreticiEntity;
class OgreticiGrupEntity;

struct YardimEkranlari {
    // Screens to open instead of the support chat and the tutorial viewer (tests
    // put their own here); unset, the real ones open.
    static inline std::function<EkranTanim(std::optional<double> kaydirma)> mesajEkrani;
    static inline std::function<EkranTanim(std::shared_ptr<OgreticiEntity> ogretici, int sayfa)> ogreticiDetayEkrani;
};

EkranTanim ogreticilerEkraniOlustur();
EkranTanim mesajEkraniOlustur(std::optional<double> kaydirma = std::nullopt);
EkranTanim ogreticiDetayEkraniOlustur(std::shared_ptr<OgreticiEntity> ogretici, int sayfa);

// Pushes the screen and completes once it has left the stack (at once when a
// screen of its kind was already on top and it was not pushed).
QCoro::Task<> ekraniAcVeBekle(EkranTanim ekran);
