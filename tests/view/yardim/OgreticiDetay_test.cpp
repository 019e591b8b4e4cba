// The tutorial viewer: its pages in step order, the version prompt, closing
// and minimising to the floating tutorial button and back, and tutorial links.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "OgreticiIslemleri.h"
#include "data/OgreticiFixture.h"
#include "io/DosyaData.h"
#include "io/InternetHelper.h"
#include "io/servis/ServisFixture.h"
#include "support/QmlYardim.h"
#include "io/servis/ogretici/OgreticiKontrolServis.h"
#include "view/yardim/OgreticiDetayController.h"
#include "view/yardim/OgreticiDosya.h"
#include "view/yardim/YardimEkranlari.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/Gorunum.h"
#include "widget/bildirim/BildirimKanal.h"
#include "widget/dialog/Dialoglar.h"

using standin::json;

namespace {

using ogrtest::ojson;
using ogrtest::png;
using namespace ogrtest;


// Records each URL instead of opening it and reports every URL as openable, so both opening paths
// end in the same list.
class KayitliAcici : public UrlAcici {
public:
    bool acilabilirMi(const QUrl&) override { return true; }
    bool disUygulamadaAc(const QUrl& u) override { return kaydet(u); }
    bool varsayilanAc(const QUrl& u) override { return kaydet(u); }
    bool kaydet(const QUrl& u) {
        acilanlar.append(u.toString());
        return true;
    }
    QStringList acilanlar;
};

// Each test gets a fresh store synced with tutorials 7, 8 and 9. The program version is 1.3.8 and
// notices are collected into duyurular.
class OgreticiDetayTest : public ServisFixture {
protected:
    void SetUp() override {
        ServisFixture::SetUp();
        ayar().setDeger(3, 1);  // notice sounds off
        // The database is reset and its initialisation awaited before the sync below writes into
        // it.
        VeritabaniSistem::inst().testIcinSifirla();
        test::bekle(VeritabaniSistem::inst().init(VeritabaniType::restVeKutu));
        standin::ogreticiIslemleriniTanimla(sunucu);
        // A manual watcher reporting a connection, so downloads are not refused as offline.
        InternetHelper::setBaglantiIzleyici(std::make_shared<ElleBaglantiIzleyici>(true));
        acici = std::make_shared<KayitliAcici>();
        InternetHelper::setUrlAcici(acici);
        YuzenDugmeServis::inst().testIcinSifirla();
        // Routes the viewer factory to the real screen, so a resume from the floating button
        // builds a real viewer.
        YardimEkranlari::ogreticiDetayEkrani = [](std::shared_ptr<OgreticiEntity> o, int sayfa) {
            return OgreticiDetayController::ekran(std::move(o), sayfa);
        };
        CihazData::inst().locale = "tr_TR";
        // Tutorial 9 needs 1.4.0, which is above 1.3.8, so it prompts. Tutorial 7 needs 1.0.0 and
        // does not.
        CihazData::inst().surum = "1.3.8";
        DilGenel& d = DilGenel::inst();
        d.ogretici = "ogretici";
        d.guncellemeBulunuyor = "guncelleme-var";
        d.iptal = "iptal";
        d.guncelle = "guncelle";
        // Collects only the message text of each notice. The tests compare these texts.
        baglanti = QObject::connect(&BildirimKanal::inst(), &BildirimKanal::bildirimGosterildi,
                                    [this](QColor, QString, QString, QString mesaj, int) { duyurular.append(mesaj); });
        // Tutorial 7: steps in the orders 3, 1, 2 and a fourth whose picture record is missing.
        ojson s = set(ojson::array({ogretici(7, 1, "Kalem", "1.0.0", "http://127.0.0.1/video"), ogretici(8, 1, "Bos"),
                                    ogretici(9, 1, "Yeni", "1.4.0")}),
                      ojson::array({resim(700, "Bir"), resim(701, "Iki"), resim(702, "Uc"), resim(900, "Yeni")}),
                      ojson::array({adim(70, 7, 702, 3), adim(71, 7, 700, 1), adim(72, 7, 701, 2), adim(73, 7, 799, 4),
                                    adim(90, 9, 900, 1)}),
                      ojson::array({grup(1, "Araclar", 1)}));
        // Syncs the store through the same path a server answer takes. A failure aborts the test
        // here.
        ASSERT_TRUE(test::bekle(VeritabaniSistem::inst().ogreticileriEsitle(OgreticiKontrolCevapDto::fromJson(s))));
        // Picture bytes keyed by picture uid as a string, each a base64 PNG of one colour.
        sunucu.veri()["ogreticiResimleri"] =
            json{{"700", png(Qt::darkCyan).toBase64().toStdString()}, {"701", png(Qt::darkMagenta).toBase64().toStdString()},
                 {"900", png(Qt::darkGreen).toBase64().toStdString()}};  // 702 has no bytes
    }
    void TearDown() override {
        QObject::disconnect(baglanti);
        YardimEkranlari::ogreticiDetayEkrani = nullptr;
        // Puts the desktop opener back so the recording opener does not outlive the test.
        InternetHelper::setUrlAcici(std::make_shared<MasaustuUrlAcici>());
        Navigasyon::inst().testIcinSifirla();
        // Lets the screens popped by the reset leave before the services behind them are reset.
        test::olaylariIsle(700);
        YuzenDugmeServis::inst().testIcinSifirla();
        VeritabaniSistem::inst().testIcinSifirla();
        ServisFixture::TearDown();
    }
    // Waits for the lookup. The result can be null, and the screenshot test handles that.
    std::shared_ptr<OgreticiEntity> kayit(qint64 uid) { return test::bekle(VeritabaniSistem::inst().ogretici().getirFromUid(uid)); }
    // Pushes the viewer as the floating button or a chip would and starts it as its screen does.
    OgreticiDetayController* ac(std::shared_ptr<OgreticiEntity> o, int sayfa = 0) {
        return ac(OgreticiDetayController::ekran(std::move(o), sayfa));
    }
    OgreticiDetayController* ac(EkranTanim e) {
        // Takes the controller before the definition is moved into the stack.
        auto* c = qobject_cast<OgreticiDetayController*>(e.controller);
        EXPECT_TRUE(Navigasyon::inst().push(std::move(e)));
        c->onReady();
        return c;
    }
    bool yuklenir(OgreticiDetayController* c) { return test::bekleKi([&] { return c->yuklendiMi(); }); }

