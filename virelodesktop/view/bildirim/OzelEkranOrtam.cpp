#include "view/bildirim/OzelEkranOrtam.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <algorithm>
#include <qcoro/qcorosignal.h>
#include <stdexcept>

#include "helper/OturumHelper.h"
#include "helper/TahtaYonetimHelper.h"
#include "helper/WindowHelper.h"
#include "io/SesHelper.h"
#include "style/TemaRenkleri.h"

namespace {

class TahtaEkranOrtami : public OzelEkranOrtam {
public:
    QCoro::Task<> tamEkran() override {
        co_await WindowHelper::bildirimBoyutlandir(TemaRenkleri::devreDisi(GenelAyar::inst().brightness()));
    }
    QCoro::Task<> kilitAcikBoyutlandir() override { co_await WindowHelper::kilitAcikBoyutlandir(); }
    QCoro::Task<> kilitliBoyutlandir() override { co_await WindowHelper::kilitliBoyutlandir(); }
    bool kilitAcik() const override { return TahtaYonetimHelper::tahtaDurumDto().isKilitAcik(); }
    qint64 tahtaOkulId() const override { return OturumHelper::tahtaEntity().d; }
};

std::shared_ptr<OzelEkranOrtam>& _pencere() {
    static std::shared_ptr<OzelEkranOrtam> p;
    return p;
}

std::function<std::unique_ptr<SesOynatici>()>& _fabrika() {
    static std::function<std::unique_ptr<SesOynatici>()> f;
    return f;
}

class QtSesOynatici : public SesOynatici {
public:
    QtSesOynatici() {
        _oyuncu.setAudioOutput(&_cikis);
        connect(&_oyuncu, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus d) {
            if (d == QMediaPlayer::EndOfMedia) emit bitti();
        });
    }
    QCoro::Task<> cal(QString kaynak) override {
        _oyuncu.stop();
        _oyuncu.setSource(QUrl(QtSesCalici::kaynakUrl(kaynak)));
        if (_oyuncu.error() != QMediaPlayer::NoError)
            throw std::runtime_error(_oyuncu.errorString().toStdString());
        _oyuncu.play();
        co_return;
    }
    void durdur() override { _oyuncu.stop(); }

private:
    QMediaPlayer _oyuncu;
    QAudioOutput _cikis;
};

}  // namespace

OzelEkranOrtam* OzelEkranOrtam::inst() {
    if (!_pencere()) _pencere() = std::make_shared<TahtaEkranOrtami>();
    return _pencere().get();
}
void OzelEkranOrtam::setInst(std::shared_ptr<OzelEkranOrtam> p) { _pencere() = std::move(p); }

std::unique_ptr<SesOynatici> SesOynatici::olustur() {
    if (_fabrika()) return _fabrika()();
    return std::make_unique<QtSesOynatici>();
}

void SesOynatici::setFabrika(std::function<std::unique_ptr<SesOynatici>()> fabrika) { _fabrika() = std::move(fabrika); }

QCoro::Task<> KayitSesOynatici::cal(QString kaynak) {
    calinanlar << kaynak;
    if (hataVer) throw std::runtime_error("no sound device");
    caliyor = true;
    co_return;
}

std::vector<KayitSesOynatici*>& KayitSesOynatici::hepsi() {
    static std::vector<KayitSesOynatici*> h;
    return h;
}

KayitSesOynatici::~KayitSesOynatici() { std::erase(hepsi(), this); }
