#pragma once
// The local stand-in for the school's REST service. One HTTP server on
// 127.0.0.1 serves both roots ("/servis" and "/virelo"), keeps a demo school in
// memory, records every request and replays faults that a test scripts through
// its control API ("/_kontrol/...", see README.md) or through the C++ calls below.

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "CokParcali.h"

namespace standin {

using json = nlohmann::ordered_json;

// One request as the stand-in received it.
struct Istek {
    int no = 0;
    QString yontem;       // "GET", "POST"
    QString yol;          // the path, e.g. "/servis/islem"
    QString kok;          // "servis", "virelo" or "" for any other path
    QString uc;           // endpoint under the root: "get", "islem", "Long", ...
    QMap<QString, QString> basliklar;  // header names in lower case
    QByteArray govde;
    QList<Parca> parcalar;  // multipart fields, when the body is multipart
    json zarf;              // the decoded envelope (the "talep" field for multipart), null if none
    std::optional<int> s, i;  // service and operation numbers from the envelope
    json o;                 // the session token from the envelope (null when none)
    json d;                 // "d": decoded JSON when it is a JSON text, else the value as sent

    json json_() const;
};

// What goes back on the wire.
struct Yanit {
    int durum = 200;
    QByteArray govde;
    QByteArray icerikTuru = "application/json; charset=utf-8";

    // {"m": m, "d": d}; with d none the key is left out.
    static Yanit zarf(int m, const std::optional<json>& d = std::nullopt);
    // {"m": m, "d": "<the inner body as JSON text>"}, the form "islem" replies use.
    static Yanit icGovde(int m, const json& ic);
    static Yanit ham(const QByteArray& veri, const QByteArray& tur = "application/octet-stream");
};

// A scripted fault. Every field but the match is optional; see README.md.
struct Hata {
    // Match: empty/none means any.
    QString kok, uc;
    std::optional<int> s, i;
    // What to do.
    QString tur = "yanit";        // "yanit" (reply), "askida" (hang), "kopar" (drop)
    std::optional<int> durum;     // HTTP status
    int gecikmeMs = 0;
    std::optional<QByteArray> govde;       // raw body, sent as it is
    std::optional<QByteArray> icerikTuru;  // content type of the reply
    std::optional<json> zarf;     // the whole reply object, sent as given
    std::optional<int> m;         // reply code; with "d" below builds {"m","d"}
    std::optional<json> d;
    int kez = -1;                 // how many requests it applies to; -1 = until reset

    static Hata jsondan(const json& j);  // throws on a malformed description
    bool eslesir(const Istek& istek) const;
};

class StandinSunucu;

// Answers one request, now or later (the web login waits for the control API).
using YanitVer = std::function<void(const Yanit&)>;
// An operation's handler: reads the request, calls yanitVer once (or never, to hold it).
using IslemIsleyici = std::function<void(StandinSunucu&, const Istek&, YanitVer)>;

class StandinSunucu : public QObject {
    Q_OBJECT
public:
    // veriYolu: the fixture file of the demo school; empty for the built-in one.
    explicit StandinSunucu(const QString& veriYolu = {}, QObject* parent = nullptr);
    ~StandinSunucu() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 dinle(quint16 port = 0);
    quint16 port() const { return _port; }
    // Serves TLS only from now on (call before dinle); tests of certificate handling.
    void tlsKur(const QSslCertificate& sertifika, const QSslKey& anahtar);
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(_port); }

    // The HTTP server itself, for tools that add to the same port. A websocket
    // endpoint connects to its newWebSocketConnection signal (upgrades are only
    // accepted once something is connected to it).
    QAbstractHttpServer* httpSunucu() const;

    // Registers the handler of (root, endpoint, s, i); s = i = -1 for an endpoint
    // without numbers ("esitle") or as the endpoint's catch-all. Replaces any earlier one.
    void islemTanimla(const QString& kok, const QString& uc, int s, int i, IslemIsleyici isleyici);
    // A route of its own outside the two roots (exact path, any method).
    void rotaTanimla(const QString& yol, std::function<void(StandinSunucu&, const Istek&, YanitVer)> isleyici);

    // The demo school and everything the handlers keep; handlers may change it.
    json& veri() { return _veri; }
    void veriYukle(const QString& yol);  // throws when the file is not a JSON object

    // Control calls, the same as the HTTP control API.
    void hataEkle(const Hata& h) { _hatalar.append(h); }
    // The faults only; requests, data and held connections stay.
    void hatalariTemizle() { _hatalar.clear(); }
    void sifirla();  // faults, records, held requests and the data back to the fixture
    void askidakileriKopar();  // closes the held connections, keeps everything else
    const QList<Istek>& istekler() const { return _istekler; }
    QList<Istek> istekler(const QString& uc) const;
    // Answers a waiting (or the next) web login with the code; m != 1 answers that code.
    bool webGirisYap(const QString& kod, const QString& eposta, int m = 1);

signals:
    void istekGeldi(int no);

private:
    class Sunucu;
    friend class Sunucu;
    bool _isle(const QHttpServerRequest& istek, QTcpSocket* soket);
    void _kontrol(const Istek& istek, YanitVer yanitVer);
    void _calistir(const Istek& istek, YanitVer yanitVer);
    void _varsayilanlariTanimla();
    static void _yaz(QTcpSocket* soket, const Yanit& y);

    std::unique_ptr<Sunucu> _sunucu;
    quint16 _port = 0;
    QString _veriYolu;
    json _veri;
    QList<Hata> _hatalar;
    QList<Istek> _istekler;
    int _sonNo = 0;
    QHash<QString, IslemIsleyici> _islemler;
    QHash<QString, std::function<void(StandinSunucu&, const Istek&, YanitVer)>> _rotalar;
    QList<QPointer<QTcpSocket>> _askidakiler;  // held on purpose (hangs, web logins)
    QHash<QString, YanitVer> _bekleyenGirisler;  // web-login code -> waiting request
    QHash<QString, Yanit> _hazirGirisler;        // code answered before its request came
};

}  // namespace standin