    std::shared_ptr<KayitliAcici> acici;
    QMetaObject::Connection baglanti;
    QStringList duyurular;
};

// A screen's controller goes some time after its screen, through a deferred
// delete, which a nested event loop only runs when asked.
void silinmeleriIsle() {
    // Lets the leaving screens finish first, then sends the pending deferred deletes by hand, and
    // then gives the results a short turn.
    test::olaylariIsle(700);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::olaylariIsle(10);
}

// The dialog helpers run operations that give a value.
QCoro::Task<bool> degerli(QCoro::Task<> t) {
    // Awaits the operation, then yields true so test::baslat and test::bitir have a value to hold.
    co_await std::move(t);
    co_return true;
}

// Collects the uid of each pointer in any range, for comparing lists of records by identity.
std::vector<qint64> uidler(const auto& liste) {
    std::vector<qint64> v;
    for (auto& k : liste) v.push_back(k->uid);
    return v;
}

}  // namespace

TEST_F(OgreticiDetayTest, PagesFollowTheStepOrderAndLeaveOutStepsWithoutAPictureRecord) {
    auto* c = ac(kayit(7));
    EXPECT_FALSE(c->yuklendiMi());
    EXPECT_TRUE(YuzenDugmeServis::inst().isOgreticiDetayEkraniAcik);
    QList<bool> sinyaller;
    QObject::connect(c, &OgreticiDetayController::listeDegisti, [&](bool d) { sinyaller.append(d); });
    ASSERT_TRUE(yuklenir(c));
    // The list changes exactly once, reported as true, when loading ends.
    EXPECT_EQ(sinyaller, QList<bool>{true});
    // The steps with orders 1, 2 and 3 are 71, 72 and 70. Step 73 refers to picture 799, which has
    // no record, so it is dropped.
    EXPECT_EQ(uidler(c->adimlar()), (std::vector<qint64>{71, 72, 70}));
    EXPECT_EQ(uidler(c->resimler()), (std::vector<qint64>{700, 701, 702}));
    // Three entries: 700 and 701 with bytes, and 702 present but without bytes.
    ASSERT_EQ(c->resimVerileri().size(), 3u);
    EXPECT_EQ(c->resimVerileri().at(700), png(Qt::darkCyan));
    EXPECT_FALSE(c->resimVerileri().at(702).has_value());  // an empty page with its caption

    const QVariantList s = c->sayfalar();
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].toMap()["aciklama"], "Bir");
    // A page with bytes carries them as a data URL. A page without bytes gets an empty string.
    EXPECT_TRUE(s[0].toMap()["resim"].toString().startsWith("data:image/png;base64,"));
    EXPECT_EQ(s[2].toMap()["aciklama"], "Uc");
    EXPECT_EQ(s[2].toMap()["resim"].toString(), "");
    EXPECT_TRUE(c->aciklamaGoster());
    // Toggles the captions, which start shown.
    c->aciklamaDegistir();
    EXPECT_FALSE(c->aciklamaGoster());
}

