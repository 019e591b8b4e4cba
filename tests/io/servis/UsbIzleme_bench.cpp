// The USB watch's own cost on this machine, with the real lsblk and /sys/block:
//   eski  lists with lsblk at every one-second tick, as the watch used to;
//   yeni  runs the watch as it is.
// Prints the CPU seconds of the process and of its children over the run, and
// the lsblk runs. tools/bench/usb-izleme.sh runs both and prints them per hour.
//
//   UsbIzleme_bench eski|yeni <seconds>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>

#include "core/Gorev.h"
#include "io/servis/cihaz/disk/LinuxUsbHelper.h"

namespace {

// Counts the runs and hands them to the system runner.
class SayanKabuk : public KabukCalistirici {
public:
    QCoro::Task<QString> calistir(QString program, QStringList argumanlar) override {
        ++sayi;
        co_return co_await _ic->calistir(std::move(program), std::move(argumanlar));
    }
    int sayi = 0;

private:
    std::shared_ptr<KabukCalistirici> _ic = KabukCalistirici::sistem();
};

double saniye(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 || (std::strcmp(argv[1], "eski") != 0 && std::strcmp(argv[1], "yeni") != 0)) {
        std::fprintf(stderr, "usage: %s eski|yeni <seconds>\n", argv[0]);
        return 2;
    }
    const bool eski = std::strcmp(argv[1], "eski") == 0;
    const int sure = std::atoi(argv[2]);
    auto kabuk = std::make_shared<SayanKabuk>();
    LinuxUsbHelper lister(kabuk);
    QTimer tik;
    bool mesgul = false;
    // From here on: the program's own start is not the watch's cost.
    rusage ben0 {}, cocuk0 {};
    getrusage(RUSAGE_SELF, &ben0);
    getrusage(RUSAGE_CHILDREN, &cocuk0);
    if (eski) {
        tik.setInterval(1000);
        QObject::connect(&tik, &QTimer::timeout, [&] {
            if (mesgul) return;
            mesgul = true;
            gorev::baslat([](LinuxUsbHelper* l, bool* m) -> QCoro::Task<> {
                co_await l->getDiskler(true);
                *m = false;
            }(&lister, &mesgul));
        });
        tik.start();
    } else {
        gorev::baslat(lister.initOlayDinleme());
    }
    QTimer::singleShot(sure * 1000, &app, &QCoreApplication::quit);
    app.exec();
    rusage ben {}, cocuk {};
    getrusage(RUSAGE_SELF, &ben);
    getrusage(RUSAGE_CHILDREN, &cocuk);
    auto cpu = [](const rusage& r) { return saniye(r.ru_utime) + saniye(r.ru_stime); };
    std::printf("%s %.3f %.3f %d\n", argv[1], cpu(ben) - cpu(ben0), cpu(cocuk) - cpu(cocuk0), kabuk->sayi);
    return 0;
}
