#pragma once
// A text field's contents as the C++ side sees them, so that the field and the
// buttons that write into it share one text.

#include <QObject>
#include <QString>

class MetinDuzenlemeController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString metin READ metin WRITE setMetin NOTIFY degisti)
    // Changed at least once since it was made: the field may show its check.
    Q_PROPERTY(bool degistirildi READ degistirildi NOTIFY degisti)
public:
    explicit MetinDuzenlemeController(QObject* parent = nullptr) : QObject(parent) {}

    QString metin() const { return _metin; }
    void setMetin(const QString& metin) {
        if (metin == _metin && _degistirildi) return;
        _metin = metin;
        _degistirildi = true;
        emit degisti();
    }
    bool degistirildi() const { return _degistirildi; }

signals:
    void degisti();

private:
    QString _metin;
    bool _degistirildi = false;
};
