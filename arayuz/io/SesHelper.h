#pragma once
// The program's own sounds. Asset paths are written as "assets/_standart/ses/x.mp3";
// every "assets/" is removed and the rest is played from the ":/assets/" resources.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The sound seam: plays one resource (the path with "assets/" removed).
class SesCalici {
public:
    virtual ~SesCalici() = default;
    // Resolves when playing has started; throws when the sound cannot be played.
    virtual QCoro::Task<> cal(QString kaynak) = 0;
};

// Qt Multimedia: a new player per sound, so sounds started close together overlap.
class QtSesCalici : public SesCalici {
public:
    QCoro::Task<> cal(QString kaynak) override;
    // "qrc:/assets/" + the resource path.
    static QString kaynakUrl(const QString& kaynak);
};

// For tests: records what would be played.
class KayitSesCalici : public SesCalici {
public:
    QCoro::Task<> cal(QString kaynak) override;
    QStringList calinanlar;
    bool hataVer = false;
};

class SesHelper {
public:
    static inline const QString uyariSesi = QStringLiteral("assets/_standart/ses/uyari.mp3");
    static inline const QString olumluSesi = QStringLiteral("assets/_standart/ses/olumlu.mp3");
    static inline const QString ekranAlintiSesi = QStringLiteral("assets/_standart/ses/ekran_alinti.mp3");
    static inline const QString mesajGonderSesi = QStringLiteral("assets/_standart/ses/mesaj_gonder.mp3");
    static inline const QString yuzenDugmeSesi = QStringLiteral("assets/_standart/ses/yuzen_dugme.mp3");

    // Plays unless sound is off: sesAcik when given, else setting 3 being 0. Never fails;
    // a failure goes to the debug console.
    static QCoro::Task<> cal(QString yol, std::optional<bool> sesAcik = std::nullopt);
    static QCoro::Task<> uyari();
    static QCoro::Task<> ekranAlintisi();

    // The path with every "assets/" removed.
    static QString kaynakYolu(QString yol);

    static SesCalici& calici();
    // Tests put a KayitSesCalici here; nullptr returns to the real player.
    static void setCalici(std::shared_ptr<SesCalici> calici);
};
