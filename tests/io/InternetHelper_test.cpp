/*
 * Tests link detection and link opening with fakes: arayuzYaz builds interface folders for
 * SysfsBaglantiIzleyici to read, SahteUrlAcici scripts each step of opening a URL, and
 * ElleBaglantiIzleyici sets the link state by hand. The fixture installs these along with a
 * KayitSesCalici and the message texts, and clears the installs in TearDown. The cases check which
 * interfaces count as up, change signals, the warning shown only on request, the fallback order
 * when opening pages, and the support mail's body, its encoded mailto URL and its failures.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "ayar/AyarTestFixture.h"
#include "ayar/dil/DilGenel.h"
#include "io/InternetHelper.h"
#include "io/SesHelper.h"
#include "io/servis/cihaz/CihazData.h"
#include "widget/bildirim/Bildirim.h"

namespace {

// Writes one interface folder with type and operstate files, and a carrier file only when one is
// given, each value ending in a newline. ASSERT_TRUE inside the lambda returns only from the
// lambda, so a failed open skips just that file.
void arayuzYaz(const QString& kok, const QString& ad, const QString& tip, const QString& durum,
               const QString& tasiyici = {}) {
    QDir(kok).mkpath(ad);
    auto yaz = [&](const QString& dosya, const QString& deger) {
        QFile f(kok + "/" + ad + "/" + dosya);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((deger + "\n").toLatin1());
    };
    yaz("type", tip);
    yaz("operstate", durum);
    if (!tasiyici.isEmpty()) yaz("carrier", tasiyici);
}

// Records every call; each step answers as configured or throws.
class SahteUrlAcici : public UrlAcici {
public:
    // evet answers true, hayir answers false, and hata throws. Every call is logged in cagrilar,
    // but only the two opening steps answering evet add the URL to acilanlar, so that list holds
    // what was actually opened.
    enum Cevap { evet, hayir, hata };
    Cevap acilabilir = evet, dis = evet, varsayilan = evet;
    QStringList cagrilar;
    QList<QUrl> acilanlar;

    bool acilabilirMi(const QUrl& u) override { return _cevap("acilabilirMi", acilabilir, u, false); }
    bool disUygulamadaAc(const QUrl& u) override { return _cevap("dis", dis, u, true); }
    bool varsayilanAc(const QUrl& u) override { return _cevap("varsayilan", varsayilan, u, true); }

private:
    bool _cevap(const QString& ad, Cevap c, const QUrl& u, bool acma) {
        cagrilar << ad;
        if (c == hata) throw std::runtime_error("platform error");
        if (acma && c == evet) acilanlar << u;
        return c == evet;
    }
};

class InternetHelperTest : public AyarTestFixture {
protected:
    void SetUp() override {
        AyarTestFixture::SetUp();
        SesHelper::setCalici(ses);
        InternetHelper::setUrlAcici(acici);
        InternetHelper::setBaglantiIzleyici(izleyici);
        // Known texts let the tests compare notification arguments with fixed strings.
        DilGenel::inst().internetBaglantisiYok = "İnternet bağlantısı yok";
        DilGenel::inst().islemGerceklestirilemedi = "İşlem gerçekleştirilemedi";
        DilGenel::inst().basarisiz = "Başarısız";
        DilGenel::inst().mesajYazin = "Mesaj yazın";
    }
    void TearDown() override {
        SesHelper::setCalici(nullptr);
        InternetHelper::setUrlAcici(nullptr);
        InternetHelper::setBaglantiIzleyici(nullptr);
        AyarTestFixture::TearDown();
    }
    std::shared_ptr<KayitSesCalici> ses = std::make_shared<KayitSesCalici>();
    std::shared_ptr<SahteUrlAcici> acici = std::make_shared<SahteUrlAcici>();
    // Starts with a link present.
    std::shared_ptr<ElleBaglantiIzleyici> izleyici = std::make_shared<ElleBaglantiIzleyici>(true);
};

}  // namespace

TEST(SysfsBaglantiIzleyici, OnlyNonLoopbackLinksThatAreUpCount) {
    QTemporaryDir kok;
    const QString k = kok.path();
    // An empty folder has no interfaces, so there is no link.
    EXPECT_FALSE(SysfsBaglantiIzleyici::klasordenOku(k));
    // lo does not count even with carrier 1, and eth0 is down with no carrier.
    arayuzYaz(k, "lo", "772", "unknown", "1");
    arayuzYaz(k, "eth0", "1", "down", "0");
    EXPECT_FALSE(SysfsBaglantiIzleyici::klasordenOku(k));
    // tun0, with operstate unknown, counts only once carrier is 1, as the next two checks show.
    arayuzYaz(k, "tun0", "65534", "unknown", "0");
    EXPECT_FALSE(SysfsBaglantiIzleyici::klasordenOku(k));
    arayuzYaz(k, "tun0", "65534", "unknown", "1");
    EXPECT_TRUE(SysfsBaglantiIzleyici::klasordenOku(k));
    // tun0 is down again, so the true result below comes from wlan0 alone.
    arayuzYaz(k, "tun0", "65534", "down", "0");
    // Wi-Fi associated but with no route out still counts: nothing is contacted.
    arayuzYaz(k, "wlan0", "1", "up", "1");
    EXPECT_TRUE(SysfsBaglantiIzleyici::klasordenOku(k));
    // A folder that does not exist reads as no link rather than an error.
    EXPECT_FALSE(SysfsBaglantiIzleyici::klasordenOku(k + "/olmayan"));
}

TEST(SysfsBaglantiIzleyici, ListenersHearChanges) {
    QTemporaryDir kok;
    arayuzYaz(kok.path(), "eth0", "1", "up", "1");
    // The folder is read at construction, so baglantiVar is already true; each later flip emits
    // degisti once, carrying the new state.
    SysfsBaglantiIzleyici izleyici(kok.path(), 10);
    EXPECT_TRUE(izleyici.baglantiVar());
    QSignalSpy spy(&izleyici, &BaglantiIzleyici::degisti);
    arayuzYaz(kok.path(), "eth0", "1", "down", "0");
    ASSERT_TRUE(test::bekleKi([&] { return spy.count() == 1; }));
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    arayuzYaz(kok.path(), "eth0", "1", "up", "1");
    ASSERT_TRUE(test::bekleKi([&] { return spy.count() == 2; }));
    EXPECT_TRUE(spy.at(1).at(0).toBool());
}

TEST_F(InternetHelperTest, NoLinkWarnsOnceOnlyWhenAsked) {
    QSignalSpy bar(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
    EXPECT_TRUE(test::bekle(InternetHelper::internetVar(true)));
    izleyici->ayarla(false);
    // Without the flag, a missing link returns false silently; with true, exactly one notification
    // with the no-connection text appears.
    EXPECT_FALSE(test::bekle(InternetHelper::internetVar()));
    EXPECT_EQ(bar.count(), 0);
    EXPECT_FALSE(test::bekle(InternetHelper::internetVar(true)));
    ASSERT_EQ(bar.count(), 1);
    EXPECT_EQ(bar.at(0).at(3).toString(), "İnternet bağlantısı yok");
    // The warning sound is recorded only after events are processed, so the test runs them before
    // checking calinanlar.
    test::olaylariIsle(30);
    EXPECT_EQ(ses->calinanlar, QStringList{"_standart/ses/uyari.mp3"});
}

TEST_F(InternetHelperTest, WebPageOpeningSteps) {
    using C = SahteUrlAcici;
    struct Durum {
        C::Cevap acilabilir, dis, varsayilan;
        bool sonuc;
        QStringList cagrilar;
    };
    // Each row scripts the three steps and expects both the result and the exact call order. When
    // acilabilirMi throws, dis is skipped and the default way is tried directly. When dis says no
    // and the default throws, the default is tried a second time and the result is false.
    const Durum durumlar[] = {
        {C::hayir, C::evet, C::evet, false, {"acilabilirMi"}},
        {C::evet, C::evet, C::evet, true, {"acilabilirMi", "dis"}},
        {C::evet, C::hayir, C::evet, true, {"acilabilirMi", "dis", "varsayilan"}},
        {C::evet, C::hayir, C::hayir, false, {"acilabilirMi", "dis", "varsayilan"}},
        // An error in the steps falls back to the default way.
        {C::hata, C::evet, C::evet, true, {"acilabilirMi", "varsayilan"}},
        {C::evet, C::hata, C::evet, true, {"acilabilirMi", "dis", "varsayilan"}},
        {C::evet, C::hata, C::hayir, false, {"acilabilirMi", "dis", "varsayilan"}},
        {C::evet, C::hayir, C::hata, false, {"acilabilirMi", "dis", "varsayilan", "varsayilan"}},
    };
    for (const Durum& d : durumlar) {
        acici->acilabilir = d.acilabilir;
        acici->dis = d.dis;
        acici->varsayilan = d.varsayilan;
        acici->cagrilar.clear();
        QSignalSpy bar(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
        bool sonuc = false;
        // A throwing step never escapes webSayfasiniAc; every row ends with a value.
        EXPECT_NO_THROW(sonuc = test::bekle(InternetHelper::webSayfasiniAc("https://example.invalid/a?b=1")));
        EXPECT_EQ(sonuc, d.sonuc) << acici->cagrilar.join(",").toStdString();
        EXPECT_EQ(acici->cagrilar, d.cagrilar);
        // The warning shows once per failed call, never on success.
        EXPECT_EQ(bar.count(), d.sonuc ? 0 : 1);
        if (!d.sonuc) EXPECT_EQ(bar.at(0).at(3).toString(), "İşlem gerçekleştirilemedi");
    }
}

TEST(MasaustuUrlAcici, WhatTheDesktopCanOpen) {
    MasaustuUrlAcici a;
    EXPECT_TRUE(a.acilabilirMi(QUrl("https://example.invalid/x")));
    EXPECT_TRUE(a.acilabilirMi(QUrl("mailto:a@example.invalid")));
    EXPECT_FALSE(a.acilabilirMi(QUrl("https://")));
    EXPECT_FALSE(a.acilabilirMi(QUrl("example.invalid")));
    EXPECT_FALSE(a.acilabilirMi(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(a.acilabilirMi(QUrl()));
}

TEST_F(InternetHelperTest, SupportMailCarriesTheDeviceFacts) {
    const YardimCihazBilgisi c{"1.3.8", "Debian 12", "Tahta 5-A", "8-SN123", "tr", "tr_TR.UTF-8"};
    // The device facts go one per line between dashed lines, after the app and version lines, and
    // the mesajYazin prompt closes the body.
    const QString govde = InternetHelper::yardimEpostaGovdesi(c);
    EXPECT_EQ(govde,
              "--------------------\nApp : Virelo Desktop\nVersion : 1.3.8\nDebian 12\nTahta 5-A\n8-SN123\ntr\n"
              "tr_TR.UTF-8\n\n--------------------\nMesaj yazın : \n");
    // The body is percent-encoded as the query: a newline becomes %0A, a space %20, ':' %3A, and ı
    // its UTF-8 bytes %C4%B1.
    const QByteArray url = InternetHelper::yardimEpostaAdresi("support@example.invalid", govde).toEncoded();
    EXPECT_TRUE(url.startsWith("mailto:support@example.invalid?body=--------------------%0AApp%20%3A%20Virelo%20"
                               "Desktop%0AVersion%20%3A%201.3.8%0ADebian%2012%0ATahta%205-A%0A"))
        << url.toStdString();
    EXPECT_TRUE(url.endsWith("Mesaj%20yaz%C4%B1n%20%3A%20%0A")) << url.toStdString();
    // Decoding the body part gives back the exact text, so nothing is lost in encoding.
    EXPECT_EQ(QUrl::fromPercentEncoding(url.mid(url.indexOf("body=") + 5)), govde);
    // Characters a query would misread are encoded too.
    EXPECT_TRUE(InternetHelper::yardimEpostaAdresi("a@b.invalid", "x&body=y#z+1").toEncoded().endsWith(
        "?body=x%26body%3Dy%23z%2B1"));

    // The mail itself takes this run's device record.
    CihazData& d = CihazData::inst();
    d.surum = c.surum;
    d.ekBilgi = c.ekBilgi;
    d.aciklama = c.aciklama;
    d.uid = c.uid;
    d.locale = c.locale;
    d.localeName = c.localeName;
    // yardimEmailGonder builds the same body from CihazData, so the opened URL equals the one
    // built above; testIcinSifirla then clears the shared record for later tests.
    EXPECT_TRUE(test::bekle(InternetHelper::yardimEmailGonder()));
    d.testIcinSifirla();
    ASSERT_EQ(acici->acilanlar.size(), 1);
    EXPECT_EQ(acici->acilanlar.front().toEncoded(), url);
}

TEST_F(InternetHelperTest, SupportMailFailsWithAWarning) {
    QSignalSpy bar(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi);
    // When acilabilirMi refuses, the mail fails with a single "Başarısız" notification.
    acici->acilabilir = SahteUrlAcici::hayir;
    EXPECT_FALSE(test::bekle(InternetHelper::yardimEmailGonder()));
    ASSERT_EQ(bar.count(), 1);
    EXPECT_EQ(bar.at(0).at(3).toString(), "Başarısız");

    acici->acilabilir = SahteUrlAcici::evet;
    auto ayar = KurulumAyar::testDegerleri();
    ayar.remove("contact/email");
    ayar["store/data_folder"] = dir.path();
    KurulumAyar::testIcinAyarla(ayar);
    // With no contact/email setting, false comes back and no URL is opened.
    EXPECT_FALSE(test::bekle(InternetHelper::yardimEmailGonder()));
    EXPECT_TRUE(acici->acilanlar.isEmpty());

    // Platform errors reach the caller.
    KurulumAyar::testIcinAyarla(KurulumAyar::testDegerleri());
    // Unlike webSayfasiniAc, a step that throws here reaches the caller.
    acici->acilabilir = SahteUrlAcici::hata;
    EXPECT_THROW(test::bekle(InternetHelper::yardimEmailGonder()), std::runtime_error);
}
