#pragma once
// Turns a QML dialog's accepted/rejected into one signal a coroutine can await.

#include <QObject>

class DialogBekci : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool kabul = false;
public slots:
    void kabulEdildi() {
        kabul = true;
        emit bitti();
    }
    void reddedildi() { emit bitti(); }
signals:
    void bitti();
};