TEST_F(OgreticiDetayTest, ATutorialWithoutStepsHasNoPages) {
    auto* c = ac(kayit(8));
    ASSERT_TRUE(yuklenir(c));
    EXPECT_TRUE(c->sayfalar().isEmpty());
    EXPECT_TRUE(c->adimlar().empty());
    // Tutorial 8 was made without a video address.
    EXPECT_EQ(c->videoUrl(), "");
}

TEST_F(OgreticiDetayTest, WithoutAnArgumentTheViewerClosesWithAnErrorNotice) {
    // With no tutorial the viewer pops itself and posts an error notice.
    auto* c = ac(OgreticiDetayController::ekran(std::nullopt));
    QPointer<OgreticiDetayController> p(c);
    test::olaylariIsle(50);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
    EXPECT_TRUE(duyurular.contains("OgreticiDetayControllerArgument null"));
    // The controller may already be deleted. Either way it must not report itself as loaded.
    EXPECT_FALSE(p && p->yuklendiMi());
}

TEST_F(OgreticiDetayTest, ATutorialForANewerProgramAsksForTheUpdateAndEitherAnswerShowsIt) {
    // Both answers are tried. Each round closes the viewer and waits, so the next round starts
    // with the board on top.
    for (bool evet : {true, false}) {
        SCOPED_TRACE(evet);
        auto* c = ac(kayit(9));
        auto* d = test::ustDialog<OnayDialogIstek>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->baslik(), "guncelleme-var");
        // The two texts are joined with ". ".
        EXPECT_EQ(d->mesaj(), DilGenel::inst().buOzellikIcinUygulamaGuncellenmeli + ". " +
                                  DilGenel::inst().uygulamayiGuncellemekIstermisiniz);
        EXPECT_EQ(d->olumluYazi(), "guncelle");
        EXPECT_EQ(d->olumsuzYazi(), "iptal");
        test::olaylariIsle(50);
        EXPECT_FALSE(c->yuklendiMi());  // the pages wait for the answer
        evet ? d->olumluBasildi() : d->olumsuzBasildi();
        ASSERT_TRUE(yuklenir(c));
        EXPECT_EQ(c->sayfalar().size(), 1);
        // The "yes" answer also opens nothing here.
        EXPECT_TRUE(acici->acilanlar.isEmpty());  // no store address on this platform
        c->kapat(false);
        test::olaylariIsle(700);
    }
    // Same version or older: no prompt.
    CihazData::inst().surum = "1.4.0";
    auto* c = ac(kayit(9));
    ASSERT_TRUE(yuklenir(c));
    EXPECT_EQ(DialogHost::inst().sayi(), 0);
}

