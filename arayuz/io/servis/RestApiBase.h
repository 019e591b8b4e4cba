#pragma once
// The one client of the school's REST service. Each root ("/servis", "/virelo")
// is probed once per run for its scheme; every call builds its envelope, posts
// it and reads the reply envelope. The calls never fail to their caller: any
// error is logged and gives none.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "io/servis/Talep.h"

class QNetworkReply;

// Replies of either root with status 200, process-wide: whoever waits after the
// service failed may try again at once.
class RestYanitlari : public QObject {
    Q_OBJECT
public:
    static RestYanitlari& inst();

signals:
    void basariliYanit();
};

class RestApiBase {
public:
    virtual ~RestApiBase();

    // The root without a scheme: the service host followed by the root's path.
    virtual QString servisUrl() const = 0;
    // None until the first probe; then "https://" or "http://" + servisUrl for the run.
    const std::optional<QString>& baglantiNoktasi() const { return _baglantiNoktasi; }

    QCoro::Task<> setBaglantiNoktasi();

    // Note the order: operation i before service s.
    QCoro::Task<std::optional<Cevap>> postJson(QString json, int i, int s, QString foksiyon = QStringLiteral("islem"),
                                               bool isHataGoster = true, std::optional<QString> oturum = std::nullopt);
    // The full sync's generic envelope to "esitle".
    QCoro::Task<std::optional<CevapGenel>> postGenerik(ojson payload, std::optional<QString> token);
    template <typename T>
    QCoro::Task<std::optional<CevapGenel>> postGenerik(const T& payload, std::optional<QString> token) {
        return postGenerik(ojson(payload.toJson()), std::move(token));
    }
    QCoro::Task<std::optional<Cevap>> postDosya(QString dosyaAdi, QString json, QByteArray bytes);
    QCoro::Task<std::optional<QByteArray>> dosyaIndir(QString json, int i, int s);

    // The service-unavailable message, throttled and shared by both roots.
    static QCoro::Task<> _servisKullanilamiyor(std::optional<int> status);

    // Tests: forget the probe result of this root.
    void testIcinSifirla();
    // Tests: the message's throttle and open flag back to the start of a run.
    static void testIcinMesajiSifirla();

protected:
    RestApiBase();

private:
    struct Yanit {
        std::optional<int> status;
        QByteArray govde;
        QByteArray icerikTuru;
    };
    QCoro::Task<Yanit> _bekle(QNetworkReply* reply);
    static ojson _govdeOku(const Yanit& y);  // decodes by the reply's charset (UTF-8 when none); throws when not JSON

    std::unique_ptr<QNetworkAccessManager> _nam;
    std::optional<QString> _baglantiNoktasi;
};

// Device registration, web login, support messages, tutorials.
class KorvistaServis : public RestApiBase {
public:
    static KorvistaServis& inst();
    QString servisUrl() const override;

private:
    KorvistaServis() = default;
};

// Board session, pairing, database token, syncs.
class ApiServis : public RestApiBase {
public:
    static ApiServis& inst();
    QString servisUrl() const override;

private:
    ApiServis() = default;
};
