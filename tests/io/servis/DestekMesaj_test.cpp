// The support conversation against the stand-in: fetch, send, upload, read
// receipts and attachment downloads, and what a failing service leaves behind.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include "DestekIslemleri.h"
#include "io/InternetHelper.h"
#include "io/LogHelper.h"
#include "io/SesHelper.h"
#include "io/ZamanHelper.h"
#include "io/servis/ServisFixture.h"
#include "io/servis/kullanici/KullaniciData.h"
#include "io/servis/mesaj/MesajDto.h"
#include "io/servis/mesaj/MesajServis.h"
#include "io/veritabani/GenelKutuServis.h"
#include "view/yardim/ResimCizimController.h"
#include "widget/bildirim/BildirimKanal.h"

using standin::json;

namespace {

// Encodes a solid-colour image of the given size as PNG bytes, used as attachment content and
// compared byte for byte after a download.
QByteArray pngOf(int w, int h, QColor renk) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(renk);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

class DestekMesajTest : public ServisFixture {
protected:
    void SetUp() override {
        ServisFixture::SetUp();
        // Registers the support handlers on sunucu, then gives it the fixture's clock.
        standin::destekIslemleriniTanimla(sunucu);
        sunucuSaati();
        // The connection watcher starts online; tests switch it off with ag->ayarla(false).
        ag = std::make_shared<ElleBaglantiIzleyici>(true);
        InternetHelper::setBaglantiIzleyici(ag);
        // The request bodies below are compared against this device id.
        CihazData::inst().cihazId = 512;
        MesajServis::inst().testIcinSifirla();
        ZamanHelper::testIcinSifirla();
        // The offline warning's text, checked by the offline send test.
        DilGenel::inst().internetBaglantisiYok = "internet-yok";
        ses = std::make_shared<KayitSesCalici>();
        SesHelper::setCalici(ses);
    }
    void TearDown() override {
        // Hung requests are dropped and events processed so that no pending task outlives the
        // fixture. A fresh online watcher and no sound player are then installed for later tests.
        sunucu.askidakileriKopar();
        test::olaylariIsle(20);
        InternetHelper::setBaglantiIzleyici(std::make_shared<ElleBaglantiIzleyici>(true));
        SesHelper::setCalici(nullptr);
        ServisFixture::TearDown();
    }
    // The stand-in keeps the same clock as the board.
    void sunucuSaati() { sunucu.veri()["destek"]["saat"] = simdi; }
    MesajServis& servis() { return MesajServis::inst(); }
    std::vector<std::shared_ptr<Mesaj>> mesajlar() { return GenelKutuServis::ms().degerler(); }
    std::shared_ptr<Mesaj> kayitli(qint64 id) { return MesajServis::_getMesajEntity(id); }
    // Gives empty bytes when no attachment is stored for the id.
    QByteArray dosya(qint64 id) {
        auto d = test::bekle(servis().getMesajDosya(id));
        return d ? d->bytes : QByteArray();
    }
    // Requests with s 2 and the given i, in arrival order. In the tests below, i 1 follows a send,
    // 3 a fetch and 4 a read receipt.
    QList<standin::Istek> islem(int i) {
        QList<standin::Istek> l;
        for (const auto& r : sunucu.istekler())
            if (r.s == 2 && r.i == i) l << r;
        return l;
    }
    // The service's fetch reply as raw inner text.
    void fetchCevabi(const std::string& d) { hata({{"uc", "islem"}, {"s", 2}, {"i", 3}, {"m", 1}, {"d", d}}); }
    // Resets and reloads the store, so only what was written persistently survives.
    void yenidenBasla() {
        GenelKutuServis::testIcinSifirla();
        test::bekle(GenelKutuServis::init());
    }

