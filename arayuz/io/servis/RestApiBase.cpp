/*
 * Talks to the service over HTTP for two roots that differ only in their URL path. The first
 * request of a root probes https once and falls back to plain http only when no TLS peer answered;
 * the chosen prefix stays cached until testIcinSifirla. Every body is posted through a read-once
 * device so the network layer cannot repeat it. _bekle turns the finished reply into status, body
 * and content type, or throws. The public calls catch every exception, log it and return an empty
 * optional, and non-200 statuses start a throttled warning dialog shared by both roots.
 */
#include "io/servis/RestApiBase.h"

#include <QRandomGenerator>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <cstring>
#include <qcoro/qcoronetworkreply.h>
#include <stdexcept>

#include "ayar/KurulumAyar.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "io/LogHelper.h"
#include "io/ZamanHelper.h"
#include "io/servis/ServisBildirim.h"
#include "view/yardim/BiziTakipEdinWidget.h"
#include "widget/dialog/Dialoglar.h"

using namespace servis;

namespace {

// Shared by both roots for the whole run.
qint64 gSonMesajCagrisi = 0;
// gSonMesajCagrisi holds the second of the last _servisKullanilamiyor call, and gMesajAcik records
// whether its dialog is showing; together they keep the warning to one at a time.
bool gMesajAcik = false;

void kaydet(const QString& mesaj) { LogHelper::inst().ekle(mesaj, QString()); }

QString hataMetni(std::exception_ptr e) { return gorev::hataMetni(e); }

// True when the https attempt never reached a TLS peer: nothing listens there,
// the host is unknown or unreachable, or what answers speaks no TLS at all.
// Certificate and other handshake errors of a real TLS peer are not in this
// set: those make the root fail rather than send tokens in the clear.
bool tlsDinleyiciYok(QNetworkReply::NetworkError e, const QString& metin, bool sertifikaHatasi, bool sifreli) {
    // A certificate error or a completed encryption proves a TLS peer was there, whatever error
    // follows.
    if (sertifikaHatasi || sifreli) return false;
    switch (e) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
            return true;
        // A handshake failure counts only when its text shows the peer did not speak TLS, such as
        // a plain HTTP server answering the hello.
        case QNetworkReply::SslHandshakeFailedError: {
            const QString m = metin.toLower();
            return m.contains("wrong version number") || m.contains("unexpected eof") ||
                   m.contains("packet length too long") || m.contains("http request") ||
                   m.contains("record layer failure");
        }
        default:
            return false;
    }
}

QString dosyaAdiKacis(QString ad) {
    // The name goes into a quoted header parameter of the form part.
    ad.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return ad;
}

