/*
 * Answers whether the machine has a network link by reading interface state under a sysfs-style
 * folder, opens web and mail addresses through a replaceable opener, and builds the help e-mail.
 * The monitor and the opener are process-wide, made lazily as the sysfs and desktop versions
 * unless a setter put another in first. The monitor polls only once someone connects to its change
 * signal and emits only when the answer flips. The help mail gathers device data into a body,
 * percent-encodes it into a mailto URL and hands that to the opener.
 */
#include "io/InternetHelper.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMetaMethod>

#include "ayar/GenelAyar.h"
#include "ayar/KurulumAyar.h"
#include "ayar/dil/DilGenel.h"
#include "io/servis/cihaz/CihazData.h"
#include "widget/bildirim/Bildirim.h"

namespace {

std::shared_ptr<BaglantiIzleyici>& izleyiciRef() {
    static std::shared_ptr<BaglantiIzleyici> i;
    return i;
}
std::shared_ptr<UrlAcici>& aciciRef() {
    static std::shared_ptr<UrlAcici> a;
    return a;
}

// An unreadable file reads as empty text, and trimming drops the trailing newline sysfs files end
// with, so "up\n" compares equal to "up".
QString dosyaOku(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).trimmed();
}

// The characters encodeURIComponent leaves as they are, besides letters and digits.
const QByteArray kUriBilesenAcik = "-_.!~*'()";

QByteArray uriBileseni(const QString& s) { return QUrl::toPercentEncoding(s, kUriBilesenAcik); }

}  // namespace

SysfsBaglantiIzleyici::SysfsBaglantiIzleyici(QString kok, int aralikMs) : _kok(std::move(kok)) {
    _zaman.setInterval(aralikMs);
    connect(&_zaman, &QTimer::timeout, this, &SysfsBaglantiIzleyici::_yokla);
}

// Any interface that is not loopback counts as connected when its operstate is up, or when it is
// unknown but carrier reads 1; a missing or empty folder gives false.
bool SysfsBaglantiIzleyici::klasordenOku(const QString& kok) {
    const QDir dir(kok);
    for (const QString& ad : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString yol = dir.filePath(ad);
        // ARPHRD_LOOPBACK
        if (dosyaOku(yol + QStringLiteral("/type")) == QLatin1String("772")) continue;
        const QString durum = dosyaOku(yol + QStringLiteral("/operstate"));
        if (durum == QLatin1String("up")) return true;
        if (durum == QLatin1String("unknown") && dosyaOku(yol + QStringLiteral("/carrier")) == QLatin1String("1"))
            return true;
    }
    return false;
}

bool SysfsBaglantiIzleyici::baglantiVar() {
    // Also refreshes the remembered state, so a change first seen here is not signalled by the
    // next poll.
    _son = klasordenOku(_kok);
    return _son;
}

void SysfsBaglantiIzleyici::connectNotify(const QMetaMethod& sinyal) {
    // Polling starts with the first connection to degisti, and the remembered state is read just
    // before so the first tick only signals a real change.
    if (sinyal == QMetaMethod::fromSignal(&BaglantiIzleyici::degisti) && !_zaman.isActive()) {
        _son = klasordenOku(_kok);
        _zaman.start();
    }
}

void SysfsBaglantiIzleyici::_yokla() {
    const bool simdi = klasordenOku(_kok);
    if (simdi != _son) {
        _son = simdi;
        emit degisti(simdi);
    }
}

bool MasaustuUrlAcici::acilabilirMi(const QUrl& url) {
    if (!url.isValid() || url.scheme().isEmpty()) return false;
    const QString s = url.scheme().toLower();
    if (s == QLatin1String("http") || s == QLatin1String("https")) return !url.host().isEmpty();
    if (s == QLatin1String("mailto")) return !url.path().isEmpty();
    return s == QLatin1String("file") || s == QLatin1String("tel");
}

bool MasaustuUrlAcici::disUygulamadaAc(const QUrl& url) { return QDesktopServices::openUrl(url); }
bool MasaustuUrlAcici::varsayilanAc(const QUrl& url) { return QDesktopServices::openUrl(url); }

