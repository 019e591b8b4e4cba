/*
 * Drives the HTTP server through a real QNetworkAccessManager: registering and checking devices,
 * recording requests, scripted faults, a held web login, file upload and download, and the
 * separately built executable. Every request goes through gonder, a coroutine that copies the
 * status, network error, content type and body into a Cevap before the reply is released. The
 * fixture's istek waits for that coroutine on the event loop, and kontrol posts to the /_kontrol/
 * routes, which change how the server answers later requests. sifirla, as a control call or a
 * direct method, clears the recorded requests and the scripted faults.
 */
#include <gtest/gtest.h>

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <nlohmann/json.hpp>
#include <qcoro/qcoronetworkreply.h>

#include "StandinSunucu.h"
#include "support/TestYardim.h"

using standin::json;

namespace {

struct Cevap {
    int durum = 0;
    QNetworkReply::NetworkError hata = QNetworkReply::NoError;
    QByteArray tur;
    QByteArray govde;
};

// A GET ignores govde; a POST sends it with a JSON content type, and the fields are read out
// before deleteLater so the Cevap outlives the reply.
QCoro::Task<Cevap> gonder(QNetworkAccessManager& nam, QString url, QByteArray govde, bool get = false) {
    QNetworkRequest r{QUrl(url)};
    r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* y = get ? nam.get(r) : nam.post(r, govde);
    // Through qcoro this resumes only once the reply has finished, so status, headers and body are
    // complete when read below.
    co_await y;
    Cevap c;
    c.durum = y->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    c.hata = y->error();
    c.tur = y->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    c.govde = y->readAll();
    y->deleteLater();
    co_return c;
}

class StandinTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port; a result of 0 means the server failed to listen.
    void SetUp() override { ASSERT_NE(sunucu.dinle(0), 0); }
    QString url(const QString& yol) { return QStringLiteral("http://%1%2").arg(sunucu.host(), yol); }
    Cevap istek(const QString& yol, const json& j) {
        return test::bekle(gonder(nam, url(yol), QByteArray::fromStdString(j.dump())));
    }
    Cevap kontrol(const QString& ad, const json& j) { return istek("/_kontrol/" + ad, j); }
    // The inner object travels as a JSON text under d, with o null; the server decodes it again
    // before recording it, as kayitlar[0].d["c"] shows.
    static json talep(int s, int i, const json& ic) { return {{"s", s}, {"i", i}, {"d", ic.dump()}, {"o", nullptr}}; }

    standin::StandinSunucu sunucu;
    QNetworkAccessManager nam;
};

}  // namespace

