#pragma once
// Client of the realtime database's websocket protocol (version 5).
//
// One connection per instance. Requests made while offline wait and go out
// once the handshake is done; after a lost connection the client reconnects
// with back-off and restores, in order, its auth, its listens, the writes not
// yet acknowledged and its on-disconnect registrations. A token of the bound
// identity that has run out, or soon will, is refreshed before that auth. It
// holds no board logic: paths and values are the caller's.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWebSocket>
#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>
#include <vector>

#include "io/servis/firebase/FirebaseAyar.h"

class FirebaseKimlik;

namespace firebase_detail {
struct Istek;
}

class FirebaseVeritabani : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    // The present value at the path; null when there is no child.
    using DegerFn = std::function<void(const Json& deger)>;
    // A listen the server refused or revoked (e.g. "permission_denied").
    using HataFn = std::function<void(const QString& durum)>;

    // Throws std::runtime_error when the address names no host or database.
    explicit FirebaseVeritabani(const FirebaseAyar& ayar, QObject* parent = nullptr);
    ~FirebaseVeritabani() override;

    // Goes online; requests made before wait until the handshake.
    void baglan();
    // Goes offline for good (until baglan): closes the socket, stops reconnecting.
    // Unacknowledged writes and registrations stay queued.
    void baglantiyiKes();
    bool bagli() const { return _hazir; }
    // Host of the current connection: the one from the settings until a
    // handshake or a redirect names another.
    QString host() const { return _host; }
    QString oturumKimligi() const { return _oturum; }
    // The server sent a shutdown; the client does not reconnect.
    bool kapatildi() const { return _kapatildi; }

    // Follows the identity: auth with each new ID token on the open socket,
    // unauth on sign-out.
    void kimlikBagla(FirebaseKimlik* kimlik);
    // Sends auth and waits for the answer (its "d"); throws on a refusal.
    // The token is kept and sent again after each reconnect.
    QCoro::Task<Json> yetkilendir(const QString& idToken);
    QCoro::Task<> yetkiyiKaldir();

    // Writes. Each waits for the server's acknowledgement; a timeout (ms, -1
    // none) throws but the write stays queued and is still delivered.
    QCoro::Task<> yaz(const QString& yol, const Json& deger, int zamanAsimiMs = -1);
    QCoro::Task<> guncelle(const QString& yol, const Json& cocuklar, int zamanAsimiMs = -1);
    // A write that holds only for the connection it is made on, for what the
    // on-disconnect writes undo: made offline, or cut off by a drop before its
    // acknowledgement, it fails ("disconnected") and is never sent again.
    QCoro::Task<> baglantidaYaz(const QString& yol, const Json& deger);
    // One read from the server.
    QCoro::Task<Json> oku(const QString& yol, int zamanAsimiMs = 30000);

    // Writes the server makes when this connection drops; kept and registered
    // again after each reconnect until cancelled.
    QCoro::Task<> kopuncaYaz(const QString& yol, const Json& deger);
    QCoro::Task<> kopuncaGuncelle(const QString& yol, const Json& cocuklar);
    QCoro::Task<> kopuncaIptal(const QString& yol);

    // Value subscription: the present value once the server has sent it, then
    // every change. Returns the subscription's number. A refused listen ends
    // its subscriptions (hata); listening again is the caller's business.
    int dinle(const QString& yol, DegerFn deger, HataFn hata = {});
    // Ends one subscription; the path's unlisten goes out with its last one.
    void dinlemeyiBirak(int abonelik);
    int abonelikSayisi() const { return int(_abonelikler.size()); }

    // Tuning (tests): keep-alive interval and the reconnect back-off bounds.
    void setCanliTutmaMs(int ms);
    void setYenidenBaglanmaMs(int enAz, int enCok);

    // The most one message from the server may grow to, in characters, in one
    // frame or joined from its chunks. What the board reads is a few KB; one
    // write of a client of this protocol is at most 16 MB. More is a protocol
    // error: the connection is dropped and made again.
    static constexpr qsizetype mesajSiniri = 16 * 1024 * 1024;

    // Path "/a//b/" -> "a/b"; root is "".
    static QString yolDuzelt(const QString& yol);

