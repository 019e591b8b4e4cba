#pragma once
// A local realtime-database server for tests and the demo: the websocket
// protocol v5 (listen, unlisten, put, merge, get, on-disconnect put/merge/
// cancel, auth/unauth) and the identity service's custom-token sign-in and
// token refresh, on 127.0.0.1.
//
// Access rule: a client whose token carries the claim "okulid" X may read and
// write only under "/X". Tokens are JWTs whose signature is not checked.
//
// Runs alone (baslat: websocket and identity HTTP on one port) or inside
// another server: hand it upgraded websockets (soketEkle) and the identity
// requests (kimlikIstegi, or httpSunucusunaBagla for a QHttpServer).

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrlQuery>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

class QHttpServer;
class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

class RtdbSunucu : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    explicit RtdbSunucu(QObject* parent = nullptr);
    ~RtdbSunucu() override;

    // Listens on 127.0.0.1 (port 0: a free one). Websocket upgrades and the
    // identity endpoints share the port.
    bool baslat(quint16 port = 0);
    void durdur();
    quint16 port() const;
    // "127.0.0.1:<port>"
    QString adres() const;
    // Database address for the clients: http://127.0.0.1:<port>?ns=<ns>
    QString veritabaniUrl(const QString& ns = "demo-virelo") const;
    QString kimlikUrl() const { return "http://" + adres() + "/identitytoolkit.googleapis.com"; }
    QString guvenliTokenUrl() const { return "http://" + adres() + "/securetoken.googleapis.com"; }

    // --- embedding ---
    // Takes over an upgraded websocket (ownership passes to the server).
    void soketEkle(QWebSocket* soket);
    // Takes over a fresh TCP connection: websocket upgrade or identity HTTP.
    void tcpBaglantisiEkle(QTcpSocket* soket);
    struct HttpYanit {
        int kod = 200;
        QByteArray govde;
        QByteArray tur = "application/json";
    };
    // The identity endpoints; none when the path is not one of them. The
    // path may carry the service host as its first part, as the emulators do.
    std::optional<HttpYanit> kimlikIstegi(const QString& yol, const QUrlQuery& sorgu, const QByteArray& govde);
    // Routes the identity endpoints of a QHttpServer here and takes its websockets.
    // (Qt 6.4 upgrades a request only when a route takes its path and answers
    // nothing; this adds such a route for "/.ws". A host that hands sockets to
    // soketEkle itself needs the same.)
    void httpSunucusunaBagla(QHttpServer& sunucu);

    // --- data, from the server side (listeners are told) ---
    Json deger(const QString& yol) const;
    void yaz(const QString& yol, const Json& deger);
    void guncelle(const QString& yol, const Json& cocuklar);

    // --- options ---
    void setKurallar(bool acik) { _kurallar = acik; }
    void setApiAnahtari(const QString& anahtar) { _apiAnahtari = anahtar; }
    void setProje(const QString& proje) { _proje = proje; }
    void setTokenSuresiSn(int sn) { _tokenSuresiSn = sn; }
    // Unix second at which the last ID token issued runs out (0: none yet).
    qint64 sonTokenBitisi() const { return _sonTokenBitisi; }
    // Claims put into the next token issued for the user (sign-in or refresh).
    void setKullaniciTalepleri(const QString& uid, const Json& talepler) { _talepler[uid] = talepler; }
    // Every refresh token issued so far stops working.
    void yenilemeTokenlariniUnut() { _yenilemeler.clear(); }
    // Host named in the handshake (default: the address the client reached).
    void setElSikismaHost(const QString& host) { _elSikismaHost = host; }
    // Every new connection is redirected to this host and closed.
    void setYonlendirme(const QString& host) { _yonlendirme = host; }
    // Replies are held for a moment and sent in reverse order.
    void setYanitlariTersSirala(bool acik) { _tersSira = acik; }
    // Requests of these actions are never answered.
    void setCevapsizAksiyonlar(const QSet<QString>& aksiyonlar) { _cevapsiz = aksiyonlar; }
    // Writes (put, merge) take effect and are acknowledged this long after they
    // arrive, in arrival order, as over a slow link; other requests are answered
    // at once. A write whose connection is gone by then still takes effect.
    // 0: at once.
    void setYazmaGecikmesiMs(int ms) { _yazmaGecikmesiMs = ms; }
    int bekleyenYazmaSayisi() const { return int(_bekleyenYazmalar.size()); }

    // --- faults (tests of a service in trouble) ---
    // The identity endpoints answer status 500, or status 200 with a body cut
    // off inside its JSON, instead of their reply.
    enum class KimlikArizasi { yok, sunucuHatasi, bozukJson };
    void setKimlikArizasi(KimlikArizasi a) { _kimlikArizasi = a; }
    // Every listen is refused with permission_denied, whatever the token says;
    // auth, reads and writes go on as usual.
    void setDinlemeReddi(bool acik) { _dinlemeReddi = acik; }
    // New database connections are closed at once, as with the link down.
    void setBaglantiReddi(bool acik) { _baglantiReddi = acik; }

    // --- control and observation (tests) ---
    // Drops every client connection without a close handshake.
    void baglantilariKopar();
    // Sends the shutdown message to every client and closes them.
    void kapatmaGonder(const QString& neden);
    // Sends a text frame as it stands to every client (malformed-input tests).
    void hamGonder(const QString& metin);
    int istemciSayisi() const { return int(_istemciler.size()); }
    int dinlemeSayisi(const QString& yol) const;
    int canliTutmaSayisi() const { return _canliTutma; }
    // "<action> <path>" of every request in arrival order, over all clients.
    QStringList alinanlar() const { return _alinanlar; }
    void alinanlariTemizle() { _alinanlar.clear(); }
    // The raw text frames received (for the chunking tests).
    QStringList hamCerceveler() const { return _hamCerceveler; }

    static QString yolDuzelt(const QString& yol);

