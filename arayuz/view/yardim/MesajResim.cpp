/*
 * Loads one message's picture from the chat controller and paints it scaled to fit the item,
 * keeping its aspect ratio. Setting the source or the id reloads the picture, and a resimYuklendi
 * signal for this id reloads it again.
 */
#include "view/yardim/MesajResim.h"

#include <QPainter>

#include "view/yardim/MesajController.h"

QObject* MesajResim::kaynak() const { return _kaynak.data(); }

void MesajResim::setKaynak(QObject* k) {
    // A QObject that is not a MesajControllerBase casts to null, so passing one clears the source.
    auto* c = qobject_cast<MesajControllerBase*>(k);
    if (c == _kaynak) return;
    if (_kaynak) disconnect(_kaynak, nullptr, this, nullptr);
    _kaynak = c;
    if (c)
        connect(c, &MesajControllerBase::resimYuklendi, this, [this](qint64 id) {
            if (id == _mesajId) _yenile();
        });
    _yenile();
    emit degisti();
}

void MesajResim::setMesajId(qint64 id) {
    if (id == _mesajId) return;
    _mesajId = id;
    _yenile();
    emit degisti();
}

void MesajResim::_yenile() {
    _resim = _kaynak ? _kaynak->resim(_mesajId) : QImage();
    update();
}

void MesajResim::paint(QPainter* p) {
    if (_resim.isNull()) return;
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QSizeF hedef = QSizeF(_resim.size()).scaled(size(), Qt::KeepAspectRatio);
    p->drawImage(QRectF(QPointF(0, 0), hedef), _resim);
}
