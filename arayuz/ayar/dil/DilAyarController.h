#pragma once
// The language screen: the 70 languages by their own names, a search over the
// names, and a tap that stores the choice and reloads the texts.

#include <QObject>
#include <QStringList>
#include <vector>

#include "ayar/dil/DilData.h"

struct EkranTanim;

class DilAyarController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isArama READ isArama WRITE setIsArama NOTIFY isAramaChanged)
    // The titles of dilListe's rows; it changes only when they do, so the list keeps its place.
    Q_PROPERTY(QStringList satirlar READ satirlar NOTIFY dilListeDegisti)
    // The row of dilData, or -1.
    Q_PROPERTY(int seciliSira READ seciliSira NOTIFY seciliDegisti)
public:
    static constexpr const char* ekranTuru = "dilAyarEkrani";

    explicit DilAyarController(QObject* parent = nullptr);

    // A new controller each time the screen opens.
    static EkranTanim ekran();

    bool isArama() const { return _isArama; }
    void setIsArama(bool v);

    const std::vector<DilData*>& dilListe() const { return _dilListe; }
    QStringList satirlar() const { return _satirlar; }
    int seciliSira() const;
    // Until the screen is set up: an entry that matches no row.
    DilData* dilData() const { return _dilData; }
    void setDilData(DilData* d);

    // The screen's set-up.
    void yuklendi();
    Q_INVOKABLE void onReady() { yuklendi(); }
    Q_INVOKABLE void onAra(const QString& metin);
    // Stores the choice, reloads the texts with a redraw and shows a notice.
    void setDil(DilData* secilen);
    Q_INVOKABLE void satirSecildi(int sira);
    // The search bar's closed callback: open dialogs go, then the screen.
    Q_INVOKABLE void kapandi();

    // The row's title: the name, or "System - name" for the stand-in entry.
    static QString satirBasligi(const DilData& d);

signals:
    void isAramaChanged();
    void dilListeDegisti();
    void seciliDegisti();

private:
    void _satirlariYenile();

    bool _isArama = false;
    std::vector<DilData*> _dilListe;
    DilData _bos;
    DilData* _dilData = &_bos;
    QStringList _satirlar;
};
