// Latency from a write by the official JS SDK to the board's reaction on the
// screen side (the countdown channel), beside the latency of a second SDK
// client receiving the same write. Medians in milliseconds as counters.
//
// Built with -DVIRELO_BENCHMARKS=ON; needs the npm peers (tools/rtdb-peers/install.sh).

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <map>

#include "support/StandinOrtami.h"
#include "ayar/GenelAyar.h"
#include "ayar/KurulumAyar.h"
#include "helper/TahtaDinleyici.h"
#include "io/InternetHelper.h"
#include "io/servis/firebase/FirebaseVeritabani.h"
#include "io/veritabani/GenelKutuServis.h"
#include "model/OkulKayitlari.h"
#include "support/TestYardim.h"
#include "view/bildirim/GeriSayimController.h"

namespace {

// School 42 and board 7 match the ids passed to the node script; every hook except the countdown
// does nothing.
class GecikmeOrtam : public TahtaDinleyiciOrtam {
public:
    GecikmeOrtam() {
        _okul = std::make_shared<OkulEntity>();
        _okul->id = 42;
        _tahta = std::make_shared<TahtaEntity>();
        _tahta->id = 7;
        _tahta->d = 42;
    }
    bool oturumGecerli() const override { return true; }
    std::shared_ptr<OkulEntity> okul() const override { return _okul; }
    std::shared_ptr<TahtaEntity> tahta() const override { return _tahta; }
    void uzakDurumGeldi(const TahtaDurumDto&, const nlohmann::ordered_json&) override {}
    QCoro::Task<> cihazKapat() override { co_return; }
    QCoro::Task<> cihazYenidenBaslat() override { co_return; }
    QCoro::Task<> bildirimGoster(BildirimDto) override { co_return; }
    // What the board does: the channel first, then the screen.
    QCoro::Task<> geriSayimGoster(int s) override {
        emit GeriSayimKanal::inst().saniyeDegisti(s);
        co_return;
    }
    std::shared_ptr<OkulEntity> _okul;
    std::shared_ptr<TahtaEntity> _tahta;
};

// Sorts a copy. An empty list gives -1, and an even count takes the upper middle: {4,1,3,2} sorts
// to {1,2,3,4} and gives 3.
double medyan(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_SdkYazisindanTahtaTepkisine(benchmark::State& state) {
    const QString node = QStandardPaths::findExecutable("node");
    const QString peers = QStringLiteral(VIRELO_SOURCE_DIR "/tools/rtdb-peers");
    // Reported as skipped rather than run when node or the peers' firebase package is missing.
    if (node.isEmpty() || !QFile::exists(peers + "/node_modules/firebase/package.json")) {
        state.SkipWithError("npm peers not installed");
        return;
    }
    QTemporaryDir dir;
    test::StandinOrtami ortam;
    if (!ortam.baslat(dir.path())) {
        state.SkipWithError("no port for the stand-in");
        return;
    }
    standin::StandinSunucu& standin = ortam.sunucu;
    test::bekle(GenelAyar::inst().init());
    InternetHelper::setBaglantiIzleyici(std::make_shared<ElleBaglantiIzleyici>(true));
    TahtaDinleyici dinleyici(std::make_shared<GecikmeOrtam>());
    test::bekle(dinleyici.init());
    test::bekleKi([&] { return dinleyici.acikAbonelikSayisi() == 8; });

    // Maps each countdown value to the time the board side first emitted it; emplace keeps the
    // first time if a value repeats.
    std::map<int, qint64> tahta;
    QObject baglam;
    QObject::connect(&GeriSayimKanal::inst(), &GeriSayimKanal::saniyeDegisti, &baglam,
                     [&](int s) { tahta.emplace(s, QDateTime::currentMSecsSinceEpoch()); });
    for (auto _ : state) {
        tahta.clear();
        QProcess p;
        // Arguments: the server host, school 42, board 7 and the benchmark argument, which is 50
        // from the registration below.
        p.start(node, {peers + "/board/gecikme.mjs", standin.host(), "42", "7", QString::number(state.range(0))});
        // Waits up to two minutes for the script to exit before its output is read.
        test::bekleKi([&] { return p.state() == QProcess::NotRunning; }, 120000);
        std::vector<double> tahtaMs, sdkMs;
        for (const QString& satir : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
            const QStringList k = satir.split(' ');
            // Only four-field lines starting with W count: the value, the write time t0 and the
            // second client's receive time t1, where t1 of 0 or less means no receipt. "W 5 1000
            // 1040" with the board emitting 5 at 1065 gives 40 ms for the SDK and 65 ms for the
            // board.
            if (k.size() != 4 || k[0] != "W") continue;
            const int s = k[1].toInt();
            const qint64 t0 = k[2].toLongLong(), t1 = k[3].toLongLong();
            if (t1 > 0) sdkMs.push_back(double(t1 - t0));
            if (tahta.count(s)) tahtaMs.push_back(double(tahta[s] - t0));
        }
        state.counters["tahta_medyan_ms"] = medyan(tahtaMs);
        state.counters["sdk_medyan_ms"] = medyan(sdkMs);
        // Board median over SDK median; the result is -1 when the SDK median is not positive,
        // which includes no samples.
        state.counters["oran"] = medyan(sdkMs) > 0 ? medyan(tahtaMs) / medyan(sdkMs) : -1;
        state.counters["olcum"] = double(tahtaMs.size());
    }
    InternetHelper::setBaglantiIzleyici(nullptr);
}
// A single iteration, since one script run yields all the samples.
BENCHMARK(BM_SdkYazisindanTahtaTepkisine)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The test harness owns main(); the benchmark runs inside one test.
TEST(DinleyiciGecikmeBench, Calistir) {
    // Only the program name is passed, so no command-line flags reach the benchmark library.
    int argc = 1;
    char ad[] = "DinleyiciGecikme_bench";
    char* argv[] = {ad, nullptr};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
