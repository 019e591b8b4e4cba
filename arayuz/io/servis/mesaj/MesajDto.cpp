#include "io/servis/mesaj/MesajDto.h"

#include <stdexcept>

#include "io/veritabani/GenelKayitlar.h"

using namespace servis;

ojson mesajCevapNesnesi(const QString& d) {
    ojson j = jsonOku(d);
    if (!j.is_object()) throw std::runtime_error("the reply's d is not a JSON object");
    return j;
}

MesajDto MesajDto::getFromJson(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("a message is not a JSON object");
    MesajDto m;
    m.a = tamSayi(j, "a");
    m.b = tamSayi(j, "b");
    m.c = tamSayi(j, "c");
    m.d = tamSayi(j, "d");
    m.e = metin(j, "e");
    m.f = metin(j, "f");
    m.g = metin(j, "g");
    tamSayi(j, "h");  // read, not kept
    return m;
}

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
    if (!j.contains("a") || j["a"].is_null()) return c;
    if (!j["a"].is_array()) throw std::runtime_error("\"a\" is not a list");
    for (const ojson& e : j["a"]) c.a.push_back(MesajDto::getFromJson(e));
    return c;
}

MesajEkleCevapDto MesajEkleCevapDto::getFromJson(const ojson& j) {
    if (!j.is_object()) throw std::runtime_error("the send reply is not a JSON object");
    MesajEkleCevapDto c;
    c.a = tamSayi(j, "a");
    c.b = tamSayi(j, "b");
    c.c = metin(j, "c");
    return c;
}
