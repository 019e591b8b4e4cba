/*
 * Signs in with a custom token and then keeps the ID token alive. _gonder posts to the identity or
 * token service and turns refusals into KimlikHatasi. _tokenKoy stores each new token and arms the
 * single-shot timer that calls _yenile ahead of the token's end, and _cikisTemizle drops
 * everything. A generation counter, bumped at sign-in and sign-out, lets a request that finishes
 * after the session changed leave the state alone. At most one refresh runs at a time, and other
 * callers wait on _yenilemeBitti.
 */
#include "io/servis/firebase/FirebaseKimlik.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>
#include <algorithm>
#include <stdexcept>

#include "core/Gorev.h"
#include "io/LogHelper.h"
#include "io/Saat.h"
#include "io/servis/firebase/FirebaseJwt.h"

namespace {
constexpr int kIstekZamanAsimiMs = 30000;
constexpr int kTekrarDenemeMs = 30000;

// Refusals after which the refresh token is worth nothing.
bool kaliciRet(const std::string& neden) {
    // This is a prefix match, so a reason with details after the code, such as "TOKEN_EXPIRED :
    // ...", still counts.
    for (const char* n : {"TOKEN_EXPIRED", "USER_DISABLED", "USER_NOT_FOUND", "INVALID_REFRESH_TOKEN",
                          "INVALID_GRANT_TYPE", "MISSING_REFRESH_TOKEN"})
        if (neden.rfind(n, 0) == 0) return true;
    return false;
}

// Carries the service's reason so that _yenile can tell a lasting refusal from a passing one.
struct KimlikHatasi : std::runtime_error {
    std::string neden;
    KimlikHatasi(const std::string& n) : std::runtime_error("identity service refused: " + n), neden(n) {}
};
}  // namespace

FirebaseKimlik::FirebaseKimlik(const FirebaseAyar& ayar, QObject* parent) : QObject(parent), _ayar(ayar) {
    _zamanlayici.setSingleShot(true);
    // Does nothing unless still signed in when the timer fires.
    connect(&_zamanlayici, &QTimer::timeout, this, [this] {
        if (girisYapildi()) gorev::baslat(_yenile(), "FirebaseKimlik->_yenile");
    });
}

QUrl FirebaseKimlik::_adres(const QString& kok, const QString& yol) const {
    // Trailing slashes are cut so the root joins the path with one slash, and the API key goes in
    // as the "key" query item.
    QString k = kok;
    while (k.endsWith('/')) k.chop(1);
    QUrl u(k + yol);
    QUrlQuery q;
    q.addQueryItem("key", QString::fromLatin1(QUrl::toPercentEncoding(_ayar.apiKey)));
    u.setQuery(q);
    return u;
}

QCoro::Task<FirebaseKimlik::Json> FirebaseKimlik::_gonder(QUrl url, QByteArray govde, QByteArray tur) {
    QNetworkRequest istek(url);
    istek.setHeader(QNetworkRequest::ContentTypeHeader, tur);
    istek.setTransferTimeout(kIstekZamanAsimiMs);
    QNetworkReply* yanit = _ag.post(istek, govde);
    co_await qCoro(yanit).waitForFinished();
    // The reply is freed later by the event loop, after its status and body have been read below.
    yanit->deleteLater();
    const int kod = yanit->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray ham = yanit->readAll();
    Json j = Json::parse(ham.toStdString(), nullptr, false);
    if (kod == 200 && j.is_object()) {
        emit basariliYanit();
        co_return j;
    }
    if (j.is_object() && j.contains("error") && j["error"].is_object() && j["error"].contains("message") &&
        j["error"]["message"].is_string())
        throw KimlikHatasi(j["error"]["message"].get<std::string>());
    // The URL carries the API key: it is not part of the message.
    throw std::runtime_error("identity service unreachable: " +
                             (kod ? "HTTP " + std::to_string(kod) : yanit->errorString().toStdString()));
}

QCoro::Task<> FirebaseKimlik::ozelTokenIleGiris(const QString& ozelToken) {
    if (ozelToken.isEmpty()) throw std::runtime_error("empty custom token");
    // Taking the generation before the request lets a sign-out during it win: the answer is then
    // thrown away.
    const quint64 nesil = ++_nesil;
    Json govde = {{"token", ozelToken.toStdString()}, {"returnSecureToken", true}};
    Json j = co_await _gonder(_adres(_ayar.identityUrl, "/v1/accounts:signInWithCustomToken"),
                              QByteArray::fromStdString(govde.dump()), "application/json");
    if (nesil != _nesil) throw std::runtime_error("sign-in overtaken by a sign-out");
    const auto id = j.value("idToken", std::string());
    const auto yenileme = j.value("refreshToken", std::string());
    if (id.empty() || yenileme.empty()) throw std::runtime_error("identity service gave no token");
    // A missing expiresIn defaults to 3600 seconds; one that does not parse gives 0, and _tokenKoy
    // then takes the lifetime from the token's own claims.
    _tokenKoy(QString::fromStdString(id), QString::fromStdString(yenileme),
              QString::fromStdString(j.value("expiresIn", std::string("3600"))).toLongLong());
}

