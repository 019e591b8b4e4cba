// A board killed in the middle of full syncs: every school box opens again and
// the next sync brings the records back to the service's state.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "io/veritabani/KutuDeposu.h"
#include "virelomodel/OkulFixture.h"

namespace {

using standin::json;

class EsitlemeCokmesiTest : public OkulServisFixture {};

std::vector<qint64> servisIdleri(const json& tablo) {
    std::vector<qint64> v;
    for (const json& k : tablo) v.push_back(k["a"].get<qint64>());
    std::sort(v.begin(), v.end());
    return v;
}

template <typename Tablo>
std::vector<qint64> sirali(Tablo& t) {
    std::vector<qint64> v;
    for (auto& k : test::bekle(t.listele())) v.push_back(k->id);
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(EsitlemeCokmesiTest, KilledMidSyncTheBoxesOpenAndTheNextSyncRestoresThem) {
    const QString calistirici = QStringLiteral(VIRELO_BINARY_DIR "/tools/esitleyici/virelo-esitleyici");
    ASSERT_TRUE(QFile::exists(calistirici)) << "build the target virelo-esitleyici";
    standin::buyukOkulYap(sunucu.veri(), 3000, 600, 120, 120);
    QTemporaryDir tahtaKlasoru;
    ASSERT_TRUE(tahtaKlasoru.isValid());

    const quint32 tohum = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(tohum));
    QRandomGenerator rastgele(tohum);
    int ortasindaOldurulen = 0;
    // Five rounds at random moments; should none of them have landed inside a sync
    // (a fast machine finishes one quickly), more rounds kill sooner until one does.
    for (int tur = 0; tur < 5 || (ortasindaOldurulen == 0 && tur < 40); ++tur) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Alternate: the wipe-and-fetch mode and the keep-and-fetch mode.
        p.start(calistirici, {tahtaKlasoru.path(), sunucu.host(), "--mod", tur % 2 ? "2" : "3"});
        QByteArray cikti;
        ASSERT_TRUE(test::bekleKi(
            [&] {
                cikti += p.readAllStandardOutput();
                return cikti.contains("BASLADI") || p.state() == QProcess::NotRunning;
            },
            30000));
        ASSERT_TRUE(cikti.contains("BASLADI")) << cikti.toStdString();
        // Let the stand-in answer for a while, then kill at a random moment.
        test::olaylariIsle(tur < 5 ? int(rastgele.bounded(100, 1500)) : int(rastgele.bounded(0, 100)));
        cikti += p.readAllStandardOutput();
        ASSERT_EQ(p.state(), QProcess::Running) << cikti.toStdString();
        const int biten = cikti.count("ESITLEME");
        p.kill();
        ASSERT_TRUE(p.waitForFinished(10000));
        if (biten == 0 || !cikti.endsWith("\n")) ++ortasindaOldurulen;
    }
    EXPECT_GT(ortasindaOldurulen, 0);

    // Open what the killed runs left, as the board's next start would.
    TahtaOturumServis::testIcinSifirla();
    Veritabani::inst().testIcinSifirla();
    KutuDeposu::inst().testIcinSifirla();
    GenelKutuServis::testIcinSifirla();
    GenelAyar::inst().testIcinSifirla();
    auto a = KurulumAyar::testDegerleri();
    a["store/data_folder"] = tahtaKlasoru.path();
    a["service/host"] = sunucu.host();
    KurulumAyar::testIcinAyarla(a);
    test::bekle(GenelAyar::inst().init());
    ASSERT_NO_THROW(test::bekle(vt().init(VeritabaniType::restVeKutu)));
    for (const char* ad : {"virelo_a", "virelo_c", "virelo_d", "virelo_e", "virelo_f", "virelo_g"})
        ASSERT_TRUE(KutuDeposu::inst().acikKutu(ad) && KutuDeposu::inst().acikKutu(ad)->isAcik()) << ad;
    // Reading every record must work too.
    ASSERT_NO_THROW(test::bekle(vt().mesaj().listele()));

    ASSERT_TRUE(esitle(1, false));
    const json& t = sunucu.veri()["tablolar"];
    EXPECT_EQ(sirali(vt().link()), servisIdleri(t["a"]));
    EXPECT_EQ(sirali(vt().mesaj()), servisIdleri(t["c"]));
    EXPECT_EQ(sirali(vt().mesajTahta()), servisIdleri(t["d"]));
    EXPECT_EQ(sirali(vt().okul()), servisIdleri(t["e"]));
    EXPECT_EQ(sirali(vt().okulKullanici()), servisIdleri(t["f"]));
    EXPECT_EQ(sirali(vt().tahta()), servisIdleri(t["g"]));
}

}  // namespace