    std::shared_ptr<ElleBaglantiIzleyici> ag;
    std::shared_ptr<KayitSesCalici> ses;
};

TEST_F(DestekMesajTest, FetchStoresEveryMessageOnceAndUpdatesSurviveARestart) {
    const qint64 a = standin::destekMesajiYaz(sunucu, "Merhaba", {}, {}, "Hello");
    const QByteArray ek = pngOf(30, 20, Qt::blue);
    const qint64 b = standin::destekMesajiYaz(sunucu, "ekran", "x.png", ek);

    // True because new messages arrived and were stored.
    EXPECT_TRUE(test::bekle(servis().esle()));
    ASSERT_EQ(mesajlar().size(), 2u);
    EXPECT_EQ(kayitli(a)->metin, "Merhaba");
    EXPECT_EQ(kayitli(a)->ceviri, "Hello");
    EXPECT_EQ(kayitli(a)->yon, 1);
    EXPECT_EQ(kayitli(b)->dosyaAdi, "x.png");
    // A successful fetch moves the last sync time to the server's clock.
    EXPECT_EQ(ayar().mesajSonEsitlemeUtc(), simdi);
    // The support attachment comes down by itself, once.
    ASSERT_TRUE(test::bekleKi([&] { return !dosya(b).isEmpty(); }));
    EXPECT_EQ(dosya(b), ek);

    // The first fetch asks for everything since 0, the next one since the last fetch.
    ASSERT_EQ(islem(3).size(), 1);
    EXPECT_EQ(islem(3)[0].d, (json{{"a", 512}, {"b", 0}}));

    // Support reads nothing new; the board's receipt changes the read time of both.
    simdi += 60;
    sunucuSaati();
    test::bekle(servis().okundu());
    simdi += 60;
    sunucuSaati();
    EXPECT_TRUE(test::bekle(servis().esle()));
    ASSERT_EQ(islem(3).size(), 2);
    // The second fetch asks from the first fetch's time, which is simdi - 120 because simdi has
    // since moved on by 120.
    EXPECT_EQ(islem(3)[1].d, (json{{"a", 512}, {"b", simdi - 120}}));
    EXPECT_EQ(mesajlar().size(), 2u);
    // Still one download, because the attachment already has bytes.
    EXPECT_EQ(sunucu.istekler("DosyaIndir").size(), 1);
    // Asking for every message again stores nothing twice.
    EXPECT_TRUE(test::bekle(servis().esle(true)));
    // esle(true) asks from 0 again, yet ids that are already stored are not added twice.
    EXPECT_EQ(islem(3)[2].d["b"], 0);
    EXPECT_EQ(mesajlar().size(), 2u);
    test::olaylariIsle(30);
    EXPECT_EQ(sunucu.istekler("DosyaIndir").size(), 1);

    yenidenBasla();
    ASSERT_EQ(mesajlar().size(), 2u);
    // The receipt time, set when simdi was 60 behind its final value, survives the restart.
    EXPECT_EQ(kayitli(a)->okunmaZamani, simdi - 60);
    EXPECT_EQ(dosya(b), ek);
}

TEST_F(DestekMesajTest, OnlySupportAttachmentsWithoutBytesAreDownloaded) {
    // Ids 7 and 9 have d 1 and id 8 has d 0. Only 7 has both d 1 and a file name, and only 7 is
    // downloaded.
    fetchCevabi(json{{"a",
                      {{{"a", 7}, {"b", 100}, {"d", 1}, {"e", "x"}, {"g", "x.png"}},
                       {{"a", 8}, {"b", 101}, {"d", 0}, {"e", "kendi"}, {"g", "kendi.png"}},
                       {{"a", 9}, {"b", 102}, {"d", 1}, {"e", "metin"}}}}}
                    .dump());
    // Download requests hang until askidakileriKopar, so the download stays in flight.
    hata({{"uc", "DosyaIndir"}, {"tur", "askida"}});
    EXPECT_TRUE(test::bekle(servis().esle()));
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.istekler("DosyaIndir").size() == 1; }));
    EXPECT_EQ(sunucu.istekler("DosyaIndir")[0].d, (json{{"a", 7}}));
    // A second fetch while the download hangs starts no second one.
    EXPECT_TRUE(test::bekle(servis().esle()));
    test::olaylariIsle(50);
    EXPECT_EQ(sunucu.istekler("DosyaIndir").size(), 1);
    // The hung download dropped: nothing stored, nothing thrown, the next fetch tries again.
    sunucu.askidakileriKopar();
    test::olaylariIsle(50);
    EXPECT_TRUE(dosya(7).isEmpty());
    // All three messages are stored even though the download failed.
    EXPECT_EQ(mesajlar().size(), 3u);
}

