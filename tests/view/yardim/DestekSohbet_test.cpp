// The support chat's controller against the stand-in: the list build with its
// archive rule and separators, sending and receiving, files and the log, the
// attachment rows and what a name from outside may do.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <unistd.h>

#include "DestekIslemleri.h"
#include "OgreticiIslemleri.h"
#include "data/VeritabaniSistem.h"
#include "ayar/GenelAyar.h"
#include "io/FileHelper.h"
#include "io/InternetHelper.h"
#include "io/LogHelper.h"
#include "io/SesHelper.h"
#include "io/servis/ServisFixture.h"
#include "io/servis/mesaj/MesajServis.h"
#include "io/veritabani/GenelKutuServis.h"
#include "view/yardim/MesajController.h"
#include "view/yardim/OgreticiDetayController.h"
#include "view/yardim/ResimCizimController.h"
#include "widget/bildirim/BildirimKanal.h"
#include "widget/dialog/Dialoglar.h"

using standin::json;

namespace {

class KayitliPaylasici : public DosyaPaylasici {
public:
    QCoro::Task<> paylas(QStringList yollar) override {
        paylasilanlar << yollar;
        co_return;
    }
    QStringList paylasilanlar;
};

class KayitliAcici : public UrlAcici {
public:
    // Every URL counts as openable and both open paths record it, so linkAc's own filtering is the
    // only thing that can keep a link out of acilanlar.
    bool acilabilirMi(const QUrl&) override { return true; }
    bool disUygulamadaAc(const QUrl& u) override {
        acilanlar << u.toString();
        return true;
    }
    bool varsayilanAc(const QUrl& u) override { return disUygulamadaAc(u); }
    QStringList acilanlar;
};

class SohbetTest : public ServisFixture {
protected:
    void SetUp() override {
        ServisFixture::SetUp();
        qputenv("TZ", "UTC");
        standin::destekIslemleriniTanimla(sunucu);
        sunucu.veri()["destek"]["saat"] = simdi;
        InternetHelper::setBaglantiIzleyici(ag);
        // A new opener for each test, so acilanlar starts empty.
        acici = std::make_shared<KayitliAcici>();
        InternetHelper::setUrlAcici(acici);
        SesHelper::setCalici(ses);
        FileHelper::setDosyaPaylasici(paylasici);
        CihazData::inst().cihazId = 512;
        GenelAyar::inst().uygulamaNo = 8;
        MesajServis::inst().testIcinSifirla();
        DilGenel& d = DilGenel::inst();
        // Placeholder texts make the notice after a send predictable: it reads "aldik. kontrol
        // edin".
        d.yardimTalebiniziAldikCevapVerecegiz = "aldik";
        d.cevapIcinBuEkraniKontrolEdin = "kontrol edin";
        d.dosya = "dosya";
        // The warning for a refused link carries this text, which the link test checks.
        d.cihazinizdaDosyayiAcacakUygulamaYok = "uygulama-yok";
        c = std::make_unique<MesajController>();
        // Reports the list as laid out with 1000 as its value; listeDurumu(false, 0) makes
        // listeyiSonaKaydir only log, as the scroll test shows.
        c->listeDurumu(true, 1000);
    }
    void TearDown() override {
        // The controller is destroyed first, while the services it uses still exist.
        c.reset();
        Navigasyon::inst().testIcinSifirla();
        test::olaylariIsle(20);
        VeritabaniSistem::inst().testIcinSifirla();
        sunucu.askidakileriKopar();
        test::olaylariIsle(20);
        SesHelper::setCalici(nullptr);
        FileHelper::setDosyaPaylasici(nullptr);
        InternetHelper::setUrlAcici(std::make_shared<MasaustuUrlAcici>());
        InternetHelper::setBaglantiIzleyici(std::make_shared<ElleBaglantiIzleyici>(true));
        GenelAyar::inst().uygulamaNo = 0;
        ServisFixture::TearDown();
    }
    // A stored message; zaman and okunmaZamani in Unix seconds.
    std::shared_ptr<Mesaj> kayit(qint64 id, qint64 zaman, qint64 okunma, int yon = 1, QString metin = "m",
                                 std::optional<QString> dosyaAdi = QString()) {
        auto m = Mesaj::bos();
        m->id = id;
        m->zaman = zaman;
        m->okunmaZamani = okunma;
        m->yon = yon;
        // An empty metin falls back to the id as text.
        m->metin = metin.isEmpty() ? QString::number(id) : metin;
        // The default dosyaAdi is an empty QString, not nullopt.
        m->dosyaAdi = dosyaAdi;
        test::bekle(GenelKutuServis::ms().add(m));
        return m;
    }
    void dosyaKaydet(qint64 id, QByteArray b) {
        auto d = std::make_shared<MesajDosya>();
        d->bytes = b;
        // Stored under the key derived from the message id, which is where a file row finds its
        // content.
        test::bekle(GenelKutuServis::md().put(MesajServis::dosyaAnahtari(id), d));
    }
    // The rows as short texts: "#date" for separators, "!" for the notice, else the text.
    QStringList satirlar() {
        QStringList l;
        // Separators give '#' plus their date, the notice gives '!', and other rows give their raw
        // metin, not the text shown on screen.
        for (const auto& m : c->mesajListe()) l << (m->isTarih ? "#" + m->metin : m->isBilgi ? "!" : m->metin);
        return l;
    }
    // The map the view draws a row from, with keys such as kendi, gonderilemedi, metin, isDosya
    // and resimVar.
    QVariantMap satir(int i) { return c->satir(i); }

