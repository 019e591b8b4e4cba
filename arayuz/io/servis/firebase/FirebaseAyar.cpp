/*
 * Builds the database client's options from the installation settings and splits the database URL
 * into host, database name and TLS flag; kurulumdan only reads settings, while adres throws when
 * the URL cannot serve the protocol.
 */
#include "io/servis/firebase/FirebaseAyar.h"

#include <QUrl>
#include <QUrlQuery>
#include <stdexcept>

#include "ayar/KurulumAyar.h"

FirebaseAyar FirebaseAyar::kurulumdan() {
    const KurulumAyar& k = KurulumAyar::inst();
    FirebaseAyar a;
    a.url = k.deger("database/url");
    a.apiKey = k.deger("database/api_key");
    a.appId = k.deger("database/app_id");
    a.senderId = k.deger("database/sender_id");
    a.projectId = k.deger("database/project_id");
    a.authDomain = k.deger("database/auth_domain");
    // When these two roots are not set, the public identity and token services are used.
    a.identityUrl = k.deger("database/identity_url", "https://identitytoolkit.googleapis.com");
    a.secureTokenUrl = k.deger("database/secure_token_url", "https://securetoken.googleapis.com");
    // Unset or unreadable: the defaults.
    bool tamam = false;
    const int enAz = k.deger("database/reconnect_min_ms").toInt(&tamam);
    if (tamam && enAz >= 0) a.yenidenBaglanmaEnAzMs = enAz;
    const int enCok = k.deger("database/reconnect_max_ms").toInt(&tamam);
    if (tamam && enCok >= 0) a.yenidenBaglanmaEnCokMs = enCok;
    return a;
}

FirebaseAyar::Adres FirebaseAyar::adres() const {
    const QUrl u(url.trimmed());
    if (!u.isValid() || u.host().isEmpty()) throw std::runtime_error("database url has no host");
    Adres a;
    const QString sema = u.scheme().toLower();
    if (sema == "http" || sema == "ws")
        a.guvenli = false;
    else if (sema == "https" || sema == "wss")
        a.guvenli = true;
    else
        throw std::runtime_error("database url must be http or https");
    a.host = u.host();
    if (u.port() > 0) a.host += ":" + QString::number(u.port());
    // The database name is "ns" when given, else the first label of the host.
    a.ns = QUrlQuery(u).queryItemValue("ns");
    if (a.ns.isEmpty()) {
        bool ip = false;
        u.host().section('.', 0, 0).toInt(&ip);
        if (!ip && u.host().contains('.')) a.ns = u.host().section('.', 0, 0);
    }
    if (a.ns.isEmpty()) throw std::runtime_error("database url names no database (add ?ns=)");
    return a;
}
