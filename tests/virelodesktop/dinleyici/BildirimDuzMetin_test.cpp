// A notice that the school writes to the board node with markup in its text
// and its sender's name, through the stand-in's database to the real listener
// and the notice screen in the real shell: both are drawn as the text they
// are, and the picture the markup names is never fetched. The pictures go to
// <build>/ekran-goruntuleri/bildirim-duz-metin-*.png for a look.

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "StandinSunucu.h"
#include "StandinVeritabani.h"
#include "helper/TahtaDinleyici.h"
#include "io/SesHelper.h"
#include "io/SesSeviyesi.h"
#include "io/servis/RestApiBase.h"
#include "support/DuzMetin.h"
#include "support/QmlYardim.h"
#include "view/MasaustuQml.h"
#include "view/bildirim/BildirimController.h"
#include "view/bildirim/OzelEkranOrtam.h"
#include "virelodesktop/TahtaDili.h"
#include "virelodesktop/TahtaEkranFixture.h"
#include "support/TahtaPenceresi.h"
#include "widget/AnaUygulama.h"
#include "widget/KabukPenceresi.h"

namespace {

using Json = nlohmann::ordered_json;

class BildirimDuzMetinTest : public TahtaEkranFixture {
protected:
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        w = test::tahtaPenceresi();
        ASSERT_NE(w, nullptr);
        ASSERT_NE(standin.dinle(0), 0);
        auto a = KurulumAyar::testDegerleri();
        a["store/data_folder"] = dir.path();
        a["service/host"] = standin.host();
        a["database/url"] = veritabani.veritabaniUrl();
        a["database/identity_url"] = veritabani.kimlikUrl();
        a["database/secure_token_url"] = veritabani.guvenliTokenUrl();
        KurulumAyar::testIcinAyarla(a);
        // Reset after the test settings are in place, not before.
        ApiServis::inst().testIcinSifirla();
        TahtaYonetimHelper::setKabuk(std::make_shared<SahteKabuk>());
        SesSeviyesi::setInst(std::make_shared<KayitSesSeviyesi>());
        SesHelper::setCalici(std::make_shared<KayitSesCalici>());
        SesOynatici::setFabrika([] { return std::make_unique<KayitSesOynatici>(); });
        TahtaDinleyici::tahtayaBagla();
        dinleyici = dynamic_cast<TahtaDinleyici*>(TahtaYonetimHelper::tahtaDinleyici());
        ASSERT_NE(dinleyici, nullptr);
        test::bekle(TahtaYonetimHelper::init());
        ASSERT_TRUE(test::bekleKi([&] { return dinleyici->acikAbonelikSayisi() == 8; }));
    }
    // The window is emptied and the listener cleared before events are processed; only then are
    // the fakes removed and the base fixture torn down.
    void TearDown() override {
        test::tahtaPenceresiniBosalt();
        TahtaYonetimHelper::setTahtaDinleyici(nullptr);
        test::olaylariIsle(20);
        SesOynatici::setFabrika(nullptr);
        SesSeviyesi::setInst(nullptr);
        SesHelper::setCalici(nullptr);
        ApiServis::inst().testIcinSifirla();
        TahtaEkranFixture::TearDown();
    }
    RtdbSunucu& rtdb() { return veritabani.rtdb(); }
    // Path of a board node, e.g. tahta("e") gives "/7/a/70/e".
    static QString tahta(const QString& c) { return "/7/a/70/" + c; }

    // The notice screen on top, drawn, its texts loaded.
    QQuickItem* bildirimEkrani() {
        // Polls for up to 20 s; the text item is looked up only while the notice controller's type
        // is on top of navigation, and null comes back if that never happens.
        QQuickItem* metin = nullptr;
        test::bekleKi([&] {
            metin = Navigasyon::inst().ustTur() == BildirimController::tur
                        ? test::ogeBul(w->contentItem(), QStringLiteral("bildirimMetin"))
                        : nullptr;
            return metin && !metin->property("text").toString().isEmpty();
        }, 20000);
        return metin;
    }

    QQuickWindow* w = nullptr;
    standin::StandinSunucu standin;
    standin::StandinVeritabani veritabani{standin};
    TahtaDinleyici* dinleyici = nullptr;
};

TEST_F(BildirimDuzMetinTest, MarkupInANoticeAndItsSendersNameIsDrawnAsTextAndFetchesNothing) {
    // The recorder's port is put into the markup, so any fetch of the named picture shows up as a
    // connection to it.
    test::IstekKaydedici sunucu;
    ASSERT_NE(sunucu.port(), 0);
    const QString isaretli = test::isaretliMetin(sunucu.port());
    // A user of the school whose name is markup too.
    auto k = std::make_shared<OkulKullaniciEntity>();
    // Field d is 43, the same number written as field a of the notice below, and e carries the
    // markup as the name.
    k->id = 702;
    k->c = 7;
    k->d = 43;
    k->e = isaretli;
    test::bekle(Veritabani::inst().okulKullanici().ekle(k));

    // Each language round sets its own layout; only "ar" passes true as the second argument.
    for (const char* dil : {"en", "ar"}) {
        SCOPED_TRACE(dil);
        test::tahtaDili(QString::fromLatin1(dil));
        test::gorunumAyarla(false, QString::fromLatin1(dil) == "ar");
        // Navigation is reset and the lock screen shown, so each round opens the notice screen
        // anew.
        Navigasyon::inst().testIcinSifirla();
        TahtaYonetimHelper::kilitEkraninaGit();
        test::olaylariIsle(300);

        // The notice is written first, with c set 120 before simdi, then d is set to 1.
        rtdb().yaz(tahta("e"), Json{{"a", 43}, {"b", isaretli.toStdString()}, {"c", simdi - 120}});
        rtdb().yaz(tahta("d"), 1);
        QQuickItem* metin = bildirimEkrani();
        ASSERT_NE(metin, nullptr) << Navigasyon::inst().ustTur().toStdString();
        QQuickItem* gonderen = test::ogeBul(w->contentItem(), QStringLiteral("bildirimGonderen"));
        ASSERT_NE(gonderen, nullptr);
        // Gives a picture request time to reach the recorder before the count below is checked.
        test::olaylariIsle(1500);  // time for a picture to be asked for

        EXPECT_EQ(metin->property("text").toString(), isaretli);
        // An empty result means the item drew the same as plain text.
        EXPECT_EQ(test::duzCizimFarki(metin), "");
        // In capitals, the tags too.
        EXPECT_EQ(gonderen->property("text").toString(), isaretli.toUpper());
        EXPECT_EQ(test::duzCizimFarki(gonderen), "");
        // On failure, the requests that did arrive are printed.
        EXPECT_EQ(sunucu.baglanti(), 0) << sunucu.istekler().join(" | ").toStdString();

        const QString klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri");
        QDir().mkpath(klasor);
        EXPECT_TRUE(w->grabWindow().save(klasor + "/bildirim-duz-metin-" + dil + ".png"));
        auto* b = qobject_cast<BildirimController*>(Navigasyon::inst().ustController());
        ASSERT_NE(b, nullptr);
        // Closing the notice sets d back to 0; the round waits for that before the next language
        // writes again.
        b->onKapat();
        ASSERT_TRUE(test::bekleKi([&] { return rtdb().deger(tahta("d")) == Json(0); }));
    }
}

}  // namespace
