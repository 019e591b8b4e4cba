#include "view/yardim/MesajResim.h"

#include <QPainter>

void MesajResim::paint(QPainter* p) {
    if (_resim.isNull()) return;
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QSizeF hedef = QSizeF(_resim.size()).scaled(size(), Qt::KeepAspectRatio);
    p->drawImage(QRectF(QPointF(0, 0), hedef), _resim);
}