TEST_F(DestekMesajTest, AnEmptyListIsFalseButMovesTheClock) {
    // A non-zero starting point, to show that the request used it.
    ayar().setMesajSonEsitlemeUtc(5);
    fetchCevabi(R"({"a":[]})");
    // No messages gives false, but the clock still moves to simdi and the request asked from 5.
    EXPECT_FALSE(test::bekle(servis().esle()));
    EXPECT_EQ(ayar().mesajSonEsitlemeUtc(), simdi);
    EXPECT_EQ(islem(3)[0].d["b"], 5);
}

TEST_F(DestekMesajTest, FailedFetchesStoreNothingAndKeepTheClock) {
    struct Durum {
        const char* ad;
        json hata;
        bool firlatir;  // the caller receives the decoding error
    };
    const json iyi = {{"a", 1}, {"b", 10}, {"d", 1}, {"e", "iyi"}};
    // Failures before a usable d (status, dropped, non-JSON body, no d) return false, while a d
    // that is present but malformed throws. In every case nothing is stored and the clock stays at
    // 77.
    const Durum durumlar[] = {
        {"status 503", {{"durum", 503}}, false},
        {"dropped", {{"tur", "kopar"}}, false},
        {"body not JSON", {{"govde", "<html>"}}, false},
        {"no d", {{"m", 1}}, false},
        {"d not JSON", {{"m", 1}, {"d", "{oops"}}, true},
        {"d a list", {{"m", 1}, {"d", "[1,2]"}}, true},
        {"a not a list", {{"m", 1}, {"d", R"({"a":{"a":1}})"}}, true},
        {"second entry bad", {{"m", 1}, {"d", json{{"a", {iyi, {{"a", "iki"}}}}}.dump()}}, true},
        {"text where a number", {{"m", 1}, {"d", json{{"a", {iyi, {{"a", 2}, {"e", 5}}}}}.dump()}}, true},
    };
    ayar().setMesajSonEsitlemeUtc(77);
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Each case starts from a cleared server, so only its own failure applies.
        sunucu.sifirla();
        json h = d.hata;
        h["uc"] = "islem";
        h["s"] = 2;
        h["i"] = 3;
        hata(h);
        if (d.firlatir)
            EXPECT_THROW(test::bekle(servis().esle()), std::exception);
        else
            EXPECT_FALSE(test::bekle(servis().esle()));
        EXPECT_TRUE(mesajlar().empty());
        EXPECT_EQ(ayar().mesajSonEsitlemeUtc(), 77);
    }
    // None of the failed fetches started a download.
    test::olaylariIsle(20);
    EXPECT_TRUE(sunucu.istekler("DosyaIndir").empty());
}

TEST_F(DestekMesajTest, WithoutANetworkTheFetchAsksNothing) {
    ag->ayarla(false);
    // Offline, esle returns false before sending any request.
    EXPECT_FALSE(test::bekle(servis().esle()));
    EXPECT_TRUE(sunucu.istekler().empty());
}

TEST_F(DestekMesajTest, AHangingFetchBlocksNothingAndLeavesNoTrace) {
    standin::destekMesajiYaz(sunucu, "bekleyen");
    hata({{"uc", "islem"}, {"s", 2}, {"i", 3}, {"tur", "askida"}});
    // baslat starts the fetch without awaiting it, so the test can act while the reply hangs.
    auto fetch = test::baslat(servis().esle());
    ASSERT_TRUE(test::bekleKi([&] { return islem(3).size() == 1; }));
    // Meanwhile the board goes on: a text goes out and is stored.
    auto m = test::bekle(servis().mesajGonder(Mesaj::mesaj("yine de")));
    EXPECT_GT(m->id, 0);
    EXPECT_FALSE(fetch->bitti);
    EXPECT_EQ(mesajlar().size(), 1u);
    // Dropping the hung request ends the fetch with false. The message written on the server is
    // not stored and the clock stays at 0.
    sunucu.askidakileriKopar();
    ASSERT_TRUE(test::bitir(fetch));
    EXPECT_FALSE(*fetch->sonuc);
    EXPECT_EQ(mesajlar().size(), 1u);
    EXPECT_EQ(ayar().mesajSonEsitlemeUtc(), 0);
}

