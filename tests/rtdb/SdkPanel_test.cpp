// The board's client and the official JS SDK (as the school's control panel)
// on one local server: a command written by the panel reaches the board, the
// board's reset and presence reach the panel, and presence falls to 0 when the
// board's connection drops.
#include <gtest/gtest.h>

#include "RtdbSunucu.h"
#include "io/servis/firebase/FirebaseKimlik.h"
#include "io/servis/firebase/FirebaseTestYardim.h"
#include "io/servis/firebase/FirebaseVeritabani.h"

using Json = nlohmann::ordered_json;
namespace rtdb = test::rtdb;

namespace {

TEST(SdkPanelTest, PanelKomutuTahtayaVarlikPanele) {
    RTDB_PEERS_GEREKLI();
    RtdbSunucu sunucu;
    ASSERT_TRUE(sunucu.baslat());
    const FirebaseAyar ayar = rtdb::ayar(sunucu.veritabaniUrl(), sunucu.kimlikUrl(), sunucu.guvenliTokenUrl());

    QProcess panel;
    panel.setProcessChannelMode(QProcess::MergedChannels);
    panel.start(QStandardPaths::findExecutable("node"),
                {rtdb::peersKlasoru() + "/sdk_panel.mjs", sunucu.adres(), "42", "7"});
    QString cikti;
    const auto oku = [&] {
        cikti += QString::fromUtf8(panel.readAll());
        return cikti;
    };
    ASSERT_TRUE(test::bekleKi([&] { return oku().contains("ready") || panel.state() == QProcess::NotRunning; }, 30000));
    ASSERT_TRUE(cikti.contains("ready")) << cikti.toStdString();

    FirebaseKimlik kimlik(ayar);
    FirebaseVeritabani tahta(ayar);
    tahta.kimlikBagla(&kimlik);
    tahta.baglan();
    test::bekle(kimlik.ozelTokenIleGiris(rtdb::ozelToken("tahta-7", {{"okulid", "42"}})));

    std::vector<Json> komutlar;
    tahta.dinle("/42/a/7/c", [&](const Json& v) { komutlar.push_back(v); });
    ASSERT_TRUE(test::bekleKi([&] { return !komutlar.empty() && komutlar.back() == 3; }));
    test::bekle(tahta.yaz("/42/a/7/c", 0));
    test::bekle(tahta.kopuncaYaz("/42/a/7/a/c", 0));
    test::bekle(tahta.guncelle("/42/a/7/a", {{"c", 1}}));
    ASSERT_TRUE(test::bekleKi([&] { return oku().contains("presence 1") && cikti.contains("command 0"); }, 10000))
        << cikti.toStdString();

    tahta.baglantiyiKes();
    // The server runs on this event loop: wait by spinning it.
    ASSERT_TRUE(test::bekleKi([&] { return panel.state() == QProcess::NotRunning; }, 15000)) << oku().toStdString();
    EXPECT_EQ(panel.exitCode(), 0) << oku().toStdString();
    EXPECT_TRUE(oku().contains("presence 0"));
    EXPECT_EQ(sunucu.deger("/42/a/7/a"), Json({{"a", 1}, {"b", 100}, {"c", 0}, {"d", 0}, {"e", 0}}));
}

}  // namespace
