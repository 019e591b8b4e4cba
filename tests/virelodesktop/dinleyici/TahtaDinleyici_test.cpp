// The board's listener against the stand-in's database: subscriptions and
// their renewal, presence, the handlers of every child, the commands, the
// sign-in check and the throttled error notice.

#include "virelodesktop/dinleyici/DinleyiciFixture.h"

#include <map>
#include <set>

#include "Dil.h"
#include "io/Saat.h"
#include "io/servis/firebase/FirebaseJwt.h"

using namespace test::dinleyici;

namespace {
class TahtaDinleyiciTest : public DinleyiciFixture {};
}  // namespace

TEST_F(TahtaDinleyiciTest, SubscribesTheEightChildrenInOrderAndMarksThePresence) {
    baslat();
    EXPECT_EQ(dinlemeler(), yollar());
    EXPECT_EQ(rtdb().deger(tahta("a/c")), Json(1));
    // The on-disconnect write is registered for the presence child.
    EXPECT_TRUE(rtdb().alinanlar().contains("o " + tahta("a/c")));
    EXPECT_TRUE(test::bekle(dinleyici->isFirebaseOturumuGecerli()));
}

TEST_F(TahtaDinleyiciTest, RenewalsNeverSubscribeAChildTwice) {
    baslat();
    // Two online reports in a row, then offline and online fifty times.
    bildir(true);
    bildir(true);
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().alinanlar().filter(QRegularExpression("^q ")).size() >= 16; }));
    test::olaylariIsle(100);
    EXPECT_EQ(dinleyici->acikAbonelikSayisi(), 8);
    EXPECT_EQ(dinleyici->veritabani()->abonelikSayisi(), 8);
    for (const QString& y : yollar()) EXPECT_EQ(rtdb().dinlemeSayisi(y), 1) << y.toStdString();

    for (int k = 0; k < 50; ++k) {
        bildir(false);
        ASSERT_TRUE(test::bekleKi([&] { return dinleyici->acikAbonelikSayisi() == 0; })) << k;
        bildir(true);
        ASSERT_TRUE(test::bekleKi([&] { return dinleyici->acikAbonelikSayisi() == 8; })) << k;
    }
    ASSERT_TRUE(test::bekleKi([&] { return abonelikSayisi() == 8; }));
    test::olaylariIsle(200);
    EXPECT_EQ(dinleyici->veritabani()->abonelikSayisi(), 8);
    for (const QString& y : yollar()) EXPECT_EQ(rtdb().dinlemeSayisi(y), 1) << y.toStdString();
    EXPECT_EQ(rtdb().deger(tahta("a/c")), Json(1));
    // Renewals replace the on-disconnect registration; none of that is an error.
    EXPECT_TRUE(notlar.isEmpty()) << loglar().join('\n').toStdString();

    // Offline drops every subscription at the server too.
    bildir(false);
    EXPECT_TRUE(test::bekleKi([&] { return abonelikSayisi() == 0; }));
}

TEST_F(TahtaDinleyiciTest, ADroppedConnectionSetsPresenceToZeroAndTheReturnBackToOne) {
    baslat();
    dinleyici->veritabani()->setYenidenBaglanmaMs(1500, 1500);
    rtdb().baglantilariKopar();
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("a/c")) == Json(0); }, 3000));
    // The client comes back by itself and the board is present again.
    EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("a/c")) == Json(1); }, 10000));
    EXPECT_TRUE(test::bekleKi([&] { return abonelikSayisi() == 8; }));
}

