/*
 * Decodes the support conversation's replies into plain records and maps a message record onto a
 * new Mesaj entity. Each decoder rejects a non-object first and then reads its struct through a
 * field table that ties each member to its one-letter key. mesajCevapNesnesi turns a reply's "d"
 * text into the object that these decoders take.
 */
#include "io/servis/mesaj/MesajDto.h"

#include <stdexcept>

#include "io/veritabani/GenelKayitlar.h"
#include "io/veritabani/KayitAlanlari.h"

using namespace servis;

// Only objects pass; a list or a scalar in "d" throws here, before any decoder runs.
ojson mesajCevapNesnesi(const QString& d) {
    ojson j = jsonOku(d);
    if (!j.is_object()) throw std::runtime_error("the reply's d is not a JSON object");
    return j;
}

namespace {
using Tel = kayitalan::Okuma<&tamSayi, &metin>;
using kayitalan::denetim;
using kayitalan::telAlani;

// "h" is read, not kept.
constexpr auto mesajAlanlari = std::tuple{telAlani(&MesajDto::a, "a"), telAlani(&MesajDto::b, "b"),
                                          telAlani(&MesajDto::c, "c"), telAlani(&MesajDto::d, "d"),
                                          telAlani(&MesajDto::e, "e"), telAlani(&MesajDto::f, "f"),
                                          telAlani(&MesajDto::g, "g"), denetim<qint64>("h")};
constexpr auto ekleCevapAlanlari = std::tuple{
    telAlani(&MesajEkleCevapDto::a, "a"), telAlani(&MesajEkleCevapDto::b, "b"), telAlani(&MesajEkleCevapDto::c, "c")};
}  // namespace

MesajDto MesajDto::getFromJson(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("a message is not a JSON object");
    MesajDto m;
    kayitalan::jsondanOku<Tel>(m, j, mesajAlanlari);
    return m;
}

// Returns a fresh entity from Mesaj::bos, not one from the box. MesajServis::esle either adds it
// or copies it onto the stored message with the same id.
std::shared_ptr<Mesaj> MesajDto::getMesajEntity() const {
    auto m = Mesaj::bos();
    m->id = a;
    m->zaman = b;
    m->okunmaZamani = c;
    m->yon = d;
    m->metin = e;
    m->ceviri = f;
    m->dosyaAdi = g;
    return m;
}

MesajEslemeCevapDto MesajEslemeCevapDto::getFromJson(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("the fetch reply is not a JSON object");
    MesajEslemeCevapDto c;
    // A missing or null "a" counts as no messages, not as an error, so esle then reports false.
    if (!j.contains("a") || j["a"].is_null()) return c;
    if (!j["a"].is_array()) throw std::runtime_error("\"a\" is not a list");
    // A bad entry throws out of the loop, so no partial list ever reaches the caller.
    for (const ojson& e : j["a"]) c.a.push_back(MesajDto::getFromJson(e));
    return c;
}

MesajEkleCevapDto MesajEkleCevapDto::getFromJson(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("the send reply is not a JSON object");
    MesajEkleCevapDto c;
    kayitalan::jsondanOku<Tel>(c, j, ekleCevapAlanlari);
    return c;
}
