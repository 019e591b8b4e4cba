#include "io/SesHelper.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDebug>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <coroutine>
#include <stdexcept>
#include <vector>

#include "ayar/GenelAyar.h"

namespace {

std::shared_ptr<SesCalici>& caliciRef() {
    static std::shared_ptr<SesCalici> c;
    return c;
}

// At most this many of one sound play at once; a further one-off sound takes
// over the one that started first.
constexpr int ayniSesEnCok = 3;
// A one-off sound that never ends (no audio device answering) gives its player back.
constexpr auto geciciEnUzun = std::chrono::minutes(2);

quint64 yeniBilet() {
    static quint64 n = 0;
    return ++n;
}

// One use of a player, from its start until it has started, failed or been
// given up. The waiting coroutine holds it, so it outlives the player's next use.
struct SesKullanimi : std::enable_shared_from_this<SesKullanimi> {
    quint64 bilet = 0;
    bool basladi = false;
    bool birakildi = false;
    std::optional<QString> hata;
    std::coroutine_handle<> devam;

    bool belli() const { return basladi || birakildi || hata; }
    void uyandir() {
        if (!devam) return;
        auto h = devam;
        devam = {};
        // Resumed from the event loop, never from inside the player's signal.
        QTimer::singleShot(0, QCoreApplication::instance(), [h] { h.resume(); });
    }
};

// Waits for the use to be settled or for the time to pass. Holds a plain
// pointer: the coroutine holds the use, and an awaiter without a destructor
// stays clear of the compiler's co_await temporaries.
struct KullanimBekleyici {
    SesKullanimi* kullanim;
    std::chrono::milliseconds sure;
    bool await_ready() const noexcept { return kullanim->belli(); }
    void await_suspend(std::coroutine_handle<> h) {
        kullanim->devam = h;
        std::weak_ptr<SesKullanimi> zayif = kullanim->weak_from_this();
        QTimer::singleShot(sure, QCoreApplication::instance(), [zayif] {
            if (auto k = zayif.lock()) k->uyandir();
        });
    }
    void await_resume() const noexcept {}
};

}  // namespace

// One long-lived player. Each use gets a ticket; what the player reports goes
// out with the ticket of the use it belongs to, so a later user never hears
// an earlier one's sound end or fail.
class SesKanali : public QObject {
    Q_OBJECT
public:
    enum Olay { bitti, hata, birakildi };

    explicit SesKanali(QString k) : kaynak(std::move(k)) {
        _oyuncu.setAudioOutput(&_cikis);
        connect(&_oyuncu, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus) { _izle(); });
        connect(&_oyuncu, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState) { _izle(); });
        connect(&_oyuncu, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e, const QString& m) {
            if (e != QMediaPlayer::NoError) _hata(m.isEmpty() ? QStringLiteral("sound error %1").arg(int(e)) : m);
        });
        _bekci.setSingleShot(true);
        connect(&_bekci, &QTimer::timeout, this, [this] {
            if (gecici) birak(bilet());
        });
    }

    const QString kaynak;
    bool mesgul = false;  // in use
    bool gecici = false;  // a one-off sound, which gives the player back by itself
    quint64 bilet() const { return _kullanim ? _kullanim->bilet : 0; }
    bool basladi() const { return _kullanim && _kullanim->basladi; }

    // A new use: the sound from its start.
    std::shared_ptr<SesKullanimi> baslat(bool geciciMi) {
        if (mesgul) birak(bilet());
        _oyuncu.stop();
        auto k = std::make_shared<SesKullanimi>();
        k->bilet = yeniBilet();
        _kullanim = k;
        mesgul = true;
        gecici = geciciMi;
        const QUrl url(QtSesCalici::kaynakUrl(kaynak));
        if (_oyuncu.source() != url || _oyuncu.error() != QMediaPlayer::NoError) {
            // A source that failed is loaded again rather than kept failed.
            if (!_oyuncu.source().isEmpty()) _oyuncu.setSource(QUrl());
            _oyuncu.setSource(url);
        }
        if (_kullanim != k || !mesgul || k->hata) return k;  // failed at once
        // Played from its end, the player first blocks the event thread for a second.
        if (_oyuncu.mediaStatus() == QMediaPlayer::EndOfMedia) _oyuncu.setPosition(0);
        _oyuncu.play();
        if (_kullanim == k && mesgul && gecici) _bekci.start(geciciEnUzun);
        return k;
    }

    // Ends the use b: the sound stops and the player is free again.
    void birak(quint64 b) {
        if (!_kullanim || b != _kullanim->bilet || !mesgul) return;
        mesgul = false;
        _bekci.stop();
        _oyuncu.stop();
        _kullanim->birakildi = true;
        _kullanim->uyandir();
        emit olay(b, birakildi, QString());
    }

    // The use b did not start in time.
    void zamanAsimi(quint64 b) {
        if (!_kullanim || b != _kullanim->bilet || !mesgul) return;
        if (gecici) birak(b);
        else _oyuncu.stop();
    }

signals:
    void olay(quint64 bilet, int tur, const QString& mesaj);

