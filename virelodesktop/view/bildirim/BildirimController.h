#pragma once
// The notice screen: who sent it, the text and how long ago, with a sound
// that repeats until the screen is closed.

#include <QObject>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "io/bildirim/BildirimDto.h"
#include "view/bildirim/OzelEkranOrtam.h"

struct BildirimControllerArgument {
    BildirimDto bildirimDto;
};

class BildirimController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString gonderen READ gonderen NOTIFY degisti)
    Q_PROPERTY(QString zaman READ zaman NOTIFY degisti)
    Q_PROPERTY(QString metin READ metin NOTIFY degisti)
public:
    static inline const QString tur = QStringLiteral("BildirimEkran");
    static inline const QString sesYolu = QStringLiteral("assets/ses/bildirim.mp3");

    explicit BildirimController(std::optional<BildirimControllerArgument> argument = std::nullopt,
                                QObject* parent = nullptr);
    ~BildirimController() override;

    // Pushes the screen; false when a notice screen is already on top.
    static bool goster(const BildirimDto& bildirim);

    QString gonderen() const { return _gonderen; }
    QString zaman() const { return _zaman; }
    QString metin() const { return _metin; }

    Q_INVOKABLE void onReady();
    QCoro::Task<> yuklendi();
    Q_INVOKABLE void onKapat();
    QCoro::Task<> setTamEkran();
    // True once the loading has finished (tests).
    bool yuklemeBitti() const { return _yuklendi; }

signals:
    void degisti();

private:
    QCoro::Task<> _cal();

    std::optional<BildirimControllerArgument> _argument;
    QString _gonderen, _zaman, _metin;
    std::unique_ptr<SesOynatici> _oynatici;
    bool _kapandi = false;
    bool _yuklendi = false;
};

// Closing either screen: stop its sound, go back one screen, and give the
// window the mode the board state calls for.
namespace ozelekran {
void kapat(SesOynatici* oynatici);
QCoro::Task<> tamEkran();
}