void FirebaseKimlik::_tokenKoy(const QString& idToken, const QString& yenilemeToken, qint64 sureSn) {
    Json yuk = FirebaseJwt::yuk(idToken);  // a token we cannot read is no sign-in
    // With exp 5000 and iat 3200 the lifetime is 1800 s; missing or inverted claims give 3600.
    if (sureSn <= 0) {
        const qint64 exp = yuk.value("exp", qint64(0)), iat = yuk.value("iat", qint64(0));
        sureSn = exp > iat ? exp - iat : 3600;
    }
    _idToken = idToken;
    _yenilemeToken = yenilemeToken;
    _uid = QString::fromStdString(yuk.value("user_id", yuk.value("sub", std::string())));
    _bitisMs = Saat::simdiMs() + sureSn * 1000;
    // Well before the end; a short-lived token is refreshed at half its life.
    const qint64 onceSn = std::clamp<qint64>(sureSn > 2 * _payiSn ? sureSn - _payiSn : sureSn / 2, 1, 86400);
    // With the default margin of 300 s, a 3600 s token is refreshed after 3300 s and a 400 s token
    // after 200 s; the clamp keeps the timer between 1 s and one day.
    _yenilemeMs = Saat::simdiMs() + onceSn * 1000;
    _zamanlayici.start(int(onceSn * 1000));
    emit tokenDegisti(_idToken);
}

void FirebaseKimlik::_cikisTemizle() {
    // Bumping the generation first makes any refresh or sign-in still in flight drop its answer;
    // listeners hear of the sign-out only if a token was held.
    ++_nesil;
    _zamanlayici.stop();
    const bool vardi = !_idToken.isEmpty();
    _idToken.clear();
    _yenilemeToken.clear();
    _uid.clear();
    _bitisMs = 0;
    _yenilemeMs = 0;
    if (vardi) emit tokenDegisti(QString());
}

QCoro::Task<> FirebaseKimlik::_yenile() {
    // A second caller waits for the running refresh to end and returns without its result or
    // error; idToken then checks the sign-in again.
    if (_yenileniyor) {
        co_await qCoro(this, &FirebaseKimlik::_yenilemeBitti);
        co_return;
    }
    if (_yenilemeToken.isEmpty()) throw std::runtime_error("not signed in");
    _yenileniyor = true;
    const quint64 nesil = _nesil;
    try {
        QUrlQuery form;
        form.addQueryItem("grant_type", "refresh_token");
        form.addQueryItem("refresh_token", QString::fromLatin1(QUrl::toPercentEncoding(_yenilemeToken)));
        Json j = co_await _gonder(_adres(_ayar.secureTokenUrl, "/v1/token"),
                                  form.toString(QUrl::FullyEncoded).toUtf8(), "application/x-www-form-urlencoded");
        if (nesil == _nesil) {
            const auto id = j.value("id_token", std::string());
            if (id.empty()) throw std::runtime_error("identity service gave no token");
            // The answer may leave out the refresh token, in which case the current one is kept.
            const auto yenileme = j.value("refresh_token", _yenilemeToken.toStdString());
            _tokenKoy(QString::fromStdString(id), QString::fromStdString(yenileme),
                      QString::fromStdString(j.value("expires_in", std::string("3600"))).toLongLong());
        }
    } catch (const KimlikHatasi& e) {
        // A lasting refusal signs out, and any other failure, including a missing token or an
        // unreadable one from _tokenKoy, retries after kTekrarDenemeMs. Both paths clear the busy
        // flag and wake waiters before rethrowing.
        _yenileniyor = false;
        emit _yenilemeBitti();
        if (nesil == _nesil && kaliciRet(e.neden)) {
            LogHelper::inst().ekle(QString("Token refresh refused: ") + e.neden.c_str(), "FirebaseKimlik->_yenile");
            _cikisTemizle();
        } else if (nesil == _nesil) {
            _zamanlayici.start(kTekrarDenemeMs);
        }
        throw;
    } catch (...) {
        _yenileniyor = false;
        emit _yenilemeBitti();
        if (nesil == _nesil) _zamanlayici.start(kTekrarDenemeMs);
        throw;
    }
    _yenileniyor = false;
    emit _yenilemeBitti();
}

bool FirebaseKimlik::yenilenmeli() const { return girisYapildi() && Saat::simdiMs() >= _yenilemeMs; }

QCoro::Task<QString> FirebaseKimlik::idToken(bool zorla) {
    if (!girisYapildi()) throw std::runtime_error("not signed in");
    if (zorla || yenilenmeli()) co_await _yenile();
    // This is checked again because a refused refresh may have signed out in the meantime.
    if (!girisYapildi()) throw std::runtime_error("not signed in");
    // A copy: QCoro moves from any non-const lvalue given to co_return.
    co_return QString(_idToken);
}

QCoro::Task<FirebaseKimlik::Json> FirebaseKimlik::talepler(bool zorla) {
    const QString t = co_await idToken(zorla);
    co_return FirebaseJwt::yuk(t);
}

QCoro::Task<> FirebaseKimlik::cikisYap() {
    _cikisTemizle();
    co_return;
}
