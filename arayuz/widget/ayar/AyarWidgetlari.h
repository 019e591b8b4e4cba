#pragma once
// The picker tiles of the settings screen and of the list screens' settings sheets.
// The program-wide ones store their setting and redraw the whole interface; the
// per-list ones hand the choice to their caller, who stores it.

#include "widget/ayar/RadioListAyarController.h"
#include "widget/dialog/DialogTipleri.h"

// Setting 18.
class MetinOlcekController : public RadioListAyarController {
    Q_OBJECT
public:
    explicit MetinOlcekController(QObject* parent = nullptr);
};

// Setting 1.
class MetinYonuAyarController : public RadioListAyarController {
    Q_OBJECT
public:
    explicit MetinYonuAyarController(QObject* parent = nullptr);
};

// Setting 2; each row shows the ten digits as that choice writes them.
class SayiSistemiAyarController : public RadioListAyarController {
    Q_OBJECT
public:
    explicit SayiSistemiAyarController(QObject* parent = nullptr);
    static QString rakamOrnegi(int sayiSistemi);
};

// Setting 4.
class TemaAyarController : public RadioListAyarController {
    Q_OBJECT
public:
    explicit TemaAyarController(QObject* parent = nullptr);
};

// Show (0) or hide (1), under the caller's title.
class GorunurlukTypeController : public RadioListAyarController {
    Q_OBJECT
    Q_PROPERTY(QString baslikMetni READ baslikMetni WRITE setBaslikMetni NOTIFY degisti)
public:
    explicit GorunurlukTypeController(QObject* parent = nullptr);
    GorunurlukTypeController(QString baslik, int deger, std::function<void(int)> onChanged, QObject* parent = nullptr);

    QString baslikMetni() const { return _baslik; }
    void setBaslikMetni(const QString& b);

    // A sheet row: the generic tile's view with this controller in it.
    static GorunumTanim gorunum(QString baslik, int deger, std::function<void(int)> onChanged);

signals:
    void secildi(int deger);

private:
    QString _baslik;
};

// Ascending (0) or descending (1).
class SiralamaYonTypeController : public RadioListAyarController {
    Q_OBJECT
public:
    explicit SiralamaYonTypeController(QObject* parent = nullptr);
    SiralamaYonTypeController(int deger, std::function<void(int)> onChanged, QObject* parent = nullptr);

    static GorunumTanim gorunum(int deger, std::function<void(int)> onChanged);

signals:
    void secildi(int deger);
};

namespace ayarwidget {
// The generic tile's view, for a controller made in C++.
QUrl radioListKaynak();
// The QML types of the settings views, in the kit's module.
void qmlTurleriniKaydet(const char* uri);
}  // namespace ayarwidget
