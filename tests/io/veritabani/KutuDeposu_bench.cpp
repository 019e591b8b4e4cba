// The store on a box of 100,000 settings records: 100,000 puts, opening the
// box, a compaction, and beside them reading and CRC-ing the same file raw.
// Prints records per second, MB/s and the ratio of opening to the raw read
// (target: at most 3). Built, not run by ctest:
//   build/tests/KutuDeposu_bench
//
// Whether an opening writes into pages the process already has decides much
// of its time, and the heap's own thresholds would decide it at random. So the
// heap keeps what is freed, and both are measured on purpose: into memory the
// process reuses, and into memory it has never touched (everything free given
// back to the system first), as at a board's start.

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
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

long sayfaHatalari() {
    rusage r;
    ::getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt;
}

struct Olcum {
    double sn = 0;
    long hata = 0;  // page faults
};

// `taze`: every free page is given back to the system before the clock starts.
Olcum acmaSuresi(bool taze = false) {
    ortam().sifirla();
    if (taze) ::malloc_trim(0);
    const long h = sayfaHatalari();
    QElapsedTimer t;
    t.start();
    KutuHam* k = test::bekle(KutuDeposu::inst().kutuAc("ay", Ayar::TIP));
    const Olcum o{t.nsecsElapsed() / 1e9, sayfaHatalari() - h};
    if (k->uzunluk() != kKayit) std::fprintf(stderr, "the box holds %d records\n", k->uzunluk());
    return o;
}

// One read of the whole file and one CRC over it.
Olcum hamSuresi(bool taze = false) {
    if (taze) ::malloc_trim(0);
    const long h = sayfaHatalari();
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
    return {t.nsecsElapsed() / 1e9, sayfaHatalari() - h};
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

// Both into reused memory, and each round after an untimed one of the other,
// as the ratio below takes them: the caches then hold the same when it starts.
void BM_Ac(benchmark::State& st) {
    if (ortam().boy() == 0) ortam().doldur();
    acmaSuresi();
    double sn = 0;
    for (auto _ : st) {
        hamSuresi();
        sn = acmaSuresi().sn;
        st.SetIterationTime(sn);
    }
    sayaclar(st, sn);
}

void BM_HamOkuCrc(benchmark::State& st) {
    if (ortam().boy() == 0) ortam().doldur();
    hamSuresi();
    double sn = 0;
    for (auto _ : st) {
        acmaSuresi();
        sn = hamSuresi().sn;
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

// Opening against the raw read in one run, each the median of nine rounds,
// into reused memory (the target's figure) and into memory never touched.
void BM_AcmaHamOrani(benchmark::State& st) {
    auto ortanca = [](std::vector<Olcum> v) {
        std::sort(v.begin(), v.end(), [](const Olcum& a, const Olcum& b) { return a.sn < b.sn; });
        return v[v.size() / 2];
    };
    double put = 0;
    Olcum ac, ham, tazeAc, tazeHam;
    for (auto _ : st) {
        put = ortam().doldur();
        std::vector<Olcum> acmalar, hamlar, tazeAcmalar, tazeHamlar;
        for (int i = 0; i < 9; ++i) {
            hamlar.push_back(hamSuresi());
            acmalar.push_back(acmaSuresi());
        }
        for (int i = 0; i < 9; ++i) {
            tazeHamlar.push_back(hamSuresi(true));
            tazeAcmalar.push_back(acmaSuresi(true));
        }
        ac = ortanca(acmalar);
        ham = ortanca(hamlar);
        tazeAc = ortanca(tazeAcmalar);
        tazeHam = ortanca(tazeHamlar);
        st.SetIterationTime(ac.sn);
    }
    const double mb = ortam().boy() / 1e6;
    st.counters["acma_ham_orani"] = ac.sn / ham.sn;
    st.counters["taze_acma_ham_orani"] = tazeAc.sn / tazeHam.sn;
    std::printf("box of %d settings records, %.2f MB\n", kKayit, mb);
    std::printf("  %d puts:          %.3f s, %.0f records/s, %.1f MB/s\n", kKayit, put, kKayit / put, mb / put);
    std::printf(" into memory the process reuses:\n");
    std::printf("  opening the box:     %.4f s, %.0f records/s, %.1f MB/s, %ld page faults\n", ac.sn, kKayit / ac.sn,
                mb / ac.sn, ac.hata);
    std::printf("  raw read and CRC:    %.4f s, %.1f MB/s, %ld page faults\n", ham.sn, mb / ham.sn, ham.hata);
    std::printf("  opening / raw: %.2f (target at most 3)\n", ac.sn / ham.sn);
    std::printf(" into memory never touched, as at a board's start:\n");
    std::printf("  opening the box:     %.4f s, %.0f records/s, %.1f MB/s, %ld page faults\n", tazeAc.sn,
                kKayit / tazeAc.sn, mb / tazeAc.sn, tazeAc.hata);
    std::printf("  raw read and CRC:    %.4f s, %.1f MB/s, %ld page faults\n", tazeHam.sn, mb / tazeHam.sn, tazeHam.hata);
    std::printf("  opening / raw: %.2f\n", tazeAc.sn / tazeHam.sn);
}

BENCHMARK(BM_Put)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Ac)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HamOkuCrc)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Sikistir)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AcmaHamOrani)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The test harness owns main(); the benchmarks run inside one test.
TEST(KutuDeposuBench, Calistir) {
    // Freed memory stays with the process until a round gives it back itself.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    int argc = 1;
    char ad[] = "KutuDeposu_bench";
    char* argv[] = {ad, nullptr};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    KutuDeposu::inst().testIcinSifirla();
}
