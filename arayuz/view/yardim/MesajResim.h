#pragma once
// An image row of the chat, drawn from bytes the chat holds, scaled to fit its width.

#include <QImage>
#include <QQuickPaintedItem>

class MesajResim : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QImage resim READ resim WRITE setResim NOTIFY resimDegisti)
public:
    explicit MesajResim(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}
    QImage resim() const { return _resim; }
    void setResim(const QImage& r) {
        _resim = r;
        emit resimDegisti();
        update();
    }
    void paint(QPainter* p) override;

signals:
    void resimDegisti();

private:
    QImage _resim;
};
