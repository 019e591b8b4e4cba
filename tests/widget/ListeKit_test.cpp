#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>

#include "support/QmlYardim.h"
#include "support/TestYardim.h"
#include "widget/AnaUygulama.h"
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

TEST(AnimasyonluListeTest, RowsPastTheViewGoInAtOnceAndTheOthersOnePerTurn) {
    struct Durum {
        int n, gorunur;
    };
    for (Durum dr : {Durum{3, 24}, Durum{10, 10}, Durum{5000, 10}, Durum{10, 0}}) {
        SCOPED_TRACE(testing::Message() << dr.n << " rows, " << dr.gorunur << " in view");
        AnimasyonluListe a;
        a.setGorunurSatir(dr.gorunur);
        QSignalSpy eklenen(&a, &QAbstractItemModel::rowsInserted);
        QSignalSpy bitti(&a, &AnimasyonluListe::eklemeBitti);
        a.filtrele(metinler(dr.n));
        const int animasyonlu = std::min(dr.n, dr.gorunur), kalan = dr.n - animasyonlu;
        // The rest went in before the first turn, the first row in view with it.
        EXPECT_EQ(a.sayi(), kalan + (animasyonlu ? 1 : 0));
        ASSERT_TRUE(test::bekleKi([&] { return bitti.count() == 1; }));
        test::olaylariIsle(20);
        EXPECT_EQ(bitti.count(), 1);
        QStringList beklenen;
        for (const QVariant& v : metinler(dr.n)) beklenen << v.toString();
        EXPECT_EQ(satirlar(a), beklenen);
        // The rest in one insertion at the top, then a turn for each row in view, each a single row at the top.
        ASSERT_EQ(eklenen.count(), (kalan ? 1 : 0) + animasyonlu);
        for (int i = 0; i < eklenen.count(); ++i) {
            EXPECT_EQ(eklenen[i].at(1).toInt(), 0);
            EXPECT_EQ(eklenen[i].at(2).toInt(), i == 0 && kalan ? kalan - 1 : 0) << i;
        }
        // A new list takes every row out in one change.
        QSignalSpy kalkan(&a, &QAbstractItemModel::rowsRemoved);
        a.filtrele({});
        EXPECT_EQ(kalkan.count(), 1);
        EXPECT_TRUE(a.bos());
    }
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

namespace {

// The busy overlay (with its button) and the side menu's title, drawn in a window of their own.
class KitPenceresiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        AnaUygulama::qmlTurleriniKaydet();
        motor = new QQmlEngine;
        QDir().mkpath(QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri"));
    }
    QQuickWindow* ac(const QByteArray& qml) {
        QQmlComponent k(motor);
        k.setData(qml, QUrl(QStringLiteral("qrc:/kit-testi.qml")));
        auto* w = qobject_cast<QQuickWindow*>(k.create());
        EXPECT_NE(w, nullptr) << k.errorString().toStdString();
        if (!w) return nullptr;
        w->show();
        test::olaylariIsle(300);
        return w;
    }
    static inline QQmlEngine* motor = nullptr;
};

TEST_F(KitPenceresiTest, TheOverlaysButtonHasTheSharedStylesSpacingOnEverySide) {
    std::unique_ptr<QQuickWindow> w(ac(R"(
import QtQuick
import "qrc:/arayuz/widget/qml/kit" as Kit
Window {
    width: 600; height: 400
    Kit.Loader { anchors.fill: parent; gorunur: true; butonGoster: true; butonYazi: "Cancel" }
})"));
    ASSERT_TRUE(w);
    QQuickItem* b = test::ogeBul(w->contentItem(), "loaderButon");
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible());
    const QVariantMap stil = KitKarar::butonStili();
    EXPECT_EQ(stil["icBosluk"].toInt(), 4);
    EXPECT_EQ(stil["koseYaricapi"].toInt(), 21);
    auto* icerik = b->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(icerik, nullptr);
    // Where the text really sits inside the button.
    EXPECT_DOUBLE_EQ(icerik->x(), 4);
    EXPECT_DOUBLE_EQ(b->width() - icerik->x() - icerik->width(), 4);
    EXPECT_DOUBLE_EQ(icerik->y(), 4);
    EXPECT_DOUBLE_EQ(b->height() - icerik->y() - icerik->height(), 4);
    EXPECT_EQ(icerik->property("color").value<QColor>(), QColor(0xFF, 0, 0));
    w->grabWindow().save(QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri/kit-yukleniyor-buton.png"));
}

TEST_F(KitPenceresiTest, TheTitlesOutlineIsThreePixelsWide) {
    std::unique_ptr<QQuickWindow> w(ac(R"(
import QtQuick
import "qrc:/arayuz/widget/qml"
Window {
    width: 400; height: 120; color: "#25687C"
    VurguluYazi { x: 40; y: 30; scale: 1 }
})"));
    ASSERT_TRUE(w);
    const QImage img = w->grabWindow().convertToFormat(QImage::Format_RGB32);
    img.save(QStringLiteral(VIRELO_BINARY_DIR "/ekran-goruntuleri/kit-vurgulu-yazi.png"));
    const int zemin = QColor(0x25687C).lightness();
    // Dark: the outline over the background; light: the white letters.
    auto koyu = [&](int x, int y) { return QColor(img.pixel(x, y)).lightness() < zemin - 6; };
    auto acik = [&](int x, int y) { return QColor(img.pixel(x, y)).lightness() > 200; };
    // How far the outline reaches beyond the letters: the distance of each dark
    // pixel from the nearest light one.
    int toplam = 0, uzak = 0;
    for (int y = 4; y < img.height() - 4; ++y)
        for (int x = 4; x < img.width() - 4; ++x) {
            if (!koyu(x, y)) continue;
            int d = 4;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (acik(x + dx, y + dy)) d = std::min(d, std::max(std::abs(dx), std::abs(dy)));
            if (d > 3) continue;  // not beside a letter
            ++toplam;
            if (d >= 2) ++uzak;
        }
    ASSERT_GT(toplam, 100) << "the outline is drawn";
    // A 1 px outline ends next to the letters; a 3 px one, centred on their edges, reaches a pixel further.
    EXPECT_GT(double(uzak) / toplam, 0.4) << uzak << " of " << toplam;
}

TEST_F(KitPenceresiTest, RowsInsertedWhileOthersGrowInAllReachTheirFullHeight) {
    std::unique_ptr<QQuickWindow> w(ac(R"(
import QtQuick
import "qrc:/arayuz/widget/qml"
Window {
    width: 400; height: 400
    AnimasyonluListe {
        objectName: "liste"
        anchors.fill: parent
        satir: Component { Rectangle { property var kayit; width: 400; height: 40; color: "grey" } }
    }
})"));
    ASSERT_TRUE(w);
    QQuickItem* liste = test::ogeBul(w->contentItem(), "liste");
    ASSERT_NE(liste, nullptr);
    auto* model = liste->property("model").value<AnimasyonluListe*>();
    ASSERT_NE(model, nullptr);
    auto* gorunum = liste->property("liste").value<QQuickItem*>();
    ASSERT_NE(gorunum, nullptr);
    // The same list again and again, as a live list's poll gives it.
    // The next list comes when the last one's rows are still growing in, or after.
    for (int ara : {0, 30, 120, 240, 1000}) {
        SCOPED_TRACE(ara);
        model->filtrele({QString("a"), QString("b"), QString("c")});
        test::olaylariIsle(ara);
        model->filtrele({QString("a"), QString("b"), QString("c")});
        test::olaylariIsle(model->eklemeSuresi() + 600);
        auto* icerik = gorunum->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(icerik, nullptr);
        QList<qreal> boylar;
        for (QQuickItem* c : icerik->childItems())
            if (c->property("kayit").isValid()) boylar << c->height();
        EXPECT_EQ(boylar, (QList<qreal>{40, 40, 40}));
    }
}

}  // namespace
