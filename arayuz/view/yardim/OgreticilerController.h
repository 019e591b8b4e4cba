#pragma once
// The tutorial browser: the search, the topics, the popular tutorials and all
// tutorials stored on the board; its menu downloads the tutorial set again.
// While it is open the assistant handle stays hidden.

#include "view/yardim/OgreticiListeControllerTemel.h"

struct EkranTanim;

class OgreticilerController : public OgreticiListeControllerTemel {
    Q_OBJECT
public:
    explicit OgreticilerController(QObject* parent = nullptr);
    ~OgreticilerController() override;

    static EkranTanim ekran();

    Q_INVOKABLE void onReady();
    Q_INVOKABLE void onClose();
    // The menu's entry: download the set, list again, and say so when it was stored.
    QCoro::Task<> tumOgreticileriGetir();
    Q_INVOKABLE void tumOgreticileriGetirBasildi();
    Q_INVOKABLE void mesajYazin();

    // Open the viewer at page 0, or the group's screen, and wait until it is closed.
    static QCoro::Task<> ogreticiEkrani(ogreticiliste::OgreticiPtr ogretici);
    static QCoro::Task<> grupEkrani(ogreticiliste::GrupPtr grup);

protected:
    QCoro::Task<std::vector<ogreticiliste::OgreticiPtr>> _ogreticileriOku() override;
    QCoro::Task<std::vector<ogreticiliste::GrupPtr>> _gruplariOku() override;
    void _ogreticiAc(ogreticiliste::OgreticiPtr ogretici) override;
    void _grupAc(ogreticiliste::GrupPtr grup) override;

private:
    bool _hazir = false;
};
