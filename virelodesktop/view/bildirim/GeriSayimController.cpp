/*
 * Runs the countdown screen. goster broadcasts the seconds on GeriSayimKanal and then pushes a
 * screen. A countdown screen already listening on the channel since its onReady restarts with
 * those seconds, while a newly pushed one starts from its argument. initSure replaces the QTimer
 * and resets the state; each tick takes one second off _kalan until onSureBitti drops the timer
 * and plays the sound once. durdur and baslat pause and resume, onSureAyarla sets a new time from
 * a dialog, and onClose releases the timer, channel and sound and goes back.
 */
#include "view/bildirim/GeriSayimController.h"

#include <QUrl>

#include "Dil.h"
#include "core/Gorev.h"
#include "io/LogHelper.h"
#include "io/SesHelper.h"
#include "view/bildirim/BildirimController.h"
#include "widget/Navigasyon.h"
#include "widget/dialog/Dialoglar.h"

namespace {
// The tick length is shared by every controller and read each time a timer is made; tests shorten
// it through testIcinTikMs.
int& tikMs() {
    static int ms = 1000;
    return ms;
}
}  // namespace

GeriSayimKanal& GeriSayimKanal::inst() {
    // Allocated once and never deleted, so the channel outlives every controller.
    static GeriSayimKanal* k = new GeriSayimKanal;
    return *k;
}

GeriSayimController::GeriSayimController(std::optional<GeriSayimControllerArgument> argument, QObject* parent)
    : QObject(parent), _argument(argument), _oynatici(SesOynatici::olustur()) {
    connect(_oynatici.get(), &SesOynatici::hataOldu, this, [](const QString& m) {
        LogHelper::inst().ekle(m, QStringLiteral("GeriSayimController->onSureBitti"));
    });
}

GeriSayimController::~GeriSayimController() {
    QObject::disconnect(_kanal);
    if (_oynatici) _oynatici->durdur();
}

void GeriSayimController::testIcinTikMs(int ms) { tikMs() = ms; }

bool GeriSayimController::goster(int saniye) {
    // The signal goes out before the push, so a countdown screen on top restarts even when the
    // push is skipped; the new controller is not yet connected and does not get it.
    emit GeriSayimKanal::inst().saniyeDegisti(saniye);
    return Navigasyon::inst().push({tur, QUrl(QStringLiteral("qrc:/virelodesktop/view/bildirim/GeriSayimEkran.qml")), {},
                                    new GeriSayimController(GeriSayimControllerArgument{saniye})});
}

bool GeriSayimController::bosGoster() {
    return Navigasyon::inst().push(
        {tur, QUrl(QStringLiteral("qrc:/virelodesktop/view/bildirim/GeriSayimEkran.qml")), {}, new GeriSayimController()});
}

QString GeriSayimController::saatMetniOlustur(int saniye) {
    // Negative seconds show as zero. For example, 3723 gives saat 1, dakika 2, sn 3 and "1:02:03",
    // while 90 gives "01:30" with no hour part.
    const int s = std::max(0, saniye);
    const int saat = s / 3600, dakika = (s / 60) % 60, sn = s % 60;
    const QString ms = QStringLiteral("%1:%2").arg(dakika, 2, 10, QChar('0')).arg(sn, 2, 10, QChar('0'));
    return saat > 0 ? QString::number(saat) + QLatin1Char(':') + ms : ms;
}

QString GeriSayimController::durdurMetni() const { return Dil::inst().durdur; }
QString GeriSayimController::baslatMetni() const { return Dil::inst().baslat; }
QString GeriSayimController::ayarlaMetni() const { return Dil::inst().ayarla; }

void GeriSayimController::onReady() {
    gorev::baslat(setTamEkran(), QStringLiteral("GeriSayimController->setTamEkran"));
    yuklendi();
    // The old connection is dropped first, so a repeated onReady does not connect twice.
    QObject::disconnect(_kanal);
    _kanal = connect(&GeriSayimKanal::inst(), &GeriSayimKanal::saniyeDegisti, this, [this](int s) { initSure(s); });
}

