#pragma once
// Waits for a task at most a given time. The task runs on after a time-out;
// its late result is dropped.

#include <QObject>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

class BeklemeIsareti : public QObject {
    Q_OBJECT
signals:
    void bitti();
};

namespace surelibekleme {

template <typename T>
struct Durum {
    std::optional<T> sonuc;
    std::exception_ptr hata;
    bool bitti = false;
    BeklemeIsareti isaret;
};

template <typename T>
QCoro::Task<> _kos(QCoro::Task<T> task, std::shared_ptr<Durum<T>> d) {
    try {
        d->sonuc.emplace(co_await std::move(task));
    } catch (...) {
        d->hata = std::current_exception();
    }
    d->bitti = true;
    emit d->isaret.bitti();
}

// None when the time ran out; the task's error is passed on.
template <typename T>
QCoro::Task<std::optional<T>> bekle(QCoro::Task<T> task, std::chrono::milliseconds sure) {
    auto d = std::make_shared<Durum<T>>();
    _kos(std::move(task), d);
    if (!d->bitti) co_await qCoro(&d->isaret, &BeklemeIsareti::bitti, sure);
    if (!d->bitti) co_return std::nullopt;
    if (d->hata) std::rethrow_exception(d->hata);
    co_return std::move(d->sonuc);
}

}  // namespace surelibekleme
