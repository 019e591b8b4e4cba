#pragma once
// Opening the board with a numeric code: the code's field and keypad, the
// check of its time and user, and the opening through the board management.

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include "view/ozel/MetinDuzenlemeController.h"

struct EkranTanim;

class SifreIleAcController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* sifreController READ sifreControllerNesne NOTIFY sifreControllerDegisti)
public:
    static constexpr const char* tur = "SifreIleAcEkran";
    static constexpr const char* konum = "SifreIleAcController->tamam";

    explicit SifreIleAcController(QObject* parent = nullptr);
    ~SifreIleAcController() override;

    static EkranTanim ekran();

    Q_INVOKABLE void onReady() {}
    // The field's text goes with its editing controller.
    Q_INVOKABLE void onClose();

    // Checks the field's code and opens the board; a refused code gets the one
    // warning notice, anything else that fails is logged. After three refused
    // codes in a row every code is refused unread while the wait lasts, across
    // restarts too (TahtaYonetimHelper::sifreDenemeSiniri), and the notice
    // tells the time left.
    // Never throws.
    QCoro::Task<> tamam();

    // One keypad key: delete, done or a digit.
    Q_INVOKABLE void ac(const QString& tus, bool isSil = false, bool isTamam = false);
    // What the field keeps of typed input: its digits in groups of four with one blank.
    Q_INVOKABLE QString bicimle(const QString& girilen) const;
    // The wait's time left in whole seconds, rounded up, said with its units as
    // every duration of the program is: "1 minute 40 second" in the language's
    // words and digits, a part that is 0 left out.
    static QString kalanSureMetni(qint64 ms);

    MetinDuzenlemeController* sifreController() const { return _sifreController; }
    QObject* sifreControllerNesne() const { return _sifreController; }

signals:
    void sifreControllerDegisti();

private:
    QPointer<MetinDuzenlemeController> _sifreController;
};
