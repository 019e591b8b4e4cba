#pragma once
// The common modal dialogs: confirmation, duration picker, bottom-sheet menu and
// single-choice list. Each opens one dialog over the current screen and
// completes when it closes.

#include <QColor>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

#include "widget/dialog/DialogHost.h"
#include "widget/dialog/DialogTipleri.h"

struct OnayParam {
    std::optional<QString> baslik;
    std::optional<QString> mesaj;
    std::optional<GorunumTanim> mesajDetay;
    std::optional<QString> olumluYazi;
    std::optional<QString> olumsuzYazi;
    // Runs instead of closing; not awaited.
    std::function<void()> olumsuzEylem;
    bool barrierDismissible = true;
    int ekOnaySayisi = 0;
};

class OnayDialogIstek : public DialogIstek {
    Q_OBJECT
    Q_PROPERTY(QString baslik READ baslik CONSTANT)
    Q_PROPERTY(bool baslikVar READ baslikVar CONSTANT)
    Q_PROPERTY(QString mesaj READ mesaj CONSTANT)
    Q_PROPERTY(bool mesajVar READ mesajVar CONSTANT)
    Q_PROPERTY(QVariantMap mesajDetay READ mesajDetay CONSTANT)
    Q_PROPERTY(QString detayEkMetin READ detayEkMetin CONSTANT)
    Q_PROPERTY(QString olumluYazi READ olumluYazi CONSTANT)
    Q_PROPERTY(bool olumluVar READ olumluVar CONSTANT)
    Q_PROPERTY(QString olumsuzYazi READ olumsuzYazi CONSTANT)
    Q_PROPERTY(bool olumsuzVar READ olumsuzVar CONSTANT)
public:
    OnayDialogIstek(OnayParam p, QString detayEkMetin = {});

    QString baslik() const { return _p.baslik.value_or(QString()); }
    bool baslikVar() const { return _p.baslik.has_value(); }
    QString mesaj() const { return _p.mesaj.value_or(QString()); }
    bool mesajVar() const { return _p.mesaj.has_value(); }
    QVariantMap mesajDetay() const { return _p.mesajDetay ? _p.mesajDetay->harita() : QVariantMap(); }
    QString detayEkMetin() const { return _detayEkMetin; }
    QString olumluYazi() const { return _p.olumluYazi.value_or(QString()); }
    bool olumluVar() const { return _p.olumluYazi.has_value(); }
    QString olumsuzYazi() const { return _p.olumsuzYazi.value_or(QString()); }
    bool olumsuzVar() const { return _p.olumsuzYazi.has_value(); }

    Q_INVOKABLE void olumluBasildi();
    Q_INVOKABLE void olumsuzBasildi();

private:
    OnayParam _p;
    QString _detayEkMetin;
};

class SureDialogIstek : public DialogIstek {
    Q_OBJECT
    Q_PROPERTY(QString baslik READ baslik CONSTANT)
    Q_PROPERTY(QString birimEtiket READ birimEtiket CONSTANT)
    Q_PROPERTY(QString miktarEtiket READ miktarEtiket CONSTANT)
    Q_PROPERTY(QVariantList birimler READ birimler CONSTANT)
    Q_PROPERTY(QVariantList miktarlar READ miktarlar CONSTANT)
    Q_PROPERTY(int birimIndex READ birimIndex NOTIFY secimDegisti)
    Q_PROPERTY(int miktarIndex READ miktarIndex NOTIFY secimDegisti)
    Q_PROPERTY(QString iptalYazi READ iptalYazi CONSTANT)
    Q_PROPERTY(QString tamamYazi READ tamamYazi CONSTANT)
    Q_PROPERTY(bool modern READ modern CONSTANT)
    Q_PROPERTY(QColor dolguRengi READ dolguRengi CONSTANT)
public:
    SureDialogIstek();

    QString baslik() const { return _baslik; }
    QString birimEtiket() const { return _birimEtiket; }
    QString miktarEtiket() const { return _miktarEtiket; }
    QVariantList birimler() const;
    QVariantList miktarlar() const;
    int birimIndex() const;
    int miktarIndex() const;
    QString iptalYazi() const { return _iptal; }
    QString tamamYazi() const { return _tamam; }
    bool modern() const { return _modern; }
    QColor dolguRengi() const { return _dolgu; }

    // Choosing only records the value.
    Q_INVOKABLE void birimSec(int deger);
    Q_INVOKABLE void miktarSec(int deger);
    Q_INVOKABLE void iptalBasildi();
    // Warns and stays open on a bad amount; else closes with the duration.
    Q_INVOKABLE void tamamBasildi();

