#include "widget/liste/AnimasyonluListe.h"

#include <QPointer>
#include <chrono>
#include <qcoro/qcorotimer.h>

#include "core/Gorev.h"

AnimasyonluListe::AnimasyonluListe(QObject* parent) : QAbstractListModel(parent) {}

int AnimasyonluListe::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(_satirlar.size()); }

QVariant AnimasyonluListe::data(const QModelIndex& index, int role) const {
    if (role != KayitRol || !index.isValid() || index.row() >= _satirlar.size()) return {};
    return _satirlar.at(index.row());
}

QHash<int, QByteArray> AnimasyonluListe::roleNames() const { return {{KayitRol, "kayit"}}; }

int AnimasyonluListe::_getBeklemeSuresi(int n) {
    if (n < 40) return 250;
    if (n < 80) return 100;
    if (n < 200) return 40;
    if (n < 500) return 5;
    if (n < 800) return 2;
    return 1;
}

void AnimasyonluListe::_kaldir(const QVariant& kayit) {
    const int i = int(_satirlar.indexOf(kayit));
    if (i < 0) return;
    beginRemoveRows({}, i, i);
    _satirlar.removeAt(i);
    endRemoveRows();
}

void AnimasyonluListe::_ekle(const QVariant& kayit) {
    beginInsertRows({}, 0, 0);
    _satirlar.insert(0, kayit);
    endInsertRows();
}

void AnimasyonluListe::filtrele(const QVariantList& yeni) {
    // A run still inserting an older list stops at its next turn.
    ++_nesil;
    const QVariantList eski = _satirlar;
    for (const QVariant& k : eski) _kaldir(k);
    emit sayiDegisti();
    gorev::baslat(ekleToplu(yeni), QStringLiteral("AnimasyonluListe->ekleToplu"));
}

QCoro::Task<> AnimasyonluListe::ekleToplu(QVariantList liste) {
    if (liste.isEmpty()) {
        emit eklemeBitti();
        co_return;
    }
    const quint64 nesil = _nesil;
    const int d = _getBeklemeSuresi(int(liste.size()));
    if (d != _eklemeSuresi) {
        _eklemeSuresi = d;
        emit eklemeSuresiDegisti();
    }
    QPointer<AnimasyonluListe> ben(this);
    for (qsizetype i = liste.size() - 1; i >= 0; --i) {
        _ekle(liste.at(i));
        emit sayiDegisti();
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!ben || _nesil != nesil) co_return;
    }
    emit eklemeBitti();
}