// A request body that can be read once only. The network layer sends a request
// again when its connection closes before the reply starts; with a body it
// cannot rewind it gives up instead, so a failed request is never repeated.
class TekSeferlikGovde : public QIODevice {
public:
    explicit TekSeferlikGovde(QByteArray veri, QObject* parent) : QIODevice(parent), _veri(std::move(veri)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // Adds the base class's buffered bytes to what is still unread in _veri.
    qint64 bytesAvailable() const override { return _veri.size() - _konum + QIODevice::bytesAvailable(); }
    qint64 size() const override { return _veri.size(); }

protected:
    qint64 readData(char* hedef, qint64 en) override {
        const qint64 n = std::min(en, qint64(_veri.size()) - _konum);
        // At the end it returns -1 so readers see end of data; a zero-length read with data left
        // returns 0.
        if (n <= 0) return _konum >= _veri.size() ? -1 : 0;
        std::memcpy(hedef, _veri.constData() + _konum, size_t(n));
        _konum += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray _veri;
    qint64 _konum = 0;
};

QNetworkReply* tekSeferlikGonder(QNetworkAccessManager& nam, QNetworkRequest istek, const QByteArray& govde) {
    // The length is declared up front because a sequential device cannot be measured by seeking.
    // The no-buffer attribute keeps the layer from copying the body into a store it could replay.
    istek.setHeader(QNetworkRequest::ContentLengthHeader, govde.size());
    istek.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* cihaz = new TekSeferlikGovde(govde, nullptr);
    QNetworkReply* reply = nam.post(istek, cihaz);
    // The device starts without a parent and is then handed to the reply, so it is deleted
    // together with the reply.
    cihaz->setParent(reply);
    return reply;
}

// A multipart form: the text field "talep", then optionally the file part "file".
struct Form {
    // A random 64-bit hex boundary makes a clash with the body bytes unlikely, and every part and
    // the closing line use it.
    QByteArray sinir = "virelo-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray govde;
    void alan(const QByteArray& baslik, const QByteArray& veri) {
        // Each part is the boundary line, its header lines, a blank line and the data, followed by
        // CRLF.
        govde += "--" + sinir + "\r\n" + baslik + "\r\n\r\n" + veri + "\r\n";
    }
    QByteArray bitir() { return govde + "--" + sinir + "--\r\n"; }
    QByteArray tur() const { return "multipart/form-data; boundary=" + sinir; }
};

QNetworkReply* formGonder(QNetworkAccessManager& nam, const QString& url, const QByteArray& talep,
                          const std::optional<std::pair<QString, QByteArray>>& dosya) {
    Form f;
    f.alan("Content-Disposition: form-data; name=\"talep\"", talep);
    if (dosya)
        f.alan("Content-Disposition: form-data; name=\"file\"; filename=\"" + dosyaAdiKacis(dosya->first).toUtf8() +
                   "\"\r\nContent-Type: application/octet-stream",
               dosya->second);
    QNetworkRequest istek{QUrl(url)};
    istek.setRawHeader("content-type", f.tur());
    return tekSeferlikGonder(nam, istek, f.bitir());
}

// No error, or one that the network layer derives from the reply's status
// (4xx, 5xx): the reply itself arrived whole.
bool durumdanHata(QNetworkReply::NetworkError e) {
    // These are Qt's enum ranges for 4xx content errors and 5xx server errors, so a 404 or 503
    // reply passes while a timeout or reset does not.
    return e == QNetworkReply::NoError || (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
           (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

bool jsonTuruMu(const QByteArray& icerikTuru) {
    const QByteArray t = icerikTuru.split(';').first().trimmed().toLower();
    // Example: "Application/JSON; charset=utf-8" reduces to "application/json", and
    // "application/problem+json" ends in "+json"; both count as JSON.
    return t == "application/json" || t.endsWith("+json");
}

}  // namespace

RestYanitlari& RestYanitlari::inst() {
    // Never destroyed: replies may still end after the application object.
    static auto* i = new RestYanitlari;
    return *i;
}

RestApiBase::RestApiBase() : _nam(std::make_unique<QNetworkAccessManager>()) {
    // A redirect is answered like any status other than 200; following it could
    // move a token to another scheme or host.
    _nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

RestApiBase::~RestApiBase() = default;

void RestApiBase::testIcinSifirla() {
    // Forgetting the prefix makes the next request probe again, on a fresh manager with the same
    // redirect policy as the constructor.
    _baglantiNoktasi.reset();
    _nam = std::make_unique<QNetworkAccessManager>();
    _nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void RestApiBase::testIcinMesajiSifirla() {
    gSonMesajCagrisi = 0;
    gMesajAcik = false;
}

QCoro::Task<RestApiBase::Yanit> RestApiBase::_bekle(QNetworkReply* reply) {
    // The holder schedules the reply's deletion on every exit, including the throws below.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> tut(reply, [](QNetworkReply* r) { r->deleteLater(); });
    co_await reply;
    Yanit y;
    const QVariant durum = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status alone is no whole reply: a connection that ends inside the body
    // leaves the status and the part that came.
    if (!durum.isValid() || !durumdanHata(reply->error()))
        throw std::runtime_error(reply->errorString().toStdString());
    y.status = durum.toInt();
    y.govde = reply->readAll();
    y.icerikTuru = reply->rawHeader("Content-Type");
    // Every 200 reply raises basariliYanit on the one shared RestYanitlari object, whichever root
    // made it.
    if (y.status == 200) emit RestYanitlari::inst().basariliYanit();
    co_return y;
}

ojson RestApiBase::_govdeOku(const Yanit& y) {
    // JSON is UTF-8 unless the reply names another charset.
    QByteArray charset = "UTF-8";
    // The last charset parameter wins and surrounding quotes are removed: 'application/json;
    // charset="ISO-8859-1"' decodes as ISO-8859-1.
    for (const QByteArray& p : y.icerikTuru.split(';')) {
        const QByteArray t = p.trimmed();
        if (t.toLower().startsWith("charset=")) {
            charset = t.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    QStringDecoder cozucu(charset.constData());
    // A charset name that QStringDecoder does not know throws rather than being guessed.
    if (!cozucu.isValid()) throw std::runtime_error("unknown charset " + charset.toStdString());
    const QString metin = cozucu.decode(y.govde);
    return jsonOku(metin);
}

QCoro::Task<> RestApiBase::setBaglantiNoktasi() {
    // Only the first call probes; every later call reuses the cached prefix.
    if (_baglantiNoktasi) co_return;
    const QString url = servisUrl();
    QString sonuc = QStringLiteral("https://") + url;
    try {
        QNetworkRequest istek(QUrl(QStringLiteral("https://") + url + QStringLiteral("/get")));
        istek.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = _nam->get(istek);
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> tut(reply, [](QNetworkReply* r) {
            r->disconnect();
            r->deleteLater();
        });
        // The flags are shared pointers owned by the handlers, so they stay valid for as long as
        // the connections exist.
        auto sertifikaHatasi = std::make_shared<bool>(false);
        auto sifreli = std::make_shared<bool>(false);
        QObject::connect(reply, &QNetworkReply::sslErrors, reply, [sertifikaHatasi](const QList<QSslError>&) {
            *sertifikaHatasi = true;
        });
        QObject::connect(reply, &QNetworkReply::encrypted, reply, [sifreli] { *sifreli = true; });
        co_await reply;
        const QVariant durum = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A missing status means no HTTP reply came back. Only then is the scheme in question, and
        // any error other than "no TLS listener" is logged and leaves https in place.
        if (!durum.isValid()) {
            if (tlsDinleyiciYok(reply->error(), reply->errorString(), *sertifikaHatasi, *sifreli))
                sonuc = QStringLiteral("http://") + url;
            else
                kaydet(reply->errorString());
        }
        // A TLS peer that answered with any status stays on https: only the
        // absence of TLS lets a root go plain.
    } catch (...) {
        // An exception during the probe is logged and keeps the https default, which is then
        // cached like a successful probe.
        kaydet(hataMetni(std::current_exception()));
    }
    _baglantiNoktasi = sonuc;
}

QCoro::Task<std::optional<Cevap>> RestApiBase::postJson(QString json, int i, int s, QString foksiyon, bool isHataGoster,
                                                        std::optional<QString> oturum) {
    std::optional<Cevap> sonuc;
    try {
        co_await setBaglantiNoktasi();
        const Talep talep{s, i, json, oturum};
        QNetworkRequest istek(QUrl(*_baglantiNoktasi + QStringLiteral("/") + foksiyon));
        istek.setRawHeader("content-type", "application/json");
        const Yanit y = co_await _bekle(tekSeferlikGonder(*_nam, istek, talep.getJson().toUtf8()));
        // A non-200 status hands the warning dialog to gorev::baslat instead of awaiting it here,
        // and the result stays empty. A false isHataGoster silences both this and the notices
        // below.
        if (y.status != 200) {
            if (isHataGoster) gorev::baslat(_servisKullanilamiyor(y.status), QString());
        } else {
            const ojson govde = _govdeOku(y);
            if (govde.is_null()) {
                if (isHataGoster) ServisBildirim::hata(QStringLiteral("HTTP Error no data"));
            } else {
                Cevap c = Cevap::getFromMap(govde);
                if (c.m == 2 && isHataGoster) ServisBildirim::hata(c.data.value_or(QStringLiteral("Server Error no data")));
                // A reply whose m is 2 raises a notice with its data text but is still returned.
                sonuc = std::move(c);
            }
        }
    } catch (...) {
        kaydet(hataMetni(std::current_exception()));
        sonuc.reset();
    }
    co_return sonuc;
}

QCoro::Task<std::optional<CevapGenel>> RestApiBase::postGenerik(ojson payload, std::optional<QString> token) {
    std::optional<CevapGenel> sonuc;
    try {
        co_await setBaglantiNoktasi();
        const TalepGenel talep{token, std::move(payload)};
        QNetworkRequest istek(QUrl(*_baglantiNoktasi + QStringLiteral("/esitle")));
        istek.setRawHeader("content-type", "application/json");
        const Yanit y = co_await _bekle(tekSeferlikGonder(*_nam, istek, talep.getJson().toUtf8()));
        // Unlike postJson, errors are always shown here: any non-200 starts the dialog, and an
        // empty body or an m of 2 posts a notice.
        if (y.status != 200) {
            gorev::baslat(_servisKullanilamiyor(y.status), QString());
        } else {
            const ojson govde = _govdeOku(y);
            if (govde.is_null()) {
                ServisBildirim::hata(QStringLiteral("HTTP Error no data"));
            } else {
                CevapGenel c = CevapGenel::fromJson(govde);
                if (c.m == 2) ServisBildirim::hata(QStringLiteral("Server Error"));
                sonuc = std::move(c);
            }
        }
    } catch (...) {
        kaydet(hataMetni(std::current_exception()));
        sonuc.reset();
    }
    co_return sonuc;
}

QCoro::Task<std::optional<Cevap>> RestApiBase::postDosya(QString dosyaAdi, QString json, QByteArray bytes) {
    std::optional<Cevap> sonuc;
    try {
        co_await setBaglantiNoktasi();
        const Talep talep{2, 2, json, std::nullopt};
        const std::optional<std::pair<QString, QByteArray>> dosya = std::make_pair(dosyaAdi, bytes);
        QNetworkReply* reply = formGonder(*_nam, *_baglantiNoktasi + QStringLiteral("/DosyaYukle"), talep.getJson().toUtf8(), dosya);
        const Yanit y = co_await _bekle(reply);
        if (y.status == 200) {
            // A 200 reply whose content type is not JSON is thrown, logged and turned into an
            // empty result instead of being parsed.
            if (!jsonTuruMu(y.icerikTuru)) throw std::runtime_error("the upload reply is not JSON");
            Cevap c = Cevap::getFromMap(_govdeOku(y));
            if (c.m == 2) ServisBildirim::hata(c.data.value_or(QStringLiteral("Server Error no data")));
            sonuc = std::move(c);
        } else {
            gorev::baslat(_servisKullanilamiyor(y.status), QString());
        }
    } catch (...) {
        kaydet(hataMetni(std::current_exception()));
        sonuc.reset();
    }
    co_return sonuc;
}

QCoro::Task<std::optional<QByteArray>> RestApiBase::dosyaIndir(QString json, int i, int s) {
    std::optional<QByteArray> sonuc;
    try {
        co_await setBaglantiNoktasi();
        const Talep talep{s, i, json, std::nullopt};
        const std::optional<std::pair<QString, QByteArray>> dosyaYok;
        QNetworkReply* reply = formGonder(*_nam, *_baglantiNoktasi + QStringLiteral("/DosyaIndir"), talep.getJson().toUtf8(), dosyaYok);
        const Yanit y = co_await _bekle(reply);
        if (y.status == 200) {
            // An empty body gives no result even with status 200.
            if (!y.govde.isEmpty()) sonuc = y.govde;
        } else {
            gorev::baslat(_servisKullanilamiyor(y.status), QString());
        }
    } catch (...) {
        kaydet(hataMetni(std::current_exception()));
        sonuc.reset();
    }
    co_return sonuc;
}

QCoro::Task<> RestApiBase::_servisKullanilamiyor(std::optional<int> status) {
    const qint64 simdi = ZamanHelper::getTimeStamp();
    const qint64 fark = simdi - gSonMesajCagrisi;
    gSonMesajCagrisi = simdi;
    // The time is stored before the check, so calls keep silencing each other while they arrive
    // less than 10 seconds apart. With calls at seconds 100, 105 and 112, only the first can show
    // the dialog, and none shows while one is already open.
    if (fark < 10 || gMesajAcik) co_return;

    const DilGenel& dil = DilGenel::inst();
    QString metin = dil.servislerGeciciOlarakKullanilamiyor;
    if (status) metin += QStringLiteral("\n\nStatus code ") + QString::number(*status);

    gMesajAcik = true;
    OnayParam p;
    p.baslik = dil.uyari;
    p.mesaj = metin;
    p.olumluYazi = dil.tamam;
    p.olumsuzYazi = dil.mesajYazin;
    // The follow-us menu opens over the message, which stays open.
    p.olumsuzEylem = [] { BiziTakipEdinWidget::dialog(); };
    // gMesajAcik is cleared on both the normal and the throwing path, so a failed dialog does not
    // block later warnings.
    try {
        co_await Dialoglar::goster(std::move(p));
    } catch (...) {
        gMesajAcik = false;
        throw;
    }
    gMesajAcik = false;
}

// Kept until exit and never destroyed: the network manager must not outlive the application object.
KorvistaServis& KorvistaServis::inst() {
    static auto* s = new KorvistaServis;
    return *s;
}

// Both roots take the installation host and differ only in the path appended to it.
QString KorvistaServis::servisUrl() const { return KurulumAyar::inst().servisHost() + QStringLiteral("/servis"); }

ApiServis& ApiServis::inst() {
    static auto* s = new ApiServis;
    return *s;
}

QString ApiServis::servisUrl() const { return KurulumAyar::inst().servisHost() + QStringLiteral("/virelo"); }