TEST_F(DestekMesajTest, SendGivesTheSameMessageWithTheServicesIdAndStoresItOnce) {
    auto k = std::make_shared<KullaniciData>();
    k->kullaniciId = 31;
    // User 31 is sent in the send body.
    test::bekle(KullaniciServis::inst().setKullaniciData(k));

    auto m = Mesaj::mesaj("Yardım lütfen");
    auto geri = test::bekle(servis().mesajGonder(m));
    // mesajGonder returns the same object it was given, with id and zaman filled in.
    EXPECT_EQ(geri.get(), m.get());
    EXPECT_GE(m->id, 1000);
    EXPECT_EQ(m->zaman, simdi);
    ASSERT_EQ(islem(1).size(), 1);
    EXPECT_EQ(islem(1)[0].d, (json{{"a", 512}, {"b", "Yardım lütfen"}, {"c", 0}, {"d", 31}}));
    // Storing happens later, so events are processed before counting.
    test::olaylariIsle(10);
    ASSERT_EQ(mesajlar().size(), 1u);
    EXPECT_EQ(mesajlar()[0]->id, m->id);

    // Fetched back from the service it stays one record.
    EXPECT_TRUE(test::bekle(servis().esle(true)));
    EXPECT_EQ(mesajlar().size(), 1u);
}

