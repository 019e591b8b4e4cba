/*
 * Applies the full-screen setting to the system bars through a replaceable SistemArayuzu. arayuz
 * creates the desktop implementation on first use unless setArayuz has installed another. Each
 * entry point catches std::exception and turns it into an error notice plus a log entry, so
 * callers never see the failure.
 */
#include "ayar/SistemHelper.h"

#include "ayar/GenelAyar.h"
#include "io/LogHelper.h"
#include "widget/bildirim/Bildirim.h"

namespace {

// Shared slot. Passing nullptr to setArayuz makes the next arayuz call create the desktop
// implementation again.
std::shared_ptr<SistemArayuzu>& arayuzRef() {
    static std::shared_ptr<SistemArayuzu> a;
    return a;
}
std::shared_ptr<SistemArayuzu> arayuz() {
    auto& a = arayuzRef();
    if (!a) a = std::make_shared<MasaustuSistemArayuzu>();
    return a;
}
void hataBildir(const std::exception& e, const QString& konum) {
    const QString m = QString::fromStdString(e.what());
    Bildirim::hata(m);
    LogHelper::inst().ekle(m, konum);
}

}  // namespace

void SistemHelper::setArayuz(std::shared_ptr<SistemArayuzu> a) { arayuzRef() = std::move(a); }

QCoro::Task<> SistemHelper::kaplamalariSifirla() {
    bool gizle = false;
    try {
        // Read before GenelAyar.init, this throws logic_error; the catch turns that into a notice
        // and leaves the bars as they are.
        gizle = GenelAyar::inst().ayarServis().isTamEkranAktif();
    } catch (const std::exception& e) {
        hataBildir(e, QStringLiteral("SistemHelper->kaplamalariSifirla"));
        co_return;
    }
    if (gizle)
        co_await kaplamalariGizle();
    else
        co_await kaplamalariGoster();
}

QCoro::Task<> SistemHelper::kaplamalariGizle() {
    try {
        // The shared_ptr copy keeps the implementation alive across the await even if setArayuz
        // replaces it meanwhile.
        co_await arayuz()->tamEkran();
    } catch (const std::exception& e) {
        hataBildir(e, QStringLiteral("SistemHelper->kaplamalariKaldir"));
    }
}

QCoro::Task<> SistemHelper::kaplamalariGoster() {
    try {
        co_await arayuz()->cubuklarGorunur();
    } catch (const std::exception& e) {
        hataBildir(e, QStringLiteral("SistemHelper->kaplamalariGoster"));
    }
}
