/*
 * Runs the annotation screen. ekran builds the screen with its controller, and duzenle pushes it
 * and waits for a ResimCizimSonuc signal. The controller records touches into a shared point list,
 * and ImageEditor paints that list over the decoded image on the CizimTuvali canvas. The
 * controller starts in pan mode, and choosing a colour switches it to drawing. tamam renders the
 * image and strokes into a PNG at the image's own aspect. Every way of leaving goes through
 * _bitir, which delivers the result once, as an invalid value when nothing was made.
 */
#include "view/yardim/ResimCizimController.h"

#include <QBuffer>
#include <QPainter>
#include <QTimer>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include "core/Gorev.h"
#include "io/ResimHelper.h"
#include "widget/Navigasyon.h"
#include "widget/dialog/Dialoglar.h"

namespace {
const QString kTur = QStringLiteral("ResimCizimEkran");
// Source images at least this many pixels wide have their PNG passed through
// ResimHelper::boyutlandir before it is returned.
constexpr int kKucultmeSiniri = 410;

// Round caps make the two-point dot of a one-point stroke show as a round spot of kalemGenisligi
// width.
void kalemAyarla(QPainter& p, const QColor& renk) {
    QPen kalem(renk);
    kalem.setWidthF(ResimCizimController::kalemGenisligi);
    kalem.setCapStyle(Qt::RoundCap);
    p.setPen(kalem);
}
}  // namespace

const std::vector<QColor>& colors() {
    static const std::vector<QColor> c = {
        QColor(0xF44336), QColor(0xE91E63), QColor(0x9C27B0), QColor(0x673AB7), QColor(0x3F51B5),
        QColor(0x2196F3), QColor(0x03A9F4), QColor(0x00BCD4), QColor(0x009688), QColor(0x4CAF50),
        QColor(0x8BC34A), QColor(0xCDDC39), QColor(0xFFEB3B), QColor(0xFFC107), QColor(0xFF9800),
        QColor(0xFF5722), QColor(0x795548), QColor(0x9E9E9E), QColor(0x607D8B), QColor(Qt::black)};
    return c;
}

// ---- ImageEditor ---------------------------------------------------------------

ImageEditor::ImageEditor(QImage image, std::shared_ptr<std::vector<CizimData>> cizimler)
    : _image(std::move(image)), _cizimler(std::move(cizimler)) {}

// Keeps the painted size, which getUint8List reads to map strokes into the exported image; until
// the first paint it is an invalid QSizeF, so no export can be made.
void ImageEditor::paint(QPainter& p, const QSizeF& boyut) {
    _sonBoyut = boyut;
    p.drawImage(QRectF(0, ResimCizimController::ustBosluk, boyut.width(), boyut.height()), _image);
    cizgileriCiz(p, *_cizimler);
}

// Each non-end point is joined to the next point, and a point followed by an end marker becomes a
// dot. A list of [a, b, end] gives the line a-b and a dot at b; [a, end] gives only a dot at a; a
// single unfinished point draws nothing, as the loop needs two entries.
void ImageEditor::cizgileriCiz(QPainter& p, const std::vector<CizimData>& n) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (size_t i = 0; i + 1 < n.size(); ++i) {
        if (n[i].isSon) continue;
        kalemAyarla(p, n[i].renk);
        if (!n[i + 1].isSon)
            p.drawLine(n[i].offset, n[i + 1].offset);
        else {
            const QPointF noktalar[2] = {n[i].offset, n[i].offset + QPointF(0.1, 0.1)};
            p.drawPoints(noktalar, 2);
        }
    }
    p.restore();
}

// ---- ResimCizimController ------------------------------------------------------

ResimCizimController::ResimCizimController(std::optional<ResimCizimControllerArgument> arguman, QObject* parent)
    : QObject(parent), _arguman(std::move(arguman)), _renk(colors().front()) {}

// Because _bitir is guarded by _bitti, a result already sent by tamam or kapat is not replaced by
// this invalid one.
ResimCizimController::~ResimCizimController() {
    // Taken off the stack in any other way (system back, a replaced stack): nothing.
    _bitir(QVariant());
}