TEST_F(DestekMesajTest, OfflineSendWarnsKeepsTheTextAndASecondTrySendsItOnce) {
    ag->ayarla(false);
    QSignalSpy bar(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
    auto m = Mesaj::mesaj("çevrimdışı");
    // Offline, there is no request; a notification shows the offline text, and the message is
    // stored with id 0.
    auto geri = test::bekle(servis().mesajGonder(m));
    EXPECT_EQ(geri.get(), m.get());
    EXPECT_EQ(m->id, 0);
    ASSERT_EQ(bar.count(), 1);
    // Argument 3 of bildirimGosterildi carries the warning text.
    EXPECT_EQ(bar.at(0).at(3).toString(), "internet-yok");
    EXPECT_TRUE(sunucu.istekler().empty());
    test::olaylariIsle(10);
    ASSERT_EQ(mesajlar().size(), 1u);
    EXPECT_EQ(mesajlar()[0]->metin, "çevrimdışı");

    ag->ayarla(true);
    // The same object sent again online gets an id. The restart then shows one record, not the
    // id-0 copy plus a new one.
    test::bekle(servis().mesajGonder(m));
    EXPECT_GE(m->id, 1000);
    test::olaylariIsle(10);
    yenidenBasla();
    ASSERT_EQ(mesajlar().size(), 1u);
    EXPECT_EQ(mesajlar()[0]->id, m->id);
    EXPECT_EQ(mesajlar()[0]->metin, "çevrimdışı");
}

TEST_F(DestekMesajTest, SentMessagesNeverOverwriteFetchedOnes) {
    // Fetched messages take the first automatic keys; ids given to sent messages
    // that equal those keys must not land on them.
    fetchCevabi(json{{"a", {{{"a", 900}, {"d", 1}, {"e", "bir"}}, {{"a", 901}, {"d", 1}, {"e", "iki"}}}}}.dump());
    EXPECT_TRUE(test::bekle(servis().esle()));
    sunucu.veri()["destek"]["sonrakiMesajId"] = 0;
    test::bekle(servis().mesajGonder(Mesaj::mesaj("sıfır")));
    test::bekle(servis().mesajGonder(Mesaj::mesaj("bir")));
    test::olaylariIsle(10);
    yenidenBasla();
    QStringList metinler;
    for (auto& m : mesajlar()) metinler << m->metin;
    metinler.sort();
    // Four records after the restart: both fetched texts and both sent ones, with one "bir" from
    // each side.
    EXPECT_EQ(metinler, (QStringList{"bir", "bir", "iki", "sıfır"}));
}

TEST_F(DestekMesajTest, AGarbageSendReplyFailsButKeepsTheTextUnsent) {
    // A send reply with m 1 whose d does not hold the expected types.
    hata({{"uc", "islem"}, {"s", 2}, {"i", 1}, {"m", 1}, {"d", R"({"a":"x","b":5})"}});
    auto m = Mesaj::mesaj("kaybolmasın");
    // The decoding error reaches the caller, but the text is still stored with id 0 so it is not
    // lost.
    EXPECT_THROW(test::bekle(servis().mesajGonder(m)), std::exception);
    EXPECT_EQ(m->id, 0);
    test::olaylariIsle(10);
    ASSERT_EQ(mesajlar().size(), 1u);
    EXPECT_EQ(mesajlar()[0]->metin, "kaybolmasın");
    EXPECT_EQ(mesajlar()[0]->id, 0);
}

TEST_F(DestekMesajTest, FileUploadStoresMessageAndBytesUnderTheNewId) {
    // Text with blank lines, to show that the bytes go up and come back unchanged.
    const QByteArray log = "satir 1\n\nsatir 2\n\n";
    auto m = test::bekle(servis().dosyaGonder("Günlükler.log", log));
    ASSERT_TRUE(m);
    EXPECT_GE(m->id, 1000);
    // yon is 0 for the board's own upload, where fetched support messages had 1.
    EXPECT_EQ(m->yon, 0);
    EXPECT_EQ(m->metin, "Günlükler.log");
    EXPECT_EQ(m->dosyaAdi, "Günlükler.log");
    EXPECT_EQ(dosya(m->id), log);

    const auto yuklemeler = sunucu.istekler("DosyaYukle");
    ASSERT_EQ(yuklemeler.size(), 1);
    EXPECT_EQ(yuklemeler[0].s, 2);
    EXPECT_EQ(yuklemeler[0].i, 2);
    EXPECT_EQ(yuklemeler[0].d, (json{{"a", 512}, {"b", "Günlükler.log"}, {"c", 0}, {"d", 0}}));
    // The multipart body must contain a part named file with the bytes and the file name.
    bool parca = false;
    for (const auto& p : yuklemeler[0].parcalar)
        if (p.ad == "file") {
            parca = true;
            EXPECT_EQ(p.veri, log);
            EXPECT_EQ(p.dosyaAdi, "Günlükler.log");
        }
    EXPECT_TRUE(parca);
    yenidenBasla();
    ASSERT_EQ(mesajlar().size(), 1u);
    EXPECT_EQ(dosya(mesajlar()[0]->id), log);
}

TEST_F(DestekMesajTest, AnUploadWithoutAnIdIsKeptUnderANegativeUniqueId) {
    // The reply gives 0 as its id, so the service has to choose one itself.
    hata({{"uc", "DosyaYukle"}, {"m", 1}, {"d", R"({"a":0,"b":123,"c":"rapor.txt"})"}});
    // getUniqueInt only rises, so an id taken later is larger than once, and its negation is below
    // -once.
    const qint64 once = ZamanHelper::getUniqueInt();
    auto m = test::bekle(servis().dosyaGonder("rapor.txt", "abc"));
    ASSERT_TRUE(m);
    EXPECT_LT(m->id, -once);
    EXPECT_EQ(m->zaman, 123);
    EXPECT_EQ(dosya(m->id), "abc");
    yenidenBasla();
    ASSERT_EQ(mesajlar().size(), 1u);
    EXPECT_EQ(mesajlar()[0]->id, m->id);
    EXPECT_EQ(dosya(m->id), "abc");
}

TEST_F(DestekMesajTest, FailedUploadsStoreNothing) {
    struct Durum {
        const char* ad;
        json hata;
        bool firlatir;
    };
    // Failures before a usable d return an empty result, while a d of the wrong shape throws.
    const Durum durumlar[] = {
        {"status 500", {{"durum", 500}}, false},
        {"dropped", {{"tur", "kopar"}}, false},
        {"not JSON", {{"govde", "garbage"}, {"icerikTuru", "text/plain"}}, false},
        {"no d", {{"m", 1}}, false},
        {"d not an object", {{"m", 1}, {"d", "17"}}, true},
        {"id a text", {{"m", 1}, {"d", R"({"a":"1"})"}}, true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        sunucu.sifirla();
        json h = d.hata;
        h["uc"] = "DosyaYukle";
        hata(h);
        if (d.firlatir)
            EXPECT_THROW(test::bekle(servis().dosyaGonder("a.txt", "x")), std::exception);
        else
            EXPECT_FALSE(test::bekle(servis().dosyaGonder("a.txt", "x")));
        EXPECT_TRUE(mesajlar().empty());
    }
    // After a restart there are no messages and no entries under md().
    yenidenBasla();
    EXPECT_TRUE(mesajlar().empty());
    EXPECT_EQ(GenelKutuServis::md().uzunluk(), 0);
}

TEST_F(DestekMesajTest, AHangingUploadStoresNothingUntilItEnds) {
    hata({{"uc", "DosyaYukle"}, {"tur", "askida"}});
    auto yukleme = test::baslat(servis().dosyaGonder("a.txt", "x"));
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.istekler("DosyaYukle").size() == 1; }));
    test::olaylariIsle(50);
    // The upload is still waiting, and nothing has been stored early.
    EXPECT_FALSE(yukleme->bitti);
    EXPECT_TRUE(mesajlar().empty());
    sunucu.askidakileriKopar();
    ASSERT_TRUE(test::bitir(yukleme));
    // Once the request is dropped, the upload ends with an empty result and still stores nothing.
    EXPECT_FALSE(*yukleme->sonuc);
    EXPECT_TRUE(mesajlar().empty());
    EXPECT_EQ(GenelKutuServis::md().uzunluk(), 0);
}