    std::shared_ptr<ElleBaglantiIzleyici> ag = std::make_shared<ElleBaglantiIzleyici>(true);
    std::shared_ptr<KayitliAcici> acici;
    std::shared_ptr<KayitSesCalici> ses = std::make_shared<KayitSesCalici>();
    std::shared_ptr<KayitliPaylasici> paylasici = std::make_shared<KayitliPaylasici>();
    std::unique_ptr<MesajController> c;
};

constexpr qint64 gun = 86400;
// Both are in seconds; hafta is 7 × 86400.
constexpr qint64 hafta = 604800;

TEST_F(SohbetTest, AnEmptyBoxGivesNoRows) {
    // Set first, to show that even an empty load clears the new-message count.
    MesajServis::inst().setYeniMesajSayisi(3);
    test::bekle(c->mesajlariEkranaGetir());
    EXPECT_TRUE(c->mesajListe().empty());
    EXPECT_EQ(c->gizlenenSayisi(), 0);
    EXPECT_EQ(MesajServis::inst().yeniMesajSayisi(), 0);
}

TEST_F(SohbetTest, OldReadMessagesGoToTheArchive) {
    // simdi is 1700000000 = 14.11.2023 22:13:20 UTC.
    kayit(1, simdi - hafta - 1, 5, 1, "eski okunmuş");       // hidden
    kayit(2, simdi - hafta - 1, 0, 1, "eski okunmamış");      // unread: shown
    kayit(3, simdi - hafta, 5, 1, "tam bir hafta");           // 604800 itself: shown
    kayit(4, simdi - 30 * gun, 5, 0, "çok eski");             // hidden, and its day gets no separator
    kayit(5, simdi - 60, 5, 0, "en yeni");
    // Hidden means read and more than a week older; exactly a week old and unread are both kept.
    // The 7.11 separator covers both week-old rows, and row 4 is hidden, so its day gets no
    // separator.
    test::bekle(c->mesajlariEkranaGetir());
    EXPECT_EQ(satirlar(), (QStringList{"#7.11.2023", "eski okunmamış", "tam bir hafta", "#14.11.2023", "en yeni"}));
    EXPECT_EQ(c->gizlenenSayisi(), 2);

    c->arsivModunaGec();
    // Archive mode shows all five messages and three separators, for 15.10, 7.11 and 14.11: 8
    // rows.
    ASSERT_TRUE(test::bekleKi([&] { return c->mesajListe().size() == 8u; }));
    EXPECT_EQ(satirlar().first(), "#15.10.2023");
    EXPECT_EQ(c->gizlenenSayisi(), 0);
    c->arsivModundanCik();
    // Leaving the mode rebuilds with the rule, so the same two are hidden again.
    ASSERT_TRUE(test::bekleKi([&] { return c->gizlenenSayisi() == 2; }));
}

TEST_F(SohbetTest, TheNewestIsNeverHiddenAndALaggingClockStillHidesByTheNewest) {
    // The newest message lies far ahead of the device clock.
    kayit(1, simdi - gun, 9, 1, "dün");
    kayit(2, simdi + 8 * gun, 9, 1, "gelecek");
    // The week is counted back from the newest message (22.11), not from the device clock:
    // yesterday's message is nine days older than that and read, so it is hidden.
    test::bekle(c->mesajlariEkranaGetir());
    EXPECT_EQ(satirlar(), (QStringList{"#22.11.2023", "gelecek"}));
    EXPECT_EQ(c->gizlenenSayisi(), 1);

    // Alone, a very old read message stays: it is the newest.
    test::bekle(GenelKutuServis::ms().temizle());
    kayit(3, simdi - 400 * gun, 9);
    test::bekle(c->mesajlariEkranaGetir());
    // One separator and the message, with nothing hidden.
    EXPECT_EQ(c->mesajListe().size(), 2u);
    EXPECT_EQ(c->gizlenenSayisi(), 0);
}

TEST_F(SohbetTest, SeparatorsFollowTheLocalDay) {
    kayit(1, 1700000000 - 3600, 0, 1, "a");   // 21:13 UTC
    kayit(2, 1700000000 + 3600, 0, 1, "b");   // 23:13 UTC, same UTC day
    test::bekle(c->mesajlariEkranaGetir());
    EXPECT_EQ(satirlar(), (QStringList{"#14.11.2023", "a", "b"}));
    qputenv("TZ", "Asia/Tokyo");  // +9: the second one is already the 15th
    test::bekle(c->mesajlariEkranaGetir());
    // In Tokyo 21:13 and 23:13 UTC become 06:13 and 08:13 on the 15th, so the single separator
    // moves to the 15th.
    EXPECT_EQ(satirlar(), (QStringList{"#15.11.2023", "a", "b"}));
    qputenv("TZ", "UTC");
}

TEST_F(SohbetTest, SendingTextAddsTheMessageAndTheNoticeAndClearsTheField) {
    test::bekle(c->mesajGonder());  // empty field: nothing
    EXPECT_TRUE(c->mesajListe().empty());
    // Nothing is sent, so no sound plays either.
    EXPECT_TRUE(ses->calinanlar.isEmpty());

    c->setMetin("Tahta donuyor, bkz. https://example.invalid/a?b=1&c=<2>.");
    EXPECT_TRUE(c->metinVar());
    test::bekle(c->mesajGonder());
    EXPECT_EQ(satirlar(), (QStringList{"Tahta donuyor, bkz. https://example.invalid/a?b=1&c=<2>.", "!"}));
    EXPECT_TRUE(c->metin().isEmpty());
    EXPECT_FALSE(c->metinVar());
    const auto& m = c->mesajListe()[0];
    // Once the reply arrives the row is no longer in the sending state and carries an id of at
    // least 1000.
    EXPECT_GE(m->id, 1000);
    EXPECT_FALSE(m->gonderiliyor);
    // The notice joins the two placeholder texts with ". ".
    EXPECT_EQ(c->mesajListe()[1]->metin, "aldik. kontrol edin");
    test::olaylariIsle(20);
    // The send sound reaches the recording player only after events run.
    EXPECT_EQ(ses->calinanlar, QStringList{"_standart/ses/mesaj_gonder.mp3"});

    const QVariantMap r = satir(0);
    EXPECT_TRUE(r["kendi"].toBool());
    EXPECT_FALSE(r["gonderilemedi"].toBool());
    // The address is a link; the text around it is escaped, not markup.
    EXPECT_TRUE(r["metin"].toString().contains("<a href=\"https://example.invalid/a?b=1&amp;c=\">"));
    // The link ends where '<' begins, '&' is escaped inside href, and the rest follows as escaped
    // text after the closing a tag.
    EXPECT_TRUE(r["metin"].toString().endsWith("</a>&lt;2&gt;."));
    EXPECT_FALSE(r["metin"].toString().contains("<2>"));
    const QVariantMap bilgi = satir(1);
    // The notice row is neither the board's own nor unsent.
    EXPECT_FALSE(bilgi["kendi"].toBool());
    EXPECT_FALSE(bilgi["gonderilemedi"].toBool());

    // A second send keeps one notice, at the end.
    c->setMetin("ikinci");
    test::bekle(c->mesajGonder());
    // mid(1) skips the first message; if the first notice had stayed, it would come before
    // "ikinci".
    EXPECT_EQ(satirlar().mid(1), (QStringList{"ikinci", "!"}));
}

TEST_F(SohbetTest, AnUnsentMessageShowsItsLabelAndATapSendsItOnce) {
    // Offline, the send does not reach the service and the message is kept with the not-sent
    // label.
    ag->ayarla(false);
    c->setMetin("çevrimdışı");
    test::bekle(c->mesajGonder());
    ASSERT_EQ(satirlar(), (QStringList{"çevrimdışı", "!"}));
    EXPECT_TRUE(satir(0)["gonderilemedi"].toBool());
    test::olaylariIsle(10);
    // Exactly one record in the box.
    EXPECT_EQ(GenelKutuServis::ms().uzunluk(), 1);

    ag->ayarla(true);
    // tekrarGonder runs in the background; the wait polls until the row has a positive id.
    c->tekrarGonder(0);
    ASSERT_TRUE(test::bekleKi([&] { return c->mesajListe()[0]->id > 0; }));
    EXPECT_FALSE(satir(0)["gonderilemedi"].toBool());
    test::olaylariIsle(10);
    // Still one record, so the resend replaced the stored one instead of adding a second.
    EXPECT_EQ(GenelKutuServis::ms().uzunluk(), 1);
    test::bekle(c->mesajlariEkranaGetir());
    // After a rebuild the first row is followed only by the message, with no notice row.
    EXPECT_EQ(satirlar().mid(1), QStringList{"çevrimdışı"});
}

TEST_F(SohbetTest, AGarbageReplyLeavesTheLabelInsteadOfAnEndlessSend) {
    hata({{"uc", "islem"}, {"s", 2}, {"i", 1}, {"m", 1}, {"d", "[]"}});
    c->setMetin("bozuk cevap");
    // The exception reaches the caller, yet the row leaves its sending state and shows as unsent.
    EXPECT_THROW(test::bekle(c->mesajGonder()), std::exception);
    EXPECT_FALSE(c->mesajListe()[0]->gonderiliyor);
    EXPECT_TRUE(satir(0)["gonderilemedi"].toBool());
}

TEST_F(SohbetTest, SupportMessagesArriveOnLoadAndOnTheChannel) {
    standin::destekMesajiYaz(sunucu, "Merhaba, nasıl yardımcı olabiliriz?", {}, {}, "Hello, how can we help?");
    MesajServis::inst().setYeniMesajSayisi(2);
    // onReady starts the load; the wait polls for one separator plus the message.
    c->onReady();
    ASSERT_TRUE(test::bekleKi([&] { return c->mesajListe().size() == 2u; }));
    EXPECT_FALSE(c->yukleniyor());
    EXPECT_EQ(MesajServis::inst().yeniMesajSayisi(), 0);
    // This board shows support's translation.
    EXPECT_EQ(satir(1)["metin"].toString(), "Hello, how can we help?");
    EXPECT_FALSE(satir(1)["kendi"].toBool());
    // The load marks support's messages read.
    ASSERT_TRUE(test::bekleKi([&] {
        for (const auto& r : sunucu.istekler()) if (r.s == 2 && r.i == 4) return true;
        return false;
    }));

    // The clock moves 30 s so the new message is later than the first.
    simdi += 30;
    sunucu.veri()["destek"]["saat"] = simdi;
    standin::destekMesajiYaz(sunucu, "Yanıt");
    // The channel's mesajGeldi signal, not a load call, brings the new message in.
    emit GenelAyar::inst().olaylar().mesajGeldi(true);
    ASSERT_TRUE(test::bekleKi([&] { return c->mesajListe().size() == 3u; }));
    EXPECT_EQ(satirlar().last(), "Yanıt");
    // An arriving message plays the same sound file as sending.
    ASSERT_TRUE(test::bekleKi([&] { return ses->calinanlar.contains("_standart/ses/mesaj_gonder.mp3"); }));
    c->onClose();
}

TEST_F(SohbetTest, TheLogGoesUpAsGunluklerLogWithoutTheEditor) {
    LogHelper::inst().ekle("ilk hata", "Yer->bir");
    test::olaylariIsle(10);
    // Read after events run, so the entry just added is in the expected bytes.
    const DosyaData beklenen = test::bekle(LogHelper::inst().getLoglar());
    test::bekle(c->gunlukleriPaylas());
    EXPECT_FALSE(c->yukleniyor());
    const auto y = sunucu.istekler("DosyaYukle");
    ASSERT_EQ(y.size(), 1);
    // The upload names the file Günlükler.log under key b.
    EXPECT_EQ(y[0].d["b"], "Günlükler.log");
    for (const auto& p : y[0].parcalar)
        if (p.ad == "file") EXPECT_EQ(p.veri, beklenen.bytes);
    EXPECT_EQ(satirlar(), (QStringList{"Günlükler.log", "!"}));
    EXPECT_TRUE(satir(0)["isDosya"].toBool());
    EXPECT_FALSE(satir(0)["isResim"].toBool());
    // No screen was pushed: the top is still the fixture's own.
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
}

TEST_F(SohbetTest, AFailedUploadAddsNothingAndClearsTheBusyState) {
    hata({{"uc", "DosyaYukle"}, {"durum", 500}});
    // The 500 reply is absorbed: no row, no exception, busy flag cleared.
    test::bekle(c->dosyaGonder(DosyaData{"rapor", "abc", "txt"}));
    EXPECT_TRUE(c->mesajListe().empty());
    EXPECT_FALSE(c->yukleniyor());
    // A garbage reply: an error notice, still not busy.
    sunucu.sifirla();
    hata({{"uc", "DosyaYukle"}, {"m", 1}, {"d", "nope"}});
    QSignalSpy bar(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
    test::bekle(c->dosyaGonder(DosyaData{"rapor", "abc", "txt"}));
    // The malformed reply gives exactly one notification.
    EXPECT_EQ(bar.count(), 1);
    EXPECT_FALSE(c->yukleniyor());
    EXPECT_TRUE(c->mesajListe().empty());
}

TEST_F(SohbetTest, ResendingAnUnsentFileUploadsTheFileAgainAndOnlyItsOutcomeCounts) {
    auto metinGonderimi = [&] {
        for (const auto& r : sunucu.istekler())
            if (r.s == 2 && r.i == 1) return true;
        return false;
    };
    // The upload's reply gives no id: the file message stays unsent, its bytes kept.
    hata({{"uc", "DosyaYukle"}, {"m", 1}, {"d", R"({"a":0,"b":5})"}, {"kez", 1}});
    test::bekle(c->dosyaGonder(DosyaData{"rapor", "abc", "txt"}));
    // The row's text joins name and extension: rapor.txt.
    ASSERT_EQ(satirlar(), QStringList{"rapor.txt"});
    const auto m = c->mesajListe()[0];
    EXPECT_TRUE(m->isDosya());
    EXPECT_TRUE(satir(0)["gonderilemedi"].toBool());

    // A re-send whose upload fails again leaves it unsent.
    hata({{"uc", "DosyaYukle"}, {"durum", 500}, {"kez", 1}});
    c->tekrarGonder(0);
    // Waits for the second upload to have been made and the sending flag to clear.
    ASSERT_TRUE(test::bekleKi([&] { return sunucu.istekler("DosyaYukle").size() == 2 && !m->gonderiliyor; }));
    EXPECT_LE(m->id, 0);
    // In the rebuilt list the file row is at index 1, which is also the index passed to the next
    // resend.
    EXPECT_TRUE(satir(1)["gonderilemedi"].toBool());

    // Once the service takes it: the same bytes went up again, under the file's name.
    c->tekrarGonder(1);
    ASSERT_TRUE(test::bekleKi([&] { return m->id > 0 && !m->gonderiliyor; }));
    const auto yuklemeler = sunucu.istekler("DosyaYukle");
    ASSERT_EQ(yuklemeler.size(), 3);
    // The third upload uses the file's full name, rapor.txt.
    EXPECT_EQ(yuklemeler[2].d["b"], "rapor.txt");
    bool parca = false;
    for (const auto& p : yuklemeler[2].parcalar)
        if (p.ad == "file") parca = p.veri == "abc";
    EXPECT_TRUE(parca);
    EXPECT_FALSE(metinGonderimi()) << "a file is never re-sent as its name in text";
    EXPECT_FALSE(satir(1)["gonderilemedi"].toBool());
    EXPECT_TRUE(m->isDosyaMevcut()) << "the bytes are found under the new id";
    test::olaylariIsle(20);
    // Still one record: the resend updated the file message in place.
    EXPECT_EQ(GenelKutuServis::ms().uzunluk(), 1);
}

TEST_F(SohbetTest, AttachmentNamesFromOutsideStayInsideTheFolder) {
    const QString gecici = test::bekle(FileHelper::getTempKlasor());
    QDir().mkpath(gecici);
    // Shared files go into the program's own private folder inside the temporary one.
    const QString klasor = QDir(gecici).canonicalPath() + QStringLiteral("/virelo-paylas-") + QString::number(::geteuid());
    // Names climbing out with '..', absolute paths, backslash paths and a newline; each must end
    // up as a plain file in that folder.
    const QStringList adlar = {"../../../tmp/kacak.sh", "/etc/passwd", "..\\..\\kacak.log", "a/../../b.png",
                               "..", "../", "ad\nsatir.txt", "normal.txt"};
    qint64 id = 10;
    for (const QString& ad : adlar) {
        SCOPED_TRACE(ad.toStdString());
        kayit(++id, simdi, 1, 1, ad, ad);
        dosyaKaydet(id, "icerik");
        test::bekle(c->mesajlariEkranaGetir());
        paylasici->paylasilanlar.clear();
        // The last row is the file just added; tapping it opens the file menu.
        c->satirTiklandi(int(c->mesajListe().size()) - 1);
        auto* menu = test::ustDialog<AltMenuIstek>();
        ASSERT_NE(menu, nullptr);
        menu->satirTiklandi(1);  // share
        ASSERT_TRUE(test::bekleKi([&] { return paylasici->paylasilanlar.size() == 1; }));
        const QFileInfo f(paylasici->paylasilanlar[0]);
        // The shared file's folder, with symlinks resolved, must be the private folder itself.
        EXPECT_EQ(QDir(f.absolutePath()).canonicalPath(), klasor);
        EXPECT_TRUE(f.isFile());
        EXPECT_FALSE(f.fileName().contains('\n'));
        // Closes the menu before the next name is tried.
        test::dialoglariKapat();
    }
    // Only the last path part is kept, for both kinds of separator, and when nothing usable is
    // left the dosya text is used.
    EXPECT_EQ(MesajControllerBase::guvenliDosyaAdi("../../x.txt"), "x.txt");
    EXPECT_EQ(MesajControllerBase::guvenliDosyaAdi("C:\\a\\b.log"), "b.log");
    EXPECT_EQ(MesajControllerBase::guvenliDosyaAdi(".."), "dosya");
}

TEST_F(SohbetTest, FileRowsOfferOpenShareAndForImagesEditAndResend) {
    // The upper-case .PNG still counts as a picture, as the loaded image below shows.
    kayit(1, simdi, 1, 1, "foto.PNG", "foto.PNG");
    kayit(2, simdi + 1, 1, 1, "not.txt", "not.txt");
    kayit(3, simdi + 2, 1, 1, "kayıp.png", "kayıp.png");
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    dosyaKaydet(1, png);
    dosyaKaydet(2, "txt");
    test::bekle(c->mesajlariEkranaGetir());
    ASSERT_EQ(satirlar(), (QStringList{"#14.11.2023", "foto.PNG", "not.txt", "kayıp.png"}));
    // The picture comes from the stored bytes once loaded.
    ASSERT_TRUE(test::bekleKi([&] { return satir(1)["resimVar"].toBool(); }));
    // The width comes from the stored 40x20 PNG.
    EXPECT_EQ(satir(1)["resimGenislik"].toInt(), 40);
    // kayıp.png has no stored bytes, so it has no picture.
    EXPECT_FALSE(satir(3)["resimVar"].toBool());

    c->satirTiklandi(2);
    auto* menu = test::ustDialog<AltMenuIstek>();
    ASSERT_NE(menu, nullptr);
    // A plain file gets two entries; the picture below gets a third.
    EXPECT_EQ(menu->satirlar().size(), 2);
    test::dialoglariKapat();

    c->satirTiklandi(1);
    menu = test::ustDialog<AltMenuIstek>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->satirlar().size(), 3);
    menu->satirTiklandi(2);  // edit and send again: the editor opens over the chat
    ASSERT_TRUE(test::bekleKi([&] { return qobject_cast<ResimCizimController*>(Navigasyon::inst().ustController()); }));
    auto* e = qobject_cast<ResimCizimController*>(Navigasyon::inst().ustController());
    test::bekle(e->yuklendi());
    // The editor receives the stored PNG bytes unchanged.
    EXPECT_EQ(e->resim(), png);
    e->kapat();
    ASSERT_TRUE(test::bekleKi([&] { return !c->yukleniyor(); }));
    // Closing the editor without finishing uploads nothing.
    EXPECT_TRUE(sunucu.istekler("DosyaYukle").empty());

    // Without stored bytes: a warning, no editor.
    QSignalSpy bar(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
    // Called directly on row 3, which has no stored bytes.
    test::bekle(c->resimDuzenleVeGeriGonder(c->mesajListe()[3]));
    ASSERT_EQ(bar.count(), 1);
    // Argument 3 of the signal is the message text, which contains the dosya placeholder.
    EXPECT_TRUE(bar.at(0).at(3).toString().contains("dosya"));
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
}

TEST_F(SohbetTest, TutorialLinksOpenOnlyWithTheExactExtension) {
    // Tutorial 101 comes with the stand-in's tutorial set.
    VeritabaniSistem::inst().testIcinSifirla();
    test::bekle(VeritabaniSistem::inst().init(VeritabaniType::restVeKutu));
    standin::ogreticiIslemleriniTanimla(sunucu);
    CihazData::inst().locale = "tr_TR";
    CihazData::inst().surum = "9.9.9";  // no update prompt before the pages
    const QStringList adlar{"ders.ogrt", "DERS.OGRT", "ders.Ogrt", "ders.ogrt.txt"};
    for (int i = 0; i < adlar.size(); ++i) {
        kayit(i + 1, simdi + i, 1, 1, adlar[i], adlar[i]);
        // Each file holds the same content, which the viewer resolves to tutorial 101.
        dosyaKaydet(i + 1, R"({"a":101,"b":0})");
    }
    test::bekle(c->mesajlariEkranaGetir());
    // mid(1) skips the day separator.
    ASSERT_EQ(satirlar().mid(1), adlar);

    // The exact extension opens the viewer on the tutorial, and no menu.
    c->satirTiklandi(1);
    ASSERT_TRUE(test::bekleKi([] { return Navigasyon::inst().ustTur() == OgreticiDetayController::tur; }));
    auto* g = qobject_cast<OgreticiDetayController*>(Navigasyon::inst().ustController());
    ASSERT_NE(g, nullptr);
    // The viewer's load is started by hand, as the window would start it.
    g->onReady();
    ASSERT_TRUE(test::bekleKi([&] { return g->yuklendiMi(); }));
    EXPECT_EQ(g->ogretici()->uid, 101);
    EXPECT_EQ(test::ustDialog<AltMenuIstek>(), nullptr);
    g->kapat(false);
    ASSERT_TRUE(test::bekleKi([] { return Navigasyon::inst().ustTur() == "test"; }));

    // Any other spelling is a file like any other: its menu, no viewer.
    for (int sira : {2, 3, 4}) {
        SCOPED_TRACE(adlar[sira - 1].toStdString());
        c->satirTiklandi(sira);
        EXPECT_NE(test::ustDialog<AltMenuIstek>(), nullptr);
        // Events run so that any navigation the tap started would be on top before the check.
        test::olaylariIsle(30);
        EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
        test::dialoglariKapat();
    }
}

TEST_F(SohbetTest, TranslationsBySideAndTheCopyActions) {
    struct D {
        int yon;
        std::optional<QString> ceviri;
        int uygulama;
        const char* gosterilen;
    };
    // Each case is side, translation, app number, expected text: here an empty or absent
    // translation gives the original, with app 8 sides 1 and 7 show the translation, and with app
    // 255 only side 0 does.
    for (const D& d : {D{1, "çeviri", 8, "çeviri"}, D{0, "çeviri", 8, "asıl"}, D{1, "", 8, "asıl"},
                       D{0, "", 255, "asıl"}, D{1, std::nullopt, 8, "asıl"}, D{0, "çeviri", 255, "çeviri"},
                       D{1, "çeviri", 255, "asıl"}, D{7, "çeviri", 8, "çeviri"}}) {
        Mesaj m;
        m.yon = d.yon;
        m.metin = "asıl";
        m.ceviri = d.ceviri;
        GenelAyar::inst().uygulamaNo = d.uygulama;
        EXPECT_EQ(MesajControllerBase::getMesajGosterilecek(m), d.gosterilen) << d.yon << " " << d.uygulama;
    }
    // Set back to 8, as the fixture had it.
    GenelAyar::inst().uygulamaNo = 8;
    auto m = kayit(1, simdi, 0, 1, "asıl");
    m->ceviri = "çeviri";
    test::bekle(c->mesajlariEkranaGetir());
    c->kopyala(1);
    // kopyala copies the original text even though there is a translation.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "asıl");
    c->satirTiklandi(1);
    auto* menu = test::ustDialog<AltMenuIstek>();
    ASSERT_NE(menu, nullptr);
    // The row menu's title is the translation, and its first entry copies that text.
    EXPECT_EQ(menu->baslik(), "çeviri");
    menu->satirTiklandi(0);
    test::olaylariIsle(10);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "çeviri");
    // Choosing the entry closes the menu.
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
}

TEST_F(SohbetTest, OnlyTheLinksTheBubbleMadeAreOpened) {
    // Mail addresses become mailto links and bare www hosts become https links, with the trailing
    // punctuation left outside.
    EXPECT_EQ(MesajControllerBase::baglantili("yaz: destek@example.invalid, ya da www.example.invalid."),
              "yaz: <a href=\"mailto:destek@example.invalid\">destek@example.invalid</a>, ya da "
              "<a href=\"https://www.example.invalid\">www.example.invalid</a>.");
    // Markup is escaped and a newline becomes a br tag.
    EXPECT_EQ(MesajControllerBase::baglantili("<b>kalın</b>\nsatır"), "&lt;b&gt;kalın&lt;/b&gt;<br>satır");
    c->linkAc("https://example.invalid/x");
    c->linkAc("mailto:destek@example.invalid");
    // The https and mailto links reach the opener in order.
    EXPECT_EQ(acici->acilanlar, (QStringList{"https://example.invalid/x", "mailto:destek@example.invalid"}));
    QSignalSpy bar(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
    // The file and javascript schemes are refused: nothing is opened, and each gives one warning
    // with the uygulama-yok text.
    c->linkAc("file:///etc/passwd");
    c->linkAc("javascript:alert(1)");
    EXPECT_EQ(acici->acilanlar.size(), 2);
    ASSERT_EQ(bar.count(), 2);
    EXPECT_EQ(bar.at(0).at(3).toString(), "uygulama-yok");
}

TEST_F(SohbetTest, ScrollingHandsTheOffsetOverAndGoesToTheEnd) {
    std::vector<double> verilen;
    MesajEkraniKancalari::mesajEkraniKaydirildi = [&](double k) -> QCoro::Task<> {
        verilen.push_back(k);
        co_return;
    };
    QSignalSpy kaydir(c.get(), &MesajControllerBase::kaydirIstegi);
    // 640 is the value both the scroll request and the hook receive.
    c->listeDurumu(true, 640);
    test::bekle(c->listeyiSonaKaydir());
    ASSERT_EQ(kaydir.count(), 1);
    EXPECT_EQ(kaydir.at(0).at(0).toInt(), 500);  // the modern look
    EXPECT_EQ(kaydir.at(0).at(1).toDouble(), 640);
    EXPECT_EQ(verilen, std::vector<double>{640});  // handed over before the move
    // kaydirildi hands a user scroll's offset to the hook.
    c->kaydirildi(120);
    EXPECT_EQ(verilen, (std::vector<double>{640, 120}));

    // Opened with an offset: a 1 ms move there after the load.
    MesajController ikinci(MesajControllerArgument{75});
    ikinci.listeDurumu(true, 800);
    QSignalSpy kaydir2(&ikinci, &MesajControllerBase::kaydirIstegi);
    test::bekle(ikinci.yuklendi());
    ASSERT_EQ(kaydir2.count(), 1);
    // The first argument is the duration: 1 here, against 500 for going to the end.
    EXPECT_EQ(kaydir2.at(0).at(0).toInt(), 1);
    EXPECT_EQ(kaydir2.at(0).at(1).toDouble(), 75);

    // A list not laid out: logged, nothing moves.
    c->listeDurumu(false, 0);
    test::bekle(c->listeyiSonaKaydir());
    // The count is still 1: no new request.
    EXPECT_EQ(kaydir.count(), 1);
    bool kayitVar = false;
    // The log is searched for an entry whose place is listeyiSonaKaydir.
    for (auto& l : GenelKutuServis::lg().degerler()) kayitVar |= l->konum == "MesajControllerBase->listeyiSonaKaydir";
    EXPECT_TRUE(kayitVar);
    // The hook is cleared because the lambda holds a reference to the local vector.
    MesajEkraniKancalari::mesajEkraniKaydirildi = nullptr;
}

}  // namespace
