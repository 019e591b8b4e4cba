#pragma once
// The settings screen: the shared settings tiles and the account check, which
// asks the service for this board's session and routes on the answer.

#include <QObject>
#include <qcoro/qcorotask.h>

struct EkranTanim;

class AyarlarController : public QObject {
    Q_OBJECT
    // The busy overlay and the sync tile share it.
    Q_PROPERTY(bool mesgul READ mesgul WRITE setMesgul NOTIFY mesgulDegisti)
public:
    static inline const QString tur = QStringLiteral("AyarlarEkran");

    explicit AyarlarController(QObject* parent = nullptr);

    static EkranTanim ekran();

    bool mesgul() const { return _mesgul; }
    void setMesgul(bool m);

    Q_INVOKABLE void hesabiKontrolEt();
    QCoro::Task<> oturumKontrol();

signals:
    void mesgulDegisti();

private:
    bool _mesgul = false;
};
