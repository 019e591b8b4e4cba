// A long message list in the board's window: it is complete (count and order)
// after a few event-loop turns whatever its length, the rows in view still grow
// in one by one at the top with the insertion time of the list's length, and a
// list closed while it fills goes cleanly.

#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <set>

#include "Dil.h"
#include "extension/SayiExtension.h"
#include "support/QmlYardim.h"
#include "support/TahtaPenceresi.h"
#include "view/mesaj/MesajListeController.h"
#include "virelodesktop/TahtaDili.h"
#include "virelodesktop/TahtaEkranFixture.h"

namespace {

class ListeDoldurmaTest : public TahtaEkranFixture {
protected:
    void SetUp() override {
        TahtaEkranFixture::SetUp();
        w = test::tahtaPenceresi(QSize(1280, 800));
        ASSERT_NE(w, nullptr);
        test::tahtaDili("en");
        // Newest first.
        MesajAyar a;
        a.setSiralamaType(1);
        a.setSiralamaYonType(1);
        // The lists open over the main screen, as from the side menu.
        Navigasyon::inst().tumunuDegistir(
            EkranTanim{"test", QUrl("qrc:/virelodesktop/view/ana/KarsilamaEkrani.qml"), {}, nullptr});
    }
    void TearDown() override {
        test::tahtaPenceresiniBosalt();
        TahtaEkranFixture::TearDown();
    }
    // Messages up to n in all, a minute apart, stored oldest first: the newest is 100000 + n - 1.
    void mesajlar(int n) {
        std::vector<std::shared_ptr<MesajEntity>> l;
        for (int i = _adet; i < n; ++i) {
            auto m = std::make_shared<MesajEntity>();
            m->id = 100000 + i;
            m->zaman = simdi - 60 * (100000 - i);
            m->c = 7;
            m->d = 41;
            m->e = QStringLiteral("Message %1").arg(i);
            l.push_back(m);
        }
        test::bekle(Veritabani::inst().mesaj().ekleEsitleme(l), 120000);
        _adet = std::max(_adet, n);
    }
    QQuickItem* gorunum() const {
        QQuickItem* l = test::ogeBul(w->contentItem(), "mesajListesi");
        return l ? l->property("liste").value<QQuickItem*>() : nullptr;
    }

