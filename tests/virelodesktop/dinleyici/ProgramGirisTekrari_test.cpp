// The whole program under Xvfb when its database sign-in fails: at start with
// the service away, with malformed replies to the token request, with the
// identity service or the REST service failing for long; and while running,
// with its token running out while the identity service fails and the link
// drops, or with its listens refused. Once the service answers, the board
// signs in by itself within its capped wait, listens, is present only then,
// and the school's writes run.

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
    // Requests to the identity service ending so: ":signInWithCustomToken", "/v1/token".
    int kimlikIstekleri(const QString& son) {
        int n = 0;
        for (const standin::Istek& r : sunucu->istekler())
            if (r.yol.endsWith(son)) ++n;
        return n;
    }
    int dinlemeIstekleri(const QString& yol) { return int(rtdb().alinanlar().count("q " + yol)); }

    // Every value the presence child takes from now on, as the server has it.
    void varligiIzle() {
        QObject::connect(&rtdb(), &RtdbSunucu::veriDegisti, &baglam, [this](const QString& yol) {
            const QString v = kTahta + "/a/c";
            if (yol == v || v.startsWith(yol + "/")) varliklar.push_back(rtdb().deger(v));
        });
    }
    bool hicBirOlmadi() const {
        return std::none_of(varliklar.begin(), varliklar.end(), [](const Json& j) { return j == Json(1); });
    }

    // The board's wait for its next sign-in grown as a long outage grows it,
    // in seconds rather than minutes: each return of the database link brings
    // a try forward, and each failed try doubles the wait. Then the link stays
    // up. A try is counted by its token request, which is never sent twice.
    void beklemeyiBuyut() {
        for (int k = 0; k < 7; ++k) {
            const int once = tokenIstekleri();
            rtdb().baglantilariKopar();
            ASSERT_TRUE(test::bekleKi([&] { return tokenIstekleri() > once; }, 90000)) << "drop " << k;
            // Its failure is answered at once; the board has its next wait by then.
            test::olaylariIsle(1000);
        }
    }

    // The service is back now: a mute written 20 s later runs within 60 s of being written.
    void yirmiSaniyeSonraSessizAltmisSaniyedeCalisir() {
        saniyeyeKadar(simdi() + 20);
        const qint64 t = simdi();
        rtdb().yaz(kTahta + "/c", 3);
        EXPECT_TRUE(test::bekleKi([&] { return kayitliKomutlar().contains("pactl set-sink-mute @DEFAULT_SINK@ 1"); }, 60000))
            << "after " << simdi() - t << " s";
        EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(kTahta + "/c") == Json(0); }, 15000));
        EXPECT_TRUE(test::bekleKi([&] { return sekizAbonelik() && mevcut(); }, 15000));
    }

    // The identity service fails from the start, long enough for the board's
    // wait to reach its most; then it answers again.
    void kimlikUzunArizada(RtdbSunucu::KimlikArizasi ariza) {
        rtdb().setKimlikArizasi(ariza);
        eslesmisYap();
        programiBaslat();
        ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
        ASSERT_TRUE(test::bekleKi([&] { return rtdb().istemciSayisi() == 1; }, 30000));
        const int girisler = kimlikIstekleri(QStringLiteral(":signInWithCustomToken"));
        beklemeyiBuyut();
        if (HasFatalFailure()) return;
        EXPECT_GE(kimlikIstekleri(QStringLiteral(":signInWithCustomToken")), girisler + 7);
        EXPECT_FALSE(sekizAbonelik() || mevcut());
        rtdb().setKimlikArizasi(RtdbSunucu::KimlikArizasi::yok);
        yirmiSaniyeSonraSessizAltmisSaniyedeCalisir();
    }

    QObject baglam;
    std::vector<Json> varliklar;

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

