/*
 * Drives the tutorial viewer. onReady marks the viewer open on the floating-button service, hides
 * the overlays and starts yuklendi. yuklendi checks the tutorial's minimum version, then lists the
 * tutorial's steps and their pictures. onClose, which the destructor also runs, undoes the open
 * state. kapat goes back and, when minimising, hands the tutorial and the current page to the
 * floating button.
 */
#include "view/yardim/OgreticiDetayController.h"

#include <QPointer>
#include <algorithm>

#include "ayar/GenelAyar.h"
#include "ayar/SistemHelper.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "data/VeritabaniSistem.h"
#include "helpers/MatematikHelper.h"
#include "io/DosyaData.h"
#include "io/InternetHelper.h"
#include "io/LogHelper.h"
#include "io/servis/cihaz/CihazData.h"
#include "io/servis/ogretici/OgreticiKontrolServis.h"
#include "view/yardim/OgreticiDosya.h"
#include "view/yardim/YardimEkranlari.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"
#include "widget/bildirim/Bildirim.h"
#include "widget/dialog/Dialoglar.h"

namespace {

const char* const kKonum = "OgreticiDetayController->";

QString konum(const char* yontem) { return QString::fromLatin1(kKonum) + QString::fromLatin1(yontem); }

}  // namespace

OgreticiDetayController::OgreticiDetayController(std::optional<OgreticiDetayControllerArgument> arguman, QObject* parent)
    : QObject(parent), _arguman(std::move(arguman)) {}

// Keeps the open count and the service flag right when the screen is destroyed without its view's
// close; the _acik guard stops a second decrement.
OgreticiDetayController::~OgreticiDetayController() { onClose(); }

EkranTanim OgreticiDetayController::ekran(std::shared_ptr<OgreticiEntity> ogretici, int sayfa) {
    if (!ogretici) return ekran(std::nullopt);
    return ekran(OgreticiDetayControllerArgument{std::move(ogretici), sayfa});
}

EkranTanim OgreticiDetayController::ekran(std::optional<OgreticiDetayControllerArgument> arguman) {
    EkranTanim e;
    e.tur = QString::fromLatin1(tur);
    e.kaynak = QUrl(QStringLiteral("qrc:/arayuz/view/yardim/OgreticiDetayEkran.qml"));
    e.controller = new OgreticiDetayController(std::move(arguman));
    return e;
}

void OgreticiDetayController::onReady() {
    if (_acik) return;
    _acik = true;
    ++_acikSayisi;
    YuzenDugmeServis& y = YuzenDugmeServis::inst();
    y.isOgreticiDetayEkraniAcik = true;
    gorev::baslat(y.durumDegisti(), konum("onReady"));
    gorev::baslat(SistemHelper::kaplamalariGizle(), konum("onReady"));
    gorev::baslat(yuklendi(), konum("yuklendi"));
}

void OgreticiDetayController::onClose() {
    if (!_acik) return;
    _acik = false;
    --_acikSayisi;
    YuzenDugmeServis& y = YuzenDugmeServis::inst();
    // With two viewers open, the first close takes the count from 2 to 1, so the flag stays true.
    y.isOgreticiDetayEkraniAcik = _acikSayisi > 0;
    gorev::baslat(y.durumDegisti(), konum("onClose"));
    gorev::baslat(SistemHelper::kaplamalariSifirla(), konum("onClose"));
}

QCoro::Task<> OgreticiDetayController::yuklendi() {
    // The QPointer becomes null if the controller is deleted while a co_await is suspended; each
    // resume checks it before touching members.
    QPointer<OgreticiDetayController> ben(this);
    if (!_arguman || !_arguman->ogretici) {
        Navigasyon::inst().geri();
        Bildirim::hata(QStringLiteral("OgreticiDetayControllerArgument null"));
        co_return;
    }
    _ogretici = _arguman->ogretici;
    _baslangicSayfa = _arguman->sayfa;
    emit ogreticiDegisti();
    setAktifSayfa(_arguman->sayfa);

    // A tutorial made for a newer program asks for the update first.
    const qint64 program = CihazData::inst().getSurumSayi();
    // A minimum version without digits gives 0, which never asks for the update. Unlike
    // surumUygun, a program number of 0 is not exempt here.
    const qint64 gereken = MatematikHelper::getMetinIcindekiSayi(_ogretici->minSurum).value_or(0);
    if (program < gereken) {
        const DilGenel& dil = DilGenel::inst();
        OnayParam p;
        p.baslik = dil.guncellemeBulunuyor;
        p.mesaj = dil.buOzellikIcinUygulamaGuncellenmeli + QStringLiteral(". ") + dil.uygulamayiGuncellemekIstermisiniz;
        p.olumluYazi = dil.guncelle;
        p.olumsuzYazi = dil.iptal;
        const bool evet = co_await Dialoglar::goster(std::move(p));
        // The viewer may have been closed while the dialog was up; then nothing more runs.
        if (!ben) co_return;
        // Declining, or having no store address, falls through to listing the steps anyway.
        if (evet) {
            if (const auto adres = GenelAyar::inst().getMagazaUrl()) {
                co_await InternetHelper::webSayfasiniAc(*adres);
                // After the store page opens, the viewer closes without minimising if it still
                // exists.
                if (ben) kapat(false);
                co_return;
            }
        }
    }
    co_await listele();
}

