#pragma once
// What is new: the stored tutorials grouped by the exact minimum-version text
// they need, the highest version first.

#include <QObject>
#include <QVariantList>
#include <qcoro/qcorotask.h>

#include "view/yardim/OgreticiListeleme.h"

struct EkranTanim;

struct SurumOgreticiData {
    QString surum;
    qint64 surumSayi = 0;
    std::vector<ogreticiliste::OgreticiPtr> ogreticiler;
};

class YeniliklerController : public QObject {
    Q_OBJECT
    // {surum, ogreticiler: [{baslik}]} per version group.
    Q_PROPERTY(QVariantList surumlerModel READ surumlerModel NOTIFY bolumlerDegisti)
public:
    explicit YeniliklerController(QObject* parent = nullptr);

    static EkranTanim ekran();

    std::vector<SurumOgreticiData> surumler;

    Q_INVOKABLE void onReady();
    Q_INVOKABLE void onClose() { _kapali = true; }
    QCoro::Task<> listele();
    // The group of this exact text, made and appended when there is none.
    SurumOgreticiData& getSurum(const QString& surum);

    QVariantList surumlerModel() const;
    Q_INVOKABLE void ogreticiSecildi(int surumSira, int sira);

signals:
    void listeDegisti(bool deger);
    void bolumlerDegisti();

private:
    bool _kapali = false;
    bool _hazir = false;
    std::vector<SurumOgreticiData> _gosterilen;
};
