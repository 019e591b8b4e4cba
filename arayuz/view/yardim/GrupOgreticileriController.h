#pragma once
// The tutorials of one topic, with the same search as the browser.

#include <optional>

#include "view/yardim/OgreticiListeControllerTemel.h"

struct EkranTanim;

struct GrupOgreticileriControllerArgument {
    ogreticiliste::GrupPtr grup;
};

class GrupOgreticileriController : public OgreticiListeControllerTemel {
    Q_OBJECT
    Q_PROPERTY(QString grupAdi READ grupAdi NOTIFY grupDegisti)
public:
    explicit GrupOgreticileriController(std::optional<GrupOgreticileriControllerArgument> argument,
                                        QObject* parent = nullptr);
    ~GrupOgreticileriController() override;

    static EkranTanim ekran(std::optional<GrupOgreticileriControllerArgument> argument);

    Q_INVOKABLE void onReady();
    Q_INVOKABLE void onClose();
    // Without its argument the screen closes itself with an error notice.
    QCoro::Task<> grupYuklendi();

    // An empty group until the argument is read.
    const ogreticiliste::GrupPtr& grup() const { return _grup; }
    QString grupAdi() const;

signals:
    void grupDegisti();

protected:
    QCoro::Task<std::vector<ogreticiliste::OgreticiPtr>> _ogreticileriOku() override;
    void _ogreticiAc(ogreticiliste::OgreticiPtr ogretici) override;

private:
    std::optional<GrupOgreticileriControllerArgument> _argument;
    ogreticiliste::GrupPtr _grup;
    bool _hazir = false;
};
