// How far one message from the database may grow: up to the cap it is read,
// in chunks or in one frame; past it the connection is dropped and made again,
// and the listens go on as after any reconnect.
#include <gtest/gtest.h>

#include "RtdbSunucu.h"
#include "io/servis/firebase/FirebaseTestYardim.h"
#include "io/servis/firebase/FirebaseVeritabani.h"

namespace {

using Json = nlohmann::ordered_json;

const QString kBas = QStringLiteral(R"({"t":"d","d":{"a":"d","b":{"p":"/42/a","d":")");
const QString kSon = QStringLiteral(R"("}}})");

// A push setting /42/a to a text, the whole message exactly boy characters.
QString itme(qsizetype boy) { return kBas + QString(boy - kBas.size() - kSon.size(), QLatin1Char('x')) + kSon; }

TEST(FirebaseMesajSiniri, AMessagePastTheCapDropsTheConnectionAndTheClientComesBack) {
    RtdbSunucu sunucu;
    ASSERT_TRUE(sunucu.baslat());
    FirebaseVeritabani db(test::rtdb::ayar(sunucu.veritabaniUrl()));
    db.setYenidenBaglanmaMs(20, 100);
    db.baglan();
    test::bekle(db.yetkilendir(test::rtdb::idToken("tahta-7", {{"okulid", "42"}})));
    std::vector<Json> degerler;
    db.dinle("/42/a", [&](const Json& v) { degerler.push_back(v); });
    int baglanti = 0;
    QObject baglam;
    QObject::connect(&sunucu, &RtdbSunucu::istemciBaglandi, &baglam, [&] { ++baglanti; });

    constexpr qsizetype sinir = FirebaseVeritabani::mesajSiniri;
    struct Durum {
        const char* ad;
        qsizetype boy;    // characters of the whole message
        qsizetype parca;  // characters per chunk; 0: one frame, no count
        bool kesilir;
    };
    const std::vector<Durum> durumlar = {
        {"a megabyte in chunks", 1024 * 1024, 16384, false},
        {"the cap itself in chunks", sinir, 16384, false},
        {"one character past the cap in chunks", sinir + 1, 16384, true},
        {"past the cap in a few large chunks", sinir + sinir / 2, sinir / 3, true},
        {"the cap itself in one frame", sinir, 0, false},
        {"past the cap in one frame", sinir + 1, 0, true},
    };
    int k = 0;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const Json once = Json("sira-" + std::to_string(++k));
        sunucu.yaz("/42/a", once);
        ASSERT_TRUE(test::bekleKi([&] { return !degerler.empty() && degerler.back() == once; }));
        const size_t gelen = degerler.size();
        const int baglantiOnce = baglanti;

        const QString m = itme(d.boy);
        ASSERT_EQ(m.size(), d.boy);
        if (d.parca == 0) {
            sunucu.hamGonder(m);
        } else {
            sunucu.hamGonder(QString::number((m.size() + d.parca - 1) / d.parca));
            for (qsizetype i = 0; i < m.size(); i += d.parca) sunucu.hamGonder(m.mid(i, d.parca));
        }

        if (d.kesilir) {
            // Dropped and made again; the listen is back and the big value never arrived.
            ASSERT_TRUE(test::bekleKi([&] { return baglanti > baglantiOnce && db.bagli() && sunucu.dinlemeSayisi("/42/a") == 1; },
                                      30000));
            const Json sonra = Json("sonra-" + std::to_string(k));
            sunucu.yaz("/42/a", sonra);
            ASSERT_TRUE(test::bekleKi([&] { return !degerler.empty() && degerler.back() == sonra; }));
            for (size_t i = gelen; i < degerler.size(); ++i)
                EXPECT_TRUE(degerler[i] == sonra) << degerler[i].dump().substr(0, 80);
        } else {
            ASSERT_TRUE(test::bekleKi([&] { return degerler.size() > gelen; }, 30000));
            ASSERT_TRUE(degerler.back().is_string());
            EXPECT_EQ(qsizetype(degerler.back().get<std::string>().size()), d.boy - kBas.size() - kSon.size());
            test::olaylariIsle(200);
            EXPECT_EQ(baglanti, baglantiOnce) << "the connection stays";
            EXPECT_TRUE(db.bagli());
        }
    }
}

}  // namespace
