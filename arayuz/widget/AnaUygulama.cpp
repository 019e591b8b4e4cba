/*
 * Builds the program's window and hands it to QML: the kit's types and singletons are registered
 * once, the root component is loaded and checked to be a window, and the pointer listener and
 * floating-button service are then bound to it. The stored window feeds the screenshot path, where
 * ekranAlintisiAl grabs the item named yakalamaCercevesi as PNG bytes and ekranAlintisiGonder adds
 * the gesture lock, a sound, the upload and the chat.
 */
#include "widget/AnaUygulama.h"

#include <QBuffer>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickStyle>
#include <QQuickWindow>
#include <qcoro/qcorosignal.h>
#include <stdexcept>

#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "io/SesHelper.h"
#include "io/ZamanHelper.h"
#include "io/servis/mesaj/MesajServis.h"
#include "view/yardim/IkiParmakListener.h"
#include "view/yardim/YardimEkranlari.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"
#include "widget/bildirim/Bildirim.h"
#include "widget/ArayuzMetin.h"
#include "widget/BildirimKatmani.h"
#include "widget/Gorunum.h"
#include "widget/IsaretciDinleyici.h"
#include "widget/Navigasyon.h"
#include "widget/ayar/AyarWidgetlari.h"
#include "widget/dialog/DialogHost.h"
#include "widget/liste/AnimasyonluListe.h"
#include "widget/liste/AppBarAramaDurum.h"
#include "widget/liste/KitKarar.h"
#include "widget/liste/ListeControllerBase.h"

AnaUygulama& AnaUygulama::inst() {
    // Made on the first call; every caller and the QML singleton share this one object.
    static AnaUygulama* a = new AnaUygulama;
    return *a;
}

void AnaUygulama::qmlTurleriniKaydet() {
    static bool kayitli = false;
    // Later calls do nothing, since baslat registers on every load.
    if (kayitli) return;
    kayitli = true;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const char* uri = "Virelo.Arayuz";
    qmlRegisterSingletonInstance(uri, 1, 0, "Navigasyon", &Navigasyon::inst());
    qmlRegisterSingletonInstance(uri, 1, 0, "DialogHost", &DialogHost::inst());
    qmlRegisterSingletonInstance(uri, 1, 0, "Gorunum", &Gorunum::inst());
    qmlRegisterSingletonInstance(uri, 1, 0, "Metin", &ArayuzMetin::inst());
    qmlRegisterSingletonInstance(uri, 1, 0, "Bildirimler", &BildirimKatmani::inst());
    qmlRegisterSingletonInstance(uri, 1, 0, "KitKarar", &KitKarar::inst());
    qmlRegisterSingletonInstance(uri, 1, 0, "AnaUygulama", &AnaUygulama::inst());
    qmlRegisterType<AnimasyonluListe>(uri, 1, 0, "AnimasyonluListeModel");
    qmlRegisterType<AppBarAramaDurum>(uri, 1, 0, "AppBarAramaDurum");
    // QML may use these objects when C++ hands them over but cannot create them; the string is the
    // error it gets if it tries.
    qmlRegisterUncreatableType<ListeControllerTaban>(uri, 1, 0, "ListeControllerTaban", "a screen's controller");
    qmlRegisterUncreatableType<DialogIstek>(uri, 1, 0, "DialogIstek", "opened by the dialog operations");
    yuzenDugmeTurleriniKaydet(uri);
    ayarwidget::qmlTurleriniKaydet(uri);
}

QQuickWindow* AnaUygulama::baslat(QQmlEngine& engine) {
    qmlTurleriniKaydet();
    QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/arayuz/widget/qml/AnaUygulama.qml")));
    QObject* o = c.create();
    // A load error becomes a runtime_error carrying the component's messages.
    if (!o) throw std::runtime_error("the window could not be made: " + c.errorString().toStdString());
    _pencere = qobject_cast<QQuickWindow*>(o);
    if (!_pencere) throw std::runtime_error("the root of the window is not a window");
    // Both bindings come after _pencere is set, since they follow the window that now exists.
    IsaretciDinleyici::inst().pencereyeBagla(_pencere);
    YuzenDugmeServis::inst().pencereyeBagla();
    return _pencere;
}

QCoro::Task<std::optional<QByteArray>> AnaUygulama::ekranAlintisiAl() {
    if (!_pencere) co_return std::nullopt;
    // No window, no frame item, no grab result or a null image all give nullopt rather than an
    // error.
    auto* cerceve = _pencere->findChild<QQuickItem*>(QStringLiteral("yakalamaCercevesi"));
    if (!cerceve) co_return std::nullopt;
    QSharedPointer<QQuickItemGrabResult> sonuc = cerceve->grabToImage();
    if (!sonuc) co_return std::nullopt;
    co_await qCoro(sonuc.data(), &QQuickItemGrabResult::ready);
    const QImage img = sonuc->image();
    if (img.isNull()) co_return std::nullopt;
    QByteArray bayt;
    QBuffer b(&bayt);
    b.open(QIODevice::WriteOnly);
    // QBuffer writes the encoded image straight into bayt; if encoding fails, bayt stays empty and
    // the sender treats that as nothing captured.
    img.save(&b, "PNG");
    co_return bayt;
}

QCoro::Task<> AnaUygulama::ekranAlintisiGonder() {
    // The gesture is turned off before the first await and back on after the catch, so it is
    // restored whether the send succeeds or throws.
    IkiParmakListener::isHazir = false;
    try {
        const std::optional<QByteArray> bayt = co_await ekranAlintisiAl();
        gorev::baslat(SesHelper::ekranAlintisi(), QStringLiteral("SesHelper->ekranAlintisi"));
        if (bayt && !bayt->isEmpty()) {
            // For example, prefix X and stamp 12345 give X12345.png.
            const QString ad = DilGenel::inst().ekranAlintisi + QString::number(ZamanHelper::getTimeStamp()) +
                               QStringLiteral(".png");
            co_await MesajServis::inst().dosyaGonder(ad, *bayt);
            // Whatever the send gave, the chat shows where the screenshot went.
            Navigasyon::inst().push(mesajEkraniOlustur());
        }
    } catch (const std::exception& e) {
        // A thrown capture or send error shows as an error notice, and the chat is not opened.
        Bildirim::hata(QString::fromUtf8(e.what()));
    }
    IkiParmakListener::isHazir = true;
}

// The three setters share katmanlarDegisti and emit it without comparing, so QML re-reads every
// layer source on each set.
void AnaUygulama::setMesajDugmeKaynak(const QUrl& u) {
    _mesaj = u;
    emit katmanlarDegisti();
}
void AnaUygulama::setOgreticiDugmeKaynak(const QUrl& u) {
    _ogretici = u;
    emit katmanlarDegisti();
}
void AnaUygulama::setAsistanKaynak(const QUrl& u) {
    _asistan = u;
    emit katmanlarDegisti();
}

void AnaUygulama::setAyriPencereSerbest(bool serbest) {
    // The signal fires only on a real change.
    if (_ayriPencereSerbest == serbest) return;
    _ayriPencereSerbest = serbest;
    emit ayriPencereSerbestDegisti();
}
