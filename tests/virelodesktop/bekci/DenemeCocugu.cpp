// A stand-in for the board program in the watcher's tests, copied as
// "virelodesktop" beside a copy of the watcher. Each start appends one line to
// "baslamalar" in its folder: its number, pid, process group, the monotonic
// clock (ms), its argument count, what its standard input is, the value of
// BEKCI_DENEME, and the signals it was started with blocked or ignored. Then
// it does what line <number> of "davranis" says (the last line for later
// starts):
//   bekle       waits until a signal ends it
//   cik N       exits with status N at once
//   cocuklu     starts a process of its own group that ignores SIGTERM (as a
//               page process might), writes its pid to "torun", and waits

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string klasor() {
    char yol[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", yol, sizeof yol - 1);
    std::string s(yol, size_t(n > 0 ? n : 0));
    return s.substr(0, s.rfind('/'));
}

std::string girisNe() {
    struct stat st{};
    if (fstat(STDIN_FILENO, &st) != 0) return "kapali";
    if (S_ISCHR(st.st_mode) && major(st.st_rdev) == 1 && minor(st.st_rdev) == 3) return "null";
    return "acik";
}

std::string sinyalDurumu() {
    sigset_t maske;
    sigprocmask(SIG_SETMASK, nullptr, &maske);
    std::string s;
    for (int i = 1; i < 32; ++i) {
        struct sigaction sa{};
        sigaction(i, nullptr, &sa);
        if (sigismember(&maske, i)) s += "b" + std::to_string(i) + ",";
        if (sa.sa_handler == SIG_IGN) s += "i" + std::to_string(i) + ",";
    }
    return s.empty() ? "-" : s;
}

[[noreturn]] void bekle() {
    for (;;) pause();
}

}  // namespace

int main(int argc, char**) {
    const std::string k = klasor();
    int no = 1;
    {
        std::ifstream f(k + "/baslamalar");
        for (std::string satir; std::getline(f, satir);) ++no;
    }
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const char* deneme = getenv("BEKCI_DENEME");
    std::ostringstream satir;
    satir << no << ' ' << getpid() << ' ' << getpgrp() << ' ' << (long(t.tv_sec) * 1000 + t.tv_nsec / 1000000) << ' '
          << argc << ' ' << girisNe() << ' ' << (deneme && *deneme ? deneme : "-") << ' ' << sinyalDurumu() << '\n';

    std::vector<std::string> davranis;
    {
        std::ifstream f(k + "/davranis");
        for (std::string s; std::getline(f, s);)
            if (!s.empty()) davranis.push_back(s);
    }
    const std::string ne = davranis.empty() ? "bekle" : davranis[std::min(davranis.size(), size_t(no)) - 1];

    if (ne == "cocuklu") {
        const pid_t torun = fork();
        if (torun == 0) {
            signal(SIGTERM, SIG_IGN);
            bekle();
        }
        std::ofstream(k + "/torun.tmp") << torun << '\n';
        rename((k + "/torun.tmp").c_str(), (k + "/torun").c_str());
    }
    // The line last, once the start is whole: the test reads it as "started".
    const int fd = open((k + "/baslamalar").c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    const std::string s = satir.str();
    if (fd < 0 || write(fd, s.data(), s.size()) != ssize_t(s.size())) return 99;
    close(fd);
    if (ne.rfind("cik ", 0) == 0) return std::atoi(ne.c_str() + 4);
    bekle();
}
