// The list screens' busy overlay in the real window: the message and link lists
// and the stick list are busy while they load their records, and the overlay
// is drawn over the title bar and the list for exactly that time.

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <chrono>
#include <qcoro/qcorotimer.h>

#include "support/QmlYardim.h"
#include "view/MasaustuQml.h"
#include "view/link/LinkListeController.h"
#include "view/mesaj/MesajListeController.h"
#include "view/usb/UsbListeController.h"
#include "virelodesktop/TahtaDili.h"
#include "virelodesktop/usb/UsbFixture.h"
#include "widget/AnaUygulama.h"
#include "widget/Gorunum.h"
#include "widget/KabukPenceresi.h"
#include "support/TahtaPenceresi.h"

namespace {

// lsblk answers only once let go, as a slow stick scan would.
class BekleyenKabuk : public SahteUsbKabuk {
public:
    bool tutuluyor = true;
    QCoro::Task<QString> calistir(QString program, QStringList argumanlar) override {
        while (program == "lsblk" && tutuluyor) co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        co_return co_await SahteUsbKabuk::calistir(program, argumanlar);
    }
};

class ListeYukleniyorTest : public UsbFixture {
protected:
    void SetUp() override {
        UsbFixture::SetUp();
        for (int i = 0; i < 30; ++i) mesajEkle(1000 + i, simdi - 60 * i, 41, QString("Message %1").arg(i));
        for (int i = 0; i < 12; ++i) linkEkle(500 + i, QString("link-%1").arg(i), 0xE80B);
        test::gorunumAyarla(false, false);
        w = test::tahtaPenceresi(QSize(1280, 800));
        klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri");
        QDir().mkpath(klasor);
    }
    void TearDown() override {
        test::tahtaPenceresiniBosalt();
        UsbFixture::TearDown();
    }

    // Opens the screen and records, at each change of its busy flag, the flag and
    // whether the screen's overlay was shown then.
    std::vector<std::pair<bool, bool>> acVeIzle(EkranTanim e, const QString& katman) {
        auto* c = qobject_cast<ListeControllerTaban*>(e.controller);
        std::vector<std::pair<bool, bool>> l;
        QObject::connect(c, &ListeControllerTaban::isYukleniyorChanged, c, [this, c, katman, &l] {
            QQuickItem* k = test::ogeBul(w->contentItem(), katman);
            l.push_back({c->isYukleniyor(), k && k->isVisible()});
        });
        EXPECT_TRUE(Navigasyon::inst().push(std::move(e)));
        EXPECT_TRUE(test::bekleKi([&] { return c->kayitSayisi() > 0; }));
        test::olaylariIsle(100);
        QObject::disconnect(c, &ListeControllerTaban::isYukleniyorChanged, c, nullptr);
        return l;
    }

    QQuickWindow* w = nullptr;
    QString klasor;
};

using Degisimler = std::vector<std::pair<bool, bool>>;

TEST_F(ListeYukleniyorTest, TheMessageAndLinkListsShowTheOverlayWhileTheyLoad) {
    EXPECT_EQ(acVeIzle(MesajListeController::ekran(), "mesajListeMesgul"), (Degisimler{{true, true}, {false, false}}));
    EXPECT_EQ(acVeIzle(LinkListeController::ekran(), "linkListeMesgul"), (Degisimler{{true, true}, {false, false}}));
}

TEST_F(ListeYukleniyorTest, TheStickListIsDrawnUnderTheOverlayUntilItsScanAnswers) {
    auto yavas = std::make_shared<BekleyenKabuk>();
    yavas->takili = {cubuk("sdb", "SER-B", 16'008'609'792, "SanDisk Ultra")};
    UsbHelper::testIcinAyarla(yavas, kok.path() + "/sys/block", kok.path());
    for (const char* dil : {"en", "ar"}) {
        SCOPED_TRACE(dil);
        test::tahtaDili(dil);
        test::gorunumAyarla(false, QString(dil) == "ar");
        yavas->tutuluyor = true;
        Navigasyon::inst().tumunuDegistir(UsbListeController::ekran());
        auto* c = qobject_cast<UsbListeController*>(Navigasyon::inst().ustController());
        ASSERT_NE(c, nullptr);
        test::olaylariIsle(400);
        EXPECT_TRUE(c->isYukleniyor());
        QQuickItem* katman = test::ogeBul(w->contentItem(), "usbListeMesgul");
        ASSERT_NE(katman, nullptr);
        EXPECT_TRUE(katman->isVisible());
        const QImage mesgul = w->grabWindow();
        EXPECT_TRUE(mesgul.save(klasor + "/liste-usb-yukleniyor-" + dil + ".png"));

        yavas->tutuluyor = false;
        ASSERT_TRUE(test::bekleKi([&] { return c->kayitSayisi() == 1; }));
        test::dialoglariKapat();
        test::olaylariIsle(400);
        EXPECT_FALSE(c->isYukleniyor());
        EXPECT_FALSE(katman->isVisible());
        const QImage bos = w->grabWindow();
        // Low on the page, where no row is: darkened under the overlay, the page's own colour after.
        const QPoint p(40, bos.height() - 40);
        const QColor once = mesgul.pixelColor(p), sonra = bos.pixelColor(p);
        EXPECT_LT(once.lightness(), sonra.lightness() - 60) << once.name().toStdString() << " " << sonra.name().toStdString();
        // The title bar is covered too.
        const QPoint b(bos.width() / 2, 20);
        EXPECT_LT(mesgul.pixelColor(b).lightness(), bos.pixelColor(b).lightness() - 10);
    }
}

}  // namespace