    QQuickWindow* w = nullptr;
    int _adet = 0;
};

// What one fill of the screen's list did, from the list's first row to its end.
struct Dolum {
    // Each insertion: its first row and its row count.
    std::vector<std::pair<int, int>> eklemeler;
    int kare = 0;
    // How far from its top the view was at most in a frame of the fill.
    qreal kaydirma = 0;
    bool bitti = false;
    // Rows (by their record's number) whose view grew in, with that animation's time.
    std::map<int, int> buyuyen;
};

// Watches the list the controller mounts: its insertions, the frames drawn
// while they go on, and every row view that grows in; until the returned
// object goes.
QObject* izle(MesajListeController* c, QQuickWindow* w, Dolum& d, const std::function<QQuickItem*()>& gorunum) {
    auto* baglam = new QObject(c);
    QObject::connect(c, &ListeControllerTaban::kayitSayisiChanged, baglam, [=, &d] {
        AnimasyonluListe* a = c->liste();
        if (!a || baglam->property("bagli").toBool()) return;
        baglam->setProperty("bagli", true);
        QObject::connect(a, &QAbstractItemModel::rowsInserted, baglam,
                         [&d](const QModelIndex&, int bas, int son) { d.eklemeler.push_back({bas, son - bas + 1}); });
        QObject::connect(a, &AnimasyonluListe::eklemeBitti, baglam, [&d] { d.bitti = true; });
        QQuickItem* g = gorunum();
        if (!g) return;
        QPointer<QQuickItem> gp(g);
        QObject::connect(w, &QQuickWindow::afterAnimating, baglam, [&d, gp] {
            if (d.eklemeler.empty() || d.bitti || !gp) return;
            ++d.kare;
            d.kaydirma = std::max(d.kaydirma, std::abs(gp->property("contentY").toReal() - gp->property("originY").toReal()));
        });
        auto* icerik = g->property("contentItem").value<QQuickItem*>();
        auto gozle = [icerik, baglam, &d] {
            for (QQuickItem* s : icerik->childItems()) {
                if (!s->property("acilma").isValid() || s->property("gozlendi").toBool()) continue;
                s->setProperty("gozlendi", true);
                QObject* buyu = s->findChild<QObject*>("buyu");
                QPointer<QQuickItem> sp(s);
                auto* izleyici = new QObject(baglam);
                QObject::connect(s, &QObject::destroyed, izleyici, &QObject::deleteLater);
                // A row growing in passes below its full height.
                auto olc = [sp, buyu, &d] {
                    if (!sp || sp->property("acilma").toReal() >= 1) return;
                    const QVariant k = sp->property("kayit");
                    d.buyuyen[k.toMap().value("no").toInt()] = buyu ? buyu->property("duration").toInt() : -1;
                };
                QObject::connect(s, &QQuickItem::heightChanged, izleyici, olc);
                olc();
            }
        };
        QObject::connect(icerik, &QQuickItem::childrenChanged, baglam, gozle);
        gozle();
    });
    return baglam;
}

// The records' numbers of the rows whose views lie in the visible part of the
// list, and the one at its top.
std::set<int> gorunenler(QQuickItem* g, int* enUstteki = nullptr) {
    std::set<int> l;
    auto* icerik = g->property("contentItem").value<QQuickItem*>();
    const qreal ust = g->property("contentY").toReal(), alt = ust + g->height();
    qreal enUst = alt;
    for (QQuickItem* s : icerik->childItems()) {
        const QVariant k = s->property("kayit");
        if (!k.isValid() || !s->isVisible() || s->height() <= 0) continue;
        if (s->y() + s->height() <= ust || s->y() >= alt) continue;
        const int no = k.toMap().value("no").toInt();
        l.insert(no);
        if (enUstteki && s->y() < enUst) {
            enUst = s->y();
            *enUstteki = no;
        }
    }
    return l;
}

TEST_F(ListeDoldurmaTest, ALongListIsCompleteAfterAFewTurnsAndOnlyTheRowsInViewGrowIn) {
    struct Durum {
        int n;
        size_t eklemeler = 0;
    };
    std::vector<Durum> durumlar{{30}, {1000}, {5000}};
    for (Durum& dr : durumlar) {
        SCOPED_TRACE(dr.n);
        mesajlar(dr.n);
        ASSERT_TRUE(Navigasyon::inst().push(MesajListeController::ekran()));
        auto* c = qobject_cast<MesajListeController*>(Navigasyon::inst().ustController());
        ASSERT_NE(c, nullptr);
        Dolum d;
        // Not past this round: d goes with it.
        std::unique_ptr<QObject> gozcu(izle(c, w, d, [this] { return gorunum(); }));
        ASSERT_TRUE(test::bekleKi([&] { return d.bitti; }, 60000)) << "rows " << c->kayitSayisi();
        // The fill is over: count, title and order are final.
        EXPECT_EQ(c->kayitSayisi(), dr.n);
        EXPECT_EQ(c->baslikMetni(), Dil::inst().mesajlar + " (" + SayiExtension::toStringDil(dr.n) + ")");
        const QVariantList satirlar = c->liste()->satirlar();
        ASSERT_EQ(satirlar.size(), dr.n);
        qint64 onceki = std::numeric_limits<qint64>::max();
        bool sirali = true;
        for (const QVariant& v : satirlar) {
            auto k = c->kayit(v.toMap().value("no").toInt());
            sirali = sirali && k && k->zaman < onceki;
            onceki = k ? k->zaman : onceki;
        }
        EXPECT_TRUE(sirali) << "newest on top";
        EXPECT_EQ(c->kayit(satirlar.first().toMap().value("no").toInt())->id, 100000 + dr.n - 1);

        // Every row was inserted; each was at the top.
        int toplam = 0;
        for (auto [bas, adet] : d.eklemeler) {
            EXPECT_EQ(bas, 0);
            toplam += adet;
        }
        EXPECT_EQ(toplam, dr.n);
        dr.eklemeler = d.eklemeler.size();

        // The rows in view at the end grew in, each with the time of the list's length,
        // and came in one at a time, the newest last.
        // Past the last growth and the view's return to its first row.
        test::olaylariIsle(AnimasyonluListe::_getBeklemeSuresi(dr.n) + 700);
        QQuickItem* g = gorunum();
        ASSERT_NE(g, nullptr);
        int enUstteki = -1;
        const std::set<int> gorunen = gorunenler(g, &enUstteki);
        ASSERT_GE(gorunen.size(), 5u);
        EXPECT_EQ(enUstteki, satirlar.first().toMap().value("no").toInt()) << "the view shows the newest on top";
        const int sure = AnimasyonluListe::_getBeklemeSuresi(dr.n);
        for (int no : gorunen) {
            ASSERT_TRUE(d.buyuyen.count(no)) << "row " << no << " in view did not grow in";
            EXPECT_EQ(d.buyuyen[no], sure) << "row " << no;
        }
        ASSERT_GE(d.eklemeler.size(), gorunen.size());
        for (size_t i = d.eklemeler.size() - gorunen.size(); i < d.eklemeler.size(); ++i)
            EXPECT_EQ(d.eklemeler[i].second, 1) << "insertion " << i << " of the rows in view";
        // Rows far out of view never had a view of their own, let alone grew in.
        EXPECT_LT(d.buyuyen.size(), size_t(dr.n < 100 ? dr.n + 1 : 100));
        EXPECT_LT(d.kare, 100) << "frames drawn while the list filled";
        EXPECT_EQ(d.kaydirma, 0) << "the rows grew in at the top of the view, where they are seen";

        gozcu.reset();
        c->kapat();
        test::olaylariIsle(700);
    }
    // Past a screenful the fill takes the same number of steps, however long the list.
    EXPECT_EQ(durumlar[1].eklemeler, durumlar[2].eklemeler);
    EXPECT_LT(durumlar[2].eklemeler, 60u);
}

TEST_F(ListeDoldurmaTest, AListClosedWhileItFillsGoesCleanly) {
    mesajlar(5000);
    test::QmlUyarilari uyarilar;
    ASSERT_TRUE(Navigasyon::inst().push(MesajListeController::ekran()));
    QPointer<MesajListeController> c = qobject_cast<MesajListeController*>(Navigasyon::inst().ustController());
    ASSERT_NE(c, nullptr);
    Dolum d;
    izle(c, w, d, [this] { return gorunum(); });
    QPointer<AnimasyonluListe> model;
    int kapanirken = -1;
    // Closed from the second insertion's turn on: still filling.
    QObject::connect(c, &ListeControllerTaban::kayitSayisiChanged, c, [&] {
        if (kapanirken >= 0 || d.eklemeler.size() < 2) return;
        model = c->liste();
        kapanirken = int(d.eklemeler.size());
        QTimer::singleShot(0, [&] {
            if (c) Navigasyon::inst().geri();
        });
    });
    ASSERT_TRUE(test::bekleKi([&] { return kapanirken >= 0; }, 60000));
    ASSERT_TRUE(test::bekleKi([&] { return c.isNull() && model.isNull(); }, 20000)) << "the screen went";
    // The closed list is not filled on while it leaves.
    EXPECT_LE(int(d.eklemeler.size()) - kapanirken, 40);
    test::olaylariIsle(300);
    EXPECT_TRUE(uyarilar.liste().isEmpty()) << uyarilar.metin().toStdString();

    // Opened again, it fills whole.
    ASSERT_TRUE(Navigasyon::inst().push(MesajListeController::ekran()));
    auto* yeni = qobject_cast<MesajListeController*>(Navigasyon::inst().ustController());
    ASSERT_TRUE(test::bekleKi([&] { return yeni->kayitSayisi() == 5000; }, 60000));
}

}  // namespace
