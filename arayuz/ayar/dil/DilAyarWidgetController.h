#pragma once
// The language tile of the settings screen: the language in use, and a tap that
// opens the language screen.

#include <QObject>

class DilAyarWidgetController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString baslik READ baslik NOTIFY degisti)
    Q_PROPERTY(QString altBaslik READ altBaslik NOTIFY degisti)
public:
    explicit DilAyarWidgetController(QObject* parent = nullptr);

    QString baslik() const;
    QString altBaslik() const;

    Q_INVOKABLE void tiklandi();

signals:
    void degisti();
};
