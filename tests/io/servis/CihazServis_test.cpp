/*
 * Tests CihazServis's device registration and start-up check against ServisFixture's test server.
 * SetUp creates sda and sdb directories under a temporary root, gives the service a shell runner
 * whose output is a fixed disk table, and replaces the welcome-screen callback with a counter.
 * basla resets the device, user and service state and runs init(8), modelling one program start.
 * The record under GenelKutuServis::ch() survives between calls. Helpers read the islem requests
 * the server received, the log entries of one location and the decrypted stored id.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "io/Sifreleme.h"
#include "io/servis/ServisFixture.h"
#include "io/servis/cihaz/CihazServis.h"
#include "io/servis/cihaz/disk/KabukCalistirici.h"
#include "io/servis/kullanici/KullaniciData.h"
#include "io/veritabani/GenelKutuServis.h"

using standin::json;

namespace {

class LsblkKabugu : public KabukCalistirici {
public:
    QCoro::Task<QString> calistir(QString, QStringList) override {
        QString c = cikti;  // co_return of a member would move from it
        co_return c;
    }
    QString cikti;
};

// A removable disk (RM 1) is listed before a fixed one (RM 0). The uid uses the fixed disk's
// serial, so this order shows that removables are skipped.
const QString kSabitDisk =
    "SERIAL           RM NAME          SIZE MODEL\n"
    "STICK-1           1 sdb    16008609792 Flash Disk\n"
    "S3Z9NB0K123456A   0 sda   500107862016 Samsung SSD 860\n";
// Only a removable disk, so no fixed serial is available.
const QString kSadeceCikarilabilir =
    "SERIAL           RM NAME          SIZE MODEL\n"
    "STICK-1           1 sdb    16008609792 Flash Disk\n";

class CihazServisTest : public ServisFixture {
protected:
    void SetUp() override {
        ServisFixture::SetUp();
        ASSERT_TRUE(sys.isValid());
        QDir(sys.path()).mkdir("sda");
        QDir(sys.path()).mkdir("sdb");
        kabuk = std::make_shared<LsblkKabugu>();
        kabuk->cikti = kSabitDisk;
        CihazServis::inst().testIcinDiskler(kabuk, sys.path());
        CihazServis::inst().testIcinSifirla();
        // The welcome-screen step only counts calls, so tests see how often the service sends the
        // board back without opening a screen.
        GenelAyar::inst().karsilamaCallback = [this]() -> QCoro::Task<> {
            ++karsilama;
            co_return;
        };
    }
    void TearDown() override {
        // Cleared so that a lambda capturing this fixture is not left in the global settings after
        // the fixture is destroyed.
        GenelAyar::inst().karsilamaCallback = nullptr;
        ServisFixture::TearDown();
    }
    // A new start of the program: the device record is made afresh.
    void basla() {
        CihazData::inst().testIcinSifirla();
        KullaniciServis::inst().testIcinSifirla();
        CihazServis::inst().testIcinSifirla();
        test::bekle(CihazServis::inst().init(8));
    }
    // The log's entries of one location, oldest first.
    static QStringList loglar(const QString& konum) {
        QStringList l;
        for (const auto& k : GenelKutuServis::lg().degerler())
            if (k->konum == konum) l << k->mesaj;
        return l;
    }
    std::vector<std::pair<int, int>> islemler() const {
        std::vector<std::pair<int, int>> l;
        // Each pair is the s and i of one islem request, with -1 where absent, in arrival order.
        for (const auto& r : sunucu.istekler("islem")) l.emplace_back(r.s.value_or(-1), r.i.value_or(-1));
        return l;
    }
    QString kayitliId() const {
        const auto d = GenelKutuServis::ch().degerler();
        // Decrypts the first stored record's id; gives an empty string when there is no record.
        return d.empty() ? QString() : Sifreleme::sifreCoz(d.front()->cihazId);
    }

    QTemporaryDir sys;
    std::shared_ptr<LsblkKabugu> kabuk;
    int karsilama = 0;
};

using Islemler = std::vector<std::pair<int, int>>;

// The version the top CMakeLists.txt gives the project, read from the file itself.
QString projeSurumu() {
    QFile f(QStringLiteral(VIRELO_SOURCE_DIR "/CMakeLists.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Captures the digits and dots after VERSION in project(virelo VERSION …). An unreadable file
    // or no match gives an empty string, which the version test asserts against.
    const auto m = QRegularExpression(QStringLiteral(R"(project\(\s*virelo\s+VERSION\s+([0-9][0-9.]*))"))
                       .match(QString::fromUtf8(f.readAll()));
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

TEST_F(CihazServisTest, FirstStartRegistersAndTheNextOnlyChecks) {
    basla();
    const CihazData& c = CihazData::inst();
    EXPECT_EQ(c.uid, "8S3Z9NB0K123456A");  // the first fixed disk, not the stick
    EXPECT_EQ(c.platform, 7);
    EXPECT_TRUE(c.aciklama.startsWith("machineId:"));
    EXPECT_TRUE(c.aciklama.contains(" prettyName:"));
    // The id from the registration reply is kept in CihazData and, encrypted, in the one stored
    // record.
    EXPECT_EQ(c.cihazId, 512);
    // A first start sends exactly one islem request, (1, 1), which is the registration.
    EXPECT_EQ(islemler(), (Islemler{{1, 1}}));
    ASSERT_EQ(GenelKutuServis::ch().uzunluk(), 1);
    EXPECT_EQ(kayitliId(), "512");
    EXPECT_NE(GenelKutuServis::ch().degerler().front()->cihazId, "512");  // stored encrypted
    EXPECT_EQ(GenelKutuServis::ch().degerler().front()->uid, "8S3Z9NB0K123456A");

    const auto kayit = sunucu.istekler("islem").at(0);
    EXPECT_TRUE(kayit.o.is_null());
    // The registration body must carry exactly these keys; collecting them in iteration order
    // makes the order part of the comparison.
    const std::vector<std::string> anahtarlar = {"a", "b", "c", "d", "e", "f", "g", "h", "j", "k", "m", "n", "o"};
    std::vector<std::string> gelen;
    for (auto it = kayit.d.begin(); it != kayit.d.end(); ++it) gelen.push_back(it.key());
    EXPECT_EQ(gelen, anahtarlar);
    EXPECT_EQ(kayit.d["b"], 8);
    EXPECT_EQ(kayit.d["c"], "8S3Z9NB0K123456A");

    basla();
    // The second start finds a stored id, so it only checks: (1, 2) is added and there is no new
    // registration.
    EXPECT_EQ(islemler(), (Islemler{{1, 1}, {1, 2}}));
    const auto kontrol = sunucu.istekler("islem").at(1);
    gelen.clear();
    for (auto it = kontrol.d.begin(); it != kontrol.d.end(); ++it) gelen.push_back(it.key());
    // The check sends fewer keys than the registration.
    EXPECT_EQ(gelen, (std::vector<std::string>{"a", "b", "c", "d", "e", "g", "h"}));
    EXPECT_EQ(kontrol.d["a"], 0);  // nobody signed in
    EXPECT_EQ(kontrol.d["b"], 512);
    EXPECT_EQ(GenelKutuServis::ch().uzunluk(), 1);
}

TEST_F(CihazServisTest, CheckAnsweredTenRegistersAgainInTheSameRecord) {
    basla();
    const auto anahtar = GenelKutuServis::ch().girisler().front().first;
    // The server answers the next check with m 10.
    hata({{"uc", "islem"}, {"s", 1}, {"i", 2}, {"m", 10}, {"d", "{}"}});
    basla();
    // The check is followed by a registration in the same start. Its reply, 513, overwrites the
    // existing record under the same key instead of adding a second one.
    EXPECT_EQ(islemler(), (Islemler{{1, 1}, {1, 2}, {1, 1}}));
    EXPECT_EQ(CihazData::inst().cihazId, 513);
    ASSERT_EQ(GenelKutuServis::ch().uzunluk(), 1);
    EXPECT_EQ(GenelKutuServis::ch().girisler().front().first, anahtar);
    EXPECT_EQ(kayitliId(), "513");
}

// The program's own version, not one a test wrote into the record, reaches both requests.
TEST_F(CihazServisTest, BothRequestsCarryTheBuildsVersion) {
    const QString surum = projeSurumu();
    ASSERT_FALSE(surum.isEmpty());
    basla();
    EXPECT_EQ(CihazData::inst().surum, surum);
    // getSurumSayi drops the dots, so a version 1.2.3 would give 123.
    EXPECT_EQ(CihazData::inst().getSurumSayi(), QString(surum).remove('.').toLongLong());
    basla();
    const auto istekler = sunucu.istekler("islem");
    ASSERT_EQ(istekler.size(), 2);
    EXPECT_EQ(istekler.at(0).d["g"], projeSurumu().toStdString());  // registration
    EXPECT_EQ(istekler.at(1).d["e"], projeSurumu().toStdString());  // check
}

TEST_F(CihazServisTest, CheckAnsweredElevenSignsOutAndGoesToTheWelcomeScreen) {
    basla();
    auto k = std::make_shared<KullaniciData>();
    k->kullaniciId = 41;
    k->eposta = "ogretmen@okul.example";
    // A signed-in user with id 41, so the check carries 41 and the sign-out has something to
    // remove.
    test::bekle(KullaniciServis::inst().setKullaniciData(k));
    // A non-zero last sync time that the sign-out must reset to 0.
    ayar().setEsitlemeSonKontrolUtc(1700000000);
    hata({{"uc", "islem"}, {"s", 1}, {"i", 2}, {"m", 11}, {"d", "{}"}});
    // Only the device state is reset, not KullaniciServis, so the cached user is still present for
    // the check.
    CihazData::inst().testIcinSifirla();
    test::bekle(CihazServis::inst().init(8));  // the cached user still answers the check
    EXPECT_EQ(sunucu.istekler("islem").last().d["a"], 41);
    // Pending events are processed before the sign-out's effects are checked.
    test::olaylariIsle(20);
    EXPECT_EQ(GenelKutuServis::kl().uzunluk(), 0);
    EXPECT_EQ(ayar().esitlemeSonKontrolUtc(), 0);
    EXPECT_EQ(karsilama, 1);
    EXPECT_EQ(islemler(), (Islemler{{1, 1}, {1, 2}}));  // no new registration
}

// The welcome screen's start-up checks again: a service that keeps answering 11
// sends the board back once in a run, then the start-up goes on.
TEST_F(CihazServisTest, ElevenSendsTheBoardBackToTheWelcomeScreenOncePerRun) {
    basla();
    hata({{"uc", "islem"}, {"s", 1}, {"i", 2}, {"m", 11}, {"d", "{}"}});
    basla();
    test::olaylariIsle(20);
    EXPECT_EQ(karsilama, 1);
    // The welcome screen's start-up, in the same run.
    for (int k = 0; k < 3; ++k) {
        CihazData::inst().testIcinSifirla();
        test::bekle(CihazServis::inst().init(8));
        test::olaylariIsle(20);
    }
    // Still 1: after the first time in a run, an 11 is only logged and the start-up goes on.
    EXPECT_EQ(karsilama, 1);
    // Each of the three inits sends a check, (1, 2), and none registers again.
    EXPECT_EQ(islemler(), (Islemler{{1, 1}, {1, 2}, {1, 2}, {1, 2}, {1, 2}}));
    EXPECT_EQ(CihazData::inst().cihazId, 512);  // the registration stays
    const QStringList log = loglar("CihazServis->kontrolEt");
    // One entry per check: four checks, the first logging the return and the second the going on.
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[0].contains("back to the welcome screen")) << log[0].toStdString();
    EXPECT_TRUE(log[1].contains("going on to the session routing")) << log[1].toStdString();

    // A new run may go back once more.
    basla();
    test::olaylariIsle(20);
    EXPECT_EQ(karsilama, 2);
}

TEST_F(CihazServisTest, AReplyWithoutAnIdStoresZeroSoTheNextStartRegisters) {
    // One reply with m 1 and a d without an id; kez limits it to a single use.
    hata({{"uc", "islem"}, {"s", 1}, {"i", 1}, {"m", 1}, {"d", "{}"}, {"kez", 1}});
    basla();
    // The missing id is stored as 0, and a stored 0 makes the next start register again instead of
    // only checking.
    EXPECT_EQ(kayitliId(), "0");
    basla();
    EXPECT_EQ(islemler(), (Islemler{{1, 1}, {1, 1}}));
    EXPECT_EQ(kayitliId(), "512");
}

TEST_F(CihazServisTest, ANewFixedDiskOrOnlySticksChangeTheUid) {
    basla();
    kabuk->cikti = kSadeceCikarilabilir;
    basla();
    // With no fixed disk serial, the uid becomes 8 followed by the machine id.
    EXPECT_EQ(CihazData::inst().uid, "8" + CihazData::makineKimligi());
    EXPECT_EQ(islemler(), (Islemler{{1, 1}, {1, 1}}));  // the uid changed: registered again
    EXPECT_EQ(GenelKutuServis::ch().degerler().front()->uid, "8" + CihazData::makineKimligi());
}

TEST_F(CihazServisTest, WithoutTheServiceTheStoredIdStays) {
    basla();
    // A port with nothing listening, so every request fails to connect.
    const quint16 p = kapaliPort();
    hostAyarla(QStringLiteral("127.0.0.1:%1").arg(p));
    KorvistaServis::inst().testIcinSifirla();
    CihazData::inst().testIcinSifirla();
    CihazData::inst().uygulamaNo = 8;
    test::bekle(CihazServis::inst().init(8));
    EXPECT_EQ(CihazData::inst().cihazId, 512);
    // A direct registration also fails and returns false, and the stored id is left unchanged.
    EXPECT_FALSE(test::bekle(CihazServis::inst()._cihaziEkle()));
    EXPECT_EQ(kayitliId(), "512");
}

TEST_F(CihazServisTest, UnreadableStoredIdCountsAsZero) {
    auto kayit = std::make_shared<Cihaz>();
    // Plain text where an encrypted id is expected, so it cannot be decrypted to a number.
    kayit->cihazId = "bozuk";
    kayit->uid = "8S3Z9NB0K123456A";
    test::bekle(GenelKutuServis::ch().add(kayit));
    // An undecryptable id reads as 0, which counts as unregistered.
    EXPECT_EQ(test::bekle(CihazServis::inst()._getLocaldeKayitliCihazId()), 0);
    basla();
    // So this start registers, replacing the bad record rather than adding a second one.
    EXPECT_EQ(islemler(), (Islemler{{1, 1}}));
    EXPECT_EQ(GenelKutuServis::ch().uzunluk(), 1);
    EXPECT_EQ(kayitliId(), "512");

    kayit = GenelKutuServis::ch().degerler().front();
    // Encrypted but not all digits: "12a" also reads as 0, not 12.
    kayit->cihazId = Sifreleme::sifrele("12a");
    test::bekle(kayit->kaydet());
    EXPECT_EQ(test::bekle(CihazServis::inst()._getLocaldeKayitliCihazId()), 0);
}

TEST_F(CihazServisTest, BadRepliesEndInitWithoutFailing) {
    // Three malformed d bodies, each returned with m 1.
    for (const json& d : {json("not json"), json("[1]"), json(R"({"a":"512"})")}) {
        sunucu.sifirla();
        hata({{"uc", "islem"}, {"m", 1}, {"d", d}});
        EXPECT_NO_THROW(basla());
        // init absorbs the bad reply: the id stays 0, while the uid, set before the request,
        // remains.
        EXPECT_EQ(CihazData::inst().cihazId, 0);
        EXPECT_EQ(CihazData::inst().uid, "8S3Z9NB0K123456A");  // the fields set before stay
    }
    // None of the failed registrations stored a record.
    EXPECT_EQ(GenelKutuServis::ch().uzunluk(), 0);
}

TEST(CihazLocale, CheckLocaleText) {
    // In these cases the second text is used only when it begins with the first: tr with
    // tr_TR.UTF-8 gives tr_TR.UTF-8, but tr_TR with en_US.UTF-8 keeps tr_TR.
    EXPECT_EQ(CihazServis::kontrolLocaleMetni("tr", "tr_TR.UTF-8"), "tr_TR.UTF-8");
    EXPECT_EQ(CihazServis::kontrolLocaleMetni("tr_TR", "en_US.UTF-8"), "tr_TR");
    EXPECT_EQ(CihazServis::kontrolLocaleMetni("en", "C.UTF-8"), "en");
    EXPECT_EQ(CihazServis::kontrolLocaleMetni("zh", "zh_Hant_TW"), "zh_Hant_TW");
}
