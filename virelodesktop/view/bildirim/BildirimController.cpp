/*
 * Runs the notice screen and holds the closing steps it shares with the countdown screen. goster
 * pushes the screen with a controller holding the notice. Once QML calls onReady, the window goes
 * full screen and yuklendi looks up the sender, formats the time and text, emits degisti and
 * starts the sound. Each time the player reports its end the sound starts again, until a close
 * sets _kapandi. onKapat stops the sound, goes back one screen and sizes the window for the
 * board's locked or open state.
 */
#include "view/bildirim/BildirimController.h"

#include <QPointer>
#include <QUrl>

#include "Veritabani.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "io/LogHelper.h"
#include "io/SesHelper.h"
#include "io/ZamanHelper.h"
#include "widget/Navigasyon.h"

namespace ozelekran {

void kapat(SesOynatici* oynatici) {
    if (oynatici) oynatici->durdur();
    // Going back comes before the resize, so the sizing sees the screen now on top; an open board
    // gets the open sizing, otherwise the locked one.
    Navigasyon::inst().geri();
    OzelEkranOrtam* o = OzelEkranOrtam::inst();
    if (!o) return;
    if (o->kilitAcik())
        gorev::baslat(o->kilitAcikBoyutlandir(), QStringLiteral("WindowHelper->kilitAcikBoyutlandir"));
    else
        gorev::baslat(o->kilitliBoyutlandir(), QStringLiteral("WindowHelper->kilitliBoyutlandir"));
}

QCoro::Task<> tamEkran() {
    if (OzelEkranOrtam* o = OzelEkranOrtam::inst()) co_await o->tamEkran();
}

}  // namespace ozelekran

BildirimController::BildirimController(std::optional<BildirimControllerArgument> argument, QObject* parent)
    : QObject(parent), _argument(std::move(argument)), _oynatici(SesOynatici::olustur()) {
    // The repeat loop: each end of the sound replays it unless the screen has been closed.
    connect(_oynatici.get(), &SesOynatici::bitti, this, [this] {
        if (!_kapandi) gorev::baslat(_cal(), QStringLiteral("BildirimController->yuklendi"));
    });
    connect(_oynatici.get(), &SesOynatici::hataOldu, this, [](const QString& m) {
        LogHelper::inst().ekle(m, QStringLiteral("BildirimController->yuklendi"));
    });
}

BildirimController::~BildirimController() {
    // _kapandi is set before the stop so that a bitti arriving during the stop does not replay the
    // sound.
    _kapandi = true;
    if (_oynatici) _oynatici->durdur();
}

bool BildirimController::goster(const BildirimDto& bildirim) {
    // Each push makes a new controller holding a copy of the notice and hands it to Navigasyon
    // with the QML source.
    return Navigasyon::inst().push({tur, QUrl(QStringLiteral("qrc:/virelodesktop/view/bildirim/BildirimEkran.qml")), {},
                                    new BildirimController(BildirimControllerArgument{bildirim})});
}

void BildirimController::onReady() {
    gorev::baslat(setTamEkran(), QStringLiteral("BildirimController->setTamEkran"));
    gorev::baslat(yuklendi(), QStringLiteral("BildirimController->yuklendi"));
}

QCoro::Task<> BildirimController::setTamEkran() { return ozelekran::tamEkran(); }

QCoro::Task<> BildirimController::yuklendi() {
    // A controller made without a notice loads nothing and plays nothing.
    if (!_argument) co_return;
    // self guards the code after the await, since the controller may be destroyed while the
    // database lookup runs.
    QPointer<BildirimController> self(this);
    const BildirimDto n = _argument->bildirimDto;
    const OzelEkranOrtam* o = OzelEkranOrtam::inst();
    const qint64 okulId = o ? o->tahtaOkulId() : 0;
    std::shared_ptr<OkulKullaniciEntity> kullanici;
    // A failed lookup is logged and leaves kullanici null, so the sender falls back to the generic
    // warning text.
    try {
        kullanici = co_await Veritabani::inst().okulKullanici().getirOkulKullanici(n.a, okulId);
    } catch (const std::exception& e) {
        LogHelper::inst().ekle(QString::fromUtf8(e.what()), QStringLiteral("BildirimController->yuklendi"));
    }
    if (!self) co_return;
    // The found user's e field is shown upper-cased.
    _gonderen = kullanici ? kullanici->e.toUpper() : DilGenel::inst().uyari;
    // A c of 0 means no time and leaves zaman empty; any other value is turned into elapsed or
    // remaining time text.
    _zaman = n.c != 0 ? ZamanHelper::getKalanGecenSure(n.c, 1) : QString();
    _metin = n.b;
    _yuklendi = true;
    emit degisti();
    // The sound starts only after the fields are published, and not at all if the screen closed
    // during loading.
    if (!_kapandi) co_await _cal();
}

QCoro::Task<> BildirimController::_cal() {
    QPointer<BildirimController> self(this);
    // The player pointer is taken before the await; a failure is logged only while the controller
    // still exists.
    SesOynatici* oynatici = _oynatici.get();
    try {
        co_await oynatici->cal(SesHelper::kaynakYolu(sesYolu));
    } catch (const std::exception& e) {
        if (self) LogHelper::inst().ekle(QString::fromUtf8(e.what()), QStringLiteral("BildirimController->yuklendi"));
    }
}

void BildirimController::onKapat() {
    // Only the first call acts, so the screen goes back once.
    if (_kapandi) return;
    _kapandi = true;
    ozelekran::kapat(_oynatici.get());
}
