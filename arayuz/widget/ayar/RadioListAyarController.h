#pragma once
// A settings tile that picks one value from a list: icon, title and the chosen
// row as its second line; a tap opens the single-choice dialog.

#include <QObject>
#include <QQmlParserStatus>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

#include "widget/dialog/DialogTipleri.h"

class RadioListAyarController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString baslik READ baslik NOTIFY degisti)
    Q_PROPERTY(QString ikon READ ikon NOTIFY degisti)
    Q_PROPERTY(QString altBaslik READ altBaslik NOTIFY degisti)
    Q_PROPERTY(bool altBaslikVar READ altBaslikVar NOTIFY degisti)
    // Written before the tile is set up: the value it starts with. Read: the value it shows.
    Q_PROPERTY(int deger READ deger WRITE setBaslangic NOTIFY degisti)
public:
    using Elemanlar = std::vector<std::shared_ptr<MenuEleman>>;
    struct Tanim {
        // Read at every build, so a language change shows at the next redraw.
        std::function<QString()> baslik;
        std::function<Elemanlar()> elemanlar;
        std::function<void(int)> onChanged;
        QString ikon;
        bool altBaslikGoster = false;
    };

    explicit RadioListAyarController(QObject* parent = nullptr);
    // Set up at once with this starting value.
    RadioListAyarController(int deger, Tanim tanim, QObject* parent = nullptr);

    QString baslik() const;
    QString ikon() const { return _tanim.ikon; }
    QString altBaslik() const;
    bool altBaslikVar() const { return static_cast<bool>(getSecilmis()); }
    // -1 until set up.
    int deger() const { return _deger; }
    void setBaslangic(int d);

    const Elemanlar& elemanlar() const { return _elemanlar; }
    // The first row whose value is the current one, or none.
    std::shared_ptr<MenuEleman> getSecilmis() const;

    // The first set-up takes the starting value; later calls keep the tile's own value.
    void kur();
    bool kuruldu() const { return _kuruldu; }

    // The tap: the dialog, then the new value and the change callback.
    QCoro::Task<> dokunuldu();
    Q_INVOKABLE void tiklandi();
    // A tile made in C++ and handed to a view lives as long as that view.
    Q_INVOKABLE void sahiplen(QObject* gorunum);

    void classBegin() override {}
    void componentComplete() override { kur(); }

signals:
    void degisti();

protected:
    void tanimla(Tanim tanim);
    // Rows and texts again, after a redraw.
    void yenidenYap();

private:
    Tanim _tanim;
    Elemanlar _elemanlar;
    int _baslangic = 0;
    int _deger = -1;
    bool _kuruldu = false;
};
