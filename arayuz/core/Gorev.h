#pragma once
// "Start without waiting": a task that runs on, is not awaited, and whose
// failure is logged instead of lost.

#include <QString>
#include <exception>
#include <functional>
#include <qcoro/qcorotask.h>

namespace gorev {

// Writes a failure of a started task to the error log (LogHelper).
void hatayiKaydet(const QString& konum, const QString& mesaj);
QString hataMetni(std::exception_ptr e);

namespace detail {
template <typename T>
QCoro::Task<> sar(QCoro::Task<T> task, QString konum) {
    try {
        co_await std::move(task);
    } catch (...) {
        hatayiKaydet(konum, hataMetni(std::current_exception()));
    }
}
}  // namespace detail

// Starts the task and returns at once; the coroutine frame keeps itself alive
// until it ends.
template <typename T>
void baslat(QCoro::Task<T>&& task, const QString& konum = {}) {
    detail::sar(std::move(task), konum);
}

}  // namespace gorev