TEST_F(TahtaDinleyiciTest, CommandsAreResetThenRun) {
    baslat();
    struct Durum {
        const char* ad;
        Json deger;
        QStringList komutlar;           // machine commands run
        std::vector<bool> sesCagrilari;  // mute calls
        bool sifirlanir;                 // the child goes back to 0
    };
    const std::vector<Durum> durumlar = {
        {"shut down", 1, {"kapat"}, {}, true},
        {"restart", 2, {"yenidenBaslat"}, {}, true},
        {"restart as text", "2", {"yenidenBaslat"}, {}, true},
        {"mute", 3, {}, {true}, true},
        {"unmute", 4, {}, {false}, true},
        {"unknown number", 5, {}, {}, true},
        {"negative", -1, {}, {}, true},
        {"fraction", 2.5, {}, {}, false},
        {"words", "restart", {}, {}, false},
        {"object", Json{{"x", 2}}, {}, {}, false},
        {"boolean", true, {}, {}, false},
        {"huge", Json::parse("123456789012345678901234567890"), {}, {}, false},
        {"past int64", Json(18446744073709551615ULL), {}, {}, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ortam->komutlar.clear();
        ortam->komutAnindakiDeger.clear();
        ses->cagrilar.clear();
        kabuk->calistirilanlar.clear();
        rtdb().yaz(tahta("c"), d.deger);
        const qint64 okunan = TahtaDinleyici::tamsayiOku(d.deger);
        ASSERT_TRUE(islendiBekle("_listenerTahtaKomut", okunan));
        if (d.sifirlanir) {
            EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("c")) == Json(0); }));
            test::olaylariIsle(30);  // the reset's echo changes nothing
        } else {
            test::olaylariIsle(50);
            EXPECT_EQ(rtdb().deger(tahta("c")), d.deger) << "unreadable: left as it is";
        }
        EXPECT_EQ(ortam->komutlar, d.komutlar);
        EXPECT_EQ(ses->cagrilar, d.sesCagrilari);
        // The machine command runs only once the reset is on the server.
        for (const Json& v : ortam->komutAnindakiDeger) EXPECT_EQ(v, Json(0));
    }
    EXPECT_TRUE(notlar.isEmpty()) << notlar.join('|').toStdString();
}

TEST_F(TahtaDinleyiciTest, TheVolumeCommandsRunPactlOnTheDefaultSink) {
    SesSeviyesi::setInst(std::make_shared<PactlSesSeviyesi>(kabuk));
    baslat();
    rtdb().yaz(tahta("c"), 3);
    ASSERT_TRUE(test::bekleKi([&] { return kabuk->calistirilanlar.size() == 1; }));
    rtdb().yaz(tahta("c"), 4);
    ASSERT_TRUE(test::bekleKi([&] { return kabuk->calistirilanlar.size() == 2; }));
    EXPECT_EQ(kabuk->calistirilanlar,
              QStringList({"pactl set-sink-mute @DEFAULT_SINK@ 1", "pactl set-sink-mute @DEFAULT_SINK@ 0"}));
}

TEST_F(TahtaDinleyiciTest, AFailingCommandIsLoggedWithTheNotice) {
    baslat();
    kabuk->hataVer = true;
    rtdb().yaz(tahta("c"), 1);
    ASSERT_TRUE(test::bekleKi([&] { return !ortam->komutlar.isEmpty(); }));
    ASSERT_TRUE(test::bekleKi([&] { return notlar.size() == 1; }));
    EXPECT_EQ(notlar.front(), Dil::inst().firebaseIslemHatasi);
    EXPECT_TRUE(loglar().filter("TahtaDinleyici->_komutGeldi: ").size() == 1) << loglar().join('\n').toStdString();
}

TEST_F(TahtaDinleyiciTest, ACommandWrittenWhileOfflineRunsWhenTheBoardIsBack) {
    baslat();
    bildir(false);
    ASSERT_TRUE(test::bekleKi([&] { return abonelikSayisi() == 0; }));
    rtdb().yaz(tahta("c"), 2);
    test::olaylariIsle(100);
    EXPECT_TRUE(ortam->komutlar.isEmpty());
    bildir(true);
    ASSERT_TRUE(test::bekleKi([&] { return ortam->komutlar == QStringList{"yenidenBaslat"}; }));
    EXPECT_EQ(kabuk->calistirilanlar, QStringList{"shutdown -r now"});
    EXPECT_EQ(rtdb().deger(tahta("c")), Json(0));
}

TEST_F(TahtaDinleyiciTest, NoticesAreReadOncePerTrigger) {
    baslat();
    rtdb().yaz(tahta("e"), Json{{"a", 11}, {"b", "Toplantı 10:00"}, {"c", 1700000000}});
    rtdb().yaz(tahta("d"), 1);
    ASSERT_TRUE(islendiBekle("_listenerTahtaBildirim", 1));
    ASSERT_EQ(ortam->bildirimler.size(), 1u);
    EXPECT_EQ(ortam->bildirimler[0], (BildirimDto{11, "Toplantı 10:00", 1700000000}));
    EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("d")) == Json(0); }));

    // Unreadable or missing records: logged with the notice, nothing shown.
    const std::vector<Json> kotuler = {Json{{"a", "11"}, {"b", "x"}}, Json{{"b", 5}}, Json("metin"), Json()};
    for (const Json& k : kotuler) {
        SCOPED_TRACE(k.dump());
        TahtaDinleyici::testIcinHataZamaniniSifirla();
        notlar.clear();
        rtdb().yaz(tahta("e"), k);
        rtdb().yaz(tahta("d"), 5);
        ASSERT_TRUE(islendiBekle("_listenerTahtaBildirim", 5));
        EXPECT_EQ(ortam->bildirimler.size(), 1u);
        EXPECT_EQ(notlar.size(), 1);
        EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("d")) == Json(0); }));
    }
    EXPECT_EQ(loglar().filter("TahtaDinleyici->_bildirimGeldi: ").size(), 4);
}

