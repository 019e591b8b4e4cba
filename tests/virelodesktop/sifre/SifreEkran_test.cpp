// The code screen drawn in the real shell: the keypad and the typed field
// write one text, the empty check shows, a refused code gets its notice. The
// pictures go to <build>/ekran-goruntuleri/sifre-*.png for a look.

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include "Dil.h"
#include "support/QmlYardim.h"
#include "support/TahtaPenceresi.h"
#include "core/sabitler/Sabitler.h"
#include "helper/SifreDenemeSiniri.h"
#include "helper/TahtaYonetimHelper.h"
#include "view/MasaustuQml.h"
#include "view/ana/AnaController.h"
#include "view/ozel/SifreIleAcController.h"
#include "virelodesktop/TahtaDili.h"
#include "virelodesktop/TahtaEkranFixture.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/BildirimKatmani.h"
#include "widget/Gorunum.h"
#include "widget/KabukPenceresi.h"

namespace {

class SifreEkranTest : public TahtaEkranFixture {
protected:
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        w = test::tahtaPenceresi(QSize(1280, 800));
        ASSERT_NE(w, nullptr);
        QDir().mkpath(klasor);
    }
    void TearDown() override {
        test::tahtaPenceresiniBosalt();
        TahtaEkranFixture::TearDown();
    }

    void gorunum(bool koyu, bool rtl) {
        test::tahtaDili(rtl ? "ar" : "en");
        test::gorunumAyarla(koyu, rtl);
    }

    SifreIleAcController* ac() {
        Navigasyon::inst().tumunuDegistir(AnaController::ekran());
        EkranTanim e = SifreIleAcController::ekran();
        auto* c = qobject_cast<SifreIleAcController*>(e.controller);
        Navigasyon::inst().push(std::move(e));
        test::olaylariIsle(800);
        return c;
    }

    QQuickItem* oge(const QString& ad) {
        QQuickItem* o = nullptr;
        test::bekleKi([&] { return (o = test::ogeBul(w->contentItem(), ad)) && o->isVisible(); }, 3000);
        return o;
    }

    void tikla(const QString& ad) {
        QQuickItem* o = oge(ad);
        ASSERT_NE(o, nullptr) << ad.toStdString();
        const QPointF p = o->mapToScene(QPointF(o->width() / 2, o->height() / 2));
        QTest::mouseClick(w, Qt::LeftButton, {}, p.toPoint());
        test::olaylariIsle(30);
    }

    QImage kaydet(const QString& ad) {
        test::olaylariIsle(500);
        const QImage img = w->grabWindow();
        EXPECT_TRUE(img.save(klasor + "/sifre-" + ad + ".png"));
        return img;
    }

    test::QmlUyarilari uyarilar;
    QQuickWindow* w = nullptr;
    const QString klasor = QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri");
};

