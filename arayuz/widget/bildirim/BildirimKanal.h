#pragma once
// Every notice bar goes out on this signal; the window's notice layer shows it.

#include <QColor>
#include <QObject>
#include <QString>

class BildirimKanal : public QObject {
    Q_OBJECT
public:
    static BildirimKanal& inst();

signals:
    void bildirimGosterildi(QColor renk, QString baslik, QString ikon, QString mesaj, int sureMs);

private:
    BildirimKanal() = default;
};
