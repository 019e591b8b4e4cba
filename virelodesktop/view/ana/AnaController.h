#pragma once
// The locked main screen: the board's name, the carousel of the school's newest
// messages, the links row, the clock and the see-through mode.

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

#include "model/OkulKayitlari.h"

struct EkranTanim;

class AnaController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool saydam READ saydam NOTIFY saydamDegisti)
    Q_PROPERTY(QString tahtaAdi READ tahtaAdi NOTIFY baslikDegisti)
    Q_PROPERTY(QString saatMetni READ saatMetni NOTIFY saatDegisti)
    // {baslik, adres, ikon} per link.
    Q_PROPERTY(QVariantList linkler READ linkModeli NOTIFY linklerDegisti)
    // {govde, zengin} per message, newest first.
    Q_PROPERTY(QVariantList mesajlar READ mesajModeli NOTIFY mesajlarDegisti)
    // {gonderen, yas} per message, in the same order: they follow the clock and
    // the language without rebuilding the carousel's pages.
    Q_PROPERTY(QVariantList mesajMetinleri READ mesajMetinleri NOTIFY mesajMetinleriDegisti)
    Q_PROPERTY(QUrl solMenuKaynak READ solMenuKaynak CONSTANT)
public:
    static constexpr int enFazlaMesaj = 20;
    static constexpr int saatAraligiMs = 1000;
    static constexpr int karuselAraligiMs = 8000;

    explicit AnaController(QObject* parent = nullptr);
    ~AnaController() override;

    static EkranTanim ekran();

    Q_INVOKABLE void onReady();
    Q_INVOKABLE void onClose();
    Q_INVOKABLE void saffaflikDegistir(bool deger);
    Q_INVOKABLE void linkAc(int sira);
    Q_INVOKABLE void mesajAc(int sira);

    QCoro::Task<> yuklendi();
    void saatTick();

    std::shared_ptr<OkulKullaniciEntity> getKullanici(qint64 kullaniciId) const;

    bool saydam() const { return _saydam; }
    QString tahtaAdi() const;
    QString saatMetni() const { return _saatMetni; }
    QVariantList linkModeli() const;
    QVariantList mesajModeli() const;
    QVariantList mesajMetinleri() const { return _metinler; }
    QUrl solMenuKaynak() const;

    const std::vector<std::shared_ptr<MesajEntity>>& mesajlarListesi() const { return _mesajlar; }
    const std::vector<std::shared_ptr<LinkEntity>>& linklerListesi() const { return _linkler; }
    bool saatCalisiyor() const { return _saat.isActive(); }
    bool veriDinleniyor() const { return bool(_veriBaglanti); }

signals:
    void saydamDegisti();
    void baslikDegisti(bool);
    void linklerDegisti(bool);
    void mesajlarDegisti(bool);
    void mesajMetinleriDegisti();
    void saatDegisti();
    // The carousel goes back to its first page after a reload.
    void yuklemeBitti();

private:
    QString _gonderenAdi(const MesajEntity& m) const;
    // Senders and ages afresh; the clock tells the views only when a text changed,
    // a load and a redraw always.
    void _metinleriYenile(bool herZaman = false);
    QCoro::Task<> _veriDegisti();

    bool _saydam = false;
    bool _kapali = false;
    std::vector<std::shared_ptr<LinkEntity>> _linkler;
    std::vector<std::shared_ptr<MesajEntity>> _mesajlar;
    std::vector<std::shared_ptr<OkulKullaniciEntity>> _kullanicilar;
    QTimer _saat;
    QString _saatMetni;
    QVariantList _metinler;
    QMetaObject::Connection _veriBaglanti;
    quint64 _yuklemeNo = 0;
};
