#pragma once
// Shared helpers for the tests: running a coroutine to its end, temporary folders.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace test {

namespace detail {
template <typename T>
QCoro::Task<> calistir(QCoro::Task<T> task, std::optional<T>& sonuc, std::exception_ptr& hata, bool& bitti) {
    try {
        sonuc.emplace(co_await std::move(task));
    } catch (...) {
        hata = std::current_exception();
    }
    bitti = true;
}
inline QCoro::Task<> calistir(QCoro::Task<> task, std::exception_ptr& hata, bool& bitti) {
    try {
        co_await std::move(task);
    } catch (...) {
        hata = std::current_exception();
    }
    bitti = true;
}
inline void dongu(bool& bitti, int zamanAsimiMs) {
    QElapsedTimer t;
    t.start();
    while (!bitti) {
        if (t.elapsed() > zamanAsimiMs) throw std::runtime_error("coroutine did not finish in time");
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
}
}  // namespace detail

// Runs the task on the event loop until it ends; rethrows its error.
template <typename T>
T bekle(QCoro::Task<T> task, int zamanAsimiMs = 60000) {
    std::optional<T> sonuc;
    std::exception_ptr hata;
    bool bitti = false;
    auto t = detail::calistir(std::move(task), sonuc, hata, bitti);
    detail::dongu(bitti, zamanAsimiMs);
    if (hata) std::rethrow_exception(hata);
    return std::move(*sonuc);
}

inline void bekle(QCoro::Task<> task, int zamanAsimiMs = 60000) {
    std::exception_ptr hata;
    bool bitti = false;
    auto t = detail::calistir(std::move(task), hata, bitti);
    detail::dongu(bitti, zamanAsimiMs);
    if (hata) std::rethrow_exception(hata);
}

// Spins the event loop until the condition holds or the time is up.
inline bool bekleKi(const std::function<bool()>& kosul, int zamanAsimiMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!kosul()) {
        if (t.elapsed() > zamanAsimiMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Lets queued events run for the given time.
inline void olaylariIsle(int ms = 50) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace test
