#include "widget/Gorunum.h"

#include <QDebug>
#include <exception>

#include "ayar/GenelAyar.h"
#include "core/Gorev.h"

Gorunum& Gorunum::inst() {
    static Gorunum* g = new Gorunum;
    return *g;
}

namespace {
// Each build of the shell resolves the interface locale and hands it to the facade,
// which derives the digits of the language and digit set from it again.
void localeCoz() {
    GenelAyar& g = GenelAyar::inst();
    if (!g.isHazir()) return;
    const auto l = g.locale();
    if (!l) return;
    const bool ilk = !g.sistemLocale;
    gorev::baslat(g.setSistemLocale(*l), QStringLiteral("GenelAyar->setSistemLocale"));
    // The first resolution only stores the locale; without a second one a board
    // started under the C locale keeps Latin digits whatever its digit set says.
    if (ilk) gorev::baslat(g.setSistemLocale(*l), QStringLiteral("GenelAyar->setSistemLocale"));
}
}  // namespace

Gorunum::Gorunum() {
    QObject::connect(&GenelAyar::inst().olaylar(), &GenelAyarOlaylar::arayuzuYenidenCizIstendi, this, [this] {
        localeCoz();
        yenile();
    });
    localeCoz();
    _d = _oku();
}

double Gorunum::getMetinOlcek(qint64 ayar) {
    switch (ayar) {
    case 1: return 0.8;
    case 2: return 1.0;
    case 3: return 1.2;
    case 4: return 1.4;
    default: return 1.0;
    }
}

GorunumDurum Gorunum::_oku() const {
    if (_test) return *_test;
    GorunumDurum d;
    GenelAyar& g = GenelAyar::inst();
    if (!g.isHazir()) return d;
    // A settings read that fails leaves the default look rather than a blank window.
    try {
        d.rtl = g.isRtl();
        d.koyu = g.brightness() == Parlaklik::koyu;
        d.modern = g.ayarServis().isModernTema();
        d.metinOlcekAyari = int(g.ayarServis().metinOlcek());
    } catch (const std::exception& e) {
        qDebug().noquote() << "Gorunum:" << e.what();
    }
    return d;
}

QString Gorunum::uygulamaAdi() const {
    const QString ad = GenelAyar::inst().uygulamaAdi;
    return ad.isEmpty() ? QStringLiteral("Virelo Desktop") : ad;
}

QColor Gorunum::dolguRengi() const {
    GenelAyar& g = GenelAyar::inst();
    if (!_test && g.isHazir()) {
        try {
            return g.tema().dolguRengi;
        } catch (const std::exception&) {
        }
    }
    // The start-up themes: light fields 0xFFF6F6F6, dark ones white at 12 %.
    return _d.koyu ? QColor::fromRgba(0x1FFFFFFF) : QColor::fromRgba(0xFFF6F6F6);
}

QString Gorunum::toStringDil(const QString& metin) const {
    if (_test) {
        if (_test->rakamHedefi.isEmpty()) return metin;
        return GenelAyar::inst().rakamlariDileGoreCevir(_test->rakamHedefi, metin, 0);
    }
    GenelAyar& g = GenelAyar::inst();
    if (!g.isHazir()) return metin;
    try {
        return g.toStringDil(metin);
    } catch (const std::exception& e) {
        qDebug().noquote() << "Gorunum:" << e.what();
        return metin;
    }
}

void Gorunum::yenile() {
    _d = _oku();
    ++_surum;
    emit degisti();
}

void Gorunum::testIcinAyarla(std::optional<GorunumDurum> d) {
    _test = std::move(d);
    yenile();
}
