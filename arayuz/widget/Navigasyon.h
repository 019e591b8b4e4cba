#pragma once
// The screen stack. The window's StackView follows the signals; every rule
// (duplicate prevention, replace-all, back) is decided here.

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <vector>

struct EkranTanim {
    // The kind of screen; a push onto a screen of the same kind is skipped.
    QString tur;
    QUrl kaynak;
    QVariantMap ozellikler;
    // Lives as long as the screen; the stack deletes it when the screen goes.
    QObject* controller = nullptr;
};

class Navigasyon : public QObject {
    Q_OBJECT
    Q_PROPERTY(int derinlik READ derinlik NOTIFY degisti)
    Q_PROPERTY(QString ustTur READ ustTur NOTIFY degisti)
public:
    static Navigasyon& inst();

    // False, and the controller deleted, when the top screen is of the same kind.
    bool push(EkranTanim ekran);
    // Every screen goes; this one is the only one left.
    void tumunuDegistir(EkranTanim ekran);
    // Closes the top dialog when one is open, else the top screen. False when
    // there was nothing to close (the last screen stays).
    Q_INVOKABLE bool geri();

    int derinlik() const { return int(_yigin.size()); }
    QString ustTur() const;
    QObject* ustController() const;
    QStringList turler() const;
    // A screen is shown: dialogs and notices have somewhere to appear.
    bool baglamVar() const { return !_yigin.empty(); }

    void testIcinSifirla();

signals:
    void itildi(const QUrl& kaynak, const QVariantMap& ozellikler);
    void geriAlindi();
    void tumuDegistirildi(const QUrl& kaynak, const QVariantMap& ozellikler);
    void degisti();

private:
    Navigasyon() = default;
    struct Kayit {
        QString tur;
        QPointer<QObject> controller;
    };
    static QVariantMap _ozellikler(const EkranTanim& e);
    static void _controllerBirak(QObject* c);
    std::vector<Kayit> _yigin;
};
