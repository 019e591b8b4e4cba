#pragma once
// The countdown screen: a clock that counts a number of seconds down, with
// start, stop and set, and a sound at its end. A countdown pushed while the
// screen is on top restarts it through the process-wide channel.

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "view/bildirim/OzelEkranOrtam.h"

struct GeriSayimControllerArgument {
    int sureSaniye = 0;
};

// The broadcast channel of new countdown seconds.
class GeriSayimKanal : public QObject {
    Q_OBJECT
public:
    static GeriSayimKanal& inst();
signals:
    void saniyeDegisti(int saniye);

private:
    GeriSayimKanal() = default;
};

class GeriSayimController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isCalisiyor READ isCalisiyor NOTIFY degisti)
    Q_PROPERTY(bool isGoster READ isGoster NOTIFY degisti)
    Q_PROPERTY(int ilkSaniye READ ilkSaniye NOTIFY degisti)
    Q_PROPERTY(int kalanSaniye READ kalanSaniye NOTIFY degisti)
    // The clock as the screen draws it, e.g. "01:30" or "1:02:03".
    Q_PROPERTY(QString saatMetni READ saatMetni NOTIFY degisti)
    Q_PROPERTY(QString durdurMetni READ durdurMetni CONSTANT)
    Q_PROPERTY(QString baslatMetni READ baslatMetni CONSTANT)
    Q_PROPERTY(QString ayarlaMetni READ ayarlaMetni CONSTANT)
public:
    static inline const QString tur = QStringLiteral("GeriSayimEkran");
    static inline const QString sesYolu = QStringLiteral("assets/ses/bildirim.mp3");

    explicit GeriSayimController(std::optional<GeriSayimControllerArgument> argument = std::nullopt,
                                 QObject* parent = nullptr);
    ~GeriSayimController() override;

    // Sends the seconds on the channel, then pushes the screen (skipped when
    // a countdown screen is already on top). False when skipped.
    static bool goster(int saniye);
    // The side menu's empty countdown.
    static bool bosGoster();

    bool isCalisiyor() const { return _calisiyor; }
    bool isGoster() const { return _goster; }
    int ilkSaniye() const { return _ilkSaniye; }
    // The running countdown's remaining seconds, else the last start.
    int kalanSaniye() const { return _sayac ? _kalan : _ilkSaniye; }
    QString saatMetni() const { return saatMetniOlustur(kalanSaniye()); }
    bool sayacVar() const { return bool(_sayac); }
    static QString saatMetniOlustur(int saniye);
    QString durdurMetni() const;
    QString baslatMetni() const;
    QString ayarlaMetni() const;

    Q_INVOKABLE void onReady();
    void yuklendi();
    void initSure(int saniye);
    Q_INVOKABLE void onSureAyarla();
    QCoro::Task<> onSureAyarlaTask();
    void onSureBitti();
    Q_INVOKABLE void durdur();
    Q_INVOKABLE void baslat();
    Q_INVOKABLE void onClose();
    QCoro::Task<> setTamEkran();

    // Tests: the length of a tick (1000 ms in the program).
    static void testIcinTikMs(int ms);

signals:
    void degisti();

private:
    void _tik();
    void _sayaciBirak();

    std::optional<GeriSayimControllerArgument> _argument;
    bool _calisiyor = false;
    bool _goster = false;
    int _ilkSaniye = 0;
    int _kalan = 0;
    std::unique_ptr<QTimer> _sayac;
    std::unique_ptr<SesOynatici> _oynatici;
    QMetaObject::Connection _kanal;
    bool _kapandi = false;
};
