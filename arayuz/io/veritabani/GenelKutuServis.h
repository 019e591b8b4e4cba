#pragma once
// Opens the store and the boxes of the general records, once per process.

#include <qcoro/qcorotask.h>

#include "ayar/Ayar.h"
#include "io/veritabani/GenelKayitlar.h"
#include "io/veritabani/Kutu.h"

class GenelKutuServis {
public:
    static QCoro::Task<> init();

    static Kutu<Ayar>& ay();
    static Kutu<Log>& lg();
    static Kutu<Silinen>& sl();
    static Kutu<Cihaz>& ch();
    static Kutu<Kullanici>& kl();
    static Kutu<DilAyar>& dl();
    static Kutu<Mesaj>& ms();
    static Kutu<MesajDosya>& md();     // lazy
    static Kutu<OgreticiResim>& ogr();  // lazy
    static bool isAcik();

    // Tests: close every box of the store and allow init again.
    static void testIcinSifirla();
};
