// Remote commands over a slow database: the server takes its time before a
// write lands and is acknowledged. A shutdown or restart waits for its reset
// however long that takes, runs once, and only with the reset on the server;
// mute and unmute do not wait for it.

#include "virelodesktop/dinleyici/DinleyiciFixture.h"

#include <chrono>
#include <qcoro/qcorotimer.h>

#include "io/servis/RestApiBase.h"

using namespace test::dinleyici;

namespace {

constexpr int kGecikmeMs = 10000;
// Far beyond the delay: only a command that never comes runs into it.
constexpr int kCokBekleMs = 60000;

// The system volume, with the server's command child at each call.
class AnliSesSeviyesi : public SesSeviyesi {
public:
    QCoro::Task<> sessizYap(bool sessiz) override {
        cagrilar.push_back(sessiz);
        anindakiDeger.push_back(deger());
        co_return;
    }
    std::function<Json()> deger;
    std::vector<bool> cagrilar;
    std::vector<Json> anindakiDeger;
};

// The machine's shutdown program takes its time before it returns.
class YavasKabuk : public KayitKabuk {
public:
    QCoro::Task<QString> calistir(QString program, QStringList argumanlar) override {
        calistirilanlar << (QStringList{program} + argumanlar).join(' ');
        co_await QCoro::sleepFor(std::chrono::milliseconds(3000));
        co_return QString();
    }
};

class KomutSifirlamaTest : public DinleyiciFixture {
protected:
    void SetUp() override {
        DinleyiciFixture::SetUp();
        // Each case has its own stand-in port: the service roots must probe it anew.
        ApiServis::inst().testIcinSifirla();
        KorvistaServis::inst().testIcinSifirla();
    }
    // Every write the server holds has landed.
    bool yazmalarIndi() { return test::bekleKi([&] { return rtdb().bekleyenYazmaSayisi() == 0; }, kCokBekleMs); }
    QStringList komutLoglari() { return loglar().filter("TahtaDinleyici->_komutGeldi: "); }
};

struct MakineKomutu {
    const char* ad;
    int komut;
    QString cagri;   // what the board side was asked
    QString kabuk;   // the program run for it
};

const std::vector<MakineKomutu> makineKomutlari = {
    {"shut down", 1, "kapat", "shutdown -h now"},
    {"restart", 2, "yenidenBaslat", "shutdown -r now"},
};

}  // namespace

TEST_F(KomutSifirlamaTest, AShutdownOrRestartRunsOnceItsLateResetIsOnTheServer) {
    baslat();
    rtdb().setYazmaGecikmesiMs(kGecikmeMs);
    for (const MakineKomutu& k : makineKomutlari) {
        SCOPED_TRACE(k.ad);
        ortam->komutlar.clear();
        ortam->komutAnindakiDeger.clear();
        kabuk->calistirilanlar.clear();
        rtdb().yaz(tahta("c"), k.komut);
        ASSERT_TRUE(test::bekleKi([&] { return !ortam->komutlar.isEmpty(); }, kCokBekleMs))
            << komutLoglari().join('\n').toStdString();
        ASSERT_TRUE(yazmalarIndi());
        test::olaylariIsle(200);
        EXPECT_EQ(ortam->komutlar.join(' ').toStdString(), k.cagri.toStdString());
        EXPECT_EQ(kabuk->calistirilanlar.join('|').toStdString(), k.kabuk.toStdString());
        // The reset had landed when the machine command ran.
        EXPECT_EQ(ortam->komutAnindakiDeger, std::vector<Json>{Json(0)});
        EXPECT_EQ(rtdb().deger(tahta("c")), Json(0));
    }
    EXPECT_TRUE(notlar.isEmpty()) << notlar.join('|').toStdString();
    EXPECT_TRUE(komutLoglari().filter("not run").isEmpty()) << komutLoglari().join('\n').toStdString();
}

