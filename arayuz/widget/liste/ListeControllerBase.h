#pragma once
// The base of the list screens' controllers: search mode, busy flag, the
// filtered list handed to the screen's animated list, the record count.

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <qcoro/qcorotask.h>

#include "widget/liste/AnimasyonluListe.h"

class ListeControllerTaban : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isArama READ isArama WRITE setIsArama NOTIFY isAramaChanged)
    Q_PROPERTY(bool isYukleniyor READ isYukleniyor WRITE setIsYukleniyor NOTIFY isYukleniyorChanged)
    Q_PROPERTY(int kayitSayisi READ kayitSayisi NOTIFY kayitSayisiChanged)
public:
    explicit ListeControllerTaban(QObject* parent = nullptr) : QObject(parent) {}

    bool isArama() const { return _isArama; }
    void setIsArama(bool v);
    bool isYukleniyor() const { return _isYukleniyor; }
    void setIsYukleniyor(bool v);

    // Rows now in the animated list; 0 while no list is mounted.
    int kayitSayisi() const;

    // The screen's list reports itself when it is made; it unmounts by going away.
    Q_INVOKABLE void listeyiBagla(AnimasyonluListe* liste);
    AnimasyonluListe* liste() const { return _liste.data(); }

    // The screen is ready.
    Q_INVOKABLE void onReady() { yuklendi(); }
    // The screen's search callback.
    Q_INVOKABLE virtual void onAra(const QString& metin) {}

signals:
    void isAramaChanged();
    void isYukleniyorChanged();
    void kayitSayisiChanged();

protected:
    // Busy while it lives: the screen shows its overlay over the load.
    class Yukleniyor {
    public:
        explicit Yukleniyor(ListeControllerTaban* c) : _c(c) {
            if (_c) _c->setIsYukleniyor(true);
        }
        ~Yukleniyor() {
            if (_c) _c->setIsYukleniyor(false);
        }
        Yukleniyor(const Yukleniyor&) = delete;
        Yukleniyor& operator=(const Yukleniyor&) = delete;

    private:
        QPointer<ListeControllerTaban> _c;
    };

    virtual void yuklendi() = 0;
    // Hands the rows to the mounted list without waiting for the insertions; nothing when none is mounted.
    QCoro::Task<> filtreleSatirlar(QVariantList satirlar);

private:
    bool _isArama = false;
    bool _isYukleniyor = false;
    QPointer<AnimasyonluListe> _liste;
};

template <typename T>
class ListeControllerBase : public ListeControllerTaban {
public:
    using ListeControllerTaban::ListeControllerTaban;

    QCoro::Task<> filtrele(const QList<T>& liste) {
        QVariantList satirlar;
        for (const T& k : liste) satirlar << satirVerisi(k);
        return filtreleSatirlar(std::move(satirlar));
    }

protected:
    // What a row of the animated list holds for the record.
    virtual QVariant satirVerisi(const T& kayit) const { return QVariant::fromValue(kayit); }
};
