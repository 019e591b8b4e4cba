#pragma once
// One message shown whole, with its sender's name and its age.

#include <QObject>
#include <QString>
#include <memory>

#include "model/OkulKayitlari.h"

struct EkranTanim;

class MesajDetayController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString gonderen READ gonderen CONSTANT)
    Q_PROPERTY(QString govde READ govde CONSTANT)
    Q_PROPERTY(QString yas READ yas CONSTANT)
public:
    static constexpr const char* tur = "MesajDetayEkran";

    MesajDetayController(std::shared_ptr<MesajEntity> mesaj, QString gonderen, QObject* parent = nullptr);

    static EkranTanim ekran(std::shared_ptr<MesajEntity> mesaj, QString gonderen);
    // Opens the screen on top; what the main screen's carousel calls.
    static void ac(std::shared_ptr<MesajEntity> mesaj, QString gonderen);

    QString gonderen() const { return _gonderen; }
    QString govde() const { return _mesaj ? _mesaj->e : QString(); }
    // The age with factor 1, worked out when the screen reads it.
    QString yas() const;
    const std::shared_ptr<MesajEntity>& mesaj() const { return _mesaj; }

    // The close button: the screen goes, and any notice with it.
    Q_INVOKABLE void kapat();

private:
    std::shared_ptr<MesajEntity> _mesaj;
    QString _gonderen;
};