TEST_F(StandinTest, RegistersChecksAndRecords) {
    Cevap c = test::bekle(gonder(nam, url("/virelo/get"), {}, true));
    EXPECT_EQ(c.durum, 200);
    EXPECT_EQ(c.tur, "application/json; charset=utf-8");

    // Registering with c "8SER" answers d {"a":512}; a check with b 512 then gives m 1, while an
    // unknown 999 gives m 10.
    c = istek("/servis/islem", talep(1, 1, {{"a", 0}, {"b", 8}, {"c", "8SER"}}));
    // Both sides are parsed, so spacing in the body does not affect the comparison.
    EXPECT_EQ(json::parse(c.govde.toStdString()), json::parse(R"({"m":1,"d":"{\"a\":512}"})"));
    c = istek("/servis/islem", talep(1, 2, {{"a", 0}, {"b", 512}}));
    EXPECT_EQ(json::parse(c.govde.toStdString())["m"], 1);
    c = istek("/servis/islem", talep(1, 2, {{"a", 0}, {"b", 999}}));
    EXPECT_EQ(json::parse(c.govde.toStdString())["m"], 10);

    // All three islem calls are recorded in the order they arrived.
    const auto kayitlar = sunucu.istekler("islem");
    ASSERT_EQ(kayitlar.size(), 3);
    EXPECT_EQ(kayitlar[0].s, 1);
    EXPECT_EQ(kayitlar[0].d["c"], "8SER");  // the inner text decoded
    EXPECT_TRUE(kayitlar[0].o.is_null());
}

TEST_F(StandinTest, ScriptedFaultsApplyPerOperationAndCount) {
    // Faults match on uc, s and i: the first answers 503 once because of kez 1, the second
    // replaces the body with text that is not JSON.
    kontrol("hata", json::array({{{"uc", "islem"}, {"s", 1}, {"i", 2}, {"durum", 503}, {"kez", 1}},
                                 {{"uc", "islem"}, {"s", 1}, {"i", 1}, {"govde", "not json"}}}));
    EXPECT_EQ(istek("/servis/islem", talep(1, 2, {{"b", 1}})).durum, 503);
    EXPECT_EQ(istek("/servis/islem", talep(1, 2, {{"b", 1}})).durum, 200);  // used up
    EXPECT_EQ(istek("/servis/islem", talep(1, 1, {})).govde, QByteArray("not json"));

    // With tur kopar the connection is dropped, so the reply carries a network error instead of a
    // status.
    kontrol("hata", {{"uc", "get"}, {"tur", "kopar"}});
    EXPECT_NE(test::bekle(gonder(nam, url("/servis/get"), {}, true)).hata, QNetworkReply::NoError);

    kontrol("sifirla", nullptr);
    EXPECT_TRUE(sunucu.istekler().isEmpty());
    EXPECT_EQ(istek("/servis/islem", talep(1, 1, {})).durum, 200);
    // An unknown tur is refused with 400 and installs nothing.
    EXPECT_EQ(kontrol("hata", {{"tur", "nonsense"}}).durum, 400);
}

// With tur askida the server keeps the request open: after 300 ms of event processing the
// coroutine has not resumed, and only sifirla lets the reply finish.
TEST_F(StandinTest, HungRequestLeavesTheLoopRunningAndResetClosesIt) {
    kontrol("hata", {{"uc", "islem"}, {"tur", "askida"}});
    bool bitti = false;
    const QString adres = url("/servis/islem");
    auto f = [&]() -> QCoro::Task<> {
        co_await gonder(nam, adres, QByteArray("{}"));
        bitti = true;
    };
    auto t = f();
    test::olaylariIsle(300);
    EXPECT_FALSE(bitti);
    sunucu.sifirla();
    EXPECT_TRUE(test::bekleKi([&] { return bitti; }));
}

// The request to /servis/Long stays unanswered until a webgiris control call names the same code;
// the control reply says a request was waiting, and the held request then gets m 1 with session
// "demo-oturum-41".
TEST_F(StandinTest, WebLoginWaitsForTheControlCall) {
    QNetworkAccessManager nam2;
    std::optional<Cevap> c;
    const QByteArray govde = QByteArray::fromStdString(talep(4, 7, {{"e", "KOD1"}}).dump());
    const QString adres = url("/servis/Long");
    auto f = [&]() -> QCoro::Task<> { c = co_await gonder(nam2, adres, govde); };
    auto t = f();
    test::olaylariIsle(200);
    EXPECT_FALSE(c.has_value());
    EXPECT_EQ(kontrol("webgiris", {{"kod", "KOD1"}, {"eposta", "ogretmen@okul.example"}}).govde,
              R"({"bekleyenVardi":true})");
    ASSERT_TRUE(test::bekleKi([&] { return c.has_value(); }));
    const json j = json::parse(c->govde.toStdString());
    EXPECT_EQ(j["m"], 1);
    EXPECT_EQ(json::parse(j["d"].get<std::string>())["b"], "demo-oturum-41");
}

TEST_F(StandinTest, UploadThenDownloadByName) {
    // The multipart body is made on the heap and reparented to the reply, so it stays alive for
    // the whole upload and is deleted together with the reply.
    auto* mp = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart talepParca, dosya;
    talepParca.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"talep\"");
    talepParca.setBody(QByteArray::fromStdString(talep(2, 2, json::object()).dump()));
    dosya.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"file\"; filename=\"a.png\"");
    // The length is given explicitly because the bytes contain a zero, which would otherwise end
    // the array early.
    dosya.setBody(QByteArray("\x89PNG\0\1", 6));
    mp->append(talepParca);
    mp->append(dosya);
    QNetworkReply* y = nam.post(QNetworkRequest(QUrl(url("/servis/DosyaYukle"))), mp);
    mp->setParent(y);
    test::bekleKi([&] { return y->isFinished(); });
    EXPECT_EQ(json::parse(y->readAll().toStdString())["d"], R"({"a":"a.png"})");
    y->deleteLater();
    // The talep part of the multipart upload is recorded like any other request, with its s of 2.
    EXPECT_EQ(sunucu.istekler("DosyaYukle").at(0).s, 2);

    auto* mp2 = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart t2;
    t2.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"talep\"");
    t2.setBody(QByteArray::fromStdString(talep(2, 8, {{"a", "a.png"}}).dump()));
    mp2->append(t2);
    // Downloading by the name returned from the upload gives back the same six bytes.
    QNetworkReply* y2 = nam.post(QNetworkRequest(QUrl(url("/servis/DosyaIndir"))), mp2);
    mp2->setParent(y2);
    test::bekleKi([&] { return y2->isFinished(); });
    EXPECT_EQ(y2->readAll(), QByteArray("\x89PNG\0\1", 6));
    y2->deleteLater();
}

// Started with argument 0, the executable must print "PORT <n>" as its first line; mid(5) drops
// the "PORT " prefix before parsing the number.
TEST(StandinExecutable, PrintsItsPortFirst) {
    QProcess p;
    p.start(QStringLiteral(VIRELO_BINARY_DIR "/tools/standin/virelo-standin"), {"0"});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(test::bekleKi([&] { return p.canReadLine(); }));
    const QString satir = QString::fromUtf8(p.readLine()).trimmed();
    ASSERT_TRUE(satir.startsWith("PORT "));
    const int port = satir.mid(5).toInt();
    EXPECT_GT(port, 0);
    QNetworkAccessManager nam;
    Cevap c = test::bekle(gonder(nam, QStringLiteral("http://127.0.0.1:%1/servis/get").arg(port), {}, true));
    EXPECT_EQ(c.durum, 200);
    // The process is killed and waited for so it does not outlive the test.
    p.kill();
    p.waitForFinished();
}
