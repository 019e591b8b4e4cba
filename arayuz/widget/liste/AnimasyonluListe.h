#pragma once
// The rows an animated list shows. A new list clears the rows at once and then
// inserts the new ones at the top, so they end in the given order: those past
// the first screenful in one step, then the first ones one per event-loop turn,
// each of which the view animates for eklemeSuresi ms.

#include <QAbstractListModel>
#include <QVariant>
#include <qcoro/qcorotask.h>

class AnimasyonluListe : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool bos READ bos NOTIFY sayiDegisti)
    Q_PROPERTY(int sayi READ sayi NOTIFY sayiDegisti)
    Q_PROPERTY(int eklemeSuresi READ eklemeSuresi NOTIFY eklemeSuresiDegisti)
    Q_PROPERTY(int kaldirmaSuresi READ kaldirmaSuresi CONSTANT)
    Q_PROPERTY(int gorunurSatir READ gorunurSatir WRITE setGorunurSatir NOTIFY gorunurSatirDegisti)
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
    // How many rows the view shows at most; the rest of a new list needs no animation.
    int gorunurSatir() const { return _gorunurSatir; }
    void setGorunurSatir(int n);
    const QVariantList& satirlar() const { return _satirlar; }
    Q_INVOKABLE QVariant kayit(int i) const { return _satirlar.value(i); }

    // Removes every row now shown and starts the insertion of the new list.
    // Returns without waiting for the insertions; a newer call supersedes a run still going.
    void filtrele(const QVariantList& yeni);
    // Inserts from the last element to the first, each at the top: the elements
    // past gorunurSatir in one step, then the others one per turn.
    QCoro::Task<> ekleToplu(QVariantList liste);

    // Insertion time in ms by list length.
    static int _getBeklemeSuresi(int n);

signals:
    void sayiDegisti();
    void eklemeSuresiDegisti();
    void gorunurSatirDegisti();
    // The insertion run of the given list ended.
    void eklemeBitti();

private:
    void _kaldir();
    void _ekle(const QVariant& kayit);
    QVariantList _satirlar;
    int _eklemeSuresi = 250;
    // Until the view tells: a tall screen of short rows.
    int _gorunurSatir = 24;
    quint64 _nesil = 0;
};
