#pragma once
// The part of the tutorial browser, the group screen and the assistant that
// they share: the search text, the listing into plain lists that ends with
// true on `listeDegisti`, and the chips' rows. A listing asked for while one
// runs is dropped.

#include <QObject>
#include <QVariantList>
#include <qcoro/qcorotask.h>

#include "view/yardim/OgreticiListeleme.h"

class OgreticiListeControllerTemel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString aramaMetni READ aramaMetni WRITE setAramaMetni NOTIFY aramaMetniDegisti)
    Q_PROPERTY(QVariantList gruplarModel READ gruplarModel NOTIFY bolumlerDegisti)
    Q_PROPERTY(QVariantList populerlerModel READ populerlerModel NOTIFY bolumlerDegisti)
    Q_PROPERTY(QVariantList ogreticilerModel READ ogreticilerModel NOTIFY bolumlerDegisti)
public:
    using QObject::QObject;

    bool listeleniyor = false;
    std::vector<ogreticiliste::GrupPtr> gruplar;
    std::vector<ogreticiliste::OgreticiPtr> populerler;
    std::vector<ogreticiliste::OgreticiPtr> ogreticiler;

    // The first listing, then a listing on every change of the search text.
    QCoro::Task<> yuklendi();
    QCoro::Task<> listele();

    QString aramaMetni() const { return _arama; }
    void setAramaMetni(const QString& metin);
    bool aramaDinleniyor() const { return _aramaDinleniyor; }

    QVariantList gruplarModel() const { return ogreticiliste::cipler(_gosterilenGruplar); }
    QVariantList populerlerModel() const { return ogreticiliste::cipler(_gosterilenPopulerler); }
    QVariantList ogreticilerModel() const { return ogreticiliste::cipler(_gosterilenOgreticiler); }

    // The chips' taps, by their place in their card.
    Q_INVOKABLE void grupSecildi(int sira);
    Q_INVOKABLE void populerSecildi(int sira);
    Q_INVOKABLE void ogreticiSecildi(int sira);

signals:
    void listeDegisti(bool deger);
    void bolumlerDegisti();
    void aramaMetniDegisti();

protected:
    // All tutorials this screen lists, in any order.
    virtual QCoro::Task<std::vector<ogreticiliste::OgreticiPtr>> _ogreticileriOku() = 0;
    // The groups in the screen's order; none by default.
    virtual QCoro::Task<std::vector<ogreticiliste::GrupPtr>> _gruplariOku();
    virtual void _ogreticiAc(ogreticiliste::OgreticiPtr ogretici) = 0;
    virtual void _grupAc(ogreticiliste::GrupPtr grup) { Q_UNUSED(grup); }
    // Closed: no more listing results go out.
    bool _kapali = false;

private:
    QString _arama;
    bool _aramaDinleniyor = false;
    // What the views show: the lists as the last listing ended.
    std::vector<ogreticiliste::GrupPtr> _gosterilenGruplar;
    std::vector<ogreticiliste::OgreticiPtr> _gosterilenPopulerler;
    std::vector<ogreticiliste::OgreticiPtr> _gosterilenOgreticiler;
};
