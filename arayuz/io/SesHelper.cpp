#include "io/SesHelper.h"

#include <QAudioOutput>
#include <QDebug>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <qcoro/qcorosignal.h>
#include <stdexcept>

#include "ayar/GenelAyar.h"

namespace {

std::shared_ptr<SesCalici>& caliciRef() {
    static std::shared_ptr<SesCalici> c;
    return c;
}

// One sound: the player owns itself and goes away when the sound ends or fails.
class SesOynatici : public QObject {
    Q_OBJECT
public:
    enum class Durum { bekliyor, caliyor, hata };

    explicit SesOynatici(const QUrl& url) {
        _cikis.setParent(this);
        _oynatici.setParent(this);
        _oynatici.setAudioOutput(&_cikis);
        connect(&_oynatici, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
            if (s == QMediaPlayer::PlayingState) _bitir(Durum::caliyor, {});
        });
        connect(&_oynatici, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::InvalidMedia) _bitir(Durum::hata, QStringLiteral("invalid media"));
            if (s == QMediaPlayer::EndOfMedia) deleteLater();
        });
        connect(&_oynatici, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& m) { _bitir(Durum::hata, m); });
        // A player that never ends (no audio device answering) does not stay for good.
        QTimer::singleShot(std::chrono::minutes(2), this, &QObject::deleteLater);
        _oynatici.setSource(url);
        _oynatici.play();
    }

    Durum durum = Durum::bekliyor;
    QString hata;

signals:
    void bitti();

private:
    void _bitir(Durum d, const QString& m) {
        if (durum != Durum::bekliyor) {
            if (d == Durum::hata) deleteLater();
            return;
        }
        durum = d;
        hata = m;
        emit bitti();
        if (d == Durum::hata) deleteLater();
    }
    QAudioOutput _cikis;
    QMediaPlayer _oynatici;
};

}  // namespace

QString QtSesCalici::kaynakUrl(const QString& kaynak) { return QStringLiteral("qrc:/assets/") + kaynak; }

QCoro::Task<> QtSesCalici::cal(QString kaynak) {
    QPointer<SesOynatici> o = new SesOynatici(QUrl(kaynakUrl(kaynak)));
    if (o->durum == SesOynatici::Durum::bekliyor) {
        const auto sonuc = co_await qCoro(o.data(), &SesOynatici::bitti, std::chrono::seconds(10));
        if (!sonuc && o) {
            o->deleteLater();
            throw std::runtime_error("sound did not start: " + kaynak.toStdString());
        }
    }
    if (!o) throw std::runtime_error("sound player went away: " + kaynak.toStdString());
    if (o->durum == SesOynatici::Durum::hata)
        throw std::runtime_error("sound could not be played: " + kaynak.toStdString() + ": " + o->hata.toStdString());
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
