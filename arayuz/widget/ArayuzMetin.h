#pragma once
// The texts as the views read them. The maps are made afresh on every redraw,
// so a language change shows without rebuilding the screens.

#include <QObject>
#include <QVariantMap>
#include <functional>

class ArayuzMetin : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap genel READ genel NOTIFY degisti)
    Q_PROPERTY(QVariantMap uygulama READ uygulama NOTIFY degisti)
public:
    static ArayuzMetin& inst();

    QVariantMap genel() const { return _genel; }
    QVariantMap uygulama() const { return _uygulama; }

    // The program's own text table, read on each refresh.
    void setUygulamaMetinleri(std::function<QVariantMap()> kaynak);

    // The shared templates: every "_item" replaced, then every "_miktar".
    Q_INVOKABLE QString doldur(const QString& sablonAnahtari, const QString& item, const QString& miktar = {}) const;

    Q_INVOKABLE void yenile();

signals:
    void degisti();

private:
    ArayuzMetin();
    QVariantMap _genel, _uygulama;
    std::function<QVariantMap()> _uygulamaKaynak;
};