TEST_F(DestekMesajTest, AnImageGoesThroughTheEditorAndClosingItSendsNothing) {
    // An image opens ResimCizimController on top of the navigation before anything is uploaded.
    test::ekranAc();
    const QByteArray resim = pngOf(200, 100, Qt::white);
    auto gonderim = test::baslat(servis().dosyaGonder("a.JPG", resim));
    auto* editor = qobject_cast<ResimCizimController*>(Navigasyon::inst().ustController());
    ASSERT_NE(editor, nullptr);
    // Closing the editor ends the send with an empty result and no upload.
    editor->kapat();
    ASSERT_TRUE(test::bitir(gonderim));
    EXPECT_FALSE(*gonderim->sonuc);
    EXPECT_TRUE(sunucu.istekler("DosyaYukle").empty());
    EXPECT_TRUE(mesajlar().empty());

    // Sent: the editor's PNG goes up under the unchanged name.
    gonderim = test::baslat(servis().dosyaGonder("a.JPG", resim));
    editor = qobject_cast<ResimCizimController*>(Navigasyon::inst().ustController());
    ASSERT_NE(editor, nullptr);
    // Waits until the editor has loaded the image before drawing.
    test::bekle(editor->yuklendi());
    ASSERT_TRUE(editor->isYuklendi());
    QImage tuval(400, 300, QImage::Format_ARGB32);
    QPainter p(&tuval);
    // Paints the editor onto a canvas; the uploaded image's size is checked below.
    editor->editor()->paint(p, tuval.size());
    p.end();
    // tamam accepts the edit and lets the pending send continue.
    editor->tamam();
    ASSERT_TRUE(test::bitir(gonderim));
    ASSERT_TRUE(*gonderim->sonuc);
    const auto yuklemeler = sunucu.istekler("DosyaYukle");
    ASSERT_EQ(yuklemeler.size(), 1);
    // The name keeps its .JPG ending although the bytes are PNG.
    EXPECT_EQ(yuklemeler[0].d["b"], "a.JPG");
    for (const auto& part : yuklemeler[0].parcalar)
        if (part.ad == "file") {
            EXPECT_TRUE(part.veri.startsWith("\x89PNG"));
            EXPECT_EQ(QImage::fromData(part.veri).size(), QSize(600, 300));
        }
    // The editor has left the top of the navigation.
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
}