TEST_F(TahtaDinleyiciTest, CountdownsOpenWithTheirSeconds) {
    baslat();
    rtdb().yaz(tahta("f"), 90);
    ASSERT_TRUE(islendiBekle("_listenerTahtaGeriSayim", 90));
    rtdb().yaz(tahta("f"), "30");
    ASSERT_TRUE(islendiBekle("_listenerTahtaGeriSayim", 30));
    EXPECT_EQ(ortam->geriSayimlar, (std::vector<int>{90, 30}));
    EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("f")) == Json(0); }));
    // A count no clock can show is refused and logged.
    rtdb().yaz(tahta("f"), -5);
    ASSERT_TRUE(islendiBekle("_listenerTahtaGeriSayim", -5));
    EXPECT_EQ(ortam->geriSayimlar.size(), 2u);
    EXPECT_FALSE(loglar().filter("TahtaDinleyici->_geriSayimGeldi: ").isEmpty());
}

TEST_F(TahtaDinleyiciTest, StatesAreReadAndPassedOnUnreadableOnesDropped) {
    baslat();
    // The presence write made the state child {"c": 1}; it arrives as a state.
    ASSERT_TRUE(test::bekleKi([&] { return !ortam->durumlar.empty(); }));
    EXPECT_EQ(ortam->durumlar.back(), (TahtaDurumDto{0, 0, 1, 0, 0}));
    rtdb().yaz(tahta("a"), Json{{"a", 5}, {"b", 2000000000}, {"c", 0}, {"d", 0}, {"e", 1}});
    ASSERT_TRUE(test::bekleKi([&] { return ortam->durumlar.back().a == 5; }));
    EXPECT_EQ(ortam->durumlar.back(), (TahtaDurumDto{5, 2000000000, 0, 0, 1}));
    const size_t n = ortam->durumlar.size();
    for (const Json& kotu : {Json{{"b", "2000000000"}}, Json{{"b", 1.5}}, Json("x"), Json(7)}) {
        rtdb().yaz(tahta("a"), kotu);
        test::olaylariIsle(80);
    }
    EXPECT_EQ(ortam->durumlar.size(), n);
    EXPECT_TRUE(notlar.isEmpty());
}

TEST_F(TahtaDinleyiciTest, TheStateWriteUpdatesTheFiveKeys) {
    baslat();
    rtdb().yaz(tahta("a/x"), "kept");
    dinleyici->setTahtaDurum(TahtaDurumDto{3, 1900000000, 1, 4, 3});
    ASSERT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("a/b")) == Json(1900000000); }));
    const Json d = rtdb().deger(tahta("a"));
    for (auto [k, v] : {std::pair{"a", 3}, {"b", 1900000000}, {"c", 1}, {"d", 4}, {"e", 3}}) EXPECT_EQ(d[k], Json(v)) << k;
    EXPECT_EQ(d["x"], Json("kept"));
}

TEST_F(TahtaDinleyiciTest, StampsLaterThanTheLastFullSyncStartTheirPartialSync) {
    GenelAyar::inst().ayarServis().setEsitlemeSonKontrolUtc(1000);
    baslat();
    struct Damga {
        QString yol;
        QString ad;
    };
    const std::vector<Damga> damgalar = {{okul("d"), "_listenerOkul"},
                                         {okul("e"), "_listenerKullanici"},
                                         {okul("b"), "_listenerLink"},
                                         {tahta("b"), "_listenerTahtaVeri"}};
    for (const Damga& d : damgalar) {
        SCOPED_TRACE(d.ad.toStdString());
        standin.sifirla();
        rtdb().yaz(d.yol, 1000);
        ASSERT_TRUE(islendiBekle(d.ad, 1000));
        EXPECT_TRUE(standin.istekler("kismiesitle").isEmpty()) << "a stamp equal to the last sync starts nothing";
        rtdb().yaz(d.yol, "1001");
        ASSERT_TRUE(islendiBekle(d.ad, 1001));
        // The board stamp syncs the board table, then the messages.
        const int beklenen = d.ad == "_listenerTahtaVeri" ? 2 : 1;
        EXPECT_TRUE(test::bekleKi([&] { return standin.istekler("kismiesitle").size() == beklenen; }));
        for (const auto& istek : standin.istekler("kismiesitle"))
            EXPECT_EQ(istek.d.value("a", Json()), Json(okulId)) << istek.d.dump();
    }
}

