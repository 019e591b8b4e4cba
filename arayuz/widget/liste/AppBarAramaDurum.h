#pragma once
// The search bar's state: its text, the armed listener and the last text passed on.

#include <QObject>
#include <QPointer>

class AppBarAramaDurum : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString metin READ metin WRITE setMetin NOTIFY metinChanged)
    // The object whose isArama property is the search-mode flag.
    Q_PROPERTY(QObject* aramaSahibi READ aramaSahibi WRITE setAramaSahibi NOTIFY aramaSahibiChanged)
    Q_PROPERTY(bool kurulu READ kurulu NOTIFY kuruluChanged)
public:
    explicit AppBarAramaDurum(QObject* parent = nullptr) : QObject(parent) {}

    QString metin() const { return _metin; }
    // A new text in the field: one notification of the listener.
    void setMetin(const QString& m);
    QObject* aramaSahibi() const { return _sahip.data(); }
    void setAramaSahibi(QObject* o);
    bool kurulu() const { return _kurulu; }
    QString sonMetin() const { return _son; }

    // A notification without a text change (the field taking the focus).
    Q_INVOKABLE void bildir();
    // The close icon.
    Q_INVOKABLE void temizle() { setMetin(QString()); }
    // The back arrow: clear, disarm, the closed callback, search mode off.
    Q_INVOKABLE void geri();

signals:
    void metinChanged();
    void aramaSahibiChanged();
    void kuruluChanged();
    // The text callback.
    void aramaMetni(const QString& metin);
    // The closed callback.
    void kapandi();

private:
    QString _metin;
    QString _son;
    bool _kurulu = false;
    QPointer<QObject> _sahip;
};
