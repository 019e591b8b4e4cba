// The locked main screen drawn in the real shell: a message's sender and age
// follow the clock and a language change, they wear the theme's secondary
// colour, and the links card shows with no links. The pictures go to
// <build>/ekran-goruntuleri/ana-*.png for a look.

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include "Dil.h"
#include "support/QmlYardim.h"
#include "view/MasaustuQml.h"
#include "view/ana/AnaController.h"
#include "virelodesktop/TahtaDili.h"
#include "virelodesktop/TahtaEkranFixture.h"
#include "widget/AnaUygulama.h"
#include "widget/Gorunum.h"
#include "widget/KabukPenceresi.h"
#include "support/TahtaPenceresi.h"

namespace {

class AnaEkranTest : public TahtaEkranFixture {
protected:
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        w = test::tahtaPenceresi(QSize(1280, 800));
        ASSERT_NE(w, nullptr);
        test::tahtaDili("en");
        test::gorunumAyarla(false, false);
    }
    void TearDown() override {
        test::tahtaPenceresiniBosalt();
        TahtaEkranFixture::TearDown();
    }
    // The main screen on top, the stack's transition over, the screen it replaced gone.
    void ac() {
        Navigasyon::inst().tumunuDegistir(AnaController::ekran());
        test::olaylariIsle(100);
        QQuickItem* yigin = test::ogeBul(w->contentItem(), "ekranYigini");
        ASSERT_NE(yigin, nullptr);
        ASSERT_TRUE(test::bekleKi([&] { return !yigin->property("busy").toBool(); }, 10000));
        test::olaylariIsle(300);
    }
    QString metni(const QString& ad) {
        QQuickItem* o = test::ogeBul(w->contentItem(), ad);
        return o ? o->property("text").toString() : QStringLiteral("<no %1>").arg(ad);
    }
    void kaydet(const QString& ad) {
        test::olaylariIsle(300);
        const QString klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri");
        QDir().mkpath(klasor);
        EXPECT_TRUE(w->grabWindow().save(klasor + "/" + ad + ".png"));
    }

    QQuickWindow* w = nullptr;
};

TEST_F(AnaEkranTest, TheAgeFollowsTheClockAndBothTextsTheLanguage) {
    // One message, so the carousel has one page; its sender is no user of the school.
    mesajEkle(1, simdi - 90, 99, "Tomorrow the 5-A class visits the science museum.");
    ac();
    ASSERT_TRUE(test::bekleKi([&] { return metni("yas") == "90 second ago"; }, 3000)) << metni("yas").toStdString();
    EXPECT_EQ(metni("gonderen"), "SCHOOL");

    // Three hours on the board's clock: the next clock tick gives the new age.
    simdi += 3 * 3600;
    EXPECT_TRUE(test::bekleKi([&] { return metni("yas") == "3 hour ago"; }, 3000)) << metni("yas").toStdString();
    kaydet("ana-yas-en");

    // The new language's texts, then the redraw that a language change asks for.
    test::tahtaDili("ar");
    test::gorunumAyarla(false, true);
    test::bekle(GenelAyar::inst().arayuzuYenidenCiz());
    EXPECT_TRUE(test::bekleKi([&] { return metni("yas").contains(QString::fromUtf8("ساعة مضت")); }, 3000))
        << metni("yas").toStdString();
    EXPECT_EQ(metni("gonderen"), QString::fromUtf8("المدرسة"));
    kaydet("ana-yas-ar");
}

TEST_F(AnaEkranTest, SenderAndAgeInTheSecondaryColourAndTheLinksCardWithoutLinks) {
    mesajEkle(1, simdi - 90, 41, "Parents' evening on Thursday.");
    for (bool koyu : {false, true}) {
        SCOPED_TRACE(koyu ? "dark" : "light");
        test::gorunumAyarla(koyu, false);
        ac();
        QQuickItem* kart = test::ogeBul(w->contentItem(), "linklerKarti");
        ASSERT_NE(kart, nullptr);
        EXPECT_TRUE(kart->isVisible());
        EXPECT_GT(kart->height(), 40);
        const QColor ikincil = koyu ? QColor(0x7F, 0xC4, 0xD8) : Gorunum::inst().birincilRenk();
        for (const char* ad : {"gonderen", "yas"}) {
            QQuickItem* o = test::ogeBul(w->contentItem(), ad);
            ASSERT_NE(o, nullptr) << ad;
            EXPECT_EQ(o->property("color").value<QColor>(), ikincil) << ad;
        }
        kaydet(koyu ? "ana-linksiz-koyu" : "ana-linksiz-acik");
    }
}

TEST_F(AnaEkranTest, ATapAnywhereOnTheCardOpensTheMessage) {
    mesajEkle(1, simdi - 90, 41, "Parents' evening on Thursday.");
    // On the sender, on the body's text, and on the card's empty lower part.
    for (const char* ad : {"gonderen", "mesajMetni", ""}) {
        SCOPED_TRACE(*ad ? ad : "empty part");
        ac();
        const QString once = Navigasyon::inst().ustTur();
        QQuickItem* kart = test::ogeBul(w->contentItem(), "mesajMetni");
        ASSERT_NE(kart, nullptr);
        QPointF yer;
        if (*ad) {
            QQuickItem* o = test::ogeBul(w->contentItem(), ad);
            ASSERT_NE(o, nullptr);
            yer = o->mapToScene(QPointF(o->width() / 2, std::min(o->height() / 2, 30.0)));
        } else {
            yer = kart->mapToScene(QPointF(kart->width() / 2, kart->height() - 40));
        }
        QTest::mouseClick(w, Qt::LeftButton, {}, yer.toPoint());
        EXPECT_TRUE(test::bekleKi([&] { return Navigasyon::inst().ustTur() != once; }, 3000)) << once.toStdString();
        EXPECT_EQ(Navigasyon::inst().derinlik(), 2);
    }
}

}  // namespace
