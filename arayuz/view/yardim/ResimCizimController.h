#pragma once
// The annotation editor: draws by hand over an image and hands the result back
// as PNG bytes, or nothing when the editor is left.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QVariant>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

struct EkranTanim;
class QPainter;

struct ResimCizimControllerArgument {
    QByteArray resim;
};

// One recorded point; an end marker (isSon) closes a stroke and is not drawn.
struct CizimData {
    QPointF offset;
    QColor renk;
    double genislik = 5;
    bool isSon = false;
};

// The twenty colours of the picker: the 500 shades of the Material palette and black.
const std::vector<QColor>& colors();

class ImageEditor {
public:
    ImageEditor(QImage image, std::shared_ptr<std::vector<CizimData>> cizimler);

    // The image stretched into (0, 84)-(W, H + 84), then the strokes.
    void paint(QPainter& p, const QSizeF& boyut);
    // A stroke is the chain of its points with a dot at its last point.
    static void cizgileriCiz(QPainter& p, const std::vector<CizimData>& noktalar);

    const QImage& image() const { return _image; }
    QSizeF sonBoyut() const { return _sonBoyut; }

private:
    QImage _image;
    std::shared_ptr<std::vector<CizimData>> _cizimler;
    QSizeF _sonBoyut;
};

// Completes the wait of whoever opened the editor; lives apart from the
// controller, which the stack deletes on its own schedule.
class ResimCizimSonuc : public QObject {
    Q_OBJECT
signals:
    void bitti(const QVariant& bytes);  // invalid: nothing
};

class ResimCizimController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isKaydir READ isKaydir NOTIFY durumDegisti)
    Q_PROPERTY(bool isYuklendi READ isYuklendi NOTIFY durumDegisti)
    Q_PROPERTY(QColor renk READ renk NOTIFY durumDegisti)
    Q_PROPERTY(QVariantList renkler READ renkler CONSTANT)
public:
    static constexpr double ustBosluk = 84;
    static constexpr double kalemGenisligi = 3.0;

    explicit ResimCizimController(std::optional<ResimCizimControllerArgument> arguman = std::nullopt,
                                  QObject* parent = nullptr);
    ~ResimCizimController() override;

    static EkranTanim ekran(ResimCizimControllerArgument arguman);
    // Opens the editor over the current screen and waits: PNG bytes, or none when it was left.
    static QCoro::Task<std::optional<QByteArray>> duzenle(QByteArray resim);

    Q_INVOKABLE void onReady();
    QCoro::Task<> yuklendi();

    Q_INVOKABLE void kapat();
    Q_INVOKABLE void cizimleriTemizle();
    Q_INVOKABLE void renkSec();
    QCoro::Task<> renkSecAsync();
    Q_INVOKABLE void renkSecildi(int sira);
    Q_INVOKABLE void kaydirmaModu();
    Q_INVOKABLE void paylas() {}

    // Drawing input in canvas coordinates; ignored in pan-and-zoom mode.
    Q_INVOKABLE void basildi(qreal x, qreal y);
    Q_INVOKABLE void hareketEtti(qreal x, qreal y);
    Q_INVOKABLE void birakildi();

    Q_INVOKABLE void tamam();
    QCoro::Task<> tamamAsync();
    // The annotated image as PNG; none before the image is decoded and painted.
    QCoro::Task<std::optional<QByteArray>> getUint8List();
    static QCoro::Task<QByteArray> kucult(QByteArray png);

    bool isKaydir() const { return _isKaydir; }
    bool isYuklendi() const { return _isYuklendi; }
    QColor renk() const { return _renk; }
    QVariantList renkler() const;
    ImageEditor* editor() const { return _editor.get(); }
    const std::vector<CizimData>& cizimler() const { return *_cizimler; }
    QByteArray resim() const { return _resim; }

    void sonucaBagla(ResimCizimSonuc* s) { _sonuc = s; }

signals:
    void durumDegisti();
    // The canvas paints again.
    void yenidenCiz();

private:
    void _bitir(const QVariant& bytes);

    std::optional<ResimCizimControllerArgument> _arguman;
    QByteArray _resim;
    std::unique_ptr<ImageEditor> _editor;
    bool _isKaydir = false;
    bool _isYuklendi = false;
    bool _bitti = false;
    QColor _renk;
    std::shared_ptr<std::vector<CizimData>> _cizimler = std::make_shared<std::vector<CizimData>>();
    QPointer<ResimCizimSonuc> _sonuc;
};

// The canvas of the editor's screen: paints the controller's ImageEditor.
class CizimTuvali : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerDegisti)
public:
    explicit CizimTuvali(QQuickItem* parent = nullptr);
    void paint(QPainter* p) override;
    QObject* controller() const { return _c; }
    void setController(QObject* c);

signals:
    void controllerDegisti();

private:
    QPointer<ResimCizimController> _c;
};

// The QML types of the help area's screens, registered once before the first of them opens.
void yardimQmlTurleriniKaydet();