    std::optional<int> secilenMiktar() const { return _miktar; }
    int secilenBirim() const { return _birim; }

signals:
    void secimDegisti();

private:
    QString _baslik, _birimEtiket, _miktarEtiket, _iptal, _tamam;
    std::vector<AdDeger> _miktarListe;
    int _birim = 2;
    std::optional<int> _miktar;
    bool _modern = true;
    QColor _dolgu;
};

class AltMenuIstek : public DialogIstek {
    Q_OBJECT
    Q_PROPERTY(QString baslik READ baslik CONSTANT)
    Q_PROPERTY(QVariantList icerik READ icerik CONSTANT)
    Q_PROPERTY(QVariantList satirlar READ satirlar CONSTANT)
public:
    AltMenuIstek(QString baslik, std::vector<GorunumTanim> icerik, std::vector<BottomDialogItem> itemListe,
                 bool icerikVar);

    QString baslik() const { return _baslik; }
    QVariantList icerik() const;
    // Empty when views were given: those take the place of the rows.
    QVariantList satirlar() const;

    // Runs the row's action; the sheet stays open unless the action closes it.
    Q_INVOKABLE void satirTiklandi(int i);
    Q_INVOKABLE void kapatBasildi() { kapat(); }

private:
    QString _baslik;
    std::vector<GorunumTanim> _icerik;
    std::vector<BottomDialogItem> _itemListe;
    bool _icerikVar;
};

class RadioDialogIstek : public DialogIstek {
    Q_OBJECT
    Q_PROPERTY(QString baslik READ baslik CONSTANT)
    Q_PROPERTY(QVariantList satirlar READ satirlar NOTIFY secimDegisti)
    Q_PROPERTY(int secimIndex READ secimIndex NOTIFY secimDegisti)
    Q_PROPERTY(QString iptalYazi READ iptalYazi CONSTANT)
    Q_PROPERTY(bool iptalVar READ iptalVar CONSTANT)
    Q_PROPERTY(QString tamamYazi READ tamamYazi CONSTANT)
    Q_PROPERTY(bool tamamVar READ tamamVar CONSTANT)
public:
    RadioDialogIstek(QString baslik, std::vector<std::shared_ptr<MenuEleman>> liste,
                     std::shared_ptr<MenuEleman> secili, std::optional<QString> iptalText,
                     std::optional<QString> tamamText);

    QString baslik() const { return _baslik; }
    QVariantList satirlar() const;
    // -1 when the current choice is none of the list's objects.
    int secimIndex() const;
    QString iptalYazi() const { return _iptal.value_or(QString()); }
    bool iptalVar() const { return _iptal.has_value(); }
    QString tamamYazi() const { return _tamam.value_or(QString()); }
    bool tamamVar() const { return _tamam.has_value(); }

    Q_INVOKABLE void satirTiklandi(int i);
    Q_INVOKABLE void iptalBasildi() { kapat(); }
    Q_INVOKABLE void tamamBasildi();

    // The choice as a list of at most one element, handed out on a close with a choice.
    std::vector<std::shared_ptr<MenuEleman>> getSecilenler() const;

signals:
    void secimDegisti();

private:
    QString _baslik;
    std::vector<std::shared_ptr<MenuEleman>> _liste;
    std::shared_ptr<MenuEleman> _secim;
    std::optional<QString> _iptal, _tamam;
};

class Dialoglar {
public:
    Dialoglar() = delete;
    // True only when the positive button was pressed in the first and every extra dialog.
    static QCoro::Task<bool> goster(OnayParam p);
    static QCoro::Task<std::optional<SureData>> getSureDialog();

    // The unit rows, made once per run with the texts loaded at that moment.
    static const std::vector<AdDeger>& _sureTypeListe();
    static const AdDeger* _getVal(const std::vector<AdDeger>& liste, int deger);

    // The message and detail text of extra dialog k.
    static OnayParam _ekOnayParam(const OnayParam& ilk, int k, QString* detayEkMetin);
};

class BottomDialog {
public:
    BottomDialog() = delete;
    // With views given, the rows are not used. Completes with the value the sheet closed with.
    static QCoro::Task<QVariant> goster(QString baslik, std::optional<std::vector<GorunumTanim>> icerik = std::nullopt,
                                        std::optional<std::vector<BottomDialogItem>> itemListe = std::nullopt);
};

class ListeDialog {
public:
    ListeDialog() = delete;
    static QCoro::Task<std::shared_ptr<MenuEleman>> radioDialog(
        QString baslik, std::vector<std::shared_ptr<MenuEleman>> liste, std::shared_ptr<MenuEleman> secili = nullptr,
        std::optional<QString> iptalText = std::nullopt, std::optional<QString> tamamText = std::nullopt);
};
