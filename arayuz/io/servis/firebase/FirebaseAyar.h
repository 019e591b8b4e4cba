#pragma once
// The database client's options, all installation settings ([database] in
// virelo.conf), and the parts of the database address the protocol needs.

#include <QString>

struct FirebaseAyar {
    QString url;             // e.g. https://name.firebaseio.com or http://127.0.0.1:8480?ns=name
    QString apiKey;
    QString appId;
    QString senderId;
    QString projectId;
    QString authDomain;
    QString identityUrl;     // identity service root, e.g. https://identitytoolkit.googleapis.com
    QString secureTokenUrl;  // token service root, e.g. https://securetoken.googleapis.com
    // The wait before a reconnect starts at the least and grows to the most
    // while connections keep failing.
    int yenidenBaglanmaEnAzMs = 1000;
    int yenidenBaglanmaEnCokMs = 30000;

    static FirebaseAyar kurulumdan();  // from KurulumAyar

    // Parsed from url: host[:port], the database name and whether TLS is used.
    struct Adres {
        QString host;
        QString ns;
        bool guvenli = true;
    };
    // Throws std::runtime_error on an address that names no host or database.
    Adres adres() const;
};
