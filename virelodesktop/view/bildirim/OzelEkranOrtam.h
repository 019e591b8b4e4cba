#pragma once
// What the countdown and notice screens need from the board: the window modes
// and whether the board is open now, and a player for their sound. The board
// sets the real ones at start; tests set recording ones.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

class OzelEkranOrtam {
public:
    virtual ~OzelEkranOrtam() = default;
    // Full screen on top, for the two screens.
    virtual QCoro::Task<> tamEkran() = 0;
    virtual QCoro::Task<> kilitAcikBoyutlandir() = 0;
    virtual QCoro::Task<> kilitliBoyutlandir() = 0;
    virtual bool kilitAcik() const = 0;
    // The current board's school id (its record's d), for the sender's name.
    virtual qint64 tahtaOkulId() const = 0;

    // The board's own (window modes, board state, session) unless a test set another.
    static OzelEkranOrtam* inst();
    // nullptr returns to the board's own.
    static void setInst(std::shared_ptr<OzelEkranOrtam> p);
};

// One sound at a time, with its end reported so that it can be repeated.
class SesOynatici : public QObject {
    Q_OBJECT
public:
    // The resource path without "assets/", e.g. "ses/bildirim.mp3". Resolves
    // once the sound plays; throws when it cannot be played.
    virtual QCoro::Task<> cal(QString kaynak) = 0;
    virtual void durdur() = 0;

    // A new player: Qt Multimedia unless a test set another maker.
    static std::unique_ptr<SesOynatici> olustur();
    static void setFabrika(std::function<std::unique_ptr<SesOynatici>()> fabrika);

signals:
    void bitti();
    // A failure that came after cal() had resolved.
    void hataOldu(const QString& mesaj);
};

// For tests: records what was played and stopped; bitir() ends the sound.
class KayitSesOynatici : public SesOynatici {
    Q_OBJECT
public:
    KayitSesOynatici() { hepsi().push_back(this); }
    QCoro::Task<> cal(QString kaynak) override;
    void durdur() override { ++durdurmaSayisi; caliyor = false; }
    void bitir() { caliyor = false; emit bitti(); }
    // A failure that comes while the sound plays.
    void bozul(const QString& mesaj) { caliyor = false; emit hataOldu(mesaj); }

    QStringList calinanlar;
    int durdurmaSayisi = 0;
    bool caliyor = false;
    bool hataVer = false;
    // Every player made while a test is recording, oldest first.
    static std::vector<KayitSesOynatici*>& hepsi();
    ~KayitSesOynatici() override;
};