TEST_F(KomutSifirlamaTest, ARenewalOrADroppedConnectionWhileTheResetIsOnItsWayStillRunsItOnce) {
    baslat();
    dinleyici->veritabani()->setYenidenBaglanmaMs(300, 300);
    rtdb().setYazmaGecikmesiMs(kGecikmeMs);
    struct Durum {
        const char* ad;
        std::function<void()> araya;  // what happens while the reset is held
    };
    const std::vector<Durum> durumlar = {
        // The new subscriptions get the command again: the server still holds it.
        {"renewal", [&] {
             bildir(true);
             ASSERT_TRUE(test::bekleKi([&] { return rtdb().alinanlar().contains("q " + tahta("c")); }));
             ASSERT_TRUE(test::bekleKi([&] { return abonelikSayisi() == 8; }));
             test::olaylariIsle(200);
         }},
        // The reset lands without its acknowledgement; the client sends it again.
        {"dropped connection", [&] {
             rtdb().baglantilariKopar();
             ASSERT_TRUE(test::bekleKi([&] { return rtdb().alinanlar().filter("p " + tahta("c")).size() >= 2; },
                                       kCokBekleMs));
         }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ortam->komutlar.clear();
        ortam->komutAnindakiDeger.clear();
        kabuk->calistirilanlar.clear();
        rtdb().alinanlariTemizle();
        rtdb().yaz(tahta("c"), 2);
        ASSERT_TRUE(test::bekleKi([&] { return rtdb().alinanlar().contains("p " + tahta("c")); }));
        d.araya();
        ASSERT_TRUE(test::bekleKi([&] { return !ortam->komutlar.isEmpty(); }, kCokBekleMs))
            << komutLoglari().join('\n').toStdString();
        ASSERT_TRUE(yazmalarIndi());
        test::olaylariIsle(200);
        EXPECT_EQ(ortam->komutlar.join(' ').toStdString(), "yenidenBaslat");
        EXPECT_EQ(kabuk->calistirilanlar.join('|').toStdString(), "shutdown -r now");
        EXPECT_EQ(ortam->komutAnindakiDeger, std::vector<Json>{Json(0)});
        EXPECT_EQ(rtdb().deger(tahta("c")), Json(0));
    }
}

TEST_F(KomutSifirlamaTest, ARestartWhoseResetNeverLandsNeverRuns) {
    baslat();
    rtdb().setCevapsizAksiyonlar({"p"});
    rtdb().yaz(tahta("c"), 2);
    // Logged once it has waited a while; still waiting, not run.
    ASSERT_TRUE(test::bekleKi([&] { return !komutLoglari().filter("Command 2 waits for its reset").isEmpty(); },
                              kCokBekleMs));
    EXPECT_TRUE(ortam->komutlar.isEmpty());
    EXPECT_TRUE(kabuk->calistirilanlar.isEmpty());
    EXPECT_TRUE(notlar.isEmpty()) << "waiting is no fault";
}

TEST_F(KomutSifirlamaTest, MuteAndUnmuteDoNotWaitForTheReset) {
    auto sesAnli = std::make_shared<AnliSesSeviyesi>();
    sesAnli->deger = [this] { return rtdb().deger(tahta("c")); };
    SesSeviyesi::setInst(sesAnli);
    baslat();
    rtdb().setYazmaGecikmesiMs(kGecikmeMs);
    const std::vector<std::pair<int, bool>> durumlar = {{3, true}, {4, false}};
    for (const auto& [komut, sessiz] : durumlar) {
        SCOPED_TRACE(komut);
        sesAnli->cagrilar.clear();
        sesAnli->anindakiDeger.clear();
        rtdb().yaz(tahta("c"), komut);
        ASSERT_TRUE(test::bekleKi([&] { return !sesAnli->cagrilar.empty(); }, kCokBekleMs));
        EXPECT_EQ(sesAnli->cagrilar, std::vector<bool>{sessiz});
        // The volume changed while the reset was still on its way.
        EXPECT_EQ(sesAnli->anindakiDeger, std::vector<Json>{Json(komut)});
        // And the reset lands all the same.
        ASSERT_TRUE(yazmalarIndi());
        EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("c")) == Json(0); }));
    }
    EXPECT_TRUE(ortam->komutlar.isEmpty());
    // A slow acknowledgement is no fault of a volume command.
    EXPECT_TRUE(notlar.isEmpty()) << notlar.join('|').toStdString();
    EXPECT_TRUE(komutLoglari().isEmpty()) << komutLoglari().join('\n').toStdString();
}

TEST_F(KomutSifirlamaTest, ACommandWrittenAfterTheResetWhileTheShutdownStillRunsRunsAfterIt) {
    auto yavas = std::make_shared<YavasKabuk>();
    ortam->kabuk = yavas;
    baslat();
    rtdb().yaz(tahta("c"), 1);
    ASSERT_TRUE(test::bekleKi([&] { return yavas->calistirilanlar.size() == 1; }, kCokBekleMs));
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("c")) == Json(0); }, kCokBekleMs));
    // The school writes a restart while the shutdown program has not returned.
    rtdb().yaz(tahta("c"), 2);
    ASSERT_TRUE(test::bekleKi([&] { return yavas->calistirilanlar.size() == 2; }, kCokBekleMs))
        << komutLoglari().join('\n').toStdString();
    EXPECT_EQ(yavas->calistirilanlar, (QStringList{"shutdown -h now", "shutdown -r now"}));
    EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("c")) == Json(0); }, kCokBekleMs));
    EXPECT_EQ(ortam->komutAnindakiDeger, (std::vector<Json>{Json(0), Json(0)}));
}
