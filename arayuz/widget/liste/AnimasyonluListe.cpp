#include "widget/liste/AnimasyonluListe.h"

#include <QPointer>
#include <algorithm>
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

void AnimasyonluListe::setGorunurSatir(int n) {
    n = std::max(n, 0);
    if (n == _gorunurSatir) return;
    _gorunurSatir = n;
    emit gorunurSatirDegisti();
}

void AnimasyonluListe::_kaldir() {
    // Every row at once, as removing them one by one in order would leave it, in
    // one change for the view however many rows there were.
    if (_satirlar.isEmpty()) return;
    beginRemoveRows({}, 0, int(_satirlar.size()) - 1);
    _satirlar.clear();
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
    _kaldir();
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
    // The rows past a screenful would each take a turn and a frame to grow in
    // unseen: they go in at once, as the walk would have put them.
    const qsizetype gorunen = std::min<qsizetype>(liste.size(), _gorunurSatir);
    if (gorunen < liste.size()) {
        beginInsertRows({}, 0, int(liste.size() - gorunen) - 1);
        _satirlar = liste.mid(gorunen) + _satirlar;
        endInsertRows();
        emit sayiDegisti();
    }
    QPointer<AnimasyonluListe> ben(this);
    for (qsizetype i = gorunen - 1; i >= 0; --i) {
        _ekle(liste.at(i));
        emit sayiDegisti();
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!ben || _nesil != nesil) co_return;
    }
    emit eklemeBitti();
}