TEST_F(TahtaDinleyiciTest, ASubscriptionRefusedByTheServerIsLoggedByName) {
    // Another school's board: every listen is refused by the rules.
    ortam->_tahta->d = 43;
    dinleyici = std::make_unique<TahtaDinleyici>(ortam);
    test::bekle(dinleyici->init());
    ASSERT_TRUE(test::bekleKi([&] { return loglar().filter("TahtaDinleyici->dinlemeyeBasla->").size() == 8; }))
        << loglar().join('\n').toStdString();
    for (const QString& ad : TahtaDinleyici::abonelikAdlari())
        EXPECT_EQ(loglar().filter("TahtaDinleyici->dinlemeyeBasla->" + ad + ":").size(), 1) << ad.toStdString();
    EXPECT_EQ(notlar.size(), 1) << "a burst of errors shows one notice";
}

TEST_F(TahtaDinleyiciTest, TheSignInCheck) {
    struct Durum {
        const char* ad;
        QString talep;  // the claim the service puts in; "-" no token at all
        bool gecerli;
        int tokenSayisi;  // issued over init's check, the first report's and one more
        QString log;
    };
    const std::vector<Durum> durumlar = {
        {"own school", "42", true, 1, {}},
        {"another school", "99", false, 3 * TahtaDinleyici::girisDenemeSiniri,
         "Virelo management school session is invalid"},
        {"no claim", "", false, 1, "Virelo management school session is invalid"},
        {"no token", "-", false, 0, "Failed to generate login token on server"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        veritabani.setTokenVerme(d.talep != "-");
        veritabani.setOkulTalebi(okulId, d.talep == "-" ? QString() : d.talep);
        const int once = veritabani.verilenTokenSayisi();
        rtdb().alinanlariTemizle();
        TahtaDinleyici t(ortam);
        test::bekle(t.init());
        // The monitor's first report checks again: it subscribes only when
        // the sign-in holds, else the check is tried again later.
        if (d.gecerli) {
            ASSERT_TRUE(test::bekleKi([&] { return t.acikAbonelikSayisi() == 8; }));
        } else {
            ASSERT_TRUE(test::bekleKi([&] { return t.girisTekrarBekliyor(); }));
            EXPECT_EQ(t.acikAbonelikSayisi(), 0);
            EXPECT_TRUE(dinlemeler().isEmpty()) << dinlemeler().join(' ').toStdString();
        }
        EXPECT_EQ(test::bekle(t.isFirebaseOturumuGecerli()), d.gecerli);
        // Signed out after each wrong school, so each check asks again.
        EXPECT_EQ(veritabani.verilenTokenSayisi() - once, d.tokenSayisi);
        if (!d.log.isEmpty())
            EXPECT_FALSE(loglar().filter("OturumHelper->isFirebaseOturumuGecerli: " + d.log).isEmpty());
        test::olaylariIsle(50);
    }
}

TEST_F(TahtaDinleyiciTest, AFailedSignInIsTriedAgainWithAGrowingWaitAndNothingIsSubscribedMeanwhile) {
    auto tokenIstekleri = [&] {
        int n = 0;
        for (const standin::Istek& r : standin.istekler("islem"))
            if (r.s == 3 && r.i == 4) ++n;
        return n;
    };
    veritabani.setTokenVerme(false);
    // A mute written while the board cannot sign in.
    rtdb().yaz(tahta("c"), 3);

    // Each check of an online report asks for one token; init's own check
    // schedules nothing, so the wait set after the n-th request is the
    // (n-1)-th: the least, doubled after each failure up to the most, and cut
    // by up to a fifth at random.
    auto beklemeSonra = [](int n, int enAz, int enCok) { return int(std::min<qint64>(qint64(enAz) << (n - 2), enCok)); };
    auto araliktaMi = [](int ms, int taban) {
        return ms <= taban && ms >= taban - taban * TahtaDinleyici::girisTekrarSapmaYuzde / 100;
    };

    // The board's own waits: five seconds first.
    int once = tokenIstekleri();
    dinleyici = std::make_unique<TahtaDinleyici>(ortam);
    test::bekle(dinleyici->init());
    ASSERT_TRUE(test::bekleKi([&] { return dinleyici->girisTekrarBekliyor() && dinleyici->veritabani()->bagli(); }));
    // The socket coming up may have brought one try forward.
    EXPECT_PRED2(araliktaMi, dinleyici->girisTekrarBeklemesiMs(),
                 beklemeSonra(tokenIstekleri() - once, TahtaDinleyici::girisTekrarEnAzMs, TahtaDinleyici::girisTekrarEnCokMs));
    EXPECT_EQ(TahtaDinleyici::girisTekrarEnAzMs, 5000);
    EXPECT_EQ(TahtaDinleyici::girisTekrarEnCokMs, 60000);
    EXPECT_EQ(TahtaDinleyici::girisTekrarSapmaYuzde, 20);
    dinleyici.reset();
    test::olaylariIsle(50);

    // Short waits, watched over six requests.
    dinleyici = std::make_unique<TahtaDinleyici>(ortam);
    dinleyici->setGirisTekrarMs(200, 800);
    const auto tokenYok = [&] { return loglar().filter("Failed to generate login token on server").size(); };
    const qsizetype logOnce = tokenYok();
    once = tokenIstekleri();
    test::bekle(dinleyici->init());
    std::map<int, int> beklemeler;  // request count -> the wait then set
    ASSERT_TRUE(test::bekleKi([&] {
        if (dinleyici->girisTekrarBekliyor()) beklemeler[tokenIstekleri() - once] = dinleyici->girisTekrarBeklemesiMs();
        return tokenIstekleri() - once >= 6;
    }, 30000));
    std::set<int> farkli;
    for (const auto& [n, ms] : beklemeler) {
        EXPECT_PRED2(araliktaMi, ms, beklemeSonra(n, 200, 800)) << "after request " << n;
        if (n >= 4) farkli.insert(ms);
    }
    // Spread at random, not the same cut each time.
    EXPECT_GT(farkli.size(), 1u);
    // The socket is long up by the third: nothing cut those waits short.
    for (int n : {3, 4, 5}) EXPECT_TRUE(beklemeler.count(n)) << "no wait seen after request " << n;
    // Nothing was subscribed nor marked present without a sign-in.
    EXPECT_EQ(dinleyici->acikAbonelikSayisi(), 0);
    EXPECT_TRUE(dinlemeler().isEmpty()) << dinlemeler().join(' ').toStdString();
    EXPECT_EQ(rtdb().deger(tahta("a/c")), Json());
    EXPECT_TRUE(ses->cagrilar.empty());
    // Failing alike all along: logged once.
    EXPECT_EQ(tokenYok() - logOnce, 1) << loglar().join('\n').toStdString();

    // The service gives tokens again: signed in at the next try, subscribed,
    // present, and the waiting mute runs and is reset.
    veritabani.setTokenVerme(true);
    ASSERT_TRUE(test::bekleKi([&] { return dinleyici->acikAbonelikSayisi() == 8 && abonelikSayisi() == 8; }, 10000));
    EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("a/c")) == Json(1); }));
    EXPECT_TRUE(test::bekleKi([&] { return ses->cagrilar == std::vector<bool>{true}; }));
    EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("c")) == Json(0); }));
    EXPECT_FALSE(dinleyici->girisTekrarBekliyor());
}

