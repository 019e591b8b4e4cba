#pragma once
// Running a dialog operation in the background and answering its dialogs.

#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "support/TestYardim.h"
#include "widget/Navigasyon.h"
#include "widget/dialog/DialogHost.h"

namespace test {

template <typename T>
struct Surec {
    std::optional<T> sonuc;
    std::exception_ptr hata;
    bool bitti = false;
};

namespace detail {
template <typename T>
QCoro::Task<> surdur(QCoro::Task<T> t, std::shared_ptr<Surec<T>> s) {
    try {
        s->sonuc.emplace(co_await std::move(t));
    } catch (...) {
        s->hata = std::current_exception();
    }
    s->bitti = true;
}
}  // namespace detail

// Starts the operation; it runs until its first dialog waits for an answer.
template <typename T>
std::shared_ptr<Surec<T>> baslat(QCoro::Task<T> t) {
    auto s = std::make_shared<Surec<T>>();
    detail::surdur(std::move(t), s);
    olaylariIsle(5);
    return s;
}

// The dialog on top, as its own type; nullptr when none or another kind is open.
template <typename D>
D* ustDialog() {
    olaylariIsle(5);
    return qobject_cast<D*>(DialogHost::inst().enUstteki());
}

template <typename T>
bool bitir(const std::shared_ptr<Surec<T>>& s) {
    return bekleKi([&] { return s->bitti; }, 3000);
}

// A screen on the stack, so dialogs have somewhere to open.
inline void ekranAc() {
    Navigasyon::inst().testIcinSifirla();
    Navigasyon::inst().push({QStringLiteral("test"), {}, {}, nullptr});
}

inline void dialoglariKapat() {
    while (DialogHost::inst().enUstunuKapat()) olaylariIsle(5);
    olaylariIsle(5);
}

}  // namespace test
