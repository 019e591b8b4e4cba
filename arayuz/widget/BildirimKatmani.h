#pragma once
// The notice layer of the window: shows each notice that goes out for its
// duration, one after another.

#include <QColor>
#include <QObject>
#include <QTimer>
#include <deque>

class BildirimKatmani : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool gorunur READ gorunur NOTIFY degisti)
    Q_PROPERTY(QColor renk READ renk NOTIFY degisti)
    Q_PROPERTY(QString baslik READ baslik NOTIFY degisti)
    Q_PROPERTY(QString ikon READ ikon NOTIFY degisti)
    Q_PROPERTY(QString mesaj READ mesaj NOTIFY degisti)
    Q_PROPERTY(int bekleyen READ bekleyen NOTIFY degisti)
public:
    static BildirimKatmani& inst();

    bool gorunur() const { return _gorunur; }
    QColor renk() const { return _simdiki.renk; }
    QString baslik() const { return _simdiki.baslik; }
    QString ikon() const { return _simdiki.ikon; }
    QString mesaj() const { return _simdiki.mesaj; }
    int bekleyen() const { return int(_kuyruk.size()); }

    // Queued behind the notice on screen.
    void goster(const QColor& renk, const QString& baslik, const QString& ikon, const QString& mesaj, int sureMs);
    // Closes the notice on screen and drops the queued ones.
    Q_INVOKABLE void hepsiniKapat();
    Q_INVOKABLE void kapat();

signals:
    void degisti();

private:
    BildirimKatmani();
    struct Kayit {
        QColor renk;
        QString baslik, ikon, mesaj;
        int sureMs = 3000;
    };
    void _siradaki();
    std::deque<Kayit> _kuyruk;
    Kayit _simdiki;
    bool _gorunur = false;
    QTimer _zaman;
};
