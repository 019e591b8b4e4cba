#pragma once
// The assistant card: a search over the stored tutorials, the topics in name
// order, the popular tutorials and all tutorials. Choosing one closes the card
// first; the browser and the what's-new screen of its menu open over it.

#include "view/yardim/OgreticiListeControllerTemel.h"

class OgreticiAsistanController : public OgreticiListeControllerTemel {
    Q_OBJECT
public:
    explicit OgreticiAsistanController(QObject* parent = nullptr);

    Q_INVOKABLE void onReady();
    Q_INVOKABLE void onClose() { _kapali = true; }
    // The card closes and the handle shows again.
    Q_INVOKABLE void onKapat();

    // Each closes the card, lets the dialog go, then opens its screen and waits for it.
    static QCoro::Task<> ogreticiEkrani(ogreticiliste::OgreticiPtr ogretici);
    static QCoro::Task<> ogreticiGrupEkrani(ogreticiliste::GrupPtr grup);
    static QCoro::Task<> mesajEkrani();
    Q_INVOKABLE void mesajYazin();
    // The menu: 1 the browser, 2 what's new (both over the card), 3 the assistant setting.
    Q_INVOKABLE void menuSecildi(int deger);
    QCoro::Task<> asistanAyar();

protected:
    QCoro::Task<std::vector<ogreticiliste::OgreticiPtr>> _ogreticileriOku() override;
    QCoro::Task<std::vector<ogreticiliste::GrupPtr>> _gruplariOku() override;
    void _ogreticiAc(ogreticiliste::OgreticiPtr ogretici) override;
    void _grupAc(ogreticiliste::GrupPtr grup) override;

private:
    bool _hazir = false;
};
