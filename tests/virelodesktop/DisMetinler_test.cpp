// Every place of the board that shows text from the service, the database or a
// stick, fed text that looks like markup: the board's and the users' names, a
// message's plain body, link titles and addresses, a stick's model, a dialog, the
// service's own error notice, and the shared views' titles. Each draws the text
// as it stands and fetches nothing. The pictures go to
// <build>/ekran-goruntuleri/dis-metin-*.png for a look.

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <nlohmann/json.hpp>

#include "io/servis/ServisBildirim.h"
#include "support/DuzMetin.h"
#include "support/QmlYardim.h"
#include "usb/UsbFixture.h"
#include "view/MasaustuQml.h"
#include "view/ana/AnaController.h"
#include "view/ana/MesajIcerik.h"
#include "view/link/LinkListeController.h"
#include "view/mesaj/MesajDetayController.h"
#include "view/mesaj/MesajListeController.h"
#include "view/ozel/SifreIleAcController.h"
#include "view/usb/UsbListeController.h"
#include "virelodesktop/TahtaDili.h"
#include "support/TahtaPenceresi.h"
#include "widget/AnaUygulama.h"
#include "widget/KabukPenceresi.h"

namespace {

class DisMetinlerTest : public UsbFixture {
protected:
    void SetUp() override {
        UsbFixture::SetUp();
        w = test::tahtaPenceresi();
        ASSERT_NE(w, nullptr);
        engine = qmlEngine(w);
        ASSERT_NE(engine, nullptr);
        test::tahtaDili("en");
        test::gorunumAyarla(false, false);
    }
    void TearDown() override {
        test::tahtaPenceresiniBosalt();
        UsbFixture::TearDown();
    }
    // A shared view made on its own over the window's content.
    std::unique_ptr<QObject> gorunum(const QByteArray& qml) {
        QQmlComponent c(engine);
        c.setData("import QtQuick\nimport \"qrc:/arayuz/widget/qml\"\nimport \"qrc:/arayuz/view/yardim\"\n" + qml,
                  QUrl("qrc:/dis-metin.qml"));
        std::unique_ptr<QObject> o(c.create());
        EXPECT_TRUE(o) << c.errorString().toStdString();
        if (auto* oge = qobject_cast<QQuickItem*>(o.get())) {
            oge->setParentItem(w->contentItem());
            oge->setWidth(600);
        }
        return o;
    }
    void ekranAc(EkranTanim t) {
        Navigasyon::inst().tumunuDegistir(std::move(t));
        test::olaylariIsle(100);
        QQuickItem* yigin = test::ogeBul(w->contentItem(), "ekranYigini");
        ASSERT_NE(yigin, nullptr);
        ASSERT_TRUE(test::bekleKi([&] { return !yigin->property("busy").toBool(); }, 10000));
    }

