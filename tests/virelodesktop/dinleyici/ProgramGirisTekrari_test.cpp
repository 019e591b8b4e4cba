// The whole program under Xvfb when its database sign-in fails at start: with
// the service away, or with malformed replies to the token request. Once the
// service answers, the board signs in by itself with its own waits, is
// present, and an unlock and a mute written a minute later run at once.

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QTcpServer>

#include "virelodesktop/XvfbTahta.h"

namespace {

using Json = nlohmann::ordered_json;

const QString kTahta = QStringLiteral("/7/a/70");

class ProgramGirisTekrariTest : public XvfbTahta {
protected:
    static qint64 simdi() { return QDateTime::currentSecsSinceEpoch(); }
    RtdbSunucu& rtdb() { return veritabani->rtdb(); }

    bool sekizAbonelik() {
        for (const QString& y : {"/7/a/70/a", "/7/a/70/c", "/7/a/70/d", "/7/a/70/f", "/7/a/70/b", "/7/b", "/7/d", "/7/e"})
            if (rtdb().dinlemeSayisi(y) != 1) return false;
        return true;
    }
    bool mevcut() { return rtdb().deger(kTahta + "/a/c") == Json(1); }
    bool seritte() {
        auto g = geometri();
        return g && g->w == 94 && g->h == 190 && g->x == 1920 - 94;
    }
    int tokenIstekleri() {
        int n = 0;
        for (const standin::Istek& r : sunucu->istekler("islem"))
            if (r.s == 3 && r.i == 4) ++n;
        return n;
    }

    void programiDurdur() {
        program.terminate();
        if (!program.waitForFinished(10000)) program.kill();
        program.waitForFinished(5000);
    }
    // The same copy, config and data folder as the first start.
    void programiYenidenBaslat() {
        const QString calisma = dir.filePath(QStringLiteral("calisma"));
        program.setWorkingDirectory(calisma);
        program.start(calisma + "/virelodesktop", {});
        ASSERT_TRUE(program.waitForStarted());
    }
    // Nothing listens on the service's port: the REST roots, the identity
    // endpoints and the database all refuse.
    void servisiDurdur() {
        for (QTcpServer* s : sunucu->httpSunucu()->servers()) s->close();
        rtdb().baglantilariKopar();
    }

    // Waits until the given Unix second, serving the stand-in meanwhile.
    static void saniyeyeKadar(qint64 t) {
        while (simdi() < t) test::olaylariIsle(200);
    }

    // A minute after t0 the school unlocks the board and mutes it: both run within seconds.
    void birDakikaSonraAcmaVeSessiz(qint64 t0) {
        saniyeyeKadar(t0 + 60);
        const qint64 t = simdi();
        rtdb().yaz(kTahta + "/a", Json{{"a", 41}, {"b", t + 600}, {"c", 0}, {"d", 0}, {"e", 1}});
        rtdb().yaz(kTahta + "/c", 3);
        EXPECT_TRUE(test::bekleKi([&] { return kayitliKomutlar().contains("pactl set-sink-mute @DEFAULT_SINK@ 1"); }, 15000))
            << kayitliKomutlar().join(" | ").toStdString();
        EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(kTahta + "/c") == Json(0); }, 15000));
        EXPECT_TRUE(test::bekleKi([&] { return seritte(); }, 15000));
        EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(kTahta + "/a/c") == Json(1) &&
                                                rtdb().deger(kTahta + "/a/b") == Json(t + 600); }, 15000))
            << rtdb().deger(kTahta + "/a").dump();
    }
};

TEST_F(ProgramGirisTekrariTest, StartedWhileTheServiceIsDownItSignsInOnceTheServiceIsBack) {
    // Paired and synced.
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    ASSERT_TRUE(test::bekleKi([&] { return sekizAbonelik() && mevcut(); }, 30000));

    // The board and the service stop; the board starts again alone and shows
    // the locked screen from what it stored.
    programiDurdur();
    const quint16 port = sunucu->port();
    servisiDurdur();
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().istemciSayisi() == 0 && !mevcut(); }, 15000));
    programiYenidenBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    // Its first tries fail, the one after five seconds too.
    test::olaylariIsle(7000);

    // The service comes back on the same port.
    ASSERT_EQ(sunucu->dinle(port), port);
    const qint64 t0 = simdi();
    const int tokenOnce = tokenIstekleri();
    EXPECT_TRUE(test::bekleKi([&] { return sekizAbonelik() && mevcut(); }, 55000))
        << "presence " << rtdb().deger(kTahta + "/a/c").dump();
    EXPECT_GE(tokenIstekleri(), tokenOnce + 1);
    birDakikaSonraAcmaVeSessiz(t0);
}

TEST_F(ProgramGirisTekrariTest, MalformedRepliesToTheTokenRequestAtStartAreOutlasted) {
    eslesmisYap();
    standin::Hata bozuk;
    bozuk.kok = QStringLiteral("virelo");
    bozuk.uc = QStringLiteral("islem");
    bozuk.s = 3;
    bozuk.i = 4;
    bozuk.govde = QByteArray("{\"m\":1,\"d\":");
    bozuk.kez = 3;
    sunucu->hataEkle(bozuk);

    programiBaslat();
    const qint64 t0 = simdi();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    EXPECT_TRUE(test::bekleKi([&] { return sekizAbonelik() && mevcut(); }, 55000))
        << "presence " << rtdb().deger(kTahta + "/a/c").dump();
    // Three malformed replies, then the token.
    EXPECT_GE(tokenIstekleri(), 4);
    birDakikaSonraAcmaVeSessiz(t0);
}

}  // namespace
