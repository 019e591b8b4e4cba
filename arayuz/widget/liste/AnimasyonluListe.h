#pragma once
// The rows an animated list shows. A new list clears the rows at once and then
// inserts the new ones at the top, one per event-loop turn, so they end in the
// given order; the view animates each insertion for eklemeSuresi ms.

#include <QAbstractListModel>
#include <QVariant>
#include <qcoro/qcorotask.h>

class AnimasyonluListe : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool bos READ bos NOTIFY sayiDegisti)
    Q_PROPERTY(int sayi READ sayi NOTIFY sayiDegisti)
    Q_PROPERTY(int eklemeSuresi READ eklemeSuresi NOTIFY eklemeSuresiDegisti)
    Q_PROPERTY(int kaldirmaSuresi READ kaldirmaSuresi CONSTANT)
public:
    enum Rol { KayitRol = Qt::UserRole + 1 };
    explicit AnimasyonluListe(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool bos() const { return _satirlar.isEmpty(); }
    int sayi() const { return int(_satirlar.size()); }
    int eklemeSuresi() const { return _eklemeSuresi; }
    int kaldirmaSuresi() const { return 1; }
    const QVariantList& satirlar() const { return _satirlar; }
    Q_INVOKABLE QVariant kayit(int i) const { return _satirlar.value(i); }

    // Removes every row now shown and starts the insertion of the new list.
    // Returns without waiting for the insertions; a newer call supersedes a run still going.
    void filtrele(const QVariantList& yeni);
    // Inserts from the last element to the first, each at the top, one per turn.
    QCoro::Task<> ekleToplu(QVariantList liste);

    // Insertion time in ms by list length.
    static int _getBeklemeSuresi(int n);

signals:
    void sayiDegisti();
    void eklemeSuresiDegisti();
    // The insertion run of the given list ended.
    void eklemeBitti();

private:
    void _kaldir(const QVariant& kayit);
    void _ekle(const QVariant& kayit);
    QVariantList _satirlar;
    int _eklemeSuresi = 250;
    quint64 _nesil = 0;
};
