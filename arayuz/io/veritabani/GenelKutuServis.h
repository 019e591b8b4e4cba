#pragma once
// Opens the store and the boxes of the general records, once per process.

#include <QString>
#include <qcoro/qcorotask.h>
#include <vector>

#include "ayar/Ayar.h"
#include "io/veritabani/GenelKayitlar.h"
#include "io/veritabani/Kutu.h"

class GenelKutuServis {
public:
    // Once per process when it succeeds; a failed call leaves no box of its own
    // open, and the next call tries again.
    static QCoro::Task<> init();

    // Opens the boxes in order ({name, lazy}), in the store's folder. A box whose
    // file holds a frame that cannot be read (or, with tipId, a value that is not
    // a record of that type) is moved aside, its bytes kept
    // untouched (see kenaraAlinanAd), logged, and opened empty: a lock program
    // that cannot open its settings still locks, with the defaults, and the school
    // data comes back with the next full sync. On any other failure the boxes this
    // call opened are closed again and the error goes to the caller.
    struct KutuIstegi {
        QString ad;
        bool tembel = false;
        int tipId = -1;  // the record type every value must have; -1: not checked
    };
    static QCoro::Task<std::vector<KutuHam*>> kutulariAc(std::vector<KutuIstegi> istekler);
    // "<box file>.damaged-<UTC time>", with "-2", "-3" … when that name is taken.
    static QString kenaraAlinanAd(const QString& kutuYolu);
    // A box damaged at every start would fill the disk with its copies: only the
    // newest KENARA_ALINAN_KALAN of each box are kept, by the time in their
    // names; `korunan` (the copy just made) stays whatever the clock says.
    // Files of that name pattern but another form are left alone.
    static constexpr int KENARA_ALINAN_KALAN = 3;
    static void eskiKenaraAlinanlariSil(const QString& kutuYolu, const QString& korunan = {});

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