EkranTanim ResimCizimController::ekran(ResimCizimControllerArgument arguman) {
    yardimQmlTurleriniKaydet();
    EkranTanim e;
    e.tur = kTur;
    e.kaynak = QUrl(QStringLiteral("qrc:/arayuz/view/yardim/ResimCizimEkran.qml"));
    e.controller = new ResimCizimController(std::move(arguman));
    return e;
}

// The result object belongs to this coroutine frame, so it lives for the whole wait, while the
// controller holds it only through a QPointer. A refused push ends with no bytes. Since bitti is
// emitted on a later event-loop turn, a finish that happens during push still reaches the wait.
QCoro::Task<std::optional<QByteArray>> ResimCizimController::duzenle(QByteArray resim) {
    EkranTanim e = ekran({std::move(resim)});
    auto* c = static_cast<ResimCizimController*>(e.controller);
    std::unique_ptr<ResimCizimSonuc> sonuc = std::make_unique<ResimCizimSonuc>();
    c->sonucaBagla(sonuc.get());
    if (!Navigasyon::inst().push(std::move(e))) co_return std::nullopt;
    const QVariant v = co_await qCoro(sonuc.get(), &ResimCizimSonuc::bitti);
    if (!v.isValid()) co_return std::nullopt;
    co_return v.toByteArray();
}

// The first call wins: later calls, including the one from the destructor, return at once. With no
// result object attached there is no one to tell.
void ResimCizimController::_bitir(const QVariant& bytes) {
    if (_bitti) return;
    _bitti = true;
    if (!_sonuc) return;
    // Queued: the waiting operation goes on after this call, not inside it.
    QPointer<ResimCizimSonuc> s = _sonuc;
    // The result object is the timer's context, so the call is dropped if that object is deleted
    // before its turn comes.
    QTimer::singleShot(0, s.data(), [s, bytes] {
        if (s) emit s->bitti(bytes);
    });
}

void ResimCizimController::onReady() { gorev::baslat(yuklendi(), QStringLiteral("ResimCizimController->yuklendi")); }

QCoro::Task<> ResimCizimController::yuklendi() {
    // A controller made without an argument shows nothing and stays unloaded.
    if (!_arguman) co_return;
    // The screen opens in pan-and-zoom mode; drawing starts only after the colour picker closes.
    _isKaydir = true;
    _resim = _arguman->resim;
    emit durumDegisti();
    // Decoded after a turn of the event loop; the screen shows its empty box meanwhile.
    QPointer<ResimCizimController> ben(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!ben) co_return;
    QImage img;
    // Undecodable or empty data leaves isYuklendi false and no editor, so getUint8List returns
    // none.
    if (!img.loadFromData(_resim) || img.isNull() || img.width() < 1 || img.height() < 1) co_return;
    // The editor shares the point list, so points added by the touch handlers appear on its next
    // paint without copying.
    _editor = std::make_unique<ImageEditor>(std::move(img), _cizimler);
    _isYuklendi = true;
    emit durumDegisti();
    emit yenidenCiz();
}

void ResimCizimController::kapat() {
    // Going back only when this screen is on top keeps a covered editor from popping the screen
    // above it.
    if (Navigasyon::inst().ustController() == this) Navigasyon::inst().geri();
    _bitir(QVariant());
}

void ResimCizimController::cizimleriTemizle() {
    _cizimler->clear();
    emit yenidenCiz();
}

void ResimCizimController::renkSec() { gorev::baslat(renkSecAsync(), QStringLiteral("ResimCizimController->renkSec")); }

QCoro::Task<> ResimCizimController::renkSecAsync() {
    OnayParam p;
    p.mesajDetay = GorunumTanim{QUrl(QStringLiteral("qrc:/arayuz/view/yardim/RenkSecici.qml")),
                                {{QStringLiteral("controller"), QVariant::fromValue<QObject*>(this)}}};
    QPointer<ResimCizimController> ben(this);
    co_await Dialoglar::goster(std::move(p));
    if (!ben) co_return;
    // Closing the picker in any way, by a choice or otherwise, turns drawing mode on.
    _isKaydir = false;
    emit durumDegisti();
}

void ResimCizimController::renkSecildi(int sira) {
    // An index outside the palette is ignored, and the picker stays open.
    if (sira < 0 || sira >= int(colors().size())) return;
    _renk = colors()[size_t(sira)];
    emit durumDegisti();
    // Closing the dialog completes the wait in renkSecAsync.
    DialogHost::inst().enUstunuKapat();
}

