// The store on a box of 100,000 settings records: 100,000 puts, opening the
// box, a compaction, and beside them reading and CRC-ing the same file raw.
// Prints records per second, MB/s and the ratio of opening to the raw read
// (target: at most 3). Built, not run by ctest:
//   build/tests/KutuDeposu_bench

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ayar/Ayar.h"
#include "io/veritabani/KutuDeposu.h"
#include "io/veritabani/KutuKodlama.h"
#include "support/TestYardim.h"

namespace {

constexpr int kKayit = 100000;

std::shared_ptr<Ayar> ayar(int i) {
    auto a = std::make_shared<Ayar>();
    a->grup = i / 1000;
    a->anahtar = i % 1000;
    a->zaman = 1700000000 + i;
    a->deger = qint64(i);
    return a;
}

struct Ortam {
    QTemporaryDir dir;
    QString dosya() const { return dir.filePath("ay.kutu"); }
    // Every box closed; the store over the folder again.
    void sifirla() {
        KutuDeposu::inst().testIcinSifirla();
        KutuDeposu::inst().init(dir.path());
        KutuDeposu::inst().adapterKaydet(Ayar::adapter());
    }
    KutuHam* ac() {
        sifirla();
        return test::bekle(KutuDeposu::inst().kutuAc("ay", Ayar::TIP));
    }
    // The box of 100,000 records, written by puts.
    double doldur() {
        sifirla();
        QFile::remove(dosya());
        KutuHam* k = test::bekle(KutuDeposu::inst().kutuAc("ay", Ayar::TIP));
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kKayit; ++i) test::bekle(k->put(KutuAnahtar(quint32(i)), ayar(i)));
        return t.nsecsElapsed() / 1e9;
    }
    qint64 boy() const { return QFileInfo(dosya()).size(); }
};

Ortam& ortam() {
    static Ortam o;
    return o;
}

double acmaSuresi() {
    ortam().sifirla();
    QElapsedTimer t;
    t.start();
    KutuHam* k = test::bekle(KutuDeposu::inst().kutuAc("ay", Ayar::TIP));
    const double s = t.nsecsElapsed() / 1e9;
    if (k->uzunluk() != kKayit) std::fprintf(stderr, "the box holds %d records\n", k->uzunluk());
    return s;
}

// One read of the whole file and one CRC over it.
double hamSuresi() {
    QElapsedTimer t;
    t.start();
    const int fd = ::open(QFile::encodeName(ortam().dosya()).constData(), O_RDONLY);
    struct stat st;
    ::fstat(fd, &st);
    QByteArray b(st.st_size, Qt::Uninitialized);
    qint64 okunan = 0;
    while (okunan < st.st_size) {
        const ssize_t r = ::read(fd, b.data() + okunan, size_t(st.st_size - okunan));
        if (r <= 0) break;
        okunan += r;
    }
    ::close(fd);
    benchmark::DoNotOptimize(kutukod::crc32(b.constData(), b.size()));
    return t.nsecsElapsed() / 1e9;
}

void sayaclar(benchmark::State& st, double sn) {
    st.counters["kayit_per_s"] = kKayit / sn;
    st.counters["MB_per_s"] = ortam().boy() / 1e6 / sn;
}

void BM_Put(benchmark::State& st) {
    double sn = 0;
    for (auto _ : st) {
        sn = ortam().doldur();
        st.SetIterationTime(sn);
    }
    sayaclar(st, sn);
}

void BM_Ac(benchmark::State& st) {
    if (ortam().boy() == 0) ortam().doldur();
    double sn = 0;
    for (auto _ : st) {
        sn = acmaSuresi();
        st.SetIterationTime(sn);
    }
    sayaclar(st, sn);
}

void BM_HamOkuCrc(benchmark::State& st) {
    if (ortam().boy() == 0) ortam().doldur();
    double sn = 0;
    for (auto _ : st) {
        sn = hamSuresi();
        st.SetIterationTime(sn);
    }
    sayaclar(st, sn);
}

// 10,000 of the records written again (too few for the automatic compaction),
// then one compaction of the box.
void BM_Sikistir(benchmark::State& st) {
    double sn = 0;
    for (auto _ : st) {
        ortam().doldur();
        KutuHam* k = ortam().ac();
        std::vector<std::pair<KutuAnahtar, KutuDeger>> yeniden;
        for (int i = 0; i < kKayit; i += 10) yeniden.emplace_back(KutuAnahtar(quint32(i)), ayar(i));
        test::bekle(k->putHepsi(std::move(yeniden)));
        QElapsedTimer t;
        t.start();
        test::bekle(k->sikistir());
        sn = t.nsecsElapsed() / 1e9;
        st.SetIterationTime(sn);
    }
    sayaclar(st, sn);
}

// Opening against the raw read in one run, each the median of nine rounds.
void BM_AcmaHamOrani(benchmark::State& st) {
    auto ortanca = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double put = 0, ac = 0, ham = 0;
    for (auto _ : st) {
        put = ortam().doldur();
        std::vector<double> acmalar, hamlar;
        for (int i = 0; i < 9; ++i) {
            hamlar.push_back(hamSuresi());
            acmalar.push_back(acmaSuresi());
        }
        ac = ortanca(acmalar);
        ham = ortanca(hamlar);
        st.SetIterationTime(ac);
    }
    const double mb = ortam().boy() / 1e6;
    st.counters["acma_ham_orani"] = ac / ham;
    std::printf("box of %d settings records, %.2f MB\n", kKayit, mb);
    std::printf("  %d puts:          %.3f s, %.0f records/s, %.1f MB/s\n", kKayit, put, kKayit / put, mb / put);
    std::printf("  opening the box:     %.4f s, %.0f records/s, %.1f MB/s\n", ac, kKayit / ac, mb / ac);
    std::printf("  raw read and CRC:    %.4f s, %.1f MB/s\n", ham, mb / ham);
    std::printf("  opening / raw: %.2f (target at most 3)\n", ac / ham);
}

BENCHMARK(BM_Put)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Ac)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HamOkuCrc)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Sikistir)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AcmaHamOrani)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The test harness owns main(); the benchmarks run inside one test.
TEST(KutuDeposuBench, Calistir) {
    int argc = 1;
    char ad[] = "KutuDeposu_bench";
    char* argv[] = {ad, nullptr};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    KutuDeposu::inst().testIcinSifirla();
}
