/*
 * Keeps the support conversation in the server's JSON data under "destek" and registers the
 * operations that read and change it. Every handler reaches the data through destek(), which
 * recreates missing or mistyped containers, so handlers work on empty data. New messages go
 * through mesajEkle, which takes the next id from the counter and the time from simdi. Fetches
 * filter on the change time "z", which read receipts also move, and disaGiden strips it before a
 * message is sent out.
 */
#include "DestekIslemleri.h"

#include <QDateTime>
#include <string>

#include "StandinSunucu.h"

namespace standin {

namespace {

// A "destek", "mesajlar" or "dosyalar" of the wrong JSON type is replaced by an empty one,
// dropping whatever it held.
json& destek(StandinSunucu& s) {
    json& v = s.veri();
    if (!v.contains("destek") || !v["destek"].is_object()) v["destek"] = json::object();
    json& d = v["destek"];
    if (!d.contains("mesajlar") || !d["mesajlar"].is_array()) d["mesajlar"] = json::array();
    if (!d.contains("dosyalar") || !d["dosyalar"].is_object()) d["dosyalar"] = json::object();
    return d;
}

long long simdi(StandinSunucu& s) {
    const json& d = destek(s);
    // An integer "saat" fixes the clock; any other value, or none, falls back to the real time.
    if (d.contains("saat") && d["saat"].is_number_integer()) return d["saat"].get<long long>();
    return QDateTime::currentSecsSinceEpoch();
}

long long yeniId(StandinSunucu& s) {
    json& d = destek(s);
    // Absent counter starts at 1000: the first message gets 1000 and leaves 1001 for the next.
    const long long id = d.value("sonrakiMesajId", 1000LL);
    d["sonrakiMesajId"] = id + 1;
    return id;
}

bool tamSayiMi(const json& j, const char* k) { return j.is_object() && j.contains(k) && j[k].is_number_integer(); }

long long mesajEkle(StandinSunucu& s, long long yon, const std::string& metin, const std::string& ceviri,
                    const std::string& dosyaAdi, const QByteArray& dosya, bool dosyaVar) {
    const long long id = yeniId(s);
    const long long t = simdi(s);
    json& d = destek(s);
    d["mesajlar"].push_back(
        json{{"a", id}, {"b", t}, {"c", 0}, {"d", yon}, {"e", metin}, {"f", ceviri}, {"g", dosyaAdi}, {"z", t}});
    // JSON object keys are strings, so the id is stored as its decimal text, for example "1000".
    if (dosyaVar) d["dosyalar"][std::to_string(id)] = dosya.toBase64().toStdString();
    return id;
}

json disaGiden(const json& m) {
    json j = m;
    j.erase("z");
    return j;
}

}  // namespace

long long destekMesajiYaz(StandinSunucu& sunucu, const QString& metin, const QString& dosyaAdi, const QByteArray& dosya,
                          const QString& ceviri) {
    // Direction 1 marks support; the bytes are kept only when a file name is given.
    return mesajEkle(sunucu, 1, metin.toStdString(), ceviri.toStdString(), dosyaAdi.toStdString(), dosya,
                     !dosyaAdi.isEmpty());
}

void destekIslemleriniTanimla(StandinSunucu& sunucu) {
    // Send a text: a new own message with the stand-in's id and time.
    sunucu.islemTanimla("servis", "islem", 2, 1, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        // Needs an integer "a" and a text "b"; replies with the new id and its written time.
        if (!tamSayiMi(r.d, "a") || !r.d.contains("b") || !r.d["b"].is_string())
            return ver(Yanit::zarf(2, json("d is not a message")));
        const long long id = mesajEkle(s, 0, r.d["b"].get<std::string>(), "", "", {}, false);
        const json& m = destek(s)["mesajlar"].back();
        ver(Yanit::icGovde(1, {{"a", id}, {"b", m["b"]}}));
    });

    // Upload a file: the bytes are kept under the new message's id.
    sunucu.islemTanimla("servis", "DosyaYukle", 2, 2, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        if (!tamSayiMi(r.d, "a") || !r.d.contains("b") || !r.d["b"].is_string())
            return ver(Yanit::zarf(2, json("d is not a file message")));
        // Only the first part whose form name is "file" is used; the name from "b" serves as both
        // text and file name.
        for (const Parca& p : r.parcalar)
            if (p.ad == "file") {
                const std::string ad = r.d["b"].get<std::string>();
                const long long id = mesajEkle(s, 0, ad, "", ad, p.veri, true);
                const json& m = destek(s)["mesajlar"].back();
                return ver(Yanit::icGovde(1, {{"a", id}, {"b", m["b"]}, {"c", ad}}));
            }
        ver(Yanit::zarf(2, json("no file part")));
    });

    // Fetch: every message for "b" 0, else those changed at or after "b".
    sunucu.islemTanimla("servis", "islem", 2, 3, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        if (!tamSayiMi(r.d, "a") || !tamSayiMi(r.d, "b")) return ver(Yanit::zarf(2, json("d is not a fetch")));
        const long long son = r.d["b"].get<long long>();
        json liste = json::array();
        for (const json& m : destek(s)["mesajlar"])
            if (son == 0 || m.value("z", 0LL) >= son) liste.push_back(disaGiden(m));
        ver(Yanit::icGovde(1, {{"a", liste}}));
    });

    // Read receipt: support's unread messages get the time of the receipt.
    sunucu.islemTanimla("servis", "islem", 2, 4, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        if (!tamSayiMi(r.d, "a")) return ver(Yanit::zarf(2, json("d is not a read receipt")));
        const long long t = simdi(s);
        for (json& m : destek(s)["mesajlar"])
            if (m.value("d", 0LL) == 1 && m.value("c", 0LL) == 0) {
                m["c"] = t;
                m["z"] = t;
            }
        ver(Yanit::zarf(1));
    });

    // Attachment bytes by message id; an empty body when there are none.
    sunucu.islemTanimla("servis", "DosyaIndir", 2, 8, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        // A missing or non-integer id, or no stored file, leaves the body empty.
        QByteArray veri;
        if (tamSayiMi(r.d, "a")) {
            const json& dosyalar = destek(s)["dosyalar"];
            const std::string k = std::to_string(r.d["a"].get<long long>());
            if (dosyalar.contains(k) && dosyalar[k].is_string())
                veri = QByteArray::fromBase64(QByteArray::fromStdString(dosyalar[k].get<std::string>()));
        }
        ver(Yanit::ham(veri));
    });

    sunucu.rotaTanimla("/_destek/mesaj", [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        // Exceptions are off, so a body that is not JSON fails the check below instead of
        // throwing.
        const json g = json::parse(r.govde.toStdString(), nullptr, false);
        if (!g.is_object() || !g.contains("e") || !g["e"].is_string()) {
            Yanit y = Yanit::zarf(0, json("a support message needs a text \"e\""));
            // A request without a text "e" is answered with HTTP 400.
            y.durum = 400;
            return ver(y);
        }
        const auto metin = [&](const char* k) {
            return g.contains(k) && g[k].is_string() ? g[k].get<std::string>() : std::string();
        };
        const QByteArray dosya = QByteArray::fromBase64(QByteArray::fromStdString(metin("dosya")));
        // The file is stored only when "g" names it; "dosya" is read as base64 text.
        const long long id = mesajEkle(s, 1, metin("e"), metin("f"), metin("g"), dosya, !metin("g").empty());
        ver(Yanit::ham(QByteArray::fromStdString(json{{"a", id}}.dump()), "application/json; charset=utf-8"));
    });
}

}  // namespace standin