void ResimCizimController::kaydirmaModu() {
    _isKaydir = true;
    emit durumDegisti();
}

QVariantList ResimCizimController::renkler() const {
    QVariantList l;
    for (const QColor& c : colors()) l << c;
    return l;
}

void ResimCizimController::basildi(qreal x, qreal y) {
    if (_isKaydir) return;
    // Each point stores the colour current when it is recorded, so a later colour change does not
    // recolour earlier strokes.
    _cizimler->push_back({QPointF(x, y), _renk, 5, false});
    emit yenidenCiz();
}

void ResimCizimController::hareketEtti(qreal x, qreal y) {
    if (_isKaydir) return;
    _cizimler->push_back({QPointF(x, y), _renk, 5, false});
    emit yenidenCiz();
}

void ResimCizimController::birakildi() {
    if (_isKaydir) return;
    // The end marker's position is never drawn; it only ends the stroke, so the next press starts
    // a new stroke instead of joining the last one.
    _cizimler->push_back({QPointF(0, 0), _renk, 5, true});
}

void ResimCizimController::tamam() { gorev::baslat(tamamAsync(), QStringLiteral("ResimCizimController->tamam")); }

QCoro::Task<> ResimCizimController::tamamAsync() {
    QPointer<ResimCizimController> ben(this);
    const auto bytes = co_await getUint8List();
    // Without a decoded, painted image there is nothing to send: the press is ignored.
    if (!bytes || !ben) co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!ben) co_return;
    if (Navigasyon::inst().ustController() == this) Navigasyon::inst().geri();
    _bitir(*bytes);
}

QCoro::Task<std::optional<QByteArray>> ResimCizimController::getUint8List() {
    if (!_editor) co_return std::nullopt;
    const QImage& kaynak = _editor->image();
    const QSizeF son = _editor->sonBoyut();
    const double h = son.height();
    // The export height is the painted height, and the width follows the image's aspect: a 600x300
    // canvas over an 800x600 image gives a 400x300 output.
    const double w = h * (double(kaynak.width()) / double(kaynak.height()));
    if (int(w) < 1 || int(h) < 1) co_return std::nullopt;

    QImage cikti(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    cikti.fill(Qt::transparent);
    {
        QPainter p(&cikti);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(0, 0, w, h), kaynak);
        // The canvas stretched the image over its whole width, the export keeps its
        // aspect: x is scaled so each stroke lands where it was drawn on the image.
        const double xOlcek = son.width() > 0 ? w / son.width() : 1.0;
        std::vector<CizimData> kopya;
        kopya.reserve(_cizimler->size());
        for (const CizimData& c : *_cizimler)
            kopya.push_back({QPointF(c.offset.x() * xOlcek, c.offset.y() - ustBosluk), c.renk, 5, c.isSon});
        ImageEditor::cizgileriCiz(p, kopya);
    }
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    // A failed PNG encoding returns none, which tamamAsync treats like a missing image.
    if (!cikti.save(&tampon, "PNG")) co_return std::nullopt;
    if (kaynak.width() >= kKucultmeSiniri) png = co_await kucult(png);
    co_return png;
}

QCoro::Task<QByteArray> ResimCizimController::kucult(QByteArray png) {
    const auto k = co_await ResimHelper::boyutlandir(png);
    // If resizing yields nothing, the unresized PNG is returned.
    co_return k ? *k : png;
}

// ---- CizimTuvali ---------------------------------------------------------------

CizimTuvali::CizimTuvali(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void CizimTuvali::setController(QObject* c) {
    if (_c == c) return;
    // Only the connections from the old controller to this item are dropped.
    if (_c) disconnect(_c, nullptr, this, nullptr);
    // An object of any other type leaves the canvas with no controller, so it paints nothing.
    _c = qobject_cast<ResimCizimController*>(c);
    if (_c) connect(_c, &ResimCizimController::yenidenCiz, this, [this] { update(); });
    emit controllerDegisti();
    update();
}

void CizimTuvali::paint(QPainter* p) {
    // Nothing is painted until the controller has decoded its image and made the editor.
    if (_c && _c->editor()) _c->editor()->paint(*p, size());
}
