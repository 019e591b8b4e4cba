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
    // The page's ground the bar is laid on, and the text colour that reads on
    // the bar's colour over it.
    Q_PROPERTY(QColor zeminRengi READ zeminRengi NOTIFY degisti)
    Q_PROPERTY(QColor yaziRengi READ yaziRengi NOTIFY degisti)
    // Where the bar stands in the program's window: below the tallest title bar
    // of any screen, clear of its lower edge.
    Q_PROPERTY(double pencereUstPayi READ pencereUstPayi CONSTANT)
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
    QColor zeminRengi() const;
    static double pencereUstPayi() { return 56 * 1.4 + 12; }
    QColor yaziRengi() const { return okunurYaziRengi(_simdiki.renk, zeminRengi()); }

    // Black or white, whichever stands further from renk laid over zemin
    // (the bar's colour may be see-through).
    static QColor okunurYaziRengi(const QColor& renk, const QColor& zemin);
    // The contrast ratio of two opaque colours, 1 to 21.
    static double karsitlik(const QColor& a, const QColor& b);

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
