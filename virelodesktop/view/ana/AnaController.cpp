/*
 * Drives the locked main screen. onReady puts the window in lock mode, starts a load and the
 * one-second clock, and subscribes to data changes; each change refreshes the session records and
 * then reloads. yuklendi reads the users, links and messages of the board's school, keeps at most
 * enFazlaMesaj messages and emits the list signals. _metinleriYenile builds the sender and age
 * texts from those lists on each tick and load. onClose stops the clock and the subscription and
 * marks the controller closed; the destructor calls it too.
 */
#include "view/ana/AnaController.h"

#include <QPointer>

#include "Veritabani.h"
#include "ayar/GenelAyar.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "core/sabitler/Sabitler.h"
#include "extension/ListeExtension.h"
#include "helper/OturumHelper.h"
#include "helper/WindowHelper.h"
#include "io/ZamanHelper.h"
#include "view/EkranAcici.h"
#include "view/ana/MesajIcerik.h"
#include "widget/Gorunum.h"
#include "widget/Navigasyon.h"

AnaController::AnaController(QObject* parent) : QObject(parent) {
    _saat.setInterval(saatAraligiMs);
    connect(&_saat, &QTimer::timeout, this, &AnaController::saatTick);
    // A redraw (a language change among them) gives the senders and ages the new words and digits.
    connect(&Gorunum::inst(), &Gorunum::degisti, this, [this] {
        _metinleriYenile(true);
    });
}

// A controller deleted without an onClose from QML still stops its clock and drops the data
// subscription.
AnaController::~AnaController() { onClose(); }

EkranTanim AnaController::ekran() {
    EkranTanim e;
    e.tur = QString::fromLatin1(sabitler::anaEkran);
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/ana/AnaEkran.qml"));
    e.controller = new AnaController;
    return e;
}

void AnaController::onReady() {
    gorev::baslat(WindowHelper::kilitliBoyutlandir(), QStringLiteral("AnaController->onReady"));
    gorev::baslat(yuklendi(), QStringLiteral("AnaController->yuklendi"));
    _saat.start();
    // The guard keeps a repeated onReady from adding a second subscription, which would reload
    // twice per change.
    if (!_veriBaglanti)
        _veriBaglanti = connect(&GenelAyar::inst().olaylar(), &GenelAyarOlaylar::veriDegisti, this, [this](bool) {
            gorev::baslat(_veriDegisti(), QStringLiteral("AnaController->veriDegisti"));
        });
}

QCoro::Task<> AnaController::_veriDegisti() {
    QPointer<AnaController> ben(this);
    // The board's name and school id come from the session's records: read them again first.
    co_await OturumHelper::oturumKayitlariniYenile();
    // The await can outlive the controller or outlast onClose; in either case no reload starts.
    if (!ben || _kapali) co_return;
    gorev::baslat(yuklendi(), QStringLiteral("AnaController->yuklendi"));
    gorev::baslat(OturumHelper::initOkulAyarData(), QStringLiteral("OturumHelper->initOkulAyarData"));
}

void AnaController::onClose() {
    _kapali = true;
    _saat.stop();
    if (_veriBaglanti) disconnect(_veriBaglanti);
    _veriBaglanti = {};
}

QCoro::Task<> AnaController::yuklendi() {
    QPointer<AnaController> ben(this);
    // Each load takes a new number. If loads 1 and 2 overlap and 1 finishes last, _yuklemeNo is
    // already 2, so load 1 returns at the check below.
    const quint64 no = ++_yuklemeNo;
    emit baslikDegisti(true);

    // Each load reads all three lists and puts them in place together; a load
    // overtaken by a later one drops what it read.
    Veritabani& vt = Veritabani::inst();
    const qint64 okulId = OturumHelper::tahtaEntity().d;
    auto kullanicilar = co_await vt.okulKullanici().listeleOkul(okulId);
    // Between the reads only the controller's life is checked; the load number is checked once,
    // after all three reads.
    if (!ben) co_return;
    auto linkler = co_await vt.link().listeleOkul(okulId);
    if (!ben) co_return;
    auto mesajlar = co_await vt.mesaj().listeleOkul(okulId);
    if (!ben || no != _yuklemeNo) co_return;

    // A three-way comparison on zaman. The cut below keeps the first enFazlaMesaj (20) in the
    // newest-first order, so 35 messages leave 20.
    ListeExtension::sirala(
        mesajlar, [](const auto& x, const auto& y) { return x->zaman < y->zaman ? -1 : (x->zaman > y->zaman ? 1 : 0); },
        false);
    if (mesajlar.size() > size_t(enFazlaMesaj)) mesajlar.resize(enFazlaMesaj);

    _kullanicilar = std::move(kullanicilar);
    _linkler = std::move(linkler);
    emit linklerDegisti(true);
    _mesajlar = std::move(mesajlar);
    // The texts are rebuilt before mesajlarDegisti, so views that read both lists by index find
    // them the same length.
    _metinleriYenile(true);
    emit mesajlarDegisti(true);
    emit yuklemeBitti();
}

