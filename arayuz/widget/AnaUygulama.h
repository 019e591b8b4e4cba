#pragma once
// The root of the window: the screen stack, the dialog layer, the notice layer
// and the three overlay layers, bottom to top, drawn with the current look.

#include <QObject>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

class QQmlEngine;
class QQuickWindow;
class QQuickItem;

class AnaUygulama : public QObject {
    Q_OBJECT
    // What each overlay layer shows; empty shows nothing. The floating-button service sets them.
    Q_PROPERTY(QUrl mesajDugmeKaynak READ mesajDugmeKaynak WRITE setMesajDugmeKaynak NOTIFY katmanlarDegisti)
    Q_PROPERTY(QUrl ogreticiDugmeKaynak READ ogreticiDugmeKaynak WRITE setOgreticiDugmeKaynak NOTIFY katmanlarDegisti)
    Q_PROPERTY(QUrl asistanKaynak READ asistanKaynak WRITE setAsistanKaynak NOTIFY katmanlarDegisti)
    // Dialogs and notices may be drawn in windows of their own while the window is
    // too small to hold them (the open board's strip). Off unless the program allows
    // it: a board program keeps it off while locked, when nothing but the lock
    // window may stand in front.
    Q_PROPERTY(bool ayriPencereSerbest READ ayriPencereSerbest NOTIFY ayriPencereSerbestDegisti)
public:
    static AnaUygulama& inst();

    // The QML types and singletons of the kit, and the Material style. Before any engine loads.
    static void qmlTurleriniKaydet();
    // Loads the window into the engine.
    QQuickWindow* baslat(QQmlEngine& engine);
    QQuickWindow* pencere() const { return _pencere; }

    // PNG bytes of the screens and dialogs, without the overlay layers; none when nothing is framed.
    QCoro::Task<std::optional<QByteArray>> ekranAlintisiAl();
    // The two-finger gesture's screenshot: captured, annotated in the editor, sent to
    // support, then the support chat opens. The gesture stays off until it is done.
    QCoro::Task<> ekranAlintisiGonder();

    QUrl mesajDugmeKaynak() const { return _mesaj; }
    void setMesajDugmeKaynak(const QUrl& u);
    QUrl ogreticiDugmeKaynak() const { return _ogretici; }
    void setOgreticiDugmeKaynak(const QUrl& u);
    QUrl asistanKaynak() const { return _asistan; }
    void setAsistanKaynak(const QUrl& u);

    bool ayriPencereSerbest() const { return _ayriPencereSerbest; }
    // Turned off, the windows of their own go at once and what they held is drawn
    // in the window again.
    void setAyriPencereSerbest(bool serbest);

signals:
    void katmanlarDegisti();
    void ayriPencereSerbestDegisti();

private:
    AnaUygulama() = default;
    QQuickWindow* _pencere = nullptr;
    QUrl _mesaj, _ogretici, _asistan;
    bool _ayriPencereSerbest = false;
};
