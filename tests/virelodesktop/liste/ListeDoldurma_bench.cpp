// Time from opening the message list to a complete list (every row in, the
// count and the order final, and that drawn) with 100, 1,000 and 5,000
// messages, in the board's window drawn as the program draws it: no renderer
// is chosen, so under Xvfb it is the machine's software one. Also the frames
// drawn meanwhile, the time to a complete list after the full one is sorted
// the other way, and the time to close it.
//
// Needs a display: run it through tools/bench/liste-doldurma.sh (Xvfb, openbox, xcb).

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cstdio>

#include "view/MasaustuQml.h"
#include "view/mesaj/MesajListeController.h"
#include "virelodesktop/TahtaEkranFixture.h"
#include "widget/AnaUygulama.h"
#include "widget/Navigasyon.h"

namespace {

class DoldurmaOrtami : public TahtaEkranFixture {
public:
    void TestBody() override {}
    void kur() { SetUp(); }
    void birak() { TearDown(); }
    // n messages of the board's school, a minute apart, newest first on the screen.
    void mesajlar(int n) {
        std::vector<std::shared_ptr<MesajEntity>> l;
        for (int i = 0; i < n; ++i) {
            auto m = std::make_shared<MesajEntity>();
            m->id = 100000 + i;
            m->zaman = simdi - 60 * i;
            m->c = 7;
            m->d = i % 2 ? 41 : 42;
            m->e = i % 10 ? QStringLiteral("Message number %1 of the bench school, a sentence or two long.").arg(i)
                          : QStringLiteral(R"([{"insert":"Rich %1","attributes":{"bold":true}},{"insert":"\n"}])").arg(i);
            l.push_back(m);
        }
        test::bekle(Veritabani::inst().mesaj().ekleEsitleme(l), 300000);
        MesajAyar a;
        a.setSiralamaType(1);
        a.setSiralamaYonType(1);
    }
};

// The board's window, full size; the renderer is left to Qt as in the program.
QQuickWindow* pencere() {
    static QQuickWindow* w = nullptr;
    if (!w) {
        AnaUygulama::qmlTurleriniKaydet();
        static QQmlEngine* motor = new QQmlEngine;
        MasaustuQml::kaydet(*motor);
        w = AnaUygulama::inst().baslat(*motor);
    }
    if (w) {
        w->resize(1920, 1080);
        w->show();
    }
    return w;
}

const char* cizici(QQuickWindow* w) {
    switch (w->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software: return "Qt software renderer";
    case QSGRendererInterface::OpenGL: return "OpenGL";
    case QSGRendererInterface::Vulkan: return "Vulkan";
    default: return "other";
    }
}

void BM_MesajListesiDolana(benchmark::State& st) {
    const int n = int(st.range(0));
    DoldurmaOrtami ortam;
    ortam.kur();
    ortam.mesajlar(n);
    QQuickWindow* w = pencere();
    // The lists open over the main screen, as from the side menu.
    Navigasyon::inst().tumunuDegistir(
        EkranTanim{"ana", QUrl("qrc:/virelodesktop/view/ana/KarsilamaEkrani.qml"), {}, nullptr});
    test::olaylariIsle(500);
    int kare = 0;
    QObject::connect(w, &QQuickWindow::frameSwapped, w, [&] { ++kare; });
    std::vector<double> dolma, siralama, kapanma;
    std::vector<int> kareler;
    const int derinlik = Navigasyon::inst().derinlik();
    for (auto _ : st) {
        EkranTanim e = MesajListeController::ekran();
        auto* c = qobject_cast<MesajListeController*>(e.controller);
        bool bitti = false;
        QMetaObject::Connection baglanti;
        QObject::connect(c, &ListeControllerTaban::kayitSayisiChanged, c, [&] {
            if (!baglanti && c->liste())
                baglanti = QObject::connect(c->liste(), &AnimasyonluListe::eklemeBitti, c, [&] {
                    if (c->kayitSayisi() == n) bitti = true;
                });
        });
        kare = 0;
        QElapsedTimer t;
        t.start();
        Navigasyon::inst().push(std::move(e));
        test::bekleKi([&] { return bitti; }, 120000);
        // The complete list on the screen.
        const int son = kare;
        test::bekleKi([&] { return kare > son; }, 5000);
        const double sn = t.nsecsElapsed() / 1e9;
        dolma.push_back(sn);
        kareler.push_back(kare);
        st.SetIterationTime(sn);

        // The full list sorted the other way from the settings sheet: every row out, every row in.
        bitti = false;
        t.restart();
        c->siralamaYonSecildi(0);
        test::bekleKi([&] { return bitti; }, 120000);
        const int son2 = kare;
        test::bekleKi([&] { return kare > son2; }, 5000);
        siralama.push_back(t.nsecsElapsed() / 1e9);
        MesajAyar().setSiralamaYonType(1);

        QPointer<AnimasyonluListe> model = c->liste();
        t.restart();
        Navigasyon::inst().geri();
        test::bekleKi([&] { return model.isNull(); }, 60000);
        kapanma.push_back(t.nsecsElapsed() / 1e9);
        test::olaylariIsle(700);
        if (Navigasyon::inst().derinlik() != derinlik) Navigasyon::inst().testIcinSifirla();
    }
    QObject::disconnect(w, &QQuickWindow::frameSwapped, w, nullptr);
    auto orta = [](auto v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    st.counters["kare"] = orta(kareler);
    std::printf("%5d messages (%s): complete list in %.3f s, %d frames drawn; sorted anew in %.3f s; closed in %.3f s\n",
                n, cizici(w), orta(dolma), orta(kareler), orta(siralama), orta(kapanma));
    std::fflush(stdout);
    ortam.birak();
}
BENCHMARK(BM_MesajListesiDolana)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The test harness owns main(); the benchmarks run inside one test.
TEST(ListeDoldurmaBench, Calistir) {
    int argc = 1;
    char ad[] = "ListeDoldurma_bench";
    char* argv[] = {ad, nullptr};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
