#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/TestYardim.h"
#include "widget/liste/AnimasyonluListe.h"
#include "widget/liste/AppBarAramaDurum.h"
#include "widget/liste/KitKarar.h"
#include "widget/liste/ListeControllerBase.h"

namespace {

class MetinListeController : public ListeControllerBase<QString> {
public:
    int yuklenme = 0;
    QList<QString> hepsi;
    void onAra(const QString& m) override {
        QList<QString> l;
        for (const QString& s : hepsi)
            if (s.toUpper().contains(m.toUpper())) l << s;
        test::bekle(filtrele(l));
    }

protected:
    void yuklendi() override { ++yuklenme; }
};

QVariantList metinler(int n) {
    QVariantList l;
    for (int i = 0; i < n; ++i) l << QString("k%1").arg(i);
    return l;
}

QStringList satirlar(const AnimasyonluListe& a) {
    QStringList l;
    for (const QVariant& v : a.satirlar()) l << v.toString();
    return l;
}

TEST(AnimasyonluListeTest, InsertionTimeByLength) {
    const std::vector<std::pair<int, int>> durumlar{{0, 250},   {39, 250}, {40, 100}, {79, 100}, {80, 40},
                                                    {199, 40},  {200, 5},  {499, 5},  {500, 2},  {799, 2},
                                                    {800, 1},   {5000, 1}};
    for (auto [n, ms] : durumlar) EXPECT_EQ(AnimasyonluListe::_getBeklemeSuresi(n), ms) << n;
}

TEST(AnimasyonluListeTest, RowsEndInTheGivenOrderOnePerTurn) {
    AnimasyonluListe a;
    QSignalSpy eklenen(&a, &QAbstractItemModel::rowsInserted);
    a.filtrele({"a", "b", "c"});
    // Inserted from the last to the first, each at the top, one per event-loop turn.
    EXPECT_LT(a.sayi(), 3);
    ASSERT_TRUE(test::bekleKi([&] { return a.sayi() == 3; }));
    EXPECT_EQ(satirlar(a), QStringList({"a", "b", "c"}));
    ASSERT_EQ(eklenen.count(), 3);
    for (const auto& arg : eklenen) EXPECT_EQ(arg.at(1).toInt(), 0) << "every insertion is at the top";
    EXPECT_EQ(a.eklemeSuresi(), 250);
}

TEST(AnimasyonluListeTest, AnimationTimeFollowsTheNewList) {
    for (auto [n, ms] : std::vector<std::pair<int, int>>{{39, 250}, {40, 100}, {800, 1}}) {
        AnimasyonluListe a;
        a.filtrele(metinler(n));
        EXPECT_EQ(a.eklemeSuresi(), ms) << n;
        ASSERT_TRUE(test::bekleKi([&] { return a.sayi() == n; }, 20000));
    }
}

TEST(AnimasyonluListeTest, EmptyListRemovesEveryRowAtOnce) {
    AnimasyonluListe a;
    a.filtrele({"a", "b"});
    ASSERT_TRUE(test::bekleKi([&] { return a.sayi() == 2; }));
    QSignalSpy bos(&a, &AnimasyonluListe::sayiDegisti);
    a.filtrele({});
    EXPECT_TRUE(a.bos()) << "removals take effect at once";
    test::olaylariIsle(20);
    EXPECT_TRUE(a.bos());
}

TEST(AnimasyonluListeTest, ANewListSupersedesARunStillGoing) {
    AnimasyonluListe a;
    a.filtrele(metinler(300));
    test::olaylariIsle(2);
    a.filtrele({"x", "y"});
    ASSERT_TRUE(test::bekleKi([&] { return a.sayi() == 2; }));
    test::olaylariIsle(200);
    EXPECT_EQ(satirlar(a), QStringList({"x", "y"})) << "only the newest list, once";
}

TEST(ListeControllerTest, FlagsCountAndMounting) {
    MetinListeController c;
    EXPECT_FALSE(c.isArama());
    EXPECT_FALSE(c.isYukleniyor());
    EXPECT_EQ(c.kayitSayisi(), 0);
    // Nothing mounted: filtrele does nothing.
    test::bekle(c.filtrele({"a"}));
    EXPECT_EQ(c.kayitSayisi(), 0);
    c.onReady();
    EXPECT_EQ(c.yuklenme, 1);

    {
        AnimasyonluListe a;
        c.listeyiBagla(&a);
        c.hepsi = {"Türkçe", "English", "Deutsch", "Español"};
        c.onAra("");
        ASSERT_TRUE(test::bekleKi([&] { return c.kayitSayisi() == 4; }));
        c.onAra("sch");
        // The rows were cleared at once; filtrele does not wait for the insertions.
        ASSERT_TRUE(test::bekleKi([&] { return c.kayitSayisi() == 1; }));
        EXPECT_EQ(satirlar(a), QStringList({"Deutsch"}));
    }
    // The list went away: unmounted again.
    EXPECT_EQ(c.kayitSayisi(), 0);
    test::bekle(c.filtrele({"a"}));
    EXPECT_EQ(c.kayitSayisi(), 0);
}

TEST(AppBarAramaTest, ListenerArmsOnTheFirstNotification) {
    MetinListeController sahip;
    sahip.setIsArama(true);
    AppBarAramaDurum d;
    d.setAramaSahibi(&sahip);
    QStringList gecen;
    int kapanan = 0;
    QObject::connect(&d, &AppBarAramaDurum::aramaMetni, [&](const QString& m) { gecen << m; });
    QObject::connect(&d, &AppBarAramaDurum::kapandi, [&] { ++kapanan; });

    d.bildir();  // the field takes the focus
    EXPECT_TRUE(gecen.isEmpty());
    d.setMetin("a");
    d.setMetin("ab");
    d.bildir();  // no change: nothing
    EXPECT_EQ(gecen, QStringList({"a", "ab"}));
    d.temizle();
    EXPECT_EQ(gecen, QStringList({"a", "ab", ""}));

    // Back with an empty text: the closed callback, nothing passed on, search mode off.
    d.geri();
    EXPECT_EQ(gecen.size(), 3);
    EXPECT_EQ(kapanan, 1);
    EXPECT_FALSE(sahip.isArama());
    EXPECT_FALSE(d.kurulu());

    // After a close the first notification arms again.
    sahip.setIsArama(true);
    d.setMetin("x");
    EXPECT_EQ(gecen.size(), 3);
    d.setMetin("xy");
    EXPECT_EQ(gecen.last(), "xy");
    // Back with text: the clear passes "" on first.
    d.geri();
    EXPECT_EQ(gecen.last(), "");
    EXPECT_EQ(kapanan, 2);
}

TEST(AppBarAramaTest, FirstLetterAsTheFirstNotificationIsNotPassedOn) {
    AppBarAramaDurum d;
    QStringList gecen;
    QObject::connect(&d, &AppBarAramaDurum::aramaMetni, [&](const QString& m) { gecen << m; });
    d.setMetin("a");
    d.setMetin("ab");
    EXPECT_EQ(gecen, QStringList({"ab"}));
}

TEST(KitKararTest, SmallChoices) {
    EXPECT_DOUBLE_EQ(KitKarar::tolbarHeightKatsayi(true), 78.4);
    EXPECT_DOUBLE_EQ(KitKarar::tolbarHeightKatsayi(false), 56);
    EXPECT_FALSE(KitKarar::loaderButonGorunur(true, ""));
    EXPECT_FALSE(KitKarar::loaderButonGorunur(false, "Retry"));
    EXPECT_TRUE(KitKarar::loaderButonGorunur(true, "Retry"));
    // Search bar off: plain without a radius in the plain look, else the radius or 20.
    EXPECT_EQ(KitKarar::aramaCubuguYaricap(-1, false), 0);
    EXPECT_EQ(KitKarar::aramaCubuguYaricap(-1, true), 20);
    EXPECT_EQ(KitKarar::aramaCubuguYaricap(8, false), 8);
    EXPECT_EQ(KitKarar::ozelCubukYaricap(-1, true), 20);
    EXPECT_EQ(KitKarar::ozelCubukYaricap(-1, false), 0);
    EXPECT_EQ(KitKarar::ozelCubukYaricap(0, true), 0);
}

}  // namespace
