// Times what the screen shows: runs a command and prints the milliseconds from
// just before it starts until every given point of the screen (as the X server
// has it) shows its given colour. Or prints the colour of one point now.
//
//   virelo-renk-bekle --oku X Y
//   virelo-renk-bekle [--sure MS] [--pid FILE] X,Y=RRGGBB [X,Y=RRGGBB ...] -- COMMAND [ARG ...]
//
// The command is not waited for; it may go on running (its process id goes
// into FILE, for whoever ends it). Exit 1 when the points
// did not all show their colours within the time limit (default 30 s).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct Nokta {
    int x, y;
    uint32_t renk;
};

uint32_t renkOku(xcb_connection_t* c, xcb_window_t kok, int x, int y) {
    auto* r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, kok, int16_t(x), int16_t(y), 1, 1, ~0u), nullptr);
    if (!r) return 0xFF000000u;
    uint32_t v = 0;
    const int n = xcb_get_image_data_length(r);
    std::memcpy(&v, xcb_get_image_data(r), size_t(n < 4 ? n : 4));
    free(r);
    return v & 0xFFFFFFu;
}

}  // namespace

int main(int argc, char** argv) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    const xcb_window_t kok = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (argc == 4 && std::strcmp(argv[1], "--oku") == 0) {
        std::printf("%06X\n", renkOku(c, kok, std::atoi(argv[2]), std::atoi(argv[3])));
        return 0;
    }
    long sureMs = 30000;
    const char* pidDosyasi = nullptr;
    std::vector<Nokta> noktalar;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--sure") == 0 && i + 1 < argc) {
            sureMs = std::atol(argv[++i]);
            continue;
        }
        if (std::strcmp(argv[i], "--pid") == 0 && i + 1 < argc) {
            pidDosyasi = argv[++i];
            continue;
        }
        Nokta n{};
        if (std::sscanf(argv[i], "%d,%d=%x", &n.x, &n.y, &n.renk) != 3) {
            std::fprintf(stderr, "not a point: %s\n", argv[i]);
            return 2;
        }
        noktalar.push_back(n);
    }
    if (i + 1 >= argc || noktalar.empty()) {
        std::fprintf(stderr, "usage: %s [--sure MS] [--pid FILE] X,Y=RRGGBB ... -- COMMAND [ARG ...]\n", argv[0]);
        return 2;
    }
    using Saat = std::chrono::steady_clock;
    const auto basla = Saat::now();
    const pid_t p = fork();
    if (p == 0) {
        execvp(argv[i + 1], argv + i + 1);
        _exit(127);
    }
    if (pidDosyasi)
        if (FILE* f = std::fopen(pidDosyasi, "w")) {
            std::fprintf(f, "%d\n", int(p));
            std::fclose(f);
        }
    for (;;) {
        bool hepsi = true;
        for (const Nokta& n : noktalar) hepsi = hepsi && renkOku(c, kok, n.x, n.y) == n.renk;
        const auto gecen = std::chrono::duration_cast<std::chrono::microseconds>(Saat::now() - basla).count();
        if (hepsi) {
            std::printf("%.0f\n", double(gecen) / 1000.0);
            break;
        }
        if (gecen > sureMs * 1000) {
            std::printf("-\n");
            return 1;
        }
        // A short command (a tap) is reaped as it ends; a long one runs on.
        waitpid(p, nullptr, WNOHANG);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    waitpid(p, nullptr, WNOHANG);
    xcb_disconnect(c);
    return 0;
}