TEST_F(ProgramGirisTekrariTest, TheTokenRunningOutWhileTheIdentityServiceFailsAndTheLinkDropsIsOutlasted) {
    // Tokens of 20 s, so that one runs out within the test; nothing depends on the length.
    rtdb().setTokenSuresiSn(20);
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    ASSERT_TRUE(test::bekleKi([&] { return sekizAbonelik() && mevcut(); }, 30000));

    // The identity service answers 500 until the board's token has run out;
    // then the link to the database drops for 4 s.
    rtdb().setKimlikArizasi(RtdbSunucu::KimlikArizasi::sunucuHatasi);
    saniyeyeKadar(rtdb().sonTokenBitisi() + 1);
    varligiIzle();
    rtdb().alinanlariTemizle();
    rtdb().setBaglantiReddi(true);
    rtdb().baglantilariKopar();
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().istemciSayisi() == 0 && rtdb().deger(kTahta + "/a/c") == Json(0); }, 15000));
    test::olaylariIsle(4000);
    rtdb().setBaglantiReddi(false);

    // Back on the link its run-out token is refused, and its listens with it.
    // Two more tries at the failing identity service: the board stays away.
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().istemciSayisi() == 1 && dinlemeIstekleri("/7/e") >= 1; }, 30000));
    const int yenilemeler = kimlikIstekleri(QStringLiteral("/v1/token"));
    ASSERT_TRUE(test::bekleKi([&] { return kimlikIstekleri(QStringLiteral("/v1/token")) >= yenilemeler + 2; }, 60000));
    EXPECT_TRUE(hicBirOlmadi()) << "present while its listens are refused";
    EXPECT_EQ(rtdb().deger(kTahta + "/a/c"), Json(0));

    // The identity service is back; a mute written 30 s later runs within 30 s.
    rtdb().setKimlikArizasi(RtdbSunucu::KimlikArizasi::yok);
    saniyeyeKadar(simdi() + 30);
    const qint64 t = simdi();
    rtdb().yaz(kTahta + "/c", 3);
    EXPECT_TRUE(test::bekleKi([&] { return kayitliKomutlar().contains("pactl set-sink-mute @DEFAULT_SINK@ 1"); }, 30000))
        << "after " << simdi() - t << " s";
    EXPECT_TRUE(test::bekleKi([&] { return sekizAbonelik() && mevcut(); }, 15000));
}

TEST_F(ProgramGirisTekrariTest, ListensRefusedOnAGoodTokenLeaveItAbsentUntilTheyAreAcceptedAgain) {
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    ASSERT_TRUE(test::bekleKi([&] { return sekizAbonelik() && mevcut(); }, 30000));

    // Its auth holds, its writes go through, but every listen is refused: the
    // board listens again after its next sign-in and is refused again.
    varligiIzle();
    rtdb().setDinlemeReddi(true);
    rtdb().alinanlariTemizle();
    rtdb().baglantilariKopar();
    ASSERT_TRUE(test::bekleKi([&] { return dinlemeIstekleri("/7/e") >= 2; }, 60000)) << rtdb().alinanlar().join(", ").toStdString();
    EXPECT_TRUE(hicBirOlmadi()) << "present while its listens are refused";
    EXPECT_EQ(rtdb().deger(kTahta + "/a/c"), Json(0));

    rtdb().setDinlemeReddi(false);
    ASSERT_TRUE(test::bekleKi([&] { return sekizAbonelik() && mevcut(); }, 60000));
    rtdb().yaz(kTahta + "/c", 3);
    EXPECT_TRUE(test::bekleKi([&] { return kayitliKomutlar().contains("pactl set-sink-mute @DEFAULT_SINK@ 1"); }, 15000));
}

TEST_F(ProgramGirisTekrariTest, TheIdentityServiceAnswering500ForLongIsOutlastedWithinAMinute) {
    kimlikUzunArizada(RtdbSunucu::KimlikArizasi::sunucuHatasi);
}

TEST_F(ProgramGirisTekrariTest, TheIdentityServiceAnsweringMalformedJsonForLongIsOutlastedWithinAMinute) {
    kimlikUzunArizada(RtdbSunucu::KimlikArizasi::bozukJson);
}

TEST_F(ProgramGirisTekrariTest, TheRestServiceDownForLongIsOutlastedWithinAMinute) {
    // Paired and synced; then the board starts again with the REST service
    // down and its database and identity service up.
    eslesmisYap();
    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    ASSERT_TRUE(test::bekleKi([&] { return sekizAbonelik() && mevcut(); }, 30000));
    programiDurdur();
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().istemciSayisi() == 0 && !mevcut(); }, 15000));
    standin::Hata kapali;
    kapali.tur = QStringLiteral("kopar");
    sunucu->hataEkle(kapali);
    programiYenidenBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return anaEkranTamEkran(); }, 60000)) << durum().toStdString();
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().istemciSayisi() == 1; }, 30000));

    beklemeyiBuyut();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(sekizAbonelik() || mevcut());
    sunucu->hatalariTemizle();
    yirmiSaniyeSonraSessizAltmisSaniyedeCalisir();
}

}  // namespace