QCoro::Task<> OgreticiDetayController::listele() {
    QPointer<OgreticiDetayController> ben(this);
    // Both vectors are cleared together and filled together, so step i always pairs with picture
    // i. _resimVerileri is not cleared and keeps earlier bytes by uid.
    _resimler.clear();
    _adimlar.clear();
    VeritabaniSistem& vs = VeritabaniSistem::inst();
    auto adimlar = co_await vs.ogreticiAdim().listeleFromOgretici(_ogretici->uid);
    std::stable_sort(adimlar.begin(), adimlar.end(), [](const auto& a, const auto& b) { return a->sira < b->sira; });
    for (const auto& adim : adimlar) {
        auto resim = co_await vs.ogreticiResim().getirFromUid(adim->resimUid);
        if (!ben) co_return;
        // A step whose picture record is missing is dropped along with its picture, so there may
        // be fewer pages than steps.
        if (!resim) continue;
        _resimler.push_back(resim);
        _adimlar.push_back(adim);
        // Bytes are fetched one picture at a time, in step order. An empty optional is stored as
        // well and later gives an empty source.
        auto bytes = co_await OgreticiKontrolServis::inst().getOgreticiResim(resim->uid);
        if (!ben) co_return;
        _resimVerileri[resim->uid] = std::move(bytes);
    }
    _yuklendi = true;
    emit listeDegisti(true);
}

void OgreticiDetayController::kapat(bool kucult) {
    const auto ogretici = _ogretici;
    const int sayfa = _aktifSayfa;
    Navigasyon::inst().geri();
    if (!kucult) return;
    YuzenDugmeServis& y = YuzenDugmeServis::inst();
    y.devamOgretici = ogretici;
    y.devamSayfa = sayfa;
    gorev::baslat(y.ogreticiDugmeGoster(), konum("kapat"));
}

void OgreticiDetayController::bilgiGoster() {
    OnayParam p;
    p.baslik = _ogretici->baslik;
    p.mesaj = _ogretici->aciklama;
    p.olumluYazi = DilGenel::inst().tamam;
    // The param is moved into the lambda coroutine's own parameter, so it lives in the coroutine
    // frame after this call returns; the dialog has only an OK button.
    gorev::baslat([](OnayParam p) -> QCoro::Task<> { co_await Dialoglar::goster(std::move(p)); }(std::move(p)),
                  konum("bilgiGoster"));
}

void OgreticiDetayController::videoIzle() {
    if (_ogretici->videoUrl.isEmpty()) return;
    gorev::baslat([](QString adres) -> QCoro::Task<> { co_await InternetHelper::webSayfasiniAc(adres); }(_ogretici->videoUrl),
                  konum("videoIzle"));
}

void OgreticiDetayController::setAktifSayfa(int s) {
    if (s == _aktifSayfa) return;
    _aktifSayfa = s;
    emit aktifSayfaDegisti();
}

void OgreticiDetayController::setAciklamaGoster(bool g) {
    if (g == _aciklamaGoster) return;
    _aciklamaGoster = g;
    emit aciklamaGosterDegisti();
}

QVariantList OgreticiDetayController::sayfalar() const {
    QVariantList l;
    for (size_t i = 0; i < _resimler.size(); ++i) {
        const auto& r = _resimler[i];
        QString kaynak;
        auto it = _resimVerileri.find(r->uid);
        // Every picture is labelled as PNG; a picture with no bytes gets an empty "resim" string.
        if (it != _resimVerileri.end() && it->second)
            kaynak = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(it->second->toBase64());
        l.append(QVariantMap{{QStringLiteral("aciklama"), r->aciklama}, {QStringLiteral("resim"), kaynak}});
    }
    return l;
}

QCoro::Task<> OgreticiDetayController::ogreticiyiAc(OgreticiDosya dosya) {
    auto& tablo = VeritabaniSistem::inst().ogretici();
    auto ogretici = co_await tablo.getirFromUid(dosya.ogreticiUid);
    if (!ogretici) {
        // A tutorial that is not stored locally causes one check against the service and a second
        // lookup; if it is still missing, a warning is shown.
        co_await OgreticiKontrolServis::inst().kontrolEt();
        ogretici = co_await VeritabaniSistem::inst().ogretici().getirFromUid(dosya.ogreticiUid);
    }
    if (!ogretici) {
        Bildirim::uyari(DilGenel::inst().itemBulunamadiMetni(DilGenel::inst().ogretici));
        co_return;
    }
    co_await ekraniAcVeBekle(ogreticiDetayEkraniOlustur(std::move(ogretici), 0));
}

QCoro::Task<> OgreticiDetayController::ogreticiDosyasiniAc(DosyaData dosya) {
    std::optional<OgreticiDosya> d;
    try {
        // getFromDosyaData throws on bad input; the exception text is logged under this method's
        // label.
        d = OgreticiDosya::getFromDosyaData(dosya);
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), konum("ogreticiDosyasiniAc"));
        Bildirim::uyari(DilGenel::inst().islemGerceklestirilemedi);
        co_return;
    }
    co_await ogreticiyiAc(*d);
}

