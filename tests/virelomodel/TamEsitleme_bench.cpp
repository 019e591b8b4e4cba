// Full sync of a large school from the stand-in on 127.0.0.1: 5,000 messages
// (with one board row each), 1,000 users, 200 boards, 200 links.
// Prints seconds per sync, peak memory, the share of JSON parsing and of box
// writing measured on the same reply, and the sync into full tables against the
// sync into empty tables with their ratio. Built, not run by ctest:
//   build/tests/TamEsitleme_bench

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

#include "OkulVerisi.h"
#include "StandinSunucu.h"
#include "Veritabani.h"
#include "ayar/GenelAyar.h"
#include "ayar/KurulumAyar.h"
#include "io/veritabani/GenelKutuServis.h"
#include "io/veritabani/KutuDeposu.h"
#include "io/servis/RestApiBase.h"
#include "model/EsitlemeDto.h"
#include "servis/TahtaOturumServis.h"
#include "support/TestYardim.h"

namespace {

using standin::json;

double tepeBellekMb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;
}

// A fresh board folder with the session stored; the stand-in holds the school.
struct Ortam {
    QTemporaryDir dir;
    standin::StandinSunucu sunucu;
    Ortam() {
        standin::okulIslemleriniTanimla(sunucu);
        standin::buyukOkulYap(sunucu.veri(), 5000, 1000, 200, 200);
        sunucu.dinle(0);
    }
    void tahtaAc() {
        Veritabani::inst().testIcinSifirla();
        TahtaOturumServis::testIcinSifirla();
        GenelAyar::inst().testIcinSifirla();
        GenelKutuServis::testIcinSifirla();
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        auto a = KurulumAyar::testDegerleri();
        a["store/data_folder"] = dir.path();
        a["service/host"] = sunucu.host();
        KurulumAyar::testIcinAyarla(a);
        ApiServis::inst().testIcinSifirla();
        test::bekle(GenelAyar::inst().init());
        GenelAyar::inst().ayarServis().setDeger(3, 1);
        test::bekle(Veritabani::inst().init(VeritabaniType::restVeKutu));
        test::bekle(TahtaOturumServis::setOturum({70, 512, "tok-70"}));
    }
};

Ortam& ortam() {
    static Ortam o;
    return o;
}

// Into empty tables: every record added.
void BM_TamEsitleme_Bos(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        ortam().tahtaAc();
        st.ResumeTiming();
        if (!test::bekle(Veritabani::inst().sunucuIleEsitle(2, false), 600000)) st.SkipWithError("the sync failed");
    }
    st.counters["tepe_bellek_MB"] = tepeBellekMb();
}

// Again over a full copy: every record updated in place.
void BM_TamEsitleme_Dolu(benchmark::State& st) {
    ortam().tahtaAc();
    test::bekle(Veritabani::inst().sunucuIleEsitle(2, false), 600000);
    for (auto _ : st)
        if (!test::bekle(Veritabani::inst().sunucuIleEsitle(2, false), 600000)) st.SkipWithError("the sync failed");
    st.counters["tepe_bellek_MB"] = tepeBellekMb();
}

// The parts on their own, on the same reply.
void BM_Parcalar(benchmark::State& st) {
    const std::string govde = json{{"m", 1}, {"d", standin::esitlemeCevabi(ortam().sunucu.veri(), 0)}}.dump();
    double toplam = 0, jsonSn = 0, kutuSn = 0;
    for (auto _ : st) {
        ortam().tahtaAc();
        QElapsedTimer t;
        t.start();
        test::bekle(Veritabani::inst().sunucuIleEsitle(2, false), 600000);
        toplam = t.nsecsElapsed() / 1e9;

        t.restart();
        const auto cevap = EsitlemeCevapDto::fromJson(nlohmann::ordered_json::parse(govde)["d"]);
        jsonSn = t.nsecsElapsed() / 1e9;

        ortam().tahtaAc();
        Veritabani& vt = Veritabani::inst();
        t.restart();
        test::bekle(vt.link().ekleEsitleme(cevap.b.a));
        test::bekle(vt.mesaj().ekleEsitleme(cevap.c.a));
        test::bekle(vt.mesajTahta().ekleEsitleme(cevap.d.a));
        test::bekle(vt.okul().ekleEsitleme(cevap.e.a));
        test::bekle(vt.okulKullanici().ekleEsitleme(cevap.f.a));
        test::bekle(vt.tahta().ekleEsitleme(cevap.g.a));
        kutuSn = t.nsecsElapsed() / 1e9;
    }
    st.counters["sync_s"] = toplam;
    st.counters["json_pay"] = jsonSn / toplam;
    st.counters["kutu_pay"] = kutuSn / toplam;
    st.counters["yanit_MB"] = double(govde.size()) / 1e6;
    std::printf("full sync into empty tables: %.3f s; JSON parsing %.3f s (%.0f%%); box writing %.3f s (%.0f%%); "
                "reply %.1f MB; peak memory %.1f MB\n",
                toplam, jsonSn, 100 * jsonSn / toplam, kutuSn, 100 * kutuSn / toplam, govde.size() / 1e6,
                tepeBellekMb());
}

// Both in one run, each the median of five rounds, and the ratio of the two.
void BM_DoluBosOrani(benchmark::State& st) {
    auto sure = [] {
        QElapsedTimer t;
        t.start();
        if (!test::bekle(Veritabani::inst().sunucuIleEsitle(2, false), 600000)) return -1.0;
        return t.nsecsElapsed() / 1e9;
    };
    auto ortanca = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double bos = 0, dolu = 0;
    for (auto _ : st) {
        std::vector<double> boslar, dolular;
        for (int i = 0; i < 5; ++i) {
            ortam().tahtaAc();
            boslar.push_back(sure());
            dolular.push_back(sure());
        }
        if (*std::min_element(boslar.begin(), boslar.end()) < 0 || *std::min_element(dolular.begin(), dolular.end()) < 0)
            st.SkipWithError("the sync failed");
        bos = ortanca(boslar);
        dolu = ortanca(dolular);
    }
    st.counters["bos_s"] = bos;
    st.counters["dolu_s"] = dolu;
    st.counters["dolu_bos_orani"] = dolu / bos;
    std::printf("full sync into empty tables: %.3f s; into tables that already hold it: %.3f s; ratio %.2f (target at most 2)\n",
                bos, dolu, dolu / bos);
}

BENCHMARK(BM_TamEsitleme_Bos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TamEsitleme_Dolu)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Parcalar)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DoluBosOrani)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The test harness owns main(); the benchmarks run inside one test.
TEST(TamEsitlemeBench, Calistir) {
    int argc = 1;
    char ad[] = "TamEsitleme_bench";
    char* argv[] = {ad, nullptr};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
