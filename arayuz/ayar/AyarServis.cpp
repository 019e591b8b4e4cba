/*
 * Keeps numbered integer settings, one record per group and key, in box "ay". Reads scan the box
 * first and then a list of new records whose add failed. A write changes the found record in
 * memory and saves it in a background task, or adds a new record; if the add throws, the record
 * stays in that list so later reads still see the value. AyarBase forwards each per-list setting
 * to the singleton's store under its subclass's group.
 */
#include "ayar/AyarServis.h"

#include <algorithm>

#include "ayar/GenelAyar.h"
#include "core/Gorev.h"
#include "io/Saat.h"
#include "io/veritabani/GenelKutuServis.h"

std::shared_ptr<Ayar> AyarServis::getAyar(int anahtar, int grup) const {
    // Box records are searched before the failed-add list, so a record that reached the box is the
    // one returned.
    for (auto& a : GenelKutuServis::ay().degerler())
        if (a->grup == grup && a->anahtar == anahtar) return a;
    for (auto& a : *_yazilamayanlar)
        if (a->grup == grup && a->anahtar == anahtar) return a;
    return nullptr;
}

qint64 AyarServis::getAyarInt(int anahtar, int grup, qint64 varsayilan) const {
    auto a = getAyar(anahtar, grup);
    if (!a) return varsayilan;
    if (auto* i = std::get_if<qint64>(&a->deger)) return *i;
    throw std::runtime_error(QStringLiteral("setting %1 of group %2 is not an integer").arg(anahtar).arg(grup).toStdString());
}

void AyarServis::setDeger(int anahtar, qint64 deger, int grup) {
    // Lookup and memory change in one step: two writes never make two records.
    auto a = getAyar(anahtar, grup);
    // A record attached to the box is changed in place and saved, without a new add.
    if (a && a->isBagli()) {
        // A failed save keeps this same object in the box, so the value holds.
        a->deger = deger;
        a->zaman = Saat::simdiSaniye();
        gorev::baslat(a->kaydet(), QStringLiteral("AyarServis->setDeger"));
        return;
    }
    // An unattached record found here is one whose earlier add failed; reusing it keeps a single
    // object per group and key.
    if (!a) {
        a = std::make_shared<Ayar>();
        a->grup = grup;
        a->anahtar = anahtar;
    }
    a->zaman = Saat::simdiSaniye();
    a->deger = deger;
    // The task gets its own copy of the list pointer, so the list outlives this AyarServis if the
    // store is reset while the add is still pending.
    gorev::baslat(_ekle(a, _yazilamayanlar), QStringLiteral("AyarServis->setDeger"));
}

QCoro::Task<> AyarServis::_ekle(std::shared_ptr<Ayar> ayar, std::shared_ptr<Liste> yazilamayanlar) {
    try {
        co_await GenelKutuServis::ay().add(ayar);
    } catch (...) {
        // The check stops a record that fails again from being listed twice; the rethrow hands the
        // failure to the task runner.
        if (std::find(yazilamayanlar->begin(), yazilamayanlar->end(), ayar) == yazilamayanlar->end())
            yazilamayanlar->push_back(ayar);
        throw;
    }
    // Once the add succeeds, reads find the record through the box alone.
    std::erase(*yazilamayanlar, ayar);
}

qint64 AyarBase::getAyarInt(int anahtar) const { return GenelAyar::inst().ayarServis().getAyarInt(anahtar, grup(), 0); }

void AyarBase::setAyarInt(int anahtar, qint64 deger) { GenelAyar::inst().ayarServis().setDeger(anahtar, deger, grup()); }