void GeriSayimController::yuklendi() {
    if (!_argument) return;  // from the side menu: hidden until a time is set
    initSure(_argument->sureSaniye);
    _calisiyor = true;
    emit degisti();
}

void GeriSayimController::_sayaciBirak() {
    if (_sayac) _sayac->stop();
    _sayac.reset();
}

void GeriSayimController::initSure(int saniye) {
    // Ignored once closed. The timer is rebuilt so that its interval and its single connection are
    // fresh, and _ilkSaniye keeps the start value for baslat.
    if (_kapandi) return;
    _sayaciBirak();
    _kalan = std::max(0, saniye);
    _sayac = std::make_unique<QTimer>();
    _sayac->setInterval(tikMs());
    connect(_sayac.get(), &QTimer::timeout, this, [this] { _tik(); });
    _sayac->start();
    _calisiyor = true;
    _goster = true;
    _ilkSaniye = _kalan;
    emit degisti();
    // A zero time ends at once but through the event loop; the checks skip the end when a close,
    // stop or nonzero time came first.
    if (_kalan == 0) QTimer::singleShot(0, this, [this] {
        if (_sayac && _kalan == 0 && _calisiyor) onSureBitti();
    });
}

void GeriSayimController::_tik() {
    if (!_sayac || !_calisiyor) return;
    // _kalan never goes below zero, and reaching zero on a tick ends the countdown.
    if (_kalan > 0) --_kalan;
    emit degisti();
    if (_kalan <= 0) onSureBitti();
}

void GeriSayimController::durdur() {
    // The timer is stopped but kept, so kalanSaniye still shows the paused value and baslat
    // resumes from it.
    if (_sayac) _sayac->stop();
    _calisiyor = false;
    emit degisti();
}

void GeriSayimController::baslat() {
    // With a timer present it resumes from _kalan; after the end the timer is gone, so it restarts
    // from the start value. A 60 s countdown paused at 42 resumes at 42, while a finished one
    // starts again at 60.
    initSure(_sayac ? _kalan : _ilkSaniye);
    _calisiyor = true;
    emit degisti();
}

void GeriSayimController::onSureAyarla() { gorev::baslat(onSureAyarlaTask(), QStringLiteral("GeriSayimController->onSureAyarla")); }

QCoro::Task<> GeriSayimController::onSureAyarlaTask() {
    QPointer<GeriSayimController> self(this);
    const std::optional<SureData> sure = co_await Dialoglar::getSureDialog();
    // Cancelling the dialog, which gives no value, or destroying the screen meanwhile leaves the
    // countdown unchanged.
    if (!self || !sure) co_return;
    const qint64 s = sure->getSaniye();
    // The seconds are clamped into int range; a negative value becomes 0, which ends the countdown
    // at once.
    initSure(int(std::clamp<qint64>(s, 0, std::numeric_limits<int>::max())));
}

void GeriSayimController::onSureBitti() {
    _calisiyor = false;
    // Releasing the timer makes kalanSaniye report _ilkSaniye from here on.
    _sayaciBirak();
    emit degisti();
    if (!_oynatici) return;
    // The sound plays once, since no bitti handler repeats it here. The coroutine is not kept, and
    // self guards the log line if the controller is gone when playing fails.
    [](QPointer<GeriSayimController> self, SesOynatici* oynatici) -> QCoro::Task<> {
        try {
            co_await oynatici->cal(SesHelper::kaynakYolu(sesYolu));
        } catch (const std::exception& e) {
            if (self) LogHelper::inst().ekle(QString::fromUtf8(e.what()), QStringLiteral("GeriSayimController->onSureBitti"));
        }
    }(this, _oynatici.get());
}

void GeriSayimController::onClose() {
    // Only the first close acts, and the timer and channel are released before going back.
    if (_kapandi) return;
    _kapandi = true;
    _sayaciBirak();
    QObject::disconnect(_kanal);
    ozelekran::kapat(_oynatici.get());
}

QCoro::Task<> GeriSayimController::setTamEkran() { return ozelekran::tamEkran(); }
