// Routing on the stored session against the stand-in: the pairing screen
// unless the session is this device's and its board and school are stored.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <qcoro/qcoronetworkreply.h>

#include "SahteTahta.h"
#include "core/sabitler/Sabitler.h"
#include "virelomodel/OkulFixture.h"

namespace {

class YonlendirmeTest : public OkulServisFixture {
protected:
    void SetUp() override {
        OkulServisFixture::SetUp();
        tahtayiSifirla();
        WindowHelper::setYonetici(std::make_shared<SahtePencereYonetici>());
        dinleyici = std::make_shared<SahteDinleyici>();
        TahtaYonetimHelper::setTahtaDinleyici(dinleyici);
        CihazData::inst().cihazId = 512;
        OturumHelper::usbIzlemeyiBaslat = [this] { ++usbBaslatma; };
    }
    void TearDown() override {
        // The routing's full sync runs on without being awaited; the next case
        // must not find its flag still set.
        EXPECT_TRUE(test::bekleKi([] { return !AppEsitlemeServis::isCalisiyor(); }));
        tahtayiSifirla();
        OkulServisFixture::TearDown();
    }
    QStringList yollar() {
        QStringList l;
        for (const standin::Istek& r : sunucu.istekler()) l << r.uc;
        return l;
    }
    // The stand-in's control API over HTTP: GET or POST /_kontrol/<ad>.
    standin::json kontrol(const QString& ad, std::optional<standin::json> govde = std::nullopt) {
        return test::bekle([](QString url, std::optional<standin::json> govde) -> QCoro::Task<standin::json> {
            QNetworkAccessManager nam;
            QNetworkRequest r{QUrl(url)};
            r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            QNetworkReply* y = govde ? nam.post(r, QByteArray::fromStdString(govde->dump())) : nam.get(r);
            co_await y;
            const QByteArray b = y->readAll();
            y->deleteLater();
            co_return standin::json::parse(b.toStdString());
        }(QStringLiteral("http://%1/_kontrol/%2").arg(sunucu.host(), ad), std::move(govde)));
    }
    std::shared_ptr<SahteDinleyici> dinleyici;
    int usbBaslatma = 0;
};

TEST_F(YonlendirmeTest, NoSessionGoesToPairingWithoutLoadingTheSchool) {
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::kurulumEkran});
    EXPECT_FALSE(OturumHelper::oturumGecerli);
    EXPECT_FALSE(yollar().contains("esitle"));
    EXPECT_TRUE(OturumHelper::otomatikIslemTimerVar());
    EXPECT_EQ(dinleyici->initSayisi, 0);
}

TEST_F(YonlendirmeTest, ASessionOfAnotherDeviceGoesToPairing) {
    oturumAc(70, 999, "baska");
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::kurulumEkran);
    EXPECT_FALSE(yollar().contains("esitle"));
}

TEST_F(YonlendirmeTest, AValidSessionDownloadsTheMissingSchoolAndLocks) {
    oturumAc();
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::anaEkran});
    EXPECT_TRUE(OturumHelper::oturumGecerli);
    EXPECT_EQ(OturumHelper::okulEntity().id, 7);
    EXPECT_EQ(OturumHelper::tahtaEntity().id, 70);
    EXPECT_TRUE(OturumHelper::okulAyarData.has_value());
    EXPECT_EQ(dinleyici->initSayisi, 1);
    EXPECT_EQ(usbBaslatma, 1);
    // The board never opens at start.
    EXPECT_FALSE(TahtaYonetimHelper::tahtaDurumDto().isKilitAcik());

    // Routing again: the listener again, the USB watch not.
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_EQ(dinleyici->initSayisi, 2);
    EXPECT_EQ(usbBaslatma, 1);
}

