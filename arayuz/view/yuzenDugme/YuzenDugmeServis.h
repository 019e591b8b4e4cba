#pragma once
// The state behind the floating message and tutorial buttons and the assistant
// handle. Every change goes out on `degisiklik`; the window's overlay layers
// read the flags again on each one.

#include <QObject>
#include <QUrl>
#include <memory>
#include <qcoro/qcorotask.h>

class OgreticiEntity;

class YuzenDugmeServis : public QObject {
    Q_OBJECT
    // The support service's new-message count, which the message button's badge shows.
    Q_PROPERTY(int yeniMesajSayisi READ yeniMesajSayisi NOTIFY yeniMesajSayisiDegisti)
public:
    static constexpr double dugmeBoyutu = 60;
    static constexpr double kenarPayi = 20;

    static YuzenDugmeServis& inst();

    // The start operation: the chat's calls reach this service from now on.
    QCoro::Task<> baslat();

    bool isAsistanGorunur = true;
    bool isMesajDugmeGorunur = false;
    double mesajEkraniKaydirma = 0;
    bool isOgreticilerEkraniAcik = false;
    bool isGrupOgreticileriEkraniAcik = false;
    bool isOgreticiDetayEkraniAcik = false;
    bool isOgreticiDugmeGorunur = false;
    std::shared_ptr<OgreticiEntity> devamOgretici;
    int devamSayfa = 0;

    QCoro::Task<> mesajEkraniKaydirildi(double kaydirma);
    QCoro::Task<> mesajDugmeGoster();
    QCoro::Task<> mesajDugmeKapat();
    QCoro::Task<> mesajDugmeTiklandi();
    QCoro::Task<> ogreticiDugmeGoster();
    QCoro::Task<> ogreticiDugmeKapat();
    QCoro::Task<> ogreticiDugmeTiklandi();
    QCoro::Task<> asistanGoster();
    QCoro::Task<> asistanKapat();
    QCoro::Task<> ogreticiAsistanGoster();
    // Opens the assistant card and completes when it closes; nothing while the flag is off.
    QCoro::Task<> showCustomDialog();
    QCoro::Task<> ogreticiAsistanKapat();
    QCoro::Task<> durumDegisti();

    // The window, once made: its layers follow the flags from now on.
    void pencereyeBagla();
    // Hands the overlay layers what they show now.
    void katmanlariOku();
    // What the overlay layers show now.
    bool mesajKatmaniGorunur() const { return isMesajDugmeGorunur; }
    bool ogreticiKatmaniGorunur() const { return isOgreticiDugmeGorunur; }
    // Setting 22 at 0 and no tutorial screen open.
    bool asistanKatmaniGorunur() const;

    // A dropped button's left and top edges, kept 20 inside the screen.
    static double getX(double x, double ekranGenislik);
    static double getY(double y, double ekranYukseklik);

    int yeniMesajSayisi() const;

    // The views' taps: kind 1 the message button, 2 the tutorial button.
    Q_INVOKABLE void dugmeTiklandi(int tur);
    Q_INVOKABLE void dugmeKapatildi(int tur);
    Q_INVOKABLE void asistanTiklandi();
    Q_INVOKABLE double konumX(double x, double ekranGenislik) const { return getX(x, ekranGenislik); }
    Q_INVOKABLE double konumY(double y, double ekranYukseklik) const { return getY(y, ekranYukseklik); }

    static QUrl mesajDugmeKaynak();
    static QUrl ogreticiDugmeKaynak();
    static QUrl asistanKaynak();

    // Tests: the state of a fresh process.
    void testIcinSifirla();

signals:
    void degisiklik(bool deger);
    void yeniMesajSayisiDegisti();

private:
    YuzenDugmeServis();
    void _bildir();
    bool _pencereBagli = false;
};

// The QML types of the floating buttons, the assistant and the tutorial screens.
void yuzenDugmeTurleriniKaydet(const char* uri);
