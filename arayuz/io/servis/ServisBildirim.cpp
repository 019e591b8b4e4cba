/*
 * Each notice goes first to the test listener, when one is set, and then always on to the matching
 * Bildirim call, so a notice a test hears is still shown.
 */
#include "io/servis/ServisBildirim.h"

#include "widget/bildirim/Bildirim.h"

namespace {
// A function-local static, so the listener exists on first use whatever the order of static
// initialisation.
std::function<void(ServisBildirim::Tur, const QString&)>& dinleyici() {
    static std::function<void(ServisBildirim::Tur, const QString&)> d;
    return d;
}
}  // namespace

void ServisBildirim::testIcinDinle(std::function<void(Tur, const QString&)> d) { dinleyici() = std::move(d); }

void ServisBildirim::_goster(Tur tur, const QString& metin) {
    if (dinleyici()) dinleyici()(tur, metin);
    switch (tur) {
        case Tur::uyari: Bildirim::uyari(metin); break;
        case Tur::hata: Bildirim::hata(metin); break;
        case Tur::olumlu: Bildirim::olumlu(metin); break;
    }
}