// The school's unlock (or an opening that outlives a restart) arrives as the
// listener starts, before the routing ends: the routing ends on the unlocked
// window, not on a locked screen over an open board.
TEST_F(YonlendirmeTest, AnUnlockThatArrivesWhileTheRoutingEndsIsNotCoveredByTheLock) {
    oturumAc();
    const qint64 t = QDateTime::currentSecsSinceEpoch();
    dinleyici->initte = [t] { TahtaYonetimHelper::uzakDurumGeldi(TahtaDurumDto{41, t + 600, 0, 0, 1}.toJson()); };
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_TRUE(TahtaYonetimHelper::tahtaDurumDto().isKilitAcik());
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::kilitAcikEkran});
}

TEST_F(YonlendirmeTest, ABoardMissingEvenAfterTheSyncGoesToPairing) {
    oturumAc(71234);
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::kurulumEkran);
    EXPECT_TRUE(yollar().contains("esitle"));
    EXPECT_FALSE(OturumHelper::oturumGecerli);
}

TEST_F(YonlendirmeTest, AnUnreadableScheduleDoesNotStopTheRouting) {
    for (auto& okul : tablo("e")) okul["n"] = "{not json";
    oturumAc();
    test::bekle(OturumHelper::uygunEkranaGit());
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::anaEkran);
    ASSERT_TRUE(OturumHelper::okulAyarData.has_value());
    EXPECT_EQ(OturumHelper::okulAyarData->a, -1);
}

// The service changes the school and the board; their partial syncs reach the
// session's records and the schedule with no main screen listening (as while
// the board is open): the tick, the key check and the title read them.
TEST_F(YonlendirmeTest, APartialSyncReachesTheSessionsSchoolBoardAndSchedule) {
    oturumAc();
    test::bekle(OturumHelper::uygunEkranaGit());
    ASSERT_EQ(Navigasyon::inst().ustTur(), sabitler::anaEkran);
    ASSERT_TRUE(test::bekleKi([] { return !AppEsitlemeServis::isCalisiyor(); }));
    ASSERT_TRUE(OturumHelper::okulAyarData.has_value());
    EXPECT_EQ(OturumHelper::okulAyarData->a, -1);
    EXPECT_EQ(OturumHelper::okulEntity().l, "demo-okul-sirri-7");

    standin::json veri = kontrol("veri");
    standin::json& okul = veri["tablolar"]["e"][0];
    okul["n"] = R"({"a":17,"b":45,"c":{"a":[{"a":[{"a":{"a":8,"b":0},"b":{"a":12,"b":0}}],"b":[{"a":16,"b":5}],"c":3}]}})";
    okul["g"] = "YENI7";
    okul["l"] = "yeni-sir";
    veri["tablolar"]["g"][0]["e"] = "9-B";
    kontrol("veri", standin::json{{"tablolar", veri["tablolar"]}});

    ASSERT_EQ(test::bekle(KismiEsitlemeServis::inst().okul(7)), std::optional<bool>(true));
    ASSERT_TRUE(OturumHelper::okulAyarData.has_value());
    EXPECT_EQ(OturumHelper::okulAyarData->a, 17);
    EXPECT_EQ(OturumHelper::okulAyarData->b, 45);
    auto gun = OturumHelper::okulAyarData->c.getGun(3);
    ASSERT_TRUE(gun.has_value());
    ASSERT_EQ(gun->b.size(), 1u);
    EXPECT_EQ(gun->b[0].a, 16);
    EXPECT_EQ(OturumHelper::okulEntity().g, "YENI7");
    EXPECT_EQ(OturumHelper::okulEntity().l, "yeni-sir");

    ASSERT_EQ(test::bekle(KismiEsitlemeServis::inst().tahta(7)), std::optional<bool>(true));
    EXPECT_EQ(OturumHelper::tahtaEntity().e, "9-B");
    EXPECT_EQ(OturumHelper::tahtaEntity().id, 70);

    // A sync that drops the board from the store leaves the session's records as they are.
    test::bekle(vt().tahta().silEsitlemeToplu(test::bekle(vt().tahta().listele())));
    emit GenelAyar::inst().olaylar().veriDegisti(true);
    test::olaylariIsle(50);
    EXPECT_EQ(OturumHelper::tahtaEntity().e, "9-B");
    EXPECT_EQ(OturumHelper::okulEntity().l, "yeni-sir");
}

}  // namespace
