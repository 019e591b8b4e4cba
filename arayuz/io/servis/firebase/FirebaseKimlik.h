#pragma once
// Sign-in to the database's identity service with a custom token, and the ID
// token's upkeep: refreshed before it runs out, on demand with a forced
// refresh, dropped at sign-out. Every new token is announced so that an open
// database connection can send auth again.

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include "io/servis/firebase/FirebaseAyar.h"

class FirebaseKimlik : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    explicit FirebaseKimlik(const FirebaseAyar& ayar, QObject* parent = nullptr);

    // signInWithCustomToken; throws with the service's reason on a refusal.
    QCoro::Task<> ozelTokenIleGiris(const QString& ozelToken);
    bool girisYapildi() const { return !_idToken.isEmpty(); }
    QString uid() const { return _uid; }
    // The token held now, without a refresh; empty when signed out.
    QString idTokenSimdi() const { return _idToken; }
    // A token good for a while yet: refreshed when forced or close to its end.
    // Throws when signed out or when the refresh fails.
    QCoro::Task<QString> idToken(bool zorla = false);
    // Signed in and the token has run out or runs out within the refresh margin.
    bool yenilenmeli() const;
    // The claims of the ID token's payload (no signature check).
    QCoro::Task<Json> talepler(bool zorla = false);
    QCoro::Task<> cikisYap();

    // Refresh this many seconds before the token ends (default 300; tests).
    void setYenilemePayiSn(int sn) { _payiSn = sn; }

signals:
    // A new ID token; empty at sign-out.
    void tokenDegisti(const QString& idToken);
    // The identity service answered a request with status 200 and a readable body.
    void basariliYanit();
    void _yenilemeBitti();

private:
    QCoro::Task<Json> _gonder(QUrl url, QByteArray govde, QByteArray tur);
    QCoro::Task<> _yenile();
    void _tokenKoy(const QString& idToken, const QString& yenilemeToken, qint64 sureSn);
    void _cikisTemizle();
    QUrl _adres(const QString& kok, const QString& yol) const;

    FirebaseAyar _ayar;
    QNetworkAccessManager _ag;
    QTimer _zamanlayici;
    QString _idToken;
    QString _yenilemeToken;
    QString _uid;
    qint64 _bitisMs = 0;
    qint64 _yenilemeMs = 0;  // when the token is due for its refresh
    int _payiSn = 300;
    quint64 _nesil = 0;  // bumped at sign-in and sign-out; a late refresh of an old session is dropped
    bool _yenileniyor = false;
};