signals:
    void baglantiDegisti(bool bagli);
    void sunucuKapatti(const QString& neden);
    // An auth refused or revoked by the server.
    void yetkiHatasi(const QString& durum);
    // The server accepted the subscription's listen: at its start and again
    // after each reconnect.
    void dinlemeOnaylandi(int abonelik);

private:
    using IstekPtr = std::shared_ptr<firebase_detail::Istek>;
    struct Dinleme {
        qint64 sira = 0;
        bool tamam = false;  // the listen's acknowledgement came
        std::vector<int> abonelikler;
        IstekPtr istek;  // the listen last sent; only its answer counts
    };
    struct Abonelik {
        QString yol;
        DegerFn deger;
        HataFn hata;
        bool verildi = false;
        Json son;
    };
    struct KopuncaKayit {
        QString aksiyon;  // "o", "om" or "oc"
        QString yol;
        Json veri;
        IstekPtr istek;  // the caller's, until acknowledged
    };

    void _ac();
    void _soketKapandi(QWebSocket* s);
    void _yenidenBaglanmayiPlanla();
    void _metinGeldi(const QString& metin);
    void _protokolHatasi(const QString& neden);
    void _mesajIsle(const Json& m);
    void _kontrolIsle(const Json& d);
    void _yanitIsle(int r, const Json& b);
    void _itmeIsle(const QString& aksiyon, const Json& b);
    void _hazirOldu();
    QCoro::Task<> _tokenYenileyipGeriYukle(quint64 baglanti);
    void _geriYukle();
    void _soketiKapat();
    void _gonder(const IstekPtr& istek);
    void _metinGonder(const QString& metin);
    void _hepsiniBasarisizYap(const QString& durum);

    IstekPtr _istekOlustur(const QString& aksiyon, Json govde);
    QCoro::Task<Json> _bekle(IstekPtr istek, int zamanAsimiMs);
    IstekPtr _listenGonder(const QString& yol);
    void _yetkiGonder();
    void _kopuncaGonder(KopuncaKayit& k);

    void _onbellegeKoy(const QString& yol, const Json& deger);
    void _onbellegeBirlestir(const QString& yol, const Json& cocuklar);
    Json _onbellektenAl(const QString& yol) const;
    void _dagit(const QString& yol);
    void _aboneyeVer(int id);

    FirebaseAyar _ayar;
    QString _ns;
    bool _guvenli = false;
    QString _host;
    QString _oturum;

    QPointer<QWebSocket> _soket;
    bool _istenen = false;     // online wanted
    bool _elSikisildi = false; // handshake done on this socket
    bool _hazir = false;       // handshake done and the connection's state restored
    quint64 _baglantiNo = 0;   // counts the sockets opened
    bool _kapatildi = false;   // server shutdown
    bool _hemenBaglan = false; // redirect: no back-off
    bool _istatistikGitti = false;
    QElapsedTimer _baglantiSuresi;

    QTimer _canliTut;
    QTimer _yenidenBaglan;
    QTimer _elSikismaZamanAsimi;
    int _enAzGecikme = 1000;
    int _enCokGecikme = 30000;
    int _gecikme = 1000;

    int _beklenenParca = 0;
    QString _parcalar;
    bool _soketBozuk = false;  // a protocol error: nothing more is read from this socket

    int _sonR = 0;
    std::map<int, IstekPtr> _yanitBekleyen;  // sent on this connection, by r
    std::vector<IstekPtr> _yazmalar;          // put/merge not yet acknowledged
    std::vector<IstekPtr> _okumalar;          // get not yet answered
    std::vector<KopuncaKayit> _kopunca;
    QString _token;
    IstekPtr _yetkiIstegi;
    bool _yetkiKaldirilacak = false;
    QPointer<FirebaseKimlik> _kimlik;

    qint64 _dinlemeSirasi = 0;
    std::map<QString, Dinleme> _dinlemeler;
    std::map<int, Abonelik> _abonelikler;
    int _sonAbonelik = 0;
    Json _onbellek;
};
