/*
 * Tests the REST layer behind KorvistaServis and ApiServis against a scripted local server: how
 * the root URL is settled between https and http, the request envelope and its key order, how each
 * reply or fault becomes a Cevap, a notice or the service-unavailable message, and file uploads
 * and downloads. RestApiTest wraps postJson so each test posts one body and waits for its result.
 * hata scripts a fault for the endpoint named by uc, kez limits how many requests it hits, and
 * bildirimler gathers the notices shown, in order. HamSunucu is a bare TCP peer for replies that
 * break HTTP framing, which sunucu cannot send.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>

#include "io/servis/ServisFixture.h"
#include "io/veritabani/GenelKutuServis.h"
#include "view/yardim/BiziTakipEdinWidget.h"
#include "widget/dialog/Dialoglar.h"

using standin::json;

namespace {

class RestApiTest : public ServisFixture {
protected:
    KorvistaServis& k() { return KorvistaServis::inst(); }
    // Defaults to islem with i 2, s 1, notices on and no session; ic is dumped to text, so the
    // envelope carries the inner body as a string.
    std::optional<Cevap> post(const ojson& ic, int i = 2, int s = 1, bool hataGoster = true,
                              std::optional<QString> oturum = std::nullopt) {
        return test::bekle(k().postJson(q8(ic.dump()), i, s, QStringLiteral("islem"), hataGoster, oturum));
    }
    static QString q8(const std::string& s) { return QString::fromStdString(s); }
    // The confirmation dialog on top, or nullptr.
    OnayDialogIstek* onay() { return test::ustDialog<OnayDialogIstek>(); }
};

}  // namespace

// setBaglantiNoktasi tries https first; sunucu has no TLS, so both services settle on http, each
// under its own path, servis or virelo, and each probes separately.
TEST_F(RestApiTest, ProbeFallsBackToPlainOnlyWithoutATlsListener) {
    // The stand-in speaks no TLS: the https attempt finds no TLS peer.
    test::bekle(k().setBaglantiNoktasi());
    EXPECT_EQ(k().baglantiNoktasi(), "http://" + sunucu.host() + "/servis");
    EXPECT_FALSE(ApiServis::inst().baglantiNoktasi().has_value());  // probed on its own
    test::bekle(ApiServis::inst().setBaglantiNoktasi());
    EXPECT_EQ(ApiServis::inst().baglantiNoktasi(), "http://" + sunucu.host() + "/virelo");
}

// A refused connection during the probe is enough to fix the root as plain http, and a network
// error shows no notice.
TEST_F(RestApiTest, RefusedConnectionGivesPlainForTheWholeRun) {
    const quint16 bosPort = kapaliPort();
    hostAyarla(QStringLiteral("127.0.0.1:%1").arg(bosPort));
    EXPECT_FALSE(post({{"a", 5}}).has_value());
    EXPECT_EQ(k().baglantiNoktasi(), QStringLiteral("http://127.0.0.1:%1/servis").arg(bosPort));
    EXPECT_TRUE(bildirimler.empty());  // a network error shows nothing
    // The service comes back on that port: the plain root is kept and used.
    hostAyarla(sunucu.host());
    // The kept root still names the closed port, so this post fails again although sunucu is
    // reachable.
    EXPECT_FALSE(post({{"a", 5}}).has_value());
    EXPECT_EQ(k().baglantiNoktasi(), QStringLiteral("http://127.0.0.1:%1/servis").arg(bosPort));
}

TEST_F(RestApiTest, UntrustedCertificateNeverSendsTheTokenInTheClear) {
    QTemporaryDir tls;
    QProcess openssl;
    // A one-day self-signed certificate made with openssl, which must be on the path; the test
    // fails if it does not finish within 30 seconds.
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                              "-keyout", tls.filePath("k.pem"), "-out", tls.filePath("c.pem")});
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0);
    QFile c(tls.filePath("c.pem")), key(tls.filePath("k.pem"));
    ASSERT_TRUE(c.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));

    standin::StandinSunucu tlsSunucu;
    // With TLS set up, the https probe reaches a TLS peer and the root becomes https.
    tlsSunucu.tlsKur(QSslCertificate(c.readAll()), QSslKey(key.readAll(), QSsl::Rsa));
    ASSERT_NE(tlsSunucu.dinle(0), 0);
    hostAyarla(tlsSunucu.host());

    // The certificate is not trusted, so the call fails; the empty request log shows the token was
    // not sent again over http either.
    EXPECT_FALSE(post({{"a", 5}}, 2, 1, true, QStringLiteral("gizli-token")).has_value());
    EXPECT_EQ(k().baglantiNoktasi(), "https://" + tlsSunucu.host() + "/servis");
    EXPECT_TRUE(tlsSunucu.istekler().isEmpty());  // nothing got through, over any scheme
    EXPECT_TRUE(bildirimler.empty());
}

TEST_F(RestApiTest, EnvelopeKeysInOrderWithTheInnerBodyAsText) {
    const auto c = post({{"a", 5}}, 2, 1);
    ASSERT_TRUE(c.has_value());
    const auto r = sunucu.istekler("islem");
    ASSERT_EQ(r.size(), 1);
    // Keys go in order s, i, d, o; d is the inner JSON as an escaped string and o is null without
    // a session.
    EXPECT_EQ(r[0].govde, QByteArray(R"({"s":1,"i":2,"d":"{\"a\":5}","o":null})"));
    EXPECT_EQ(r[0].basliklar.value("content-type"), "application/json");
    EXPECT_EQ(r[0].yontem, "POST");

    post({{"a", 5}}, 2, 1, true, QStringLiteral("T1"));
    EXPECT_EQ(sunucu.istekler("islem").last().o, "T1");
}

struct HataDurumu {
    const char* ad;
    json hata;             // the scripted fault, on every islem request
    bool cevapVar;         // postJson gives an envelope
    int m;                 // its code
    bool basarili;         // Cevap::isBasarili
    std::vector<std::pair<ServisBildirim::Tur, QString>> bildirimler;  // in order, both calls
    bool mesaj = false;    // the service-unavailable message opens
};

// Each row of the table below runs as its own test, named by its ad field.
class RestApiHataTest : public RestApiTest, public ::testing::WithParamInterface<HataDurumu> {};

// The fault hits every islem request; bildirimler collects notices from both the post and
// Cevap::isBasarili, and the message is looked for on top of the dialogs.
TEST_P(RestApiHataTest, EveryScriptedReplyEndsInItsOutcome) {
    const HataDurumu& d = GetParam();
    json h = d.hata;
    h["uc"] = "islem";
    hata(h);
    const auto c = post({{"a", 1}});
    ASSERT_EQ(c.has_value(), d.cevapVar);
    if (c) EXPECT_EQ(c->m, d.m);
    EXPECT_EQ(test::bekle(Cevap::isBasarili(c)), d.basarili);
    EXPECT_EQ(bildirimler, d.bildirimler);
    auto* o = onay();
    EXPECT_EQ(o != nullptr, d.mesaj);
}

using T = ServisBildirim::Tur;
// The generic warning key shown for most failures that carry no text of their own.
const QString kYok = "islem-gerceklestirilemedi";
// Only a JSON object body with an integer m becomes a Cevap; a missing m reads as 0, while a text,
// fractional or null m, or a d that is not a string, gives none. Codes 1, 2, 10, 11 and 99 count
// as success, 0, 3 and 5 do not. A 503 or 404 also opens the message; a JSON null body shows a
// data-missing error before the warning; a 300 ms delay still succeeds.
INSTANTIATE_TEST_SUITE_P(
    Tablo, RestApiHataTest,
    ::testing::Values(
        HataDurumu{"durum503", {{"durum", 503}}, false, 0, false, {{T::uyari, kYok}}, true},
        HataDurumu{"durum404", {{"durum", 404}, {"govde", "{\"m\":1}"}}, false, 0, false, {{T::uyari, kYok}}, true},
        HataDurumu{"jsonDegil", {{"govde", "<html>"}}, false, 0, false, {{T::uyari, kYok}}},
        HataDurumu{"bosGovde", {{"govde", ""}}, false, 0, false, {{T::uyari, kYok}}},
        HataDurumu{"jsonNull", {{"govde", "null"}}, false, 0, false, {{T::hata, "HTTP Error no data"}, {T::uyari, kYok}}},
        HataDurumu{"liste", {{"govde", "[1,2]"}}, false, 0, false, {{T::uyari, kYok}}},
        HataDurumu{"mYok", {{"zarf", {{"d", "x"}}}}, true, 0, false, {{T::uyari, kYok}}},
        HataDurumu{"mMetin", {{"zarf", {{"m", "1"}, {"d", "x"}}}}, false, 0, false, {{T::uyari, kYok}}},
        HataDurumu{"mKesirli", {{"zarf", {{"m", 1.5}}}}, false, 0, false, {{T::uyari, kYok}}},
        HataDurumu{"mNull", {{"zarf", {{"m", nullptr}, {"d", "x"}}}}, false, 0, false, {{T::uyari, kYok}}},
        HataDurumu{"dNesne", {{"zarf", {{"m", 1}, {"d", {{"a", 1}}}}}}, false, 0, false, {{T::uyari, kYok}}},
        HataDurumu{"dSayi", {{"zarf", {{"m", 1}, {"d", 7}}}}, false, 0, false, {{T::uyari, kYok}}},
        HataDurumu{"m0", {{"m", 0}}, true, 0, false, {{T::uyari, kYok}}},
        HataDurumu{"m1", {{"m", 1}, {"d", "{}"}}, true, 1, true, {}},
        HataDurumu{"m2Bos", {{"m", 2}}, true, 2, true, {{T::hata, "Server Error no data"}}},
        HataDurumu{"m2Metin", {{"m", 2}, {"d", "sunucu patladi"}}, true, 2, true, {{T::hata, "sunucu patladi"}}},
        HataDurumu{"m3", {{"m", 3}}, true, 3, false, {{T::uyari, "yetki-yok"}}},
        HataDurumu{"m5", {{"m", 5}}, true, 5, false, {{T::uyari, "kullanici bulunamadi"}}},
        HataDurumu{"m10", {{"m", 10}, {"d", "{}"}}, true, 10, true, {}},
        HataDurumu{"m11", {{"m", 11}, {"d", "{}"}}, true, 11, true, {}},
        HataDurumu{"m99", {{"m", 99}}, true, 99, true, {}},
        HataDurumu{"bilinmeyenCharset", {{"m", 1}, {"icerikTuru", "application/json; charset=x-none"}}, false, 0,
                   false, {{T::uyari, kYok}}},
        HataDurumu{"kopar", {{"tur", "kopar"}}, false, 0, false, {{T::uyari, kYok}}},
        HataDurumu{"gecikme", {{"gecikmeMs", 300}, {"m", 1}, {"d", "{}"}}, true, 1, true, {}}),
    [](const auto& info) { return std::string(info.param.ad); });

// With no charset named, the body is read as UTF-8 for both json and text/plain; a named charset
// is followed, so the same two bytes read as two Latin-1 characters.
TEST_F(RestApiTest, Utf8IsTheCharsetWhenNoneIsNamed) {
    const struct {
        const char* icerikTuru;
        QString okunan;
    } durumlar[] = {
        {"application/json", QString::fromUtf8("\xc3\xbc")},
        {"text/plain", QString::fromUtf8("\xc3\xbc")},
        {"application/json; charset=utf-8", QString::fromUtf8("\xc3\xbc")},
        {"application/json; charset=ISO-8859-1", QString::fromLatin1("\xc3\xbc")},  // a named one is followed
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.icerikTuru);
        // kez 1 scripts one reply per case, so each case's Content-Type applies to its own post
        // only.
        hata({{"uc", "islem"}, {"govde", "{\"m\":1,\"d\":\"\xc3\xbc\"}"}, {"icerikTuru", d.icerikTuru}, {"kez", 1}});
        const auto c = post({{"a", 1}});
        ASSERT_TRUE(c && c->data);
        EXPECT_EQ(*c->data, d.okunan);
    }
}

namespace {

// A raw HTTP peer on 127.0.0.1 that answers every request with the bytes it is
// given and then closes the connection. A TLS hello is refused outright, so the
// probe settles on plain http.
class HamSunucu {
public:
    // Each connection gets its own buffer, shared with its readyRead handler, since a request may
    // arrive over several reads; the socket deletes itself once disconnected.
    HamSunucu() {
        _tcp.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_tcp, &QTcpServer::newConnection, &_tcp, [this] {
            while (QTcpSocket* s = _tcp.nextPendingConnection()) {
                auto tampon = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, tampon] {
                    *tampon += s->readAll();
                    // A buffer starting with this byte is taken as a TLS hello and the connection
                    // is aborted, which makes the probe fall back to http.
                    if (tampon->startsWith('\x16')) {
                        s->abort();
                        return;
                    }
                    // A request is answered only once the header end and the whole Content-Length
                    // body are buffered: headers ending at 120 with length 10 need 134 bytes. The
                    // length line is matched case-insensitively by its 15-character prefix.
                    const qsizetype son = tampon->indexOf("\r\n\r\n");
                    if (son < 0) return;
                    qsizetype uzunluk = 0;
                    for (const QByteArray& satir : tampon->left(son).split('\n'))
                        if (satir.toLower().startsWith("content-length:")) uzunluk = satir.mid(15).trimmed().toLongLong();
                    if (tampon->size() < son + 4 + uzunluk) return;
                    // Counts answered requests, so a test can show each call reached the peer
                    // exactly once.
                    ++istekSayisi;
                    s->write(yanit);
                    s->flush();
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(_tcp.serverPort()); }
    // Headers promising uzunluk bytes, then the body as it is.
    void ayarla(const QByteArray& tur, qsizetype uzunluk, const QByteArray& govde) {
        yanit = "HTTP/1.1 200 OK\r\nContent-Type: " + tur + "\r\nContent-Length: " + QByteArray::number(uzunluk) +
                "\r\nConnection: close\r\n\r\n" + govde;
    }
    QByteArray yanit;
    int istekSayisi = 0;

private:
    QTcpServer _tcp;
};

}  // namespace

// Four calls per round over two rounds make the eight requests counted at the end, so no cut-off
// call was sent again.
TEST_F(RestApiTest, AReplyCutOffInsideItsBodyIsAnError) {
    HamSunucu ham;
    hostAyarla(ham.host());
    ApiServis& a = ApiServis::inst();
    const QByteArray zarf = R"({"m":1,"d":"x"})";  // a whole JSON object, yet less than was promised
    for (const bool kesik : {false, true}) {
        SCOPED_TRACE(kesik ? "cut off" : "whole");
        // Promising 10 for the 10-byte body is whole; promising 100 cuts it off, and the download
        // must fail though bytes arrived.
        ham.ayarla("application/octet-stream", kesik ? 100 : 10, "0123456789");
        const auto b = test::bekle(k().dosyaIndir("{}", 2, 13));
        EXPECT_EQ(b.has_value(), !kesik);
        if (b) EXPECT_EQ(*b, "0123456789");

        // Even a complete JSON object fails when fewer bytes than promised arrive, for postJson,
        // postDosya and postGenerik alike.
        ham.ayarla("application/json", kesik ? 100 : zarf.size(), zarf);
        EXPECT_EQ(post({{"a", 1}}).has_value(), !kesik);
        EXPECT_EQ(test::bekle(k().postDosya("a.png", "{}", "x")).has_value(), !kesik);
        EXPECT_EQ(test::bekle(a.postGenerik(ojson::object(), std::nullopt)).has_value(), !kesik);
    }
    EXPECT_EQ(ham.istekSayisi, 8);
    // Logged, with no notice and no service message: like any dropped connection.
    test::olaylariIsle(20);
    // At least one log entry for each of the four cut-off calls.
    EXPECT_GE(GenelKutuServis::lg().uzunluk(), 4);
    EXPECT_TRUE(bildirimler.empty());
    EXPECT_EQ(onay(), nullptr);
}

// Code 4 deletes the stored user, zeroes the last sync check time and warns oturum-acin; the call
// does not count as success.
TEST_F(RestApiTest, CodeFourSignsTheUserOut) {
    auto kayit = std::make_shared<Kullanici>();
    kayit->veri = "x";
    test::bekle(GenelKutuServis::kl().add(kayit));
    ayar().setEsitlemeSonKontrolUtc(55);
    hata({{"uc", "islem"}, {"m", 4}});
    EXPECT_FALSE(test::bekle(Cevap::isBasarili(post({{"a", 1}}))));
    EXPECT_EQ(GenelKutuServis::kl().uzunluk(), 0);
    EXPECT_EQ(ayar().esitlemeSonKontrolUtc(), 0);
    EXPECT_EQ(bildirimler, (std::vector<std::pair<Tur, QString>>{{Tur::uyari, "oturum-acin"}}));
}

// With hataGoster false, neither a 503 nor code 2 shows a notice or opens the message, while the
// code 2 envelope is still returned.
TEST_F(RestApiTest, HiddenErrorsShowNothing) {
    hata({{"uc", "islem"}, {"durum", 503}, {"kez", 1}});
    EXPECT_FALSE(post({{"a", 1}}, 1, 13, false).has_value());
    hata({{"uc", "islem"}, {"m", 2}});
    EXPECT_TRUE(post({{"a", 1}}, 1, 13, false).has_value());
    test::olaylariIsle(30);
    EXPECT_EQ(onay(), nullptr);
    EXPECT_TRUE(bildirimler.empty());
}

// The timer firing while the request is held shows the wait keeps the event loop running.
TEST_F(RestApiTest, HungRequestKeepsTheLoopRunningUntilTheConnectionEnds) {
    hata({{"uc", "islem"}, {"tur", "askida"}, {"kez", 1}});
    auto s = test::baslat(k().postJson("{}", 2, 1));
    bool zamanlayici = false;
    QTimer::singleShot(100, [&] { zamanlayici = true; });
    EXPECT_TRUE(test::bekleKi([&] { return zamanlayici; }, 2000));
    EXPECT_FALSE(s->bitti);
    // Cut only once the request is held, or it would arrive after the cut and hang on.
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.istekler("islem").size() == 1; }, 10000));
    sunucu.askidakileriKopar();
    ASSERT_TRUE(test::bitir(s));
    EXPECT_FALSE(s->sonuc->has_value());
    EXPECT_EQ(sunucu.istekler("islem").size(), 1);  // not sent again on a new connection
}

// A dropped connection is not retried, for islem and esitle alike, and the fault lasts one request
// only.
TEST_F(RestApiTest, ADroppedRequestIsNotRepeated) {
    hata({{"uc", "islem"}, {"tur", "kopar"}, {"kez", 1}});
    EXPECT_FALSE(post({{"a", 1}}).has_value());
    EXPECT_EQ(sunucu.istekler("islem").size(), 1);
    hata({{"uc", "esitle"}, {"tur", "kopar"}, {"kez", 1}});
    EXPECT_FALSE(test::bekle(ApiServis::inst().postGenerik(ojson::object(), std::nullopt)).has_value());
    EXPECT_EQ(sunucu.istekler("esitle").size(), 1);
    EXPECT_TRUE(post({{"a", 1}}).has_value());  // the next call goes through
}

// The message opens on a failing call and is not opened again while shown. After it closes, a new
// one needs 10 s since the latest failing call, even one that opened nothing: 9 s after the call
// at 21 is too soon, 10 s after the call at 30 is enough.
TEST_F(RestApiTest, MessageIsThrottledByTheLatestCallAndOneAtATime) {
    hata({{"uc", "islem"}, {"durum", 503}});
    post({});
    auto* o = onay();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->baslik(), "uyari");
    // The text is servis-yok, a blank line, then the status code.
    EXPECT_EQ(o->mesaj(), "servis-yok\n\nStatus code 503");
    EXPECT_EQ(o->olumluYazi(), "tamam");
    EXPECT_EQ(o->olumsuzYazi(), "mesaj-yazin");

    simdi += 5;
    post({});
    simdi += 6;  // 11 s after the first, 6 after the latest call
    post({});
    EXPECT_EQ(DialogHost::inst().sayi(), 1);
    simdi += 10;  // still open: nothing more
    post({});
    EXPECT_EQ(DialogHost::inst().sayi(), 1);

    o->olumluBasildi();
    test::olaylariIsle(20);
    EXPECT_EQ(onay(), nullptr);
    simdi += 9;
    post({});
    EXPECT_EQ(onay(), nullptr);
    simdi += 10;
    post({});
    EXPECT_NE(onay(), nullptr);
}

TEST_F(RestApiTest, WriteToUsOpensTheFollowUsMenuOverTheMessage) {
    hata({{"uc", "islem"}, {"durum", 500}});
    post({});
    auto* o = onay();
    ASSERT_NE(o, nullptr);
    // The negative button opens the takip-edin menu with eight rows over the message, which stays
    // open beneath it.
    o->olumsuzBasildi();
    auto* menu = test::ustDialog<AltMenuIstek>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->baslik(), "takip-edin");
    EXPECT_EQ(menu->satirlar().size(), 8);
    EXPECT_EQ(DialogHost::inst().sayi(), 2);  // the message stays open under it
    EXPECT_FALSE(o->kapali());
}

TEST_F(RestApiTest, GenericEnvelopeToTheFullSync) {
    // postGenerik goes to esitle with only o and d, d sent as a nested object in the caller's key
    // order rather than as text.
    sunucu.islemTanimla("virelo", "esitle", -1, -1, [](standin::StandinSunucu&, const standin::Istek& r, auto ver) {
        ver(standin::Yanit::zarf(1, json{{"gelen", r.d}}));
    });
    ApiServis& a = ApiServis::inst();
    auto c = test::bekle(a.postGenerik(ojson{{"b", 0}, {"a", 8}}, QStringLiteral("TOK")));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->m, 1);
    EXPECT_EQ(c->data["gelen"]["a"], 8);
    EXPECT_EQ(sunucu.istekler("esitle").at(0).govde, QByteArray(R"({"o":"TOK","d":{"b":0,"a":8}})"));

    using T = ServisBildirim::Tur;
    // An envelope without m and a null body give no reply, while code 2 keeps its envelope; the
    // notices are Server Error for code 2 and HTTP Error no data for the null body.
    hata({{"uc", "esitle"}, {"zarf", {{"d", {}}}}, {"kez", 1}});
    EXPECT_FALSE(test::bekle(a.postGenerik(ojson::object(), std::nullopt)).has_value());
    hata({{"uc", "esitle"}, {"m", 2}, {"kez", 1}});
    EXPECT_EQ(test::bekle(a.postGenerik(ojson::object(), std::nullopt))->m, 2);
    hata({{"uc", "esitle"}, {"govde", "null"}, {"kez", 1}});
    EXPECT_FALSE(test::bekle(a.postGenerik(ojson::object(), std::nullopt)).has_value());
    EXPECT_EQ(bildirimler, (std::vector<std::pair<Tur, QString>>{{T::hata, "Server Error"}, {T::hata, "HTTP Error no data"}}));
    // A 502 on the sync call fails and opens the service message too.
    hata({{"uc", "esitle"}, {"durum", 502}, {"kez", 1}});
    EXPECT_FALSE(test::bekle(a.postGenerik(ojson::object(), std::nullopt)).has_value());
    EXPECT_NE(onay(), nullptr);
}

TEST_F(RestApiTest, UploadAndDownload) {
    const QByteArray png("\x89PNG\r\n\0\1", 8);
    // The upload is multipart with two parts: talep with the s 2 envelope, and file with the bytes
    // under a percent-encoded name.
    auto c = test::bekle(k().postDosya(QStringLiteral("ek \"1\".png"), "{}", png));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->m, 1);
    const auto r = sunucu.istekler("DosyaYukle").at(0);
    ASSERT_EQ(r.parcalar.size(), 2);
    EXPECT_EQ(r.parcalar[0].ad, "talep");
    EXPECT_EQ(r.parcalar[0].veri, QByteArray(R"({"s":2,"i":2,"d":"{}","o":null})"));
    EXPECT_EQ(r.parcalar[1].ad, "file");
    EXPECT_EQ(r.parcalar[1].dosyaAdi, "ek %221%22.png");  // quotes cannot end the header parameter
    EXPECT_EQ(r.parcalar[1].veri, png);

    // Downloads the uploaded name back; an unknown name gives an empty body, which reads as no
    // bytes.
    const auto b = test::bekle(k().dosyaIndir(R"({"a":"ek %221%22.png"})", 8, 2));
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(*b, png);
    EXPECT_EQ(sunucu.istekler("DosyaIndir").at(0).s, 2);
    EXPECT_EQ(sunucu.istekler("DosyaIndir").at(0).i, 8);
    EXPECT_FALSE(test::bekle(k().dosyaIndir(R"({"a":"yok"})", 8, 2)).has_value());  // empty body
}

TEST_F(RestApiTest, TransferFaults) {
    using T = ServisBildirim::Tur;
    // Upload replies must be JSON objects under a JSON content type, so text/plain or a list fail;
    // dropped transfers are sent once, giving four uploads and one download. Only code 2 shows a
    // notice, and a 500 on download opens the message.
    hata({{"uc", "DosyaYukle"}, {"m", 2}, {"kez", 1}});
    EXPECT_EQ(test::bekle(k().postDosya("a.png", "{}", "x"))->m, 2);
    hata({{"uc", "DosyaYukle"}, {"govde", "{\"m\":1}"}, {"icerikTuru", "text/plain"}, {"kez", 1}});
    EXPECT_FALSE(test::bekle(k().postDosya("a.png", "{}", "x")).has_value());
    hata({{"uc", "DosyaYukle"}, {"govde", "[]"}, {"kez", 1}});
    EXPECT_FALSE(test::bekle(k().postDosya("a.png", "{}", "x")).has_value());
    hata({{"uc", "DosyaIndir"}, {"tur", "kopar"}, {"kez", 1}});
    EXPECT_FALSE(test::bekle(k().dosyaIndir("{}", 8, 2)).has_value());
    hata({{"uc", "DosyaYukle"}, {"tur", "kopar"}, {"kez", 1}});
    EXPECT_FALSE(test::bekle(k().postDosya("a.png", "{}", "x")).has_value());
    EXPECT_EQ(sunucu.istekler("DosyaIndir").size(), 1);  // dropped transfers are not repeated
    EXPECT_EQ(sunucu.istekler("DosyaYukle").size(), 4);
    EXPECT_EQ(bildirimler, (std::vector<std::pair<Tur, QString>>{{T::hata, "Server Error no data"}}));
    EXPECT_EQ(onay(), nullptr);
    hata({{"uc", "DosyaIndir"}, {"durum", 500}});
    EXPECT_FALSE(test::bekle(k().dosyaIndir("{}", 8, 2)).has_value());
    EXPECT_NE(onay(), nullptr);
}

// Cevap reads a missing m as 0, allows an absent d and ignores extra keys, but throws on a boolean
// or null m or a list d. CevapGenel requires m and keeps d as an object. Talep writes s, i, then d
// as escaped text, then o; TalepGenel writes o before d, keeping d's key order.
TEST(Zarflar, ReplyEnvelopeReading) {
    EXPECT_EQ(Cevap::getFromMap(ojson::parse(R"({"d":"x"})")).m, 0);
    EXPECT_FALSE(Cevap::getFromMap(ojson::parse(R"({"m":1})")).data.has_value());
    EXPECT_EQ(Cevap::getFromMap(ojson::parse(R"({"m":1,"d":"t","z":[]})")).data, "t");
    EXPECT_THROW(Cevap::getFromMap(ojson::parse(R"({"m":true})")), std::runtime_error);
    EXPECT_THROW(Cevap::getFromMap(ojson::parse(R"({"m":null,"d":"x"})")), std::runtime_error);
    EXPECT_THROW(CevapGenel::fromJson(ojson::parse(R"({"m":null,"d":{}})")), std::runtime_error);
    EXPECT_THROW(Cevap::getFromMap(ojson::parse(R"({"m":1,"d":[]})")), std::runtime_error);
    EXPECT_THROW(CevapGenel::fromJson(ojson::parse(R"({"d":{}})")), std::runtime_error);
    EXPECT_EQ(CevapGenel::fromJson(ojson::parse(R"({"m":1,"d":{"x":1}})")).toJson().dump(), R"({"m":1,"d":{"x":1}})");
    EXPECT_EQ((TalepGenel{std::nullopt, ojson{{"z", 1}, {"a", 2}}}).getJson(), R"({"o":null,"d":{"z":1,"a":2}})");
    EXPECT_EQ((Talep{4, 7, "{\"e\":\"\u00e7\"}", QStringLiteral("t")}).getJson(),
              QString::fromUtf8(R"({"s":4,"i":7,"d":"{\"e\":\"ç\"}","o":"t"})"));
}
