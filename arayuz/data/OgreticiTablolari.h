#pragma once
// The four tutorial tables. The two queries hand out the box's own record
// objects without their store key: they are for reading only.

#include <qcoro/qcorotask.h>

#include "data/OgreticiKayitlari.h"
#include "io/veritabani/KutuTablo.h"

class OgreticiGrupKutuTablo : public KutuTabloBase<OgreticiGrupEntity> {
public:
    using KutuTabloBase::KutuTabloBase;
};

class OgreticiKutuTablo : public KutuTabloBase<OgreticiEntity> {
public:
    using KutuTabloBase::KutuTabloBase;
    // The tutorials of one group, in key order.
    QCoro::Task<std::vector<std::shared_ptr<OgreticiEntity>>> listeleFromGrup(qint64 grupUid);
};

class OgreticiAdimKutuTablo : public KutuTabloBase<OgreticiAdimEntity> {
public:
    using KutuTabloBase::KutuTabloBase;
    // The steps of one tutorial, in key order; the caller sorts them by sira.
    QCoro::Task<std::vector<std::shared_ptr<OgreticiAdimEntity>>> listeleFromOgretici(qint64 ogreticiUid);
};

class OgreticiResimKutuTablo : public KutuTabloBase<OgreticiResimEntity> {
public:
    using KutuTabloBase::KutuTabloBase;
};
