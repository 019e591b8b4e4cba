// virelo-esitleyici <data folder> <service host> [--mod N] [--kez N]
// Stores the session {70, 512, "tok-70"} unless one is stored, then runs full
// syncs of mode N (default 3: wipe and fetch everything) N times (default: for
// ever), printing "ESITLEME <n> <result>" after each. Installation settings are
// the built-in demo values with the given folder and host.

#include <QGuiApplication>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "Veritabani.h"
#include "ayar/GenelAyar.h"
#include "ayar/KurulumAyar.h"
#include "core/Gorev.h"
#include "servis/TahtaOturumServis.h"

namespace {

QCoro::Task<> calistir(int mod, int kez) {
    co_await GenelAyar::inst().init();
    GenelAyar::inst().ayarServis().setDeger(3, 1);  // no notice sounds
    co_await Veritabani::inst().init(VeritabaniType::restVeKutu);
    if (!co_await TahtaOturumServis::getOturum()) co_await TahtaOturumServis::setOturum({70, 512, "tok-70"});
    std::printf("BASLADI\n");
    std::fflush(stdout);
    for (int n = 1; kez < 0 || n <= kez; ++n) {
        const bool sonuc = co_await Veritabani::inst().sunucuIleEsitle(mod, false);
        std::printf("ESITLEME %d %d\n", n, sonuc ? 1 : 0);
        std::fflush(stdout);
    }
    QCoreApplication::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        std::fprintf(stderr, "usage: virelo-esitleyici <data folder> <service host> [--mod N] [--kez N]\n");
        return 2;
    }
    int mod = 3, kez = -1;
    for (int i = 3; i + 1 < a.size(); i += 2) {
        if (a[i] == "--mod") mod = a[i + 1].toInt();
        else if (a[i] == "--kez") kez = a[i + 1].toInt();
    }
    auto ayar = KurulumAyar::testDegerleri();
    ayar["store/data_folder"] = a[1];
    ayar["service/host"] = a[2];
    KurulumAyar::testIcinAyarla(ayar);
    QTimer::singleShot(0, [mod, kez] { gorev::baslat(calistir(mod, kez), QStringLiteral("virelo-esitleyici")); });
    return app.exec();
}
