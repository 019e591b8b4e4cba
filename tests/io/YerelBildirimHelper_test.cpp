/*
 * Tests YerelBildirimHelper's permission check and the D-Bus notification service it can use. The
 * first fixture installs a service object whose permission answer, failures and recorded posts are
 * driven by flags, resets the helper's static state before and after each test, and sets the two
 * DilGenel texts that a posted notification carries. The second fixture starts a private
 * dbus-daemon and connects a client to the address it prints. It can later register a notification
 * server object on a second connection, so a test can compare the service's behaviour before and
 * after a server owns the name.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include "ayar/AyarTestFixture.h"
#include "ayar/dil/DilGenel.h"
#include "io/YerelBildirimHelper.h"

namespace {

// Answers the permission query from a flag and records the notifications.
class SahteBildirimServisi : public MasaustuBildirimServisi {
public:
    // The answer izinVarMi gives; bildir can turn it on when bildirIzinVerir is set.
    bool izin = false;
    // Makes izinVarMi throw before answering, so the helper's error path runs and nothing is
    // posted.
    bool izinSorusuHata = false;
    // Makes bildir throw before recording, so nothing is appended to bildirimler.
    bool bildirHata = false;
    // The post grants the permission, as a phone's prompt would.
    bool bildirIzinVerir = false;
    struct Kayit {
        int id;
        QString kanal, baslik, govde;
    };
    // Every successful bildir call, in call order, for the tests to count and inspect.
    std::vector<Kayit> bildirimler;

    QCoro::Task<bool> izinVarMi() override {
        if (izinSorusuHata) throw std::runtime_error("permission query failed");
        co_return izin;
    }
    // The post is recorded before permission is granted, so the post that grants it is itself
    // counted.
    QCoro::Task<> bildir(int id, QString kanal, QString baslik, QString govde) override {
        if (bildirHata) throw std::runtime_error("notification failed");
        bildirimler.push_back({id, kanal, baslik, govde});
        if (bildirIzinVerir) izin = true;
        co_return;
    }
};

class YerelBildirimTest : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        // Resets the helper's test state first, then installs this fixture's service for the
        // test's calls.
        YerelBildirimHelper::testIcinSifirla();
        YerelBildirimHelper::setServis(sahte);
        // The notification's title and body are read from these two texts, as the
        // missing-permission test checks.
        DilGenel::inst().yardim = "Yardım";
        DilGenel::inst().yardimMenusuOgretici = "Yardım menüsünde öğreticiler var";
    }
    void TearDown() override {
        YerelBildirimHelper::testIcinSifirla();
        AyarTestFixture::TearDown();
    }
    // Counts log entries whose konum equals the given location, so a test can confirm that each
    // failure produced exactly one entry.
    int logSayisi(const QString& konum) {
        int n = 0;
        for (auto& l : GenelKutuServis::lg().degerler()) n += l->konum == konum;
        return n;
    }
    std::shared_ptr<SahteBildirimServisi> sahte = std::make_shared<SahteBildirimServisi>();
};

}  // namespace

TEST_F(YerelBildirimTest, GrantedPermissionPostsNothing) {
    sahte->izin = true;
    test::bekle(YerelBildirimHelper::init());
    EXPECT_TRUE(sahte->bildirimler.empty());
    // Even when no post is needed, init still sets the accent colour the helper reports.
    EXPECT_EQ(YerelBildirimHelper::vurguRengi().rgba(), 0xFF295ACDu);
}

TEST_F(YerelBildirimTest, MissingPermissionPostsExactlyOnePerCheckWithId3) {
    test::bekle(YerelBildirimHelper::izinKontrol());
    test::bekle(YerelBildirimHelper::izinKontrol());
    // Each check without permission posts again: two checks give two posts, all with id 3 on
    // channel izin.
    ASSERT_EQ(sahte->bildirimler.size(), 2u);
    for (auto& b : sahte->bildirimler) {
        EXPECT_EQ(b.id, 3);
        EXPECT_EQ(b.kanal, "izin");
        EXPECT_EQ(b.baslik, "Yardım");
        EXPECT_EQ(b.govde, "Yardım menüsünde öğreticiler var");
    }
    EXPECT_EQ(YerelBildirimHelper::kanallar(), QStringList{"izin"});
    // Once the post grants it, later checks post nothing.
    sahte->bildirIzinVerir = true;
    test::bekle(YerelBildirimHelper::izinKontrol());
    test::bekle(YerelBildirimHelper::izinKontrol());
    // The first of these checks still finds no permission, so it posts and the post grants
    // permission; the second finds permission and posts nothing, so the count goes from 2 to 3.
    EXPECT_EQ(sahte->bildirimler.size(), 3u);
}

TEST_F(YerelBildirimTest, FailuresAreLoggedAndEndTheCheck) {
    const QString konum = "YerelBildirimHelper->_izinIslemleri";
    sahte->izinSorusuHata = true;
    // The runtime_error from the permission query does not escape izinKontrol; it is logged under
    // konum instead.
    EXPECT_NO_THROW(test::bekle(YerelBildirimHelper::izinKontrol()));
    EXPECT_TRUE(sahte->bildirimler.empty());
    // Polls until exactly one entry exists under the helper's location.
    EXPECT_TRUE(test::bekleKi([&] { return logSayisi(konum) == 1; }));

    sahte->izinSorusuHata = false;
    sahte->bildirHata = true;
    EXPECT_NO_THROW(test::bekle(YerelBildirimHelper::izinKontrol()));
    // The failing post is logged under the same location, bringing the count to 2.
    EXPECT_TRUE(test::bekleKi([&] { return logSayisi(konum) == 2; }));
}

// The real service on a private bus: a dbus-daemon of the test's own with a
// notification server object on a second connection.
namespace {

// Exports Notify on the org.freedesktop.Notifications interface and keeps each call's arguments
// for the test to inspect.
class BildirimSunucusu : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Kayit {
        QString uygulama;
        uint yerineGecen;
        QString baslik, govde;
        QVariantMap ipuclari;
    };
    std::vector<Kayit> gelenler;

public slots:
    uint Notify(const QString& uygulama, uint yerineGecen, const QString&, const QString& baslik,
                const QString& govde, const QStringList&, const QVariantMap& ipuclari, int) {
        gelenler.push_back({uygulama, yerineGecen, baslik, govde, ipuclari});
        // Returns the replaced id when one was given and 1 otherwise, so a caller always receives
        // a non-zero id.
        return yerineGecen ? yerineGecen : 1;
    }
};

class OzelDBus : public ::testing::Test {
protected:
    void SetUp() override {
        // --print-address makes the daemon write its bus address as the first line of its standard
        // output, which SetUp then reads.
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(daemon.waitForStarted(5000));
        // Waits up to 10 seconds for that line, because reading before it arrives would give no
        // address.
        ASSERT_TRUE(test::bekleKi([&] { return daemon.canReadLine(); }, 10000));
        adres = QString::fromUtf8(daemon.readLine()).trimmed();
        // A named connection, so TearDown can drop it with disconnectFromBus.
        istemci = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(adres, "h1-istemci"));
        ASSERT_TRUE(istemci->isConnected());
    }
    void TearDown() override {
        // The client is released and both named connections are dropped before the daemon is
        // killed.
        istemci.reset();
        QDBusConnection::disconnectFromBus("h1-istemci");
        QDBusConnection::disconnectFromBus("h1-sunucu");
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    // Registers the server object on a second connection and claims the service name, after which
    // the client's queries can see it.
    void sunucuyuBaslat() {
        auto s = QDBusConnection::connectToBus(adres, "h1-sunucu");
        ASSERT_TRUE(s.registerObject(DBusBildirimServisi::nesneYolu, &sunucu, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(s.registerService(DBusBildirimServisi::servisAdi));
    }
    QProcess daemon;
    QString adres;
    std::unique_ptr<QDBusConnection> istemci;
    BildirimSunucusu sunucu;
};

}  // namespace

TEST_F(OzelDBus, ServiceOnTheBusCountsAsGrantedAndReceivesTheNotification) {
    // Before any server registers, the query answers false and a post throws, because nobody owns
    // the service name.
    DBusBildirimServisi servis(*istemci);
    EXPECT_FALSE(test::bekle(servis.izinVarMi()));
    EXPECT_THROW(test::bekle(servis.bildir(3, "izin", "b", "g")), std::runtime_error);

    sunucuyuBaslat();
    EXPECT_TRUE(test::bekle(servis.izinVarMi()));
    test::bekle(servis.bildir(3, "izin", "Yardım", "Gövde ğüş"));
    ASSERT_EQ(sunucu.gelenler.size(), 1u);
    const auto& g = sunucu.gelenler.front();
    EXPECT_EQ(g.uygulama, "Virelo Desktop");
    // The id passed to bildir goes out as the replaced id, and the channel goes out as the x-kanal
    // hint.
    EXPECT_EQ(g.yerineGecen, 3u);
    EXPECT_EQ(g.baslik, "Yardım");
    EXPECT_EQ(g.govde, "Gövde ğüş");
    EXPECT_EQ(g.ipuclari.value("x-kanal").toString(), "izin");
}

TEST_F(OzelDBus, NoSessionBusFailsTheQuery) {
    // A bus path that cannot exist makes the connection fail, and the query throws rather than
    // answering false.
    DBusBildirimServisi servis(QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), "h1-yok"));
    EXPECT_THROW(test::bekle(servis.izinVarMi()), std::runtime_error);
    QDBusConnection::disconnectFromBus("h1-yok");
}

#include "YerelBildirimHelper_test.moc"