TEST_F(TahtaDinleyiciTest, AFailedSignInIsTriedAtOnceWhenTheSocketOrTheLinkComesBack) {
    for (const QString olay : {"socket", "link"}) {
        SCOPED_TRACE(olay.toStdString());
        veritabani.setTokenVerme(false);
        dinleyici = std::make_unique<TahtaDinleyici>(ortam);
        // Far beyond the test: only the event itself can bring the sign-in.
        dinleyici->setGirisTekrarMs(600000, 600000);
        test::bekle(dinleyici->init());
        dinleyici->veritabani()->setYenidenBaglanmaMs(20, 100);
        ASSERT_TRUE(test::bekleKi([&] { return dinleyici->girisTekrarBekliyor() && dinleyici->veritabani()->bagli(); }));
        veritabani.setTokenVerme(true);
        if (olay == "socket") {
            rtdb().baglantilariKopar();
        } else {
            bildir(false);
            ASSERT_TRUE(test::bekleKi([&] { return !dinleyici->girisTekrarBekliyor(); }));
            bildir(true);
        }
        EXPECT_TRUE(test::bekleKi([&] { return dinleyici->acikAbonelikSayisi() == 8 && abonelikSayisi() == 8; }, 10000));
        EXPECT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("a/c")) == Json(1); }));
        dinleyici.reset();
        test::olaylariIsle(50);
        rtdb().yaz(tahta("a/c"), Json());
    }
}