TEST_F(SifreEkranTest, KeypadFieldAndNotice) {
    gorunum(false, false);
    SifreIleAcController* c = ac();
    QQuickItem* alan = oge("sifreAlani");
    ASSERT_NE(alan, nullptr) << uyarilar.metin().toStdString();
    QQuickItem* kart = oge("sifreKarti");
    ASSERT_NE(kart, nullptr);
    EXPECT_EQ(kart->width(), 350);
    // Centred across the window.
    EXPECT_NEAR(kart->mapToScene(QPointF(175, 0)).x(), 640, 1);

    for (const char* t : {"tus1", "tus2", "tus3", "tus4", "tus5"}) tikla(t);
    EXPECT_EQ(c->sifreController()->metin(), "1234  5");
    EXPECT_EQ(alan->property("text").toString(), "1234  5");
    const QImage dolu = kaydet("acik-ltr");
    // The keys are light teal tiles.
    QQuickItem* tus = oge("tus5");
    const QPointF kenar = tus->mapToScene(QPointF(6, tus->height() / 2));
    EXPECT_EQ(dolu.pixelColor(kenar.toPoint()), QColor(0xB2, 0xDF, 0xDB));

    // Typing goes through the formatter: digits only, one blank between fours.
    alan->forceActiveFocus();
    QTest::keyClick(w, Qt::Key_End);
    for (char ch : QByteArray("67a8")) QTest::keyClick(w, ch);
    test::olaylariIsle(30);
    EXPECT_EQ(alan->property("text").toString(), "1234 5678");
    EXPECT_EQ(c->sifreController()->metin(), "1234 5678");

    // Emptied by the delete key: the field asks not to be left empty.
    QQuickItem* bos = test::ogeBul(w->contentItem(), "bosUyarisi");
    ASSERT_NE(bos, nullptr);
    EXPECT_FALSE(bos->isVisible());
    for (int i = 0; i < 8; ++i) tikla("tusSil");
    EXPECT_EQ(c->sifreController()->metin(), "");
    EXPECT_EQ(alan->property("text").toString(), "");
    EXPECT_TRUE(bos->isVisible());
    kaydet("bos");

    // A refused code: the warning notice over the screen, the code stays.
    for (const char* t : {"tus1", "tus2", "tus3", "tus4", "tus5", "tus6", "tus7", "tus8", "tus9", "tus0", "tus1"})
        tikla(t);
    tikla("tusTamam");
    ASSERT_TRUE(test::bekleKi([&] { return !duyurular.empty(); }));
    EXPECT_EQ(c->sifreController()->metin(), "1234  5678  901");
    EXPECT_EQ(Navigasyon::inst().ustTur(), SifreIleAcController::tur);
    kaydet("uyari");
    BildirimKatmani::inst().hepsiniKapat();

    for (bool koyu : {false, true})
        for (bool rtl : {false, true}) {
            gorunum(koyu, rtl);
            SifreIleAcController* c2 = ac();
            for (const char* t : {"tus7", "tus8", "tus5", "tus4", "tus3", "tus8"}) tikla(t);
            EXPECT_EQ(c2->sifreController()->metin(), "7854  38");
            kaydet(QStringLiteral("%1-%2").arg(koyu ? "koyu" : "acik", rtl ? "rtl" : "ltr"));
        }

    // The code refused above was the first in a row; the third starts the wait,
    // whose notice is drawn here in Arabic. A code too short is logged only,
    // unless it starts the wait.
    duyurular.clear();
    for (int i = 0; i < 2; ++i) tikla("tusTamam");
    ASSERT_TRUE(test::bekleKi([&] { return !duyurular.empty(); }));
    ASSERT_EQ(duyurular.size(), 1u);
    EXPECT_TRUE(duyurular.back().metin.startsWith(QString::fromUtf8("رموز خاطئة كثيرة")))
        << duyurular.back().metin.toStdString();
    EXPECT_FALSE(duyurular.back().metin.contains("_sure"));
    kaydet("bekle-koyu-rtl");
    BildirimKatmani::inst().hepsiniKapat();

    // Back closes the screen.
    tikla("geriDugme");
    EXPECT_TRUE(test::bekleKi([&] { return Navigasyon::inst().ustTur() == sabitler::anaEkran; }));
    EXPECT_TRUE(uyarilar.liste().isEmpty()) << uyarilar.metin().toStdString();
}

// A keyboard: typing goes to the field from the start, Return and the keypad's
// Enter send the code as the done key does, once per press, however long the
// key is held, and a tap on a keypad key leaves the keyboard with the field.
TEST_F(SifreEkranTest, ReturnAndEnterAreTheDoneKey) {
    gorunum(false, false);
    SifreDenemeSiniri& sinir = TahtaYonetimHelper::sifreDenemeSiniri();
    sinir = SifreDenemeSiniri();
    SifreIleAcController* c = ac();
    QQuickItem* alan = oge("sifreAlani");
    ASSERT_NE(alan, nullptr);
    EXPECT_TRUE(alan->hasActiveFocus());
    for (char ch : QByteArray("123")) QTest::keyClick(w, ch);
    EXPECT_EQ(c->sifreController()->metin(), "123");
    auto gonderilen = [&] {
        test::olaylariIsle(300);
        return sinir.arkaArkayaYanlis();
    };

    // Held down: the press and five repeats, then the release.
    auto gonder = [&](QEvent::Type tur, Qt::Key tus, bool tekrar) {
        QKeyEvent e(tur, tus, Qt::NoModifier, QStringLiteral("\r"), tekrar);
        QCoreApplication::sendEvent(w, &e);
    };
    gonder(QEvent::KeyPress, Qt::Key_Return, false);
    for (int i = 0; i < 5; ++i) gonder(QEvent::KeyPress, Qt::Key_Return, true);
    gonder(QEvent::KeyRelease, Qt::Key_Return, false);
    EXPECT_EQ(gonderilen(), 1) << "Return";

    QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(gonderilen(), 2) << "Enter";
    EXPECT_EQ(c->sifreController()->metin(), "123") << "a refused code stays";

    tikla("tus4");
    EXPECT_TRUE(alan->hasActiveFocus()) << "the keypad took the keyboard";
    QTest::keyClick(w, '5');
    test::olaylariIsle(30);
    EXPECT_EQ(c->sifreController()->metin(), "1234 5");
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(gonderilen(), 3) << "Return after a keypad tap";
    EXPECT_TRUE(uyarilar.liste().isEmpty()) << uyarilar.metin().toStdString();
}

}  // namespace
