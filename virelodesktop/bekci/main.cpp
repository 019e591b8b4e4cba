// virelo-bekci: the board program's watcher, what an installed board starts.
//
// Any X client may cut another's connection, and a crash or the out-of-memory
// killer ends a program just as well; a lock program that is not started again
// leaves the board open. So the watcher holds no X connection at all (no X
// client can end it), starts virelodesktop from its own folder, and starts it
// again whenever it ends, whatever the cause: the board comes up locked, as
// after any start. SIGTERM, SIGINT or SIGHUP (a service stop, Ctrl+C) end the
// board's whole process group, then the watcher.

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kProgram = "virelodesktop";
// A run this long got past its start: the next start waits for nothing.
constexpr long kUzunCalismaMs = 10000;
// The first end after such a run is started again at once; each further early
// end in a row doubles the wait, from this one up to the longest. It is never
// given up: an X server that is late at boot comes up in the end.
constexpr long kIlkBeklemeMs = 500;
constexpr long kEnUzunBeklemeMs = 10000;
// What the board gets to end by itself after SIGTERM, before SIGKILL.
constexpr long kKapanmaSuresiMs = 3000;

long simdiMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

timespec sureye(long ms) {
    if (ms < 0) ms = 0;
    return timespec{time_t(ms / 1000), long(ms % 1000) * 1000000};
}

void yaz(const std::string& satir) {
    const std::string s = "virelo-bekci: " + satir + "\n";
    // One write a line, so lines of the board's own output never cut into it.
    if (::write(STDERR_FILENO, s.data(), s.size()) < 0) {
    }
}

