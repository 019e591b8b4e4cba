#pragma once
// The open dialogs, bottom to top. The window's dialog layer shows them; each
// one closes with a value that the operation that opened it awaits.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

class DialogIstek : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString tur READ tur CONSTANT)
    Q_PROPERTY(bool disariKapatir READ disariKapatir CONSTANT)
    Q_PROPERTY(bool kapali READ kapali NOTIFY kapandi)
    Q_PROPERTY(int ekranDerinligi READ ekranDerinligi CONSTANT)
    Q_PROPERTY(QColor barrierRengi READ barrierRengi CONSTANT)
    Q_PROPERTY(QUrl kaynak READ kaynak CONSTANT)
public:
    explicit DialogIstek(QString tur, bool disariKapatir = true) : _tur(std::move(tur)), _disariKapatir(disariKapatir) {}

    QString tur() const { return _tur; }
    bool disariKapatir() const { return _disariKapatir; }
    bool kapali() const { return _kapali; }
    // The screen-stack depth it belongs to: screens pushed over it cover it and go
    // back before it. -1 (the default) keeps it above every screen.
    int ekranDerinligi() const { return _ekranDerinligi; }
    QColor barrierRengi() const { return _barrierRengi; }
    // The dialog's own view, for kinds the dialog layer does not draw itself.
    QUrl kaynak() const { return _kaynak; }

    // A tap outside the dialog; closes it without a value when allowed.
    Q_INVOKABLE void disariTiklandi();
    // Closes once; later calls do nothing. An invalid value means "nothing".
    void kapat(const QVariant& sonuc = {});

signals:
    void kapandi(const QVariant& sonuc);

protected:
    int _ekranDerinligi = -1;
    QColor _barrierRengi = QColor::fromRgba(0x8A000000);
    QUrl _kaynak;

private:
    QString _tur;
    bool _disariKapatir;
    bool _kapali = false;
};

class DialogHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> dialoglar READ dialoglar NOTIFY dialoglarDegisti)
public:
    static DialogHost& inst();

    void ac(DialogIstek* d);
    QList<QObject*> dialoglar() const;
    int sayi() const { return int(_acik.size()); }
    DialogIstek* enUstteki() const;
    // Closes the top dialog with the value (the toolkit's "pop"); false when none is open.
    bool enUstunuKapat(const QVariant& sonuc = {});
    // Closes the top dialog unless it belongs under a screen deeper than the given depth.
    bool ekranUstundekiniKapat(int derinlik);

signals:
    void dialoglarDegisti();

private:
    DialogHost() = default;
    void _kaldir(DialogIstek* d);
    QList<QPointer<DialogIstek>> _acik;
};
