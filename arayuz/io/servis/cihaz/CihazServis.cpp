/*
 * Runs the device registration at start: init fills CihazData and reads the stored device id, then
 * kontrolEt either confirms the stored registration with operation 2 of service 1 or registers
 * anew through _cihaziEkle with operation 1. The stored record in GenelKutuServis keeps the id
 * AES-encrypted and the uid in plain text, and only its first entry is read or written. A reply
 * code 11 signs out and sends the board back to the welcome screen, at most once per run.
 */
#include "io/servis/cihaz/CihazServis.h"

#include <QLocale>
#include <clocale>
#include <stdexcept>

#include "ayar/GenelAyar.h"
#include "core/Gorev.h"
#include "io/LogHelper.h"
#include "io/Sifreleme.h"
#include "io/servis/RestApiBase.h"
#include "io/servis/cihaz/CihazData.h"
#include "io/servis/cihaz/disk/KabukCalistirici.h"
#include "io/servis/kullanici/KullaniciData.h"
#include "io/servis/kullanici/KullaniciServis.h"
#include "io/veritabani/GenelKutuServis.h"

using namespace servis;

namespace {

// Joins language, script and country with "_", skipping empty parts: dil "tr", empty yazi and ulke
// "TR" give "tr_TR".
QString etiketMetni(const DilEtiketi& e) {
    QString s = e.dil;
    if (!e.yazi.isEmpty()) s += QLatin1Char('_') + e.yazi;
    if (!e.ulke.isEmpty()) s += QLatin1Char('_') + e.ulke;
    return s;
}

// The reply body of both operations: the device id in "a" (absent 0).
qint64 cevapCihazId(const QString& d) {
    // A throw from jsonOku or tamSayi propagates out of kontrolEt and _cihaziEkle.
    const ojson j = jsonOku(d);
    if (!j.is_object()) throw std::runtime_error("the device reply is not a JSON object");
    return tamSayi(j, "a");
}

}  // namespace

CihazServis& CihazServis::inst() {
    static CihazServis s;
    return s;
}

void CihazServis::testIcinDiskler(std::shared_ptr<KabukCalistirici> kabuk, QString sysBlokKlasoru) {
    _kabuk = std::move(kabuk);
    _sysBlok = std::move(sysBlokKlasoru);
}

QCoro::Task<> CihazServis::init(int uygulamaNo) {
    try {
        CihazData& c = CihazData::inst();
        c.uygulamaNo = uygulamaNo;
        // Copied rather than moved, so the test hooks stay set for a later init.
        std::shared_ptr<KabukCalistirici> kabuk = _kabuk;
        QString sysBlok = _sysBlok;
        c.uid = co_await CihazData::getCihazId(uygulamaNo, std::move(kabuk), std::move(sysBlok));
        const auto secilen = GenelAyar::inst().locale();
        c.locale = secilen ? etiketMetni(*secilen) : QLocale::system().name();
        // Passing nullptr queries the current LC_CTYPE locale without changing it.
        const char* ad = std::setlocale(LC_CTYPE, nullptr);
        c.localeName = ad ? QString::fromLocal8Bit(ad) : QString();
        c.surum = CihazData::programSurumu();
        c.platform = 7;
        c.aciklama = QStringLiteral("machineId:") + CihazData::makineKimligi() + QStringLiteral(" prettyName:") +
                     CihazData::isletimSistemiAdi();
        // Read before the check, since kontrolEt checks only an id above 0; no record, a failed
        // decryption or a text that is not a number all give 0.
        c.cihazId = co_await _getLocaldeKayitliCihazId();
        co_await kontrolEt();
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()), QStringLiteral("CihazServis->init"));
    }
}

QCoro::Task<bool> CihazServis::kontrolEt() {
    const CihazData& c = CihazData::inst();
    // The check runs only when an id exists and the stored uid still equals this machine's uid; a
    // different disk serial or machine id changes the uid and leads to a fresh registration.
    if (c.cihazId > 0 && (co_await getLocaldeKayitliCihazUid()) == c.uid) {
        const ojson talep = co_await getCihazKontrolDto();
        const auto cevap = co_await KorvistaServis::inst().postJson(q8(talep.dump()), 2, 1);
        // A missing reply or one without a body falls through to registering anew.
        if (cevap && cevap->data) {
            if (cevap->m == 11) {
                co_await KullaniciServis::inst().cikisYap();
                // The welcome screen's start-up checks again, and a service that keeps
                // answering 11 would send the board round for good: once per run, then
                // the start-up goes on to the session routing.
                if (_karsilamayaDonuldu) {
                    LogHelper::inst().ekle(QStringLiteral("The device check was answered 11 (signed out) again; "
                                                          "going on to the session routing"),
                                           QStringLiteral("CihazServis->kontrolEt"));
                    co_return true;
                }
                _karsilamayaDonuldu = true;
                LogHelper::inst().ekle(QStringLiteral("The device check was answered 11 (signed out); "
                                                      "signed out and back to the welcome screen"),
                                       QStringLiteral("CihazServis->kontrolEt"));
                // Not from inside this init: the welcome screen's start-up runs it again.
                gorev::baslat(GenelAyar::inst().karsilamaEkraninaGit(), QStringLiteral("CihazServis->kontrolEt"));
                co_return true;
            }
            // Code 10 falls through to registration; any other code with a body confirms the
            // stored registration.
            if (cevap->m != 10) {
                cevapCihazId(*cevap->data);  // read for its errors; the id is not used
                co_return true;
            }
        }
    }
    co_return co_await _cihaziEkle();
}

