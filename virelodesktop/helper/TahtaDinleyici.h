#pragma once
// The board's one listener on the realtime database: signs the board in with
// its school's custom token, follows the board node (state, command, notice,
// countdown, change stamps) and the school's change stamps, marks the board
// present once all of them are heard, and renews all of that whenever the
// network comes back or the sign-in holds again after a refusal.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>

#include "helper/TahtaDinleyiciArayuz.h"
#include "helper/TahtaDurumDto.h"
#include "io/bildirim/BildirimDto.h"

class BaglantiIzleyici;
class FirebaseKimlik;
class FirebaseVeritabani;
class OkulEntity;
class TahtaEntity;

// What the listener needs from the board: the session and the board's reactions.
class TahtaDinleyiciOrtam {
public:
    virtual ~TahtaDinleyiciOrtam() = default;
    virtual bool oturumGecerli() const = 0;
    virtual std::shared_ptr<OkulEntity> okul() const = 0;
    virtual std::shared_ptr<TahtaEntity> tahta() const = 0;
    // A readable state from the board node, and the node as it was read: decide,
    // adopt and write back.
    virtual void uzakDurumGeldi(const TahtaDurumDto& durum, const nlohmann::ordered_json& okunan) = 0;
    virtual QCoro::Task<> cihazKapat() = 0;
    virtual QCoro::Task<> cihazYenidenBaslat() = 0;
    virtual QCoro::Task<> bildirimGoster(BildirimDto bildirim) = 0;
    virtual QCoro::Task<> geriSayimGoster(int saniye) = 0;
};

class TahtaDinleyici : public QObject, public TahtaDinleyiciArayuz {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // The names of the eight subscriptions, in subscribing order.
    static const QStringList& abonelikAdlari();
    // A shutdown or restart still waiting this long for its reset is logged;
    // it goes on waiting.
    static constexpr int komutSifirlamaZamanAsimiMs = 5000;
    // Sign-in attempts when the token names another school.
    static constexpr int girisDenemeSiniri = 3;
    // A failed sign-in, a refused auth or a refused listen is tried again after
    // this wait, doubled after each failure up to the most, and cut by up to
    // the spread at random so that a school's boards do not all ask at once.
    // At once when the database socket or the link comes back, or when the
    // service that failed answers a request again.
    static constexpr int girisTekrarEnAzMs = 5000;
    static constexpr int girisTekrarEnCokMs = 60 * 1000;
    static constexpr int girisTekrarSapmaYuzde = 20;

    // The board's own, plugged into the board management (once, at start).
    static void tahtayaBagla();
    // The board side of the running program: session, board state, screens, commands.
    static std::shared_ptr<TahtaDinleyiciOrtam> tahtaOrtami();

    // Follows the program's connectivity monitor (InternetHelper).
    explicit TahtaDinleyici(std::shared_ptr<TahtaDinleyiciOrtam> ortam, QObject* parent = nullptr);
    ~TahtaDinleyici() override;

    QCoro::Task<> init() override;
    QCoro::Task<bool> isFirebaseOturumuGecerli();
    QCoro::Task<> dinlemeyeBasla();
    QCoro::Task<> dinlemeyiBitir();
    // Updates the board node's state child with its keys; its c, the presence,
    // is set to 1 while the board hears the school. Returns at once.
    void setTahtaDurum(const TahtaDurumDto& durum) override;
    void varligiYaz() override;
    // Presence 1, for the present connection.
    void setBaglantiDurumu();

    // Board node S/a/B and school node S, from the current board record.
    QString getTahtaAdres() const;
    QString getOkulAdres() const;

    // Observation (tests and tools).
    FirebaseVeritabani* veritabani() const { return _veritabaniKok.get(); }
    FirebaseKimlik* kimlik() const { return _kimlik.get(); }
    int acikAbonelikSayisi() const { return int(_abonelikler.size()); }
    bool basladi() const { return bool(_veritabaniKok); }
    // A failed sign-in waits for its next try, and the wait before it.
    bool girisTekrarBekliyor() const { return _girisTekrar.isActive(); }
    int girisTekrarBeklemesiMs() const { return _girisTekrar.interval(); }
    // Tests: the bounds of the wait between sign-in tries.
    void setGirisTekrarMs(int enAz, int enCok);

    // The throttled error notice, process-wide.
    static void firebaseHatasiniIsle();
    static void testIcinHataZamaniniSifirla();

    // Integer reading of a child: a number, or a text holding one; else 0.
    static qint64 tamsayiOku(const Json& deger);

    QCoro::Task<> _komutGeldi(qint64 komut);
    QCoro::Task<> _bildirimGeldi();
    QCoro::Task<> _geriSayimGeldi(qint64 saniye);
    std::optional<QString> _getFirebaseOturumOkulId(const Json& talepler) const;

signals:
    // After each handler has finished with a value (tests wait on it).
    void islendi(const QString& abonelik, qint64 deger);

private:
    void _degerGeldi(const QString& ad, const Json& deger);
    QCoro::Task<> _damgaGeldi(QString ad, qint64 damga);
    QCoro::Task<> _baglantiRaporu(bool cevrimici);
    void _hata(const QString& mesaj, const QString& konum, bool bildir = true);
    // Which side failed the last sign-in: the school's service (no token) or
    // the identity service and the database's auth.
    enum class GirisHatasi { yok, servis, kimlik };
    void _girisBasarisiz();
    void _girisHatasi(const QString& mesaj);
    void _girisiSimdiDene(GirisHatasi kaynak);
    void _reddiIsle();
    void _dinlemeOnaylandi(int abonelik);
    void _dinlemeReddedildi(const QString& ad, const QString& durum);
    void _varligiSifirla();
    static Json _durumKaydi(const TahtaDurumDto& durum);

    std::shared_ptr<TahtaDinleyiciOrtam> _ortam;
    std::unique_ptr<FirebaseKimlik> _kimlik;
    std::unique_ptr<FirebaseVeritabani> _veritabaniKok;
    QMetaObject::Connection _baglantiAboneligi;
    std::map<QString, int> _abonelikler;  // name -> client subscription
    bool _dinleniyor = false;
    // A shutdown or restart is waiting for its reset or running.
    bool _makineKomutuSuruyor = false;
    bool _makineKomutuSifirlaniyor = false;  // its reset not yet acknowledged
    qint64 _sonrakiMakineKomutu = 0;
    int _sifirlanacakKomut = 0;  // changes when a reset is acknowledged or fails
    int _raporNo = 0;
    bool _raporSuruyor = false;  // the newest report has not decided yet
    int _aboneNo = 0;
    QString _kopuncaYolu;
    QTimer _girisTekrar;
    int _girisEnAzMs = girisTekrarEnAzMs;
    int _girisEnCokMs = girisTekrarEnCokMs;
    int _girisBeklemeMs = girisTekrarEnAzMs;  // the next failure's wait
    QString _sonGirisHatasi;  // logged once while the sign-in keeps failing alike
    GirisHatasi _girisHatasiKaynagi = GirisHatasi::yok;
    std::set<QString> _onaylananlar;   // accepted on this connection since the last renewal
    std::set<QString> _reddedilenler;  // refused and logged, until accepted again
    bool _varlikBir = false;           // presence 1 written since the last renewal or drop
};
