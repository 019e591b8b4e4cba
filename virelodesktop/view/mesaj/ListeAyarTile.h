#pragma once
// A picker tile of the list screens' settings sheet: an icon, a title and the
// chosen row as its second line; a tap opens the choice list without buttons,
// and a choice becomes the tile's value and goes to the change callback.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

#include "widget/dialog/DialogTipleri.h"

class ListeAyarTile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString baslik READ baslik CONSTANT)
    // The icon's resource address.
    Q_PROPERTY(QString ikon READ ikon CONSTANT)
    Q_PROPERTY(int deger READ deger NOTIFY degerDegisti)
    Q_PROPERTY(QString altBaslik READ altBaslik NOTIFY degerDegisti)
    Q_PROPERTY(bool altBaslikVar READ altBaslikVar NOTIFY degerDegisti)
public:
    ListeAyarTile(QString baslik, QString ikon, std::vector<MenuEleman> elemanlar, int deger,
                  std::function<void(int)> onChanged, QObject* parent = nullptr);

    QString baslik() const { return _baslik; }
    QString ikon() const { return _ikon; }
    int deger() const { return _deger; }
    // The first row whose value is the tile's; none gives no second line.
    std::shared_ptr<MenuEleman> getSecilmis() const;
    QString altBaslik() const;
    bool altBaslikVar() const { return bool(getSecilmis()); }

    Q_INVOKABLE void tiklandi();
    QCoro::Task<> sec();

    // The view of a tile for a dialog's content; the tile lives until its owner goes.
    static GorunumTanim gorunum(ListeAyarTile* tile);

    // The per-list tiles: record count (0 show, 1 hide) and direction (0 ascending, 1 descending).
    static GorunumTanim gorunurluk(QObject* sahip, const QString& baslik, int deger, std::function<void(int)> onChanged);
    static GorunumTanim siralamaYon(QObject* sahip, int deger, std::function<void(int)> onChanged);
    // A sort-key tile with the screen's own keys.
    static GorunumTanim siralamaTuru(QObject* sahip, std::vector<MenuEleman> elemanlar, int deger,
                                     std::function<void(int)> onChanged);

signals:
    void degerDegisti();

private:
    QString _baslik;
    QString _ikon;
    std::vector<std::shared_ptr<MenuEleman>> _elemanlar;
    int _deger;
    std::function<void(int)> _onChanged;
};