BaglantiIzleyici& InternetHelper::baglantiIzleyici() {
    auto& i = izleyiciRef();
    if (!i) i = std::make_shared<SysfsBaglantiIzleyici>();
    return *i;
}
void InternetHelper::setBaglantiIzleyici(std::shared_ptr<BaglantiIzleyici> i) { izleyiciRef() = std::move(i); }

UrlAcici& InternetHelper::urlAcici() {
    auto& a = aciciRef();
    if (!a) a = std::make_shared<MasaustuUrlAcici>();
    return *a;
}
void InternetHelper::setUrlAcici(std::shared_ptr<UrlAcici> a) { aciciRef() = std::move(a); }

QCoro::Task<bool> InternetHelper::internetVar(bool isUyariGoster) {
    bool var = true;
    try {
        var = baglantiIzleyici().baglantiVar();
    } catch (const std::exception&) {
        // A monitor that cannot tell does not stop the caller.
        var = true;
    }
    // Bildirim plays the warning sound itself, once.
    if (!var && isUyariGoster) Bildirim::uyari(DilGenel::inst().internetBaglantisiYok);
    co_return var;
}

QCoro::Task<bool> InternetHelper::webSayfasiniAc(QString adres) {
    const QUrl url(adres, QUrl::StrictMode);
    UrlAcici& a = urlAcici();
    bool sonuc = false;
    try {
        // The default opener is tried when the external one returns false, and again when
        // acilabilirMi or the external opener throws; an address that fails the strict parse is
        // refused by acilabilirMi and leads to the warning.
        if (a.acilabilirMi(url)) sonuc = a.disUygulamadaAc(url) || a.varsayilanAc(url);
    } catch (const std::exception&) {
        try {
            sonuc = a.varsayilanAc(url);
        } catch (const std::exception&) {
            sonuc = false;
        }
    }
    if (!sonuc) Bildirim::uyari(DilGenel::inst().islemGerceklestirilemedi);
    co_return sonuc;
}

YardimCihazBilgisi YardimCihazBilgisi::simdiki() {
    const CihazData& c = CihazData::inst();
    // Copies the device fields in the order the mail body prints them.
    return {c.surum, c.ekBilgi, c.aciklama, c.uid, c.locale, c.localeName};
}

QString InternetHelper::yardimEpostaGovdesi(const YardimCihazBilgisi& c) {
    QString g = QStringLiteral("--------------------");
    g += QStringLiteral("\nApp : ") + GenelAyar::inst().uygulamaAdi;
    g += QStringLiteral("\nVersion : ") + c.surum;
    // Each remaining device field gets its own line without a label.
    for (const QString& s : {c.ekBilgi, c.aciklama, c.uid, c.locale, c.localeName}) g += QLatin1Char('\n') + s;
    g += QStringLiteral("\n\n--------------------\n");
    g += DilGenel::inst().mesajYazin + QStringLiteral(" : \n");
    return g;
}

QUrl InternetHelper::yardimEpostaAdresi(const QString& adres, const QString& govde) {
    // The address keeps its "@" unencoded; the body is encoded like encodeURIComponent, so a blank
    // becomes %20 and a line break %0A instead of "+".
    const QByteArray metin = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(adres, "@") + '?' +
                             uriBileseni(QStringLiteral("body")) + '=' + uriBileseni(govde);
    return QUrl::fromEncoded(metin, QUrl::StrictMode);
}

QCoro::Task<bool> InternetHelper::yardimEmailGonder() {
    // An empty contact address, or a URL the opener refuses, ends in the failure warning;
    // otherwise the result is true once the opener has been asked, whatever it returns.
    const QString adres = KurulumAyar::inst().deger(QStringLiteral("contact/email")).trimmed();
    const QUrl url = yardimEpostaAdresi(adres, yardimEpostaGovdesi(YardimCihazBilgisi::simdiki()));
    UrlAcici& a = urlAcici();
    if (!adres.isEmpty() && a.acilabilirMi(url)) {
        a.varsayilanAc(url);
        co_return true;
    }
    Bildirim::uyari(DilGenel::inst().basarisiz);
    co_return false;
}