std::string kendiKlasoru() {
    char yol[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", yol, sizeof yol - 1);
    if (n <= 0) return ".";
    std::string s(yol, size_t(n));
    const size_t bolu = s.rfind('/');
    return bolu == std::string::npos ? std::string(".") : s.substr(0, bolu == 0 ? 1 : bolu);
}

std::string sinyalAdi(int s) {
    if (const char* ad = sigabbrev_np(s)) return std::string("SIG") + ad;
    return "signal " + std::to_string(s);
}

std::string bitisSebebi(const siginfo_t& si) {
    if (si.si_code == CLD_EXITED) return "exited with status " + std::to_string(si.si_status);
    std::string s = "killed by " + sinyalAdi(si.si_status);
    // The out-of-memory killer sends SIGKILL too.
    if (si.si_status == SIGKILL) s += " (kill -9 or out of memory)";
    if (si.si_code == CLD_DUMPED) s += ", core dumped";
    return s;
}

// In the child between fork and exec: the program gets the signals as any
// freshly started program does, no standard input, and a group of its own so
// that a stop ends its page processes with it.
[[noreturn]] void programaGec(const std::string& yol) {
    ::setpgid(0, 0);
    for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
    sigset_t bos;
    sigemptyset(&bos);
    ::sigprocmask(SIG_SETMASK, &bos, nullptr);
    // /dev/null rather than a closed descriptor: the program's first open()
    // would otherwise be taken for its standard input.
    const int bosGiris = ::open("/dev/null", O_RDONLY);
    if (bosGiris > 0) {
        ::dup2(bosGiris, STDIN_FILENO);
        ::close(bosGiris);
    } else if (bosGiris < 0) {
        ::close(STDIN_FILENO);
    }
    ::execl(yol.c_str(), yol.c_str(), static_cast<char*>(nullptr));
    const std::string hata = "virelo-bekci: " + yol + " could not be started: " + std::strerror(errno) + "\n";
    if (::write(STDERR_FILENO, hata.data(), hata.size()) < 0) {
    }
    ::_exit(127);
}

class Bekci {
public:
    explicit Bekci(std::string yol) : _yol(std::move(yol)) {
        sigemptyset(&_sinyaller);
        for (int s : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) {
            // Whatever the starter left (a shell's background jobs ignore
            // SIGINT; SIGCHLD ignored would reap the child unseen).
            ::signal(s, SIG_DFL);
            sigaddset(&_sinyaller, s);
        }
        ::sigprocmask(SIG_BLOCK, &_sinyaller, nullptr);
        // A journal or terminal that goes away must not end the watcher.
        ::signal(SIGPIPE, SIG_IGN);
    }

    int calistir() {
        for (;;) {
            const long basladi = simdiMs();
            const std::string sebep = _birKezCalistir();
            if (_durdu) return 0;
            const long calisma = simdiMs() - basladi;
            _kaydet(sebep, calisma >= kUzunCalismaMs);
            const long bekleme = _sonrakiBekleme(calisma);
            if (bekleme > 0 && _bekle(bekleme)) return 0;
        }
    }

private:
    std::string _yol;
    sigset_t _sinyaller{};
    bool _durdu = false;
    // Ends in a row that came early in their run, this one included.
    int _erkenBitisler = 0;
    std::string _sonSebep;
    int _tekrar = 0;

    // Starts the program and waits for its end (its cause) or a stop.
    std::string _birKezCalistir() {
        const pid_t pid = ::fork();
        if (pid < 0) return std::string("could not be started: fork: ") + std::strerror(errno);
        if (pid == 0) programaGec(_yol);
        // Set on both sides, so that no signal to the group comes before it.
        ::setpgid(pid, pid);
        siginfo_t bitis{};
        while (!_bitti(pid, bitis)) {
            siginfo_t si{};
            const int s = ::sigwaitinfo(&_sinyaller, &si);
            if (s > 0 && s != SIGCHLD) {
                _durdur(pid, s);
                return {};
            }
        }
        const std::string sebep = bitisSebebi(bitis);
        _grubuBitir(pid);
        return sebep;
    }

    // Whether the program has ended, leaving it unreaped: while its zombie
    // stands its id cannot go to another process, nor its group id.
    static bool _bitti(pid_t pid, siginfo_t& si) {
        si = siginfo_t{};
        return ::waitid(P_PID, id_t(pid), &si, WEXITED | WNOHANG | WNOWAIT) == 0 && si.si_pid == pid;
    }
    // What is left of its group (a web page's process) goes with it; then the
    // program is reaped.
    static void _grubuBitir(pid_t pid) {
        ::kill(-pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

    void _durdur(pid_t pid, int sinyal) {
        _durdu = true;
        yaz("stopping (" + sinyalAdi(sinyal) + "): ending " + kProgram);
        ::kill(-pid, SIGTERM);
        // Then SIGKILL to what is left, the program too if it took too long.
        const long son = simdiMs() + kKapanmaSuresiMs;
        siginfo_t si{};
        while (!_bitti(pid, si)) {
            const long kalan = son - simdiMs();
            if (kalan <= 0) break;
            const timespec t = sureye(kalan);
            siginfo_t gelen{};
            ::sigtimedwait(&_sinyaller, &gelen, &t);
        }
        _grubuBitir(pid);
    }

    // Once per cause in a row: a program failing at every start does not
    // flood the journal. An end after a long run is no part of such a loop.
    void _kaydet(const std::string& sebep, bool uzunCalisti) {
        if (sebep == _sonSebep && !uzunCalisti) {
            ++_tekrar;
            return;
        }
        if (_tekrar > 0) yaz("(the end before came " + std::to_string(_tekrar) + " more time(s) in a row)");
        yaz(std::string(kProgram) + " ended: " + sebep + "; starting it again");
        _sonSebep = sebep;
        _tekrar = 0;
    }

    long _sonrakiBekleme(long calismaMs) {
        if (calismaMs >= kUzunCalismaMs) _erkenBitisler = 0;
        if (_erkenBitisler < 30) ++_erkenBitisler;
        if (_erkenBitisler <= 1) return 0;
        long ms = kIlkBeklemeMs;
        for (int i = 2; i < _erkenBitisler && ms < kEnUzunBeklemeMs; ++i) ms *= 2;
        return ms < kEnUzunBeklemeMs ? ms : kEnUzunBeklemeMs;
    }

    // Waits before the next start; true when a stop came instead.
    bool _bekle(long ms) {
        const long son = simdiMs() + ms;
        for (long kalan = ms; kalan > 0; kalan = son - simdiMs()) {
            const timespec t = sureye(kalan);
            siginfo_t si{};
            const int s = ::sigtimedwait(&_sinyaller, &si, &t);
            if (s > 0 && s != SIGCHLD) {
                _durdu = true;
                yaz("stopping (" + sinyalAdi(s) + ")");
                return true;
            }
        }
        return false;
    }
};

}  // namespace

int main() {
    Bekci bekci(kendiKlasoru() + "/" + kProgram);
    return bekci.calistir();
}