TEST_F(TahtaDinleyiciTest, WithoutASessionNothingStarts) {
    ortam->oturum = false;
    dinleyici = std::make_unique<TahtaDinleyici>(ortam);
    test::bekle(dinleyici->init());
    test::olaylariIsle(100);
    EXPECT_FALSE(dinleyici->basladi());
    EXPECT_EQ(rtdb().istemciSayisi(), 0);
    dinleyici->setTahtaDurum(TahtaDurumDto{1, 2, 3, 4, 5});  // skipped, no client
    test::olaylariIsle(50);
    EXPECT_EQ(rtdb().deger(tahta("a")), Json());
}

TEST_F(TahtaDinleyiciTest, ASecondInitKeepsTheClientAndOneMonitorSubscription) {
    baslat();
    FirebaseVeritabani* db = dinleyici->veritabani();
    test::bekle(dinleyici->init());
    EXPECT_EQ(dinleyici->veritabani(), db);
    // The new subscription reports the present state: one renewal.
    ASSERT_TRUE(test::bekleKi([&] { return dinlemeler().size() == 16; }));
    test::olaylariIsle(200);
    EXPECT_EQ(dinlemeler().size(), 16);
    // One monitor subscription: a report renews the subscriptions once.
    rtdb().alinanlariTemizle();
    bildir(true);
    ASSERT_TRUE(test::bekleKi([&] { return dinlemeler().size() == 8; }));
    test::olaylariIsle(200);
    EXPECT_EQ(dinlemeler().size(), 8);
    ASSERT_TRUE(test::bekleKi([&] { return dinleyici->acikAbonelikSayisi() == 8; }));
    test::olaylariIsle(100);
    EXPECT_EQ(abonelikSayisi(), 8);
}

TEST(TahtaDinleyiciHata, TheErrorNoticeIsThrottled) {
    qint64 simdi = 1700000000;
    Saat::testIcinAyarla([&] { return simdi * 1000; });
    TahtaDinleyici::testIcinHataZamaniniSifirla();
    QStringList notlar;
    QObject baglam;
    QObject::connect(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi, &baglam,
                     [&](QColor, QString, QString, QString mesaj, int) { notlar << mesaj; });
    struct Adim {
        qint64 saniye;
        int toplam;  // notices shown so far
    };
    // Three errors in one second: one notice. Each error moves the mark, so
    // errors a second apart keep it quiet; two seconds of quiet show it again.
    const std::vector<Adim> adimlar = {{0, 1}, {0, 1}, {0, 1}, {1, 1}, {2, 1}, {4, 2}, {5, 2}, {7, 3}};
    for (const Adim& a : adimlar) {
        simdi = 1700000000 + a.saniye;
        TahtaDinleyici::firebaseHatasiniIsle();
        EXPECT_EQ(notlar.size(), a.toplam) << "at +" << a.saniye;
    }
    for (const QString& n : notlar) EXPECT_EQ(n, Dil::inst().firebaseIslemHatasi);
    Saat::testIcinAyarla(nullptr);
}

TEST(TahtaDinleyiciOkuma, IntegerReadingOfAChild) {
    using Json = nlohmann::ordered_json;
    const std::vector<std::pair<Json, qint64>> durumlar = {
        {2, 2},           {"2", 2},         {" 7 ", 7},  {-3, -3},           {"x", 0},
        {2.5, 0},         {2.0, 0},         {true, 0},   {Json::object(), 0}, {Json::array(), 0},
        {Json(), 0},      {"", 0},          {"1e3", 0},  {Json(9223372036854775807LL), 9223372036854775807LL},
        {Json(18446744073709551615ULL), 0}, {"99999999999999999999", 0},
    };
    for (const auto& [deger, beklenen] : durumlar) EXPECT_EQ(TahtaDinleyici::tamsayiOku(deger), beklenen) << deger.dump();
}