    QQmlEngine* engine = nullptr;
    QQuickWindow* w = nullptr;
};

TEST_F(DisMetinlerTest, OutsideTextIsDrawnAsItStandsEverywhere) {
    test::IstekKaydedici sunucu;
    ASSERT_NE(sunucu.port(), 0);
    const QString isaretli = test::isaretliMetin(sunucu.port());
    const QByteArray qmlMetni = QByteArray("\"") + isaretli.toUtf8().replace("\"", "\\\"") + "\"";

    OturumHelper::tahtaEntity().e = isaretli;
    auto k = std::make_shared<OkulKullaniciEntity>();
    k->id = 702;
    k->c = 7;
    k->d = 43;
    k->e = isaretli;
    test::bekle(Veritabani::inst().okulKullanici().ekle(k));
    auto mesaj = mesajEkle(1, simdi - 90, 43, isaretli);
    // A document whose colour would bring a picture along.
    auto belge = mesajEkle(2, simdi - 60, 43,
                           QString::fromUtf8(R"j([{"insert":"renk","attributes":{"color":"red;background-image:url(http://127.0.0.1:%1/y.png)"}},{"insert":"\n"}])j")
                               .arg(sunucu.port()));
    linkEkle(1, isaretli, 0xE80B);
    kabuk->takili = {cubuk("sdb", "SER-B", 16'008'609'792, isaretli)};

    std::unique_ptr<QObject> ayri;
    std::shared_ptr<void> dialog;
    struct Yer {
        const char* ad;
        std::function<void()> ac;
        int enAz;  // texts that hold it
        const char* zenginGovde = nullptr;  // a message body drawn as a document of its own
    };
    const Yer yerler[] = {
        // The board's name, the carousel's sender, and a link's title under the pointer.
        {"locked main screen",
         [&] {
             ekranAc(AnaController::ekran());
             QQuickItem* linkler = test::ogeBul(w->contentItem(), "linkListesi");
             ASSERT_NE(linkler, nullptr);
             ASSERT_TRUE(test::bekleKi([&] { return linkler->property("count").toInt() == 1; }));
             test::olaylariIsle(300);
             // As on the board's desktop, the button follows the pointer; hovered, it shows the title.
             auto* ic = linkler->property("contentItem").value<QQuickItem*>();
             ASSERT_NE(ic, nullptr);
             for (QQuickItem* c : ic->childItems()) c->setProperty("hoverEnabled", true);
             QTest::mouseMove(w, linkler->mapToScene(QPointF(linkler->width() / 2, linkler->height() / 2)).toPoint());
             test::olaylariIsle(300);
         },
         4, "mesajMetni"},
        {"message list", [&] { ekranAc(MesajListeController::ekran()); }, 2},
        {"message", [&] { ekranAc(MesajDetayController::ekran(mesaj, isaretli)); }, 1, "mesajMetni"},
        {"document", [&] { ekranAc(MesajDetayController::ekran(belge, isaretli)); }, 1},
        {"link list", [&] { ekranAc(LinkListeController::ekran()); }, 2},
        {"stick list", [&] { ekranAc(UsbListeController::ekran()); }, 1},
        // The stick's menu, titled with its model.
        {"stick menu",
         [&] {
             EkranTanim t = UsbListeController::ekran();
             auto* liste = qobject_cast<UsbListeController*>(t.controller);
             ekranAc(std::move(t));
             ASSERT_NE(liste, nullptr);
             test::olaylariIsle(1200);
             test::dialoglariKapat();  // the list's greeting
             liste->onItemTiklandi("SER-B");
         },
         2},
        {"dialog",
         [&] {
             OnayParam p;
             p.baslik = isaretli;
             p.mesaj = isaretli;
             dialog = test::baslat(Dialoglar::goster(std::move(p)));
         },
         2},
        {"service error notice", [&] { ServisBildirim::hata(isaretli); }, 1},
        // The web view's title bar, a tutorial group's chip and a titled card.
        {"title bar", [&] { ayri = gorunum("AppBarOzel { baslik: " + qmlMetni + " }"); }, 1},
        {"tutorial chip", [&] { ayri = gorunum("OgreticiCip { baslik: " + qmlMetni + " }"); }, 1},
        {"card", [&] { ayri = gorunum("Cerceve { baslik: " + qmlMetni + " }"); }, 1},
    };
    for (const Yer& y : yerler) {
        SCOPED_TRACE(y.ad);
        // A screen of the board's own texts under each, for the dialog and the notice.
        ekranAc(SifreIleAcController::ekran());
        y.ac();
        if (HasFatalFailure()) return;
        QList<QQuickItem*> ogeler;
        EXPECT_TRUE(test::bekleKi([&] {
            ogeler = test::isaretliOgeler(w->contentItem());
            return int(ogeler.size()) >= y.enAz;
        }, 5000)) << ogeler.size();
        test::olaylariIsle(800);  // time for a picture to be asked for
        ogeler = test::isaretliOgeler(w->contentItem());
        for (QQuickItem* o : ogeler) {
            EXPECT_EQ(test::duzCizimFarki(o), "")
                << o->metaObject()->className() << " " << o->property("text").toString().toStdString();
        }
        if (y.zenginGovde) {
            // One of the bodies shows the plain body's characters, escaped into the document.
            QStringList yazilar;
            for (QQuickItem* o : test::ogelerBul(w->contentItem(), QString::fromLatin1(y.zenginGovde)))
                yazilar << test::zenginMetninYazisi(o->property("text").toString());
            EXPECT_TRUE(yazilar.contains(isaretli)) << yazilar.join(" | ").toStdString();
        }
        EXPECT_EQ(sunucu.baglanti(), 0) << sunucu.istekler().join(" | ").toStdString();
        const QString klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri");
        QDir().mkpath(klasor);
        w->grabWindow().save(klasor + "/dis-metin-" + QString::fromLatin1(y.ad).replace(' ', '-') + ".png");

        ayri.reset();
        test::dialoglariKapat();
    }
}

}  // namespace

namespace {

// A document's colour is kept when it is a colour, and dropped with its text
// kept when it carries more.
TEST(MesajIcerikRenk, AColourStaysAndAnythingMoreIsDropped) {
    const std::vector<std::pair<const char*, bool>> durumlar = {
        {"#e60000", true}, {"red", true}, {"rgb(230, 0, 0)", true}, {"rgba(0,0,0,0.5)", true},
        {"red;background-image:url(http://127.0.0.1:1/y.png)", false},
        {"red; background: url(x.png)", false}, {"url(http://127.0.0.1:1/y.png)", false}, {"", false}};
    for (const auto& [renk, kalir] : durumlar) {
        const nlohmann::json belge = nlohmann::json::array(
            {{{"insert", "renk"}, {"attributes", {{"color", renk}}}}, {{"insert", "\n"}}});
        const QString html = MesajIcerik::html(QString::fromStdString(belge.dump()));
        EXPECT_EQ(html, kalir ? QStringLiteral("<p><span style=\"color:%1\">renk</span></p>").arg(QString::fromUtf8(renk))
                              : QStringLiteral("<p>renk</p>"))
            << renk;
    }
}

}  // namespace