private:
    void _izle() {
        if (!mesgul || !_kullanim || _kullanim->hata) return;
        const std::shared_ptr<SesKullanimi> k = _kullanim;
        const QMediaPlayer::MediaStatus s = _oyuncu.mediaStatus();
        const bool caliyor = _oyuncu.playbackState() == QMediaPlayer::PlayingState;
        if (s == QMediaPlayer::InvalidMedia) {
            _hata(QStringLiteral("invalid media"));
            return;
        }
        if (!k->basladi && ((caliyor && (s == QMediaPlayer::BufferedMedia || s == QMediaPlayer::BufferingMedia)) ||
                            s == QMediaPlayer::EndOfMedia)) {
            k->basladi = true;
            k->uyandir();
        }
        if (s == QMediaPlayer::EndOfMedia && _kullanim == k && mesgul) {
            if (gecici) birak(k->bilet);
            emit olay(k->bilet, bitti, QString());
        }
    }

    void _hata(const QString& m) {
        if (!mesgul || !_kullanim || _kullanim->hata) return;
        const std::shared_ptr<SesKullanimi> k = _kullanim;
        const bool sonra = k->basladi;
        k->hata = m;
        k->uyandir();
        _oyuncu.stop();
        if (gecici) birak(k->bilet);
        // A failure before the start goes to the one who waits for it.
        else if (sonra) emit olay(k->bilet, hata, m);
    }

    std::shared_ptr<SesKullanimi> _kullanim;
    QAudioOutput _cikis;
    QMediaPlayer _oyuncu;
    QTimer _bekci;
};

namespace {

// Every player of the run. Never destroyed (see SesTutucu).
std::vector<SesKanali*>& kanallar() {
    static auto* v = new std::vector<SesKanali*>;
    return *v;
}

SesKanali* kanalAl(const QString& kaynak) {
    SesKanali* enEski = nullptr;
    int ayni = 0;
    for (SesKanali* k : kanallar()) {
        if (k->kaynak != kaynak) continue;
        if (!k->mesgul) return k;
        ++ayni;
        if (k->gecici && (!enEski || k->bilet() < enEski->bilet())) enEski = k;
    }
    if (ayni >= ayniSesEnCok && enEski) return enEski;
    auto* k = new SesKanali(kaynak);
    kanallar().push_back(k);
    return k;
}

// Waits until the use has started; throws on its failure or when it has not
// started in time. Touches only the use and the player, which outlive every caller.
QCoro::Task<> baslamayiBekle(std::shared_ptr<SesKullanimi> k, SesKanali* kanal, std::chrono::milliseconds sure,
                             QString kaynak) {
    co_await KullanimBekleyici{k.get(), sure};
    if (k->hata)
        throw std::runtime_error("sound could not be played: " + kaynak.toStdString() + ": " + k->hata->toStdString());
    if (!k->belli()) {
        kanal->zamanAsimi(k->bilet);
        throw std::runtime_error("sound did not start: " + kaynak.toStdString());
    }
}

}  // namespace

QString QtSesCalici::kaynakUrl(const QString& kaynak) { return QStringLiteral("qrc:/assets/") + kaynak; }

QCoro::Task<> QtSesCalici::cal(QString kaynak) {
    SesKanali* kanal = kanalAl(kaynak);
    co_await baslamayiBekle(kanal->baslat(true), kanal, std::chrono::seconds(10), kaynak);
}

SesTutucu::SesTutucu(QObject* parent) : QObject(parent) {}

SesTutucu::~SesTutucu() { durdur(); }

void SesTutucu::durdur() {
    if (!_kanal) return;
    QObject::disconnect(_baglanti);
    SesKanali* k = _kanal;
    _kanal = nullptr;
    k->birak(_bilet);
}

QCoro::Task<> SesTutucu::cal(QString kaynak, std::chrono::milliseconds zamanAsimi) {
    if (_kanal && (_kanal->kaynak != kaynak || _kanal->bilet() != _bilet || !_kanal->mesgul)) durdur();
    if (!_kanal) {
        _kanal = kanalAl(kaynak);
        _baglanti = connect(_kanal, &SesKanali::olay, this, [this](quint64 b, int tur, const QString& m) {
            if (!_kanal || b != _bilet) return;
            if (tur == SesKanali::bitti) emit bitti();
            if (tur == SesKanali::hata) emit hataOldu(m);
        });
    }
    SesKanali* kanal = _kanal;
    std::shared_ptr<SesKullanimi> k = kanal->baslat(false);
    _bilet = k->bilet;
    co_await baslamayiBekle(std::move(k), kanal, zamanAsimi, kaynak);
}

QCoro::Task<> KayitSesCalici::cal(QString kaynak) {
    calinanlar << kaynak;
    if (hataVer) throw std::runtime_error("sound failed");
    co_return;
}

QString SesHelper::kaynakYolu(QString yol) { return yol.remove(QStringLiteral("assets/")); }

SesCalici& SesHelper::calici() {
    auto& c = caliciRef();
    if (!c) c = std::make_shared<QtSesCalici>();
    return *c;
}

void SesHelper::setCalici(std::shared_ptr<SesCalici> c) { caliciRef() = std::move(c); }

QCoro::Task<> SesHelper::cal(QString yol, std::optional<bool> sesAcik) {
    try {
        const bool acik = sesAcik ? *sesAcik : GenelAyar::inst().isSesAcik();
        if (!acik) co_return;
        // Keep the seam alive while this sound starts, even if a test swaps it.
        std::shared_ptr<SesCalici> c = caliciRef();
        if (!c) {
            calici();
            c = caliciRef();
        }
        co_await c->cal(kaynakYolu(yol));
    } catch (const std::exception& e) {
        qDebug().noquote() << "SesHelper:" << e.what();
    }
}

QCoro::Task<> SesHelper::uyari() { co_await cal(uyariSesi); }
QCoro::Task<> SesHelper::ekranAlintisi() { co_await cal(ekranAlintiSesi); }

#include "SesHelper.moc"