signals:
    void istemciBaglandi();
    void istemciAyrildi();
    void istekGeldi(const QString& aksiyon, const QString& yol);
    // After any change of the data, by a client, an on-disconnect write or yaz/guncelle.
    void veriDegisti(const QString& yol);

private:
    struct Istemci {
        int id = 0;
        QPointer<QWebSocket> soket;
        Json talepler;  // claims of the token given with auth; null when none
        std::vector<QString> dinlemeler;
        struct Kopunca {
            QString aksiyon;
            QString yol;
            Json veri;
        };
        std::vector<Kopunca> kopunca;
        int beklenenParca = 0;
        QString parcalar;
        std::vector<QString> bekletilen;  // replies held back (reverse mode)
    };
    using IstemciPtr = std::shared_ptr<Istemci>;

    void _metinGeldi(const IstemciPtr& c, const QString& m);
    void _istekIsle(const IstemciPtr& c, int r, const QString& a, const Json& b);
    void _gonder(const IstemciPtr& c, const Json& m);
    void _yanitla(const IstemciPtr& c, int r, const QString& durum, const Json& veri = Json());
    void _ayrildi(int id);
    bool _izinli(const IstemciPtr& c, const QString& yol) const;
    void _degistir(const QString& yol, const Json& veri, bool birlestir);
    void _yazmaIsle(const IstemciPtr& c, int r, const QString& a, const QString& yol, const Json& d);
    void _bekleyenYazmalariIsle();
    void _httpIsle(QTcpSocket* s);
    Json _tokenVer(const QString& uid);
    HttpYanit _hata(int kod, const QString& mesaj) const;

    QTcpServer* _tcp = nullptr;
    QWebSocketServer* _ws = nullptr;
    std::map<int, IstemciPtr> _istemciler;
    int _sonIstemci = 0;
    Json _veri;
    bool _kurallar = true;
    QString _apiAnahtari;
    QString _proje = "demo-virelo";
    int _tokenSuresiSn = 3600;
    qint64 _sonTokenBitisi = 0;
    KimlikArizasi _kimlikArizasi = KimlikArizasi::yok;
    bool _dinlemeReddi = false;
    bool _baglantiReddi = false;
    QMap<QString, Json> _talepler;
    QMap<QString, QString> _yenilemeler;  // refresh token -> uid
    QString _elSikismaHost;
    QString _yonlendirme;
    bool _tersSira = false;
    QSet<QString> _cevapsiz;
    QTimer _tersSiraZamanlayici;
    struct BekleyenYazma {
        IstemciPtr istemci;
        int r = 0;
        QString aksiyon;
        QString yol;
        Json veri;
        qint64 zamaniMs = 0;  // monotonic
    };
    int _yazmaGecikmesiMs = 0;
    std::vector<BekleyenYazma> _bekleyenYazmalar;
    QTimer _yazmaZamanlayici;
    int _canliTutma = 0;
    QStringList _alinanlar;
    QStringList _hamCerceveler;
};
