#pragma once
// An image row of the chat, drawn from the picture the chat holds for the
// message, scaled to fit its width; drawn again when the picture comes in.

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>

class MesajControllerBase;

class MesajResim : public QQuickPaintedItem {
    Q_OBJECT
    // The chat whose pictures these are, and the message's id.
    Q_PROPERTY(QObject* kaynak READ kaynak WRITE setKaynak NOTIFY degisti)
    Q_PROPERTY(qint64 mesajId READ mesajId WRITE setMesajId NOTIFY degisti)
public:
    explicit MesajResim(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}
    QObject* kaynak() const;
    void setKaynak(QObject* k);
    qint64 mesajId() const { return _mesajId; }
    void setMesajId(qint64 id);
    const QImage& resim() const { return _resim; }
    void paint(QPainter* p) override;

signals:
    void degisti();

private:
    void _yenile();
    QPointer<MesajControllerBase> _kaynak;
    qint64 _mesajId = 0;
    QImage _resim;
};