TEST_F(OgreticiDetayTest, MinimisingOnTheThirdPageResumesThereFromTheFloatingButton) {
    auto* c = ac(kayit(7));
    ASSERT_TRUE(yuklenir(c));
    // Page index 2 is the third page. Hiding the captions here shows they are not carried over to
    // the resumed viewer.
    c->setAktifSayfa(2);
    c->aciklamaDegistir();
    // Passing true minimises to the floating button and keeps the tutorial and page for resuming.
    c->kapat(true);
    silinmeleriIsle();
    YuzenDugmeServis& y = YuzenDugmeServis::inst();
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
    EXPECT_FALSE(y.isOgreticiDetayEkraniAcik);
    EXPECT_TRUE(y.isOgreticiDugmeGorunur);
    ASSERT_TRUE(y.devamOgretici);
    EXPECT_EQ(y.devamOgretici->uid, 7);
    EXPECT_EQ(y.devamSayfa, 2);

    // The tap pushes a new viewer at the kept page, which is started by hand.
    y.dugmeTiklandi(2);
    ASSERT_TRUE(test::bekleKi([] { return Navigasyon::inst().ustTur() == OgreticiDetayController::tur; }));
    auto* yeni = qobject_cast<OgreticiDetayController*>(Navigasyon::inst().ustController());
    ASSERT_NE(yeni, nullptr);
    yeni->onReady();
    ASSERT_TRUE(yuklenir(yeni));
    EXPECT_EQ(yeni->ogretici()->uid, 7);
    EXPECT_EQ(yeni->baslangicSayfa(), 2);
    EXPECT_EQ(yeni->aktifSayfa(), 2);
    EXPECT_TRUE(yeni->aciklamaGoster());  // captions start shown again
    EXPECT_FALSE(y.isOgreticiDugmeGorunur);

    // Closing keeps nothing new for resuming and shows no button.
    y.devamOgretici.reset();
    yeni->kapat(false);
    test::olaylariIsle(50);
    EXPECT_FALSE(y.isOgreticiDugmeGorunur);
    EXPECT_FALSE(y.devamOgretici);
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
}

TEST_F(OgreticiDetayTest, AViewerOpenedWhileTheLastOneIsStillGoingStaysMarkedOpen) {
    auto* a = ac(kayit(7));
    ASSERT_TRUE(yuklenir(a));
    a->kapat(false);
    // The second viewer is pushed while the first one's controller still waits for deletion.
    // Deleting that controller later must not clear the open flag set by the second.
    auto* b = ac(kayit(8));  // before the first one's controller has gone
    ASSERT_TRUE(yuklenir(b));
    silinmeleriIsle();
    EXPECT_TRUE(YuzenDugmeServis::inst().isOgreticiDetayEkraniAcik);
    EXPECT_FALSE(YuzenDugmeServis::inst().asistanKatmaniGorunur());
    b->kapat(false);
    silinmeleriIsle();
    EXPECT_FALSE(YuzenDugmeServis::inst().isOgreticiDetayEkraniAcik);
}

TEST_F(OgreticiDetayTest, InfoShowsTitleAndDescriptionAndTheVideoOpensOutside) {
    auto* c = ac(kayit(7));
    ASSERT_TRUE(yuklenir(c));
    // The info dialog has the tutorial's title, its description and only a positive button.
    c->bilgiGoster();
    auto* d = test::ustDialog<OnayDialogIstek>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->baslik(), "Kalem");
    EXPECT_EQ(d->mesaj(), "About Kalem");
    EXPECT_EQ(d->olumluYazi(), "tamam");
    EXPECT_FALSE(d->olumsuzVar());
    d->olumluBasildi();
    // The video address goes through the URL opener asynchronously, hence the wait.
    c->videoIzle();
    ASSERT_TRUE(test::bekleKi([&] { return !acici->acilanlar.isEmpty(); }));
    EXPECT_EQ(acici->acilanlar, QStringList{"http://127.0.0.1/video"});
}

TEST(OgreticiDosyaOku, ReadsTheUidAndRefusesWhatIsNotAnIntegerObject) {
    struct D {
        QByteArray bytes;
        std::optional<qint64> uid;  // none: refused
    };
    // An integer "a" gives the uid and a missing "a" gives 0. A "b", if present, must be an
    // integer. A string, a fraction, an array, invalid, empty or cut-off input throws.
    for (const D& d : {D{R"({"a": 5})", 5}, D{R"({"a": 5, "b": 1})", 5}, D{R"({"b": 2})", 0}, D{R"({})", 0},
                       D{R"({"a": 5, "b": "x"})", std::nullopt}, D{R"({"a": "5"})", std::nullopt},
                       D{R"({"a": 5.5})", std::nullopt}, D{R"([5])", std::nullopt}, D{"not json", std::nullopt},
                       D{"", std::nullopt}, D{"{\"a\": 5", std::nullopt}}) {
        SCOPED_TRACE(d.bytes.toStdString());
        DosyaData f{"link", d.bytes, "ogrt"};
        if (d.uid) {
            EXPECT_EQ(OgreticiDosya::getFromDosyaData(f).ogreticiUid, *d.uid);
        } else {
            EXPECT_THROW(OgreticiDosya::getFromDosyaData(f), std::runtime_error);
        }
    }
}

