#include "view/ozel/SifreIleAcController.h"

#include "Dil.h"
#include "Veritabani.h"
#include "ayar/GenelAyar.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "extension/ListeExtension.h"
#include "extension/SayiExtension.h"
#include "extension/StringExtension.h"
#include "helper/OturumHelper.h"
#include "helper/SifreDenemeSiniri.h"
#include "helper/TahtaYonetimHelper.h"
#include "io/LogHelper.h"
#include "io/Saat.h"
#include "io/sifre/SifreData.h"
#include "widget/Navigasyon.h"
#include "widget/bildirim/Bildirim.h"

namespace {

QString boslukSiz(const QString& metin) {
    QString s;
    s.reserve(metin.size());
    for (QChar c : metin)
        if (!c.isSpace()) s += c;
    return s;
}

void beklemeUyarisi(qint64 kalanMs) {
    const QString sablon = Dil::inst().sifreBeklemeUyari;
    QString sure = SifreIleAcController::kalanSureMetni(kalanMs);
    // A unit written short ("мин.") ends the sentence with its own full stop.
    const qsizetype yer = sablon.indexOf(QLatin1String("_sure"));
    if (yer >= 0 && sure.endsWith(u'.') && sablon.mid(yer + 5).startsWith(u'.')) sure.chop(1);
    QString m = sablon;
    Bildirim::uyari(m.replace(QLatin1String("_sure"), sure));
}

// A refused code: the one notice, or, once refused codes have started a wait,
// the wait's notice instead.
void gecersiz() {
    if (const qint64 kalan = TahtaYonetimHelper::sifreDenemeSiniri().kalanMs(); kalan > 0)
        beklemeUyarisi(kalan);
    else
        Bildirim::uyari(DilGenel::inst().itemGecersizMetni(DilGenel::inst().sifre));
}

}  // namespace

SifreIleAcController::SifreIleAcController(QObject* parent)
    : QObject(parent), _sifreController(new MetinDuzenlemeController(this)) {}

SifreIleAcController::~SifreIleAcController() = default;

EkranTanim SifreIleAcController::ekran() {
    EkranTanim e;
    e.tur = QString::fromLatin1(tur);
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/ozel/SifreIleAcEkran.qml"));
    e.controller = new SifreIleAcController;
    return e;
}

void SifreIleAcController::onClose() {
    if (!_sifreController) return;
    _sifreController->deleteLater();
    _sifreController = nullptr;
    emit sifreControllerDegisti();
}

QCoro::Task<> SifreIleAcController::tamam() {
    SifreDenemeSiniri& sinir = TahtaYonetimHelper::sifreDenemeSiniri();
    bool hataVar = false;
    try {
        if (!_sifreController) co_return;
        // While the wait runs no code is even read; a right one is refused as
        // well, and neither makes the wait longer.
        if (const qint64 kalan = sinir.kalanMs(); kalan > 0) {
            beklemeUyarisi(kalan);
            co_return;
        }
        sinir.denendi();
        const QString metin = boslukSiz(_sifreController->metin());
        const qint64 simdiMs = Saat::simdiMs();
        const SifreData sifre = SifreData::sifreCoz(
            metin, QDateTime::fromMSecsSinceEpoch(simdiMs).date().day(), SifreData::gunKaydirma());
        if (!sifre.zamanindaMi(simdiMs)) {
            gecersiz();
            co_return;
        }
        // A user of this board's school only, as for the USB key: the store may
        // hold users of other schools.
        const auto kullanici = co_await Veritabani::inst().okulKullanici().getirOkulKullanici(
            sifre.kullaniciId, OturumHelper::okulEntity().id);
        if (!kullanici) {
            gecersiz();
            co_return;
        }
        sinir.dogru();
        // Replaces every screen, this one included; nothing of this object is
        // touched after it.
        TahtaYonetimHelper::kodIleAc(sifre.kullaniciId, sifre.yontemDetay, sifre.acikKalmaSaniye());
    } catch (const std::exception& e) {
        hataVar = true;
        LogHelper::inst().ekle(QString::fromUtf8(e.what()), QString::fromLatin1(konum));
    } catch (...) {
        hataVar = true;
        LogHelper::inst().ekle(QStringLiteral("unknown failure"), QString::fromLatin1(konum));
    }
    // A failed check is logged only, unless refused codes have now started a
    // wait: then the wait is told.
    if (const qint64 kalan = hataVar ? sinir.kalanMs() : 0; kalan > 0) beklemeUyarisi(kalan);
}

void SifreIleAcController::ac(const QString& tus, bool isSil, bool isTamam) {
    if (!_sifreController) return;
    QString metin = boslukSiz(_sifreController->metin());
    if (isSil) {
        if (metin.isEmpty()) return;
        metin.chop(1);
    } else if (isTamam) {
        gorev::baslat(tamam(), QString::fromLatin1(konum));
    } else {
        metin += tus;
    }
    _sifreController->setMetin(StringExtension::gruplandir(metin));
}

QString SifreIleAcController::kalanSureMetni(qint64 ms) {
    const qint64 sn = (ms + 999) / 1000;
    const DilGenel& d = DilGenel::inst();
    QStringList parcalar;
    if (sn / 60 > 0) parcalar << ListeExtension::toDizDil({SayiExtension::toStringDil(sn / 60), d.dakika});
    if (sn % 60 > 0 || sn == 0) parcalar << ListeExtension::toDizDil({SayiExtension::toStringDil(sn % 60), d.saniye});
    // The minutes first in reading order, in either direction.
    return parcalar.join(u' ');
}

QString SifreIleAcController::bicimle(const QString& girilen) const {
    QString rakamlar;
    for (QChar c : girilen)
        if (c.isDigit()) rakamlar += c;
    QString sonuc;
    for (qsizetype i = 0; i < rakamlar.size(); i += 4) {
        if (i > 0) sonuc += u' ';
        sonuc += rakamlar.mid(i, 4);
    }
    return sonuc;
}