TEST_F(DestekMesajTest, ReadReceiptMarksOnlyUnreadSupportMessages) {
    // Id 1 is unread with d 1, id 2 has d 1 and was already read at 50, and id 3 has d 0; only id
    // 1 gets marked.
    fetchCevabi(json{{"a",
                      {{{"a", 1}, {"d", 1}, {"e", "okunmamış"}},
                       {{"a", 2}, {"d", 1}, {"c", 50}, {"e", "okunmuş"}},
                       {{"a", 3}, {"d", 0}, {"e", "kendi"}}}}}
                    .dump());
    test::bekle(servis().esle());
    test::bekle(servis().okundu());
    // The read receipt sends exactly one request.
    ASSERT_EQ(islem(4).size(), 1);
    EXPECT_EQ(islem(4)[0].d, (json{{"a", 512}, {"b", 1}}));
    EXPECT_EQ(kayitli(1)->okunmaZamani, simdi);
    EXPECT_EQ(kayitli(2)->okunmaZamani, 50);
    EXPECT_EQ(kayitli(3)->okunmaZamani, 0);

    // A failed receipt still marks them here.
    sunucu.sifirla();
    // The receipt request now fails with status 500.
    hata({{"uc", "islem"}, {"s", 2}, {"i", 4}, {"durum", 500}});
    fetchCevabi(json{{"a", {{{"a", 4}, {"d", 1}, {"e", "yeni"}}}}}.dump());
    test::bekle(servis().esle());
    simdi += 5;
    test::bekle(servis().okundu());
    // The new message is marked at the moved clock, while id 1 keeps its earlier time.
    EXPECT_EQ(kayitli(4)->okunmaZamani, simdi);
    EXPECT_EQ(kayitli(1)->okunmaZamani, simdi - 5);
}

TEST_F(DestekMesajTest, DownloadFailuresAreLoggedQuietly) {
    auto m = Mesaj::bos();
    m->id = 55;
    m->yon = 1;
    m->dosyaAdi = "yok.png";
    // The stand-in knows no bytes for 55: an empty body stores nothing.
    test::bekle(servis().dosyaIndir(m));
    EXPECT_TRUE(dosya(55).isEmpty());
    // Without the lazy box the failure goes to the log under the service's name.
    auto& md = GenelKutuServis::md();
    md = Kutu<MesajDosya>();
    test::bekle(servis().dosyaIndir(m));
    bool kayitVar = false;
    for (auto& l : GenelKutuServis::lg().degerler()) kayitVar |= l->konum == "MesajServis";
    EXPECT_TRUE(kayitVar);
    EXPECT_FALSE(test::bekle(servis().getMesajDosya(55)));
}

TEST(MesajServisAnahtar, AttachmentKeysForEveryId) {
    // Ids from 0 to 4294967295 become numeric keys, and larger or negative ids become their
    // decimal text.
    EXPECT_EQ(MesajServis::dosyaAnahtari(0), KutuAnahtar(quint32(0)));
    EXPECT_EQ(MesajServis::dosyaAnahtari(4294967295LL), KutuAnahtar(quint32(4294967295u)));
    EXPECT_EQ(MesajServis::dosyaAnahtari(4294967296LL), KutuAnahtar(QStringLiteral("4294967296")));
    EXPECT_EQ(MesajServis::dosyaAnahtari(-1765000000123LL), KutuAnahtar(QStringLiteral("-1765000000123")));
}

TEST(MesajDto, AbsentKeysTakeTheirDefaults) {
    const MesajDto d = MesajDto::getFromJson(ojson::parse(R"({"a":3,"h":9})"));
    auto m = d.getMesajEntity();
    EXPECT_EQ(m->id, 3);
    EXPECT_EQ(m->zaman, 0);
    EXPECT_EQ(m->metin, "");
    EXPECT_EQ(m->ceviri, "");
    EXPECT_EQ(m->dosyaAdi, "");
    // A text under h makes decoding throw, while a number there is accepted.
    EXPECT_THROW(MesajDto::getFromJson(ojson::parse(R"({"h":"x"})")), std::exception);
}

}  // namespace
