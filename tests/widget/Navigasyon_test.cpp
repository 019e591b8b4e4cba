/*
 * Tests the shared Navigasyon screen stack: push refuses a screen of the same kind as the one on
 * top, tumunuDegistir empties the stack and always goes through, and geri pops but never below one
 * screen. A screen's controller is deleted along with the screen, and the tests see this through
 * QPointer only after events have been processed. The stack is a singleton shared by every test,
 * so the fixture resets it both before and after each test.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>

#include "support/TestYardim.h"
#include "widget/Navigasyon.h"

namespace {

// Builds a screen of the given kind whose URL comes from that kind: "kilit" gives qrc:/kilit.qml.
// The properties are left empty and c is the controller.
EkranTanim ekran(const QString& tur, QObject* c = nullptr) {
    return {tur, QUrl("qrc:/" + tur + ".qml"), {}, c};
}

class NavigasyonTest : public ::testing::Test {
protected:
    // Both resets are needed because a stack left over from a failed test would break the next
    // test's depth and kind checks.
    void SetUp() override { Navigasyon::inst().testIcinSifirla(); }
    void TearDown() override { Navigasyon::inst().testIcinSifirla(); }
    Navigasyon& nav = Navigasyon::inst();
};

TEST_F(NavigasyonTest, PushSkipsAScreenOfTheKindOnTop) {
    QSignalSpy itildi(&nav, &Navigasyon::itildi);
    EXPECT_TRUE(nav.push(ekran("kilit")));
    EXPECT_TRUE(nav.push(ekran("geriSayim")));
    QPointer<QObject> ikinci = new QObject;
    // The controller is deleted even though the push is refused. It is still alive when push
    // returns, and is gone only after the event loop has run.
    EXPECT_FALSE(nav.push(ekran("geriSayim", ikinci)));
    test::olaylariIsle(5);
    EXPECT_TRUE(ikinci.isNull()) << "the skipped screen's controller goes";
    EXPECT_EQ(nav.turler(), QStringList({"kilit", "geriSayim"}));
    EXPECT_EQ(itildi.count(), 2);
    // The same kind lower in the stack does not block.
    EXPECT_TRUE(nav.push(ekran("kilit")));
    EXPECT_EQ(nav.derinlik(), 3);
}

TEST_F(NavigasyonTest, ReplaceAllLeavesOnlyTheNewScreen) {
    QPointer<QObject> c1 = new QObject;
    QPointer<QObject> c2 = new QObject;
    nav.push(ekran("kilit", c1));
    nav.push(ekran("ayarlar", c2));
    QSignalSpy degisti(&nav, &Navigasyon::tumuDegistirildi);
    nav.tumunuDegistir(ekran("kilitAcik"));
    EXPECT_EQ(nav.turler(), QStringList({"kilitAcik"}));
    EXPECT_EQ(degisti.count(), 1);
    // The replaced screens' controllers go away later, not inside tumunuDegistir, so the test
    // waits up to 3000 ms for both.
    EXPECT_TRUE(test::bekleKi([&] { return c1.isNull() && c2.isNull(); }, 3000));
    // Replacing with the same kind as the top is not a push: it always happens.
    nav.tumunuDegistir(ekran("kilitAcik"));
    EXPECT_EQ(degisti.count(), 2);
}

TEST_F(NavigasyonTest, BackPopsButKeepsTheLastScreen) {
    QPointer<QObject> c = new QObject;
    nav.push(ekran("kilit"));
    nav.push(ekran("mesajlar", c));
    EXPECT_EQ(nav.ustController(), c.data());
    QSignalSpy geri(&nav, &Navigasyon::geriAlindi);
    EXPECT_TRUE(nav.geri());
    EXPECT_EQ(nav.ustTur(), "kilit");
    EXPECT_TRUE(test::bekleKi([&] { return c.isNull(); }, 3000)) << "the controller goes with its screen";
    EXPECT_FALSE(nav.geri());
    EXPECT_EQ(nav.derinlik(), 1);
    EXPECT_EQ(geri.count(), 1);
    // After a back, the same kind can be pushed again.
    EXPECT_TRUE(nav.push(ekran("mesajlar")));
}

TEST_F(NavigasyonTest, ControllerReachesTheScreenAsAProperty) {
    auto* c = new QObject;
    QSignalSpy itildi(&nav, &Navigasyon::itildi);
    nav.push({"liste", QUrl("qrc:/liste.qml"), {{"baslik", "Links"}}, c});
    ASSERT_EQ(itildi.count(), 1);
    // The second argument of itildi is the screen's property map. It holds the given baslik plus
    // the controller under "controller".
    const QVariantMap oz = itildi.at(0).at(1).toMap();
    EXPECT_EQ(oz.value("baslik").toString(), "Links");
    EXPECT_EQ(oz.value("controller").value<QObject*>(), c);
}

}  // namespace