void AnaController::saatTick() {
    _saatMetni = ZamanHelper::getTarihUzunFromTimeSpan(ZamanHelper::getTimeStamp());
    emit saatDegisti();
    _metinleriYenile();
}

void AnaController::_metinleriYenile(bool herZaman) {
    QVariantList l;
    for (const auto& m : _mesajlar) {
        const QString ad = _gonderenAdi(*m);
        // A sender missing from the loaded users shows the school's word instead, upper-cased like
        // the names.
        l << QVariantMap{{QStringLiteral("gonderen"), (ad.isEmpty() ? DilGenel::inst().okul : ad).toUpper()},
                         {QStringLiteral("yas"), ZamanHelper::getKalanGecenSure(m->zaman, 2)}};
    }
    // A tick that changes no text emits nothing.
    if (!herZaman && l == _metinler) return;
    _metinler = std::move(l);
    emit mesajMetinleriDegisti();
}

void AnaController::saffaflikDegistir(bool deger) {
    _saydam = deger;
    emit saydamDegisti();
    // A window mode that ends the see-through (a notice, the strip) shows the page again.
    QPointer<AnaController> ben(this);
    // The callback holds a QPointer, because it may run after this controller is gone. It clears
    // the flag only while it is still set, so QML hears a single change.
    WindowHelper::saydamYap(deger, Gorunum::inst().sayfaRengi(), this, [ben] {
        if (!ben || !ben->_saydam) return;
        ben->_saydam = false;
        emit ben->saydamDegisti();
    });
}

std::shared_ptr<OkulKullaniciEntity> AnaController::getKullanici(qint64 kullaniciId) const {
    for (const auto& k : _kullanicilar)
        if (k->d == kullaniciId) return k;
    // With no match, _gonderenAdi gives an empty name.
    return nullptr;
}

QString AnaController::_gonderenAdi(const MesajEntity& m) const {
    auto k = getKullanici(m.d);
    return k ? k->e : QString();
}

QString AnaController::tahtaAdi() const { return OturumHelper::tahtaEntity().e; }

QUrl AnaController::solMenuKaynak() const { return EkranAcici::solMenuKaynak; }

QVariantList AnaController::linkModeli() const {
    QVariantList l;
    for (const auto& k : _linkler)
        l << QVariantMap{{QStringLiteral("baslik"), k->d},
                         {QStringLiteral("adres"), k->e},
                         {QStringLiteral("ikon"), QString::fromUcs4(std::u32string(1, char32_t(k->f)).data(), 1)}};
    return l;
}

QVariantList AnaController::mesajModeli() const {
    QVariantList l;
    for (const auto& m : _mesajlar)
        l << QVariantMap{{QStringLiteral("govde"), m->e}, {QStringLiteral("zengin"), MesajIcerik::isZengin(m->e)}};
    return l;
}

void AnaController::linkAc(int sira) {
    // An index outside the current list is ignored, as is a tap while no opener is set.
    if (sira < 0 || sira >= int(_linkler.size())) return;
    if (EkranAcici::webView) EkranAcici::webView(_linkler[size_t(sira)]->e, _linkler[size_t(sira)]->d);
}

void AnaController::mesajAc(int sira) {
    if (sira < 0 || sira >= int(_mesajlar.size())) return;
    if (EkranAcici::mesajDetay) EkranAcici::mesajDetay(_mesajlar[size_t(sira)], _gonderenAdi(*_mesajlar[size_t(sira)]));
}