TEST_F(OgreticiDetayTest, ALinkOpensAStoredTutorialAtItsFirstPageAndWaitsUntilItCloses) {
    // The operation stays pending while the viewer it opened is on screen and completes only after
    // the viewer closes and its controller is deleted.
    auto s = test::baslat(degerli(OgreticiDetayController::ogreticiDosyasiniAc(DosyaData{"l", R"({"a": 7})", "ogrt"})));
    ASSERT_TRUE(test::bekleKi([] { return Navigasyon::inst().ustTur() == OgreticiDetayController::tur; }));
    auto* c = qobject_cast<OgreticiDetayController*>(Navigasyon::inst().ustController());
    c->onReady();
    ASSERT_TRUE(yuklenir(c));
    EXPECT_EQ(c->ogretici()->uid, 7);
    EXPECT_EQ(c->aktifSayfa(), 0);
    // Tutorial 7 is already stored, so no "islem" request is made.
    EXPECT_TRUE(sunucu.istekler("islem").isEmpty());  // stored: no download
    test::olaylariIsle(50);
    EXPECT_FALSE(s->bitti);
    c->kapat(false);
    silinmeleriIsle();
    EXPECT_TRUE(test::bitir(s));
}

TEST_F(OgreticiDetayTest, ALinkToATutorialNotStoredDownloadsTheSetFirst) {
    // 101 is in the stand-in's demo set only.
    auto s = test::baslat(degerli(OgreticiDetayController::ogreticiDosyasiniAc(DosyaData{"l", R"({"a": 101})", "ogrt"})));
    ASSERT_TRUE(test::bekleKi([] { return Navigasyon::inst().ustTur() == OgreticiDetayController::tur; }));
    // One "islem" request fetches the set, and the viewer then opens with the downloaded tutorial.
    EXPECT_EQ(sunucu.istekler("islem").size(), 1);
    auto* c = qobject_cast<OgreticiDetayController*>(Navigasyon::inst().ustController());
    c->onReady();
    ASSERT_TRUE(yuklenir(c));
    EXPECT_EQ(c->ogretici()->baslik, "Kilidi USB anahtarıyla açmak");
    EXPECT_EQ(c->sayfalar().size(), 3);
    c->kapat(false);
    silinmeleriIsle();
    EXPECT_TRUE(test::bitir(s));
}

TEST_F(OgreticiDetayTest, ALinkToAnUnknownTutorialOrAMalformedLinkOpensNothing) {
    // An unknown uid still costs one download, then ends in a not-found notice without pushing
    // anything.
    auto s = test::baslat(degerli(OgreticiDetayController::ogreticiDosyasiniAc(DosyaData{"l", R"({"a": 4242})", "ogrt"})));
    ASSERT_TRUE(test::bitir(s));
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
    EXPECT_EQ(sunucu.istekler("islem").size(), 1);
    EXPECT_TRUE(duyurular.contains("ogretici bulunamadi")) << duyurular.join("|").toStdString();

    duyurular.clear();
    // A link whose "b" is a string ends with the general failure notice only and pushes nothing.
    s = test::baslat(degerli(OgreticiDetayController::ogreticiDosyasiniAc(DosyaData{"l", R"({"a": 7, "b": "x"})", "ogrt"})));
    ASSERT_TRUE(test::bitir(s));
    EXPECT_EQ(Navigasyon::inst().ustTur(), "test");
    EXPECT_EQ(duyurular, QStringList{"islem-gerceklestirilemedi"});
}