QCoro::Task<bool> CihazServis::_cihaziEkle() {
    const auto cevap = co_await KorvistaServis::inst().postJson(q8(getLocalCihazDto().dump()), 1, 1);
    if (!cevap || !cevap->data) co_return false;
    CihazData::inst().cihazId = cevapCihazId(*cevap->data);
    // cihazId is set first because _kaydetLocal takes both the id and the uid from CihazData.
    co_await _kaydetLocal();
    co_return true;
}

QCoro::Task<> CihazServis::_kaydetLocal() {
    const CihazData& c = CihazData::inst();
    const QString sifreli = co_await Sifreleme::sifreleAES(QString::number(c.cihazId));
    auto& kutu = GenelKutuServis::ch();
    const auto girisler = kutu.girisler();
    // An existing first record is overwritten under its own key rather than a second record being
    // added.
    if (!girisler.empty()) {
        auto kayit = girisler.front().second;
        kayit->cihazId = sifreli;
        kayit->uid = c.uid;
        co_await kutu.put(girisler.front().first, kayit);
    } else {
        auto kayit = std::make_shared<Cihaz>();
        kayit->cihazId = sifreli;
        kayit->uid = c.uid;
        co_await kutu.add(kayit);
    }
}

QCoro::Task<std::optional<QString>> CihazServis::getLocaldeKayitliCihazUid() {
    const auto degerler = GenelKutuServis::ch().degerler();
    if (degerler.empty()) co_return std::nullopt;
    std::optional<QString> uid = degerler.front()->uid;  // a copy, never the stored record's field
    co_return uid;
}

QCoro::Task<qint64> CihazServis::_getLocaldeKayitliCihazId() {
    const auto degerler = GenelKutuServis::ch().degerler();
    if (degerler.empty()) co_return 0;
    QString acik;
    try {
        acik = co_await Sifreleme::sifreCozAES(degerler.front()->cihazId);
    } catch (...) {
        LogHelper::inst().ekle(gorev::hataMetni(std::current_exception()),
                               QStringLiteral("CihazServis->_getLocaldeKayitliCihazId"));
        co_return 0;
    }
    bool ok = false;
    // A decrypted text that is not a whole number, such as "12a", gives 0 and so a new
    // registration at the next start.
    const qint64 id = acik.toLongLong(&ok);
    co_return ok ? id : 0;
}

ojson CihazServis::getLocalCihazDto() {
    const CihazData& c = CihazData::inst();
    ojson j;
    // Fields a, j and k go as 0 and n and o as empty text; the device id is not part of this body.
    j["a"] = 0;
    j["b"] = c.uygulamaNo;
    j["c"] = s8(c.uid);
    j["d"] = c.platform;
    j["e"] = s8(c.locale);
    j["f"] = s8(c.ekBilgi);
    j["g"] = s8(c.surum);
    j["h"] = s8(c.aciklama);
    j["j"] = 0;
    j["k"] = 0;
    j["m"] = c.ekSayi;
    j["n"] = "";
    j["o"] = "";
    return j;
}

QString CihazServis::kontrolLocaleMetni(const QString& locale, const QString& localeName) {
    QString h = locale;
    // Only a locale without "_" is completed: locale "tr" with name "tr_TR.UTF-8" splits into "tr"
    // and "TR.UTF-8" and gives "tr_TR.UTF-8", while a name without "_" leaves "tr" unchanged.
    if (!h.contains(QLatin1Char('_'))) {
        const QStringList parcalar = localeName.split(QLatin1Char('_'));
        if (parcalar.size() >= 2)
            for (qsizetype k = 1; k < parcalar.size(); ++k) h += QLatin1Char('_') + parcalar[k];
    }
    return h;
}

QCoro::Task<ojson> CihazServis::getCihazKontrolDto() {
    const CihazData& c = CihazData::inst();
    const auto kullanici = co_await KullaniciServis::inst().getKullaniciData();
    ojson j;
    j["a"] = kullanici->kullaniciId;
    j["b"] = c.cihazId;
    j["c"] = c.platform;
    j["d"] = c.uygulamaNo;
    j["e"] = s8(c.surum);
    j["g"] = "";
    j["h"] = s8(kontrolLocaleMetni(c.locale, c.localeName));
    co_return j;
}
