/*
 * Keeps one replaceable volume controller, by default a pactl runner on the system shell, that
 * mutes or unmutes the default sink.
 */
#include "io/SesSeviyesi.h"

#include <stdexcept>

#include "io/servis/cihaz/disk/KabukCalistirici.h"

namespace {
std::shared_ptr<SesSeviyesi>& _secili() {
    static std::shared_ptr<SesSeviyesi> s;
    return s;
}
}  // namespace

SesSeviyesi& SesSeviyesi::inst() {
    auto& s = _secili();
    // Made on first use, and again after setInst(nullptr), so tests can swap it either way.
    if (!s) s = std::make_shared<PactlSesSeviyesi>(KabukCalistirici::sistem());
    return *s;
}

void SesSeviyesi::setInst(std::shared_ptr<SesSeviyesi> s) { _secili() = std::move(s); }

PactlSesSeviyesi::PactlSesSeviyesi(std::shared_ptr<KabukCalistirici> kabuk) : _kabuk(std::move(kabuk)) {}

QCoro::Task<> PactlSesSeviyesi::sessizYap(bool sessiz) {
    QStringList argumanlar;
    argumanlar << QStringLiteral("set-sink-mute") << QStringLiteral("@DEFAULT_SINK@")
               << (sessiz ? QStringLiteral("1") : QStringLiteral("0"));
    co_await _kabuk->calistir(QStringLiteral("pactl"), argumanlar);
}

QCoro::Task<> KayitSesSeviyesi::sessizYap(bool sessiz) {
    // Recorded before the throw, so a failing call still shows in cagrilar.
    cagrilar.push_back(sessiz);
    if (hataVer) throw std::runtime_error("no sound server");
    co_return;
}