// Draws the viewer into <build>/ekran-goruntuleri/ for a look, and checks what
// the screen shows: the pages, the dots and the video button.
TEST_F(OgreticiDetayTest, ScreenshotsOfTheViewer) {
    // Collects QML warnings for the whole test. The list must be empty at the end.
    test::QmlUyarilari uyarilar;
    test::bekle(DilGenel::inst().diliYukleFromLocale(DilEtiketi{"tr", {}, {}}));
    ArayuzMetin::inst().yenile();
    // Software rendering draws on the CPU, so grabWindow works without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQmlEngine engine;
    AnaUygulama::qmlTurleriniKaydet();
    QQuickWindow* w = AnaUygulama::inst().baslat(engine);
    ASSERT_NE(w, nullptr);
    const QString klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri");
    QDir().mkpath(klasor);
    sunucu.veri().erase("ogreticiResimleri");  // the demo pictures
    ASSERT_TRUE(test::bekle(OgreticiKontrolServis::inst().kontrolEt()));

    auto ust = [] { return qobject_cast<OgreticiDetayController*>(Navigasyon::inst().ustController()); };
    // Within the screen of the controller on top: the screen before it may still be going.
    auto bul = [&](const char* ad) -> QQuickItem* {
        // Depth-first search for the viewer screen whose controller property is the controller on
        // top.
        std::function<QQuickItem*(QQuickItem*)> ekran = [&](QQuickItem* k) -> QQuickItem* {
            if (k->objectName() == "ogreticiDetayEkran" && k->property("controller").value<QObject*>() == ust()) return k;
            for (QQuickItem* c : k->childItems())
                if (QQuickItem* b = ekran(c)) return b;
            return nullptr;
        };
        return test::ogeBul(ekran(w->contentItem()), QString::fromLatin1(ad));
    };
    w->resize(1280, 800);
    w->show();
    struct Goruntu {
        const char* ad;
        qint64 uid;
        int sayfa;
        bool aciklama;
    };
    // Demo tutorial 101 at page 0 and at page 1 without captions, 102 at page 1 with a video, and
    // 555, which is not stored.
    for (const Goruntu& g : {Goruntu{"ogretici-detay", 101, 0, true}, Goruntu{"ogretici-detay-aciklamasiz", 101, 1, false},
                             Goruntu{"ogretici-detay-video", 102, 1, true}, Goruntu{"ogretici-detay-bos", 555, 0, true}}) {
        SCOPED_TRACE(g.ad);
        auto o = kayit(g.uid);
        // For the unstored uid a bare entity with only the uid gives a viewer with no pages.
        if (!o) {  // a tutorial without steps
            o = std::make_shared<OgreticiEntity>();
            o->uid = g.uid;
        }
        // Replaces the whole stack, so the previous case's viewer leaves while this one loads.
        Navigasyon::inst().tumunuDegistir(OgreticiDetayController::ekran(o, g.sayfa));
        ASSERT_TRUE(test::bekleKi([&] { return ust() && ust()->yuklendiMi(); }));
        if (!g.aciklama) ust()->aciklamaDegistir();
        // Lets transitions and images settle before grabbing the window.
        test::olaylariIsle(900);
        const QImage img = w->grabWindow();
        ASSERT_FALSE(img.isNull());
        EXPECT_TRUE(img.save(klasor + "/" + g.ad + ".png"));

        QQuickItem* video = bul("videoDugme");
        ASSERT_NE(video, nullptr);
        // The video button shows exactly when the tutorial has a video address.
        EXPECT_EQ(video->isVisible(), !o->videoUrl.isEmpty());
        QQuickItem* noktalar = bul("noktalar");
        ASSERT_NE(noktalar, nullptr);
        EXPECT_EQ(noktalar->childItems().size() - 1, int(ust()->sayfalar().size()));  // the repeater is a child too
        QQuickItem* sayfalar = bul("sayfalar");
        ASSERT_NE(sayfalar, nullptr);
        // The page view starts at the requested page and agrees with the controller.
        EXPECT_EQ(sayfalar->property("currentIndex").toInt(), g.sayfa);
        EXPECT_EQ(ust()->aktifSayfa(), g.sayfa);

        // Setting 18 reaches the captions and every other text of the viewer.
        const QMap<QString, int> once = test::metinBoyutlari(w->contentItem());
        GorunumDurum olcekli;
        olcekli.metinOlcekAyari = 4;  // 1.4
        Gorunum::inst().testIcinAyarla(olcekli);
        test::olaylariIsle(300);
        const QMap<QString, int> sonra = test::metinBoyutlari(w->contentItem());
        // Restores the default appearance so the next case starts unscaled.
        Gorunum::inst().testIcinAyarla(std::nullopt);
        test::olaylariIsle(100);
        for (auto it = once.begin(); it != once.end(); ++it)
            if (sonra.contains(it.key()))
                EXPECT_NEAR(sonra.value(it.key()), it.value() * 1.4, 1.0) << it.key().toStdString();
    }
    EXPECT_TRUE(uyarilar.liste().isEmpty()) << uyarilar.metin().toStdString();
    // Pops the viewers and lets them go before the window is deleted.
    Navigasyon::inst().testIcinSifirla();
    test::olaylariIsle(700);
    delete w;
}
