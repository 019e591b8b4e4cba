#pragma once
// The program's own sounds. Asset paths are written as "assets/_standart/ses/x.mp3";
// every "assets/" is removed and the rest is played from the ":/assets/" resources.

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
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

// Qt Multimedia, on the program's long-lived players (SesTutucu): sounds started
// close together overlap, up to a few of the same sound at once.
class QtSesCalici : public SesCalici {
public:
    QCoro::Task<> cal(QString kaynak) override;
    // "qrc:/assets/" + the resource path.
    static QString kaynakUrl(const QString& kaynak);
};

class SesKanali;

// A hold on one of the program's players, for one sound at a time.
// The players are made at first use and kept until exit, never destroyed: Qt's
// GStreamer player reads freed memory when a player that has decoded a sound is
// destroyed, which ends the program at random. A hold ends with durdur() or with
// the holder, and the player goes back to the others.
class SesTutucu : public QObject {
    Q_OBJECT
public:
    explicit SesTutucu(QObject* parent = nullptr);
    ~SesTutucu() override;
    // Plays the resource (the path without "assets/") from its start and resolves
    // once it plays. Throws when it cannot be played or has not started in time.
    QCoro::Task<> cal(QString kaynak, std::chrono::milliseconds zamanAsimi = std::chrono::seconds(10));
    void durdur();

signals:
    // The sound played to its end.
    void bitti();
    // A failure that came after the sound had started.
    void hataOldu(const QString& mesaj);

private:
    SesKanali* _kanal = nullptr;
    quint64 _bilet = 0;
    QMetaObject::Connection _baglanti;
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
