/*
 * Builds sync replies from the "tablolar" tables of the server data and registers the "/virelo"
 * sync, session and pairing operations. tabloSeti is the shared core: it filters a table's
 * records, lists every covered id and keeps the records changed at or after a given time. Sessions
 * live in "tahtaOturumlari". Pairing consumes a confirmed code from "bekleyenEslesmeler", mints a
 * token from "sonrakiTokenNo" and replaces any earlier session of the same device. buyukOkulYap
 * overwrites the tables and sessions with generated data for one school.
 */
#include "OkulVerisi.h"

#include <QByteArray>
#include <QDateTime>
#include <string>

#include "StandinSunucu.h"

namespace standin {

namespace {

// Reply key of the full sync -> table name. Links are table "a" but key "b".
const std::pair<const char*, const char*> kCevapTablolari[] = {
    {"b", "a"}, {"c", "c"}, {"d", "d"}, {"e", "e"}, {"f", "f"}, {"g", "g"}};

// Returns a static empty array when "tablolar" or the named table is missing or not an array.
// Callers can iterate the result unchecked, and the reference stays valid after the call.
const json& tablo(const json& veri, const char* ad) {
    static const json bos = json::array();
    auto t = veri.find("tablolar");
    if (t == veri.end() || !t->is_object()) return bos;
    auto it = t->find(ad);
    return it != t->end() && it->is_array() ? *it : bos;
}

// Gives `v` when the key is absent or not an integer.
long long sayi(const json& j, const char* k, long long v = 0) {
    auto it = j.find(k);
    return it != j.end() && it->is_number_integer() ? it->get<long long>() : v;
}

// The field that names a row's school: boards carry it in "d", the school is itself.
long long okulOf(const char* tabloAdi, const json& kayit) {
    // Table "g" keeps the school in "d" and the school table "e" in its own "a"; all other tables
    // keep it in "c".
    const std::string t = tabloAdi;
    if (t == "g") return sayi(kayit, "d");
    if (t == "e") return sayi(kayit, "a");
    return sayi(kayit, "c");
}

// "b" gets the id of every covered row, with 0 for a row without "a", while "a" gets only the rows
// changed at or after sonZaman. A row without an integer "b" counts as time 0. Example: rows with
// "b" 100 and 200 and sonZaman 150 give both ids in "b" and only the second row in "a".
json tabloSeti(const json& satirlar, long long sonZaman, const std::function<bool(const json&)>& kapsar) {
    json degisen = json::array(), idler = json::array();
    for (const json& k : satirlar) {
        if (!kapsar(k)) continue;
        idler.push_back(k.value("a", json(0)));
        if (sayi(k, "b") >= sonZaman) degisen.push_back(k);
    }
    return json{{"a", degisen}, {"b", idler}};
}

json& oturumlar(json& veri) {
    // Creates the list, or replaces a non-array value with one, so callers holding the reference
    // can push to it.
    if (!veri.contains("tahtaOturumlari") || !veri["tahtaOturumlari"].is_array()) veri["tahtaOturumlari"] = json::array();
    return veri["tahtaOturumlari"];
}

// Read-only lookup that adds nothing to the data. Only a string token can match, and the first
// session whose "c" equals it is returned.
const json* oturumBul(const json& veri, const json& token) {
    if (!token.is_string()) return nullptr;
    auto it = veri.find("tahtaOturumlari");
    if (it == veri.end() || !it->is_array()) return nullptr;
    for (const json& o : *it)
        if (o.value("c", json()) == token) return &o;
    return nullptr;
}

}  // namespace

// Every row of every table counts for the full sync. Reply key "b" is filled from table "a".
json esitlemeCevabi(const json& veri, long long sonZaman) {
    json d = json::object();
    for (const auto& [anahtar, ad] : kCevapTablolari)
        d[anahtar] = tabloSeti(tablo(veri, ad), sonZaman, [](const json&) { return true; });
    return d;
}

// The lambda captures tabloAdi by reference, which holds because tabloSeti uses it only during
// this call.
json kismiTabloSeti(const json& veri, const char* tabloAdi, long long okulId, long long sonZaman) {
    return tabloSeti(tablo(veri, tabloAdi), sonZaman,
                     [&](const json& k) { return okulOf(tabloAdi, k) == okulId; });
}

void okulIslemleriniTanimla(StandinSunucu& sunucu) {
    // Full sync: {"o": token, "d": {"a": last sync time, "b": app number}} -> {"m": 1, "d": {...}}.
    sunucu.islemTanimla("virelo", "esitle", -1, -1, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        // A missing or non-integer last sync time is refused, not treated as 0.
        if (!r.d.is_object() || !r.d.contains("a") || !r.d["a"].is_number_integer())
            return ver(Yanit::zarf(2, json("d carries no last sync time")));
        // The full sync puts the object itself in "d", while the partial syncs below send it as a
        // JSON string through icGovde.
        ver(Yanit::zarf(1, esitlemeCevabi(s.veri(), r.d["a"].get<long long>())));
    });

    // Partial syncs of one school's links (2), messages (4) and users (6).
    for (const auto& [no, ad] : {std::pair<int, const char*>{2, "a"}, {4, "c"}, {6, "f"}})
        sunucu.islemTanimla("virelo", "kismiesitle", no, no, [ad = ad](StandinSunucu& s, const Istek& r, YanitVer ver) {
            if (!r.d.is_object()) return ver(Yanit::zarf(2, json("d is not a partial sync request")));
            // A missing school gives 0 and a missing time gives 0, which returns every matching
            // row as changed.
            ver(Yanit::icGovde(1, kismiTabloSeti(s.veri(), ad, sayi(r.d, "a"), sayi(r.d, "b"))));
        });

    // The school itself (5).
    sunucu.islemTanimla("virelo", "kismiesitle", 5, 5, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        if (!r.d.is_object()) return ver(Yanit::zarf(2, json("d is not a partial sync request")));
        // The first school record whose id matches "a" is answered.
        for (const json& k : tablo(s.veri(), "e"))
            if (sayi(k, "a") == sayi(r.d, "a")) return ver(Yanit::icGovde(1, k));
        ver(Yanit::zarf(0, json("no such school")));
    });

    // The board that the session names (7).
    sunucu.islemTanimla("virelo", "kismiesitle", 7, 7, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        // The board is found through the session token in "o", not through "d".
        const json* o = oturumBul(s.veri(), r.o);
        if (!o) return ver(Yanit::zarf(3, json("no session")));
        for (const json& k : tablo(s.veri(), "g"))
            if (sayi(k, "a") == sayi(*o, "a")) return ver(Yanit::icGovde(1, k));
        ver(Yanit::zarf(0, json("no such board")));
    });

    // Session check (4/5): the session of this device, or 11 when it has none.
    sunucu.islemTanimla("virelo", "islem", 4, 5, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        // Only the presence of "a" is checked; it may have any type.
        if (!r.d.is_object() || !r.d.contains("a")) return ver(Yanit::zarf(2, json("d carries no device id")));
        // oturumlar creates "tahtaOturumlari" when absent, so even this check writes to the data.
        // Matching uses JSON equality, so 512 and "512" do not match.
        for (const json& o : oturumlar(s.veri()))
            if (o.value("b", json()) == r.d["a"]) return ver(Yanit::icGovde(1, o));
        // 11 is sent without a "d".
        ver(Yanit::zarf(11));
    });

    // Pairing (4/3): a confirmed code gives the device a new session for its board; else 10 (try again).
    sunucu.islemTanimla("virelo", "islem", 4, 3, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        if (!r.d.is_object() || !r.d.contains("a") || !r.d.contains("b") || !r.d["b"].is_string())
            return ver(Yanit::zarf(2, json("d is not a pairing request")));
        json& v = s.veri();
        // operator[] creates "bekleyenEslesmeler" when absent, and a non-object value is reset to
        // an empty object.
        json& bekleyen = v["bekleyenEslesmeler"];
        if (!bekleyen.is_object()) bekleyen = json::object();
        const std::string kod = r.d["b"].get<std::string>();
        // An unknown code changes nothing, so the device can retry until a teacher confirms it.
        if (!bekleyen.contains(kod)) return ver(Yanit::zarf(10));
        // The board id is copied before erase, since the code is single-use and erasing drops the
        // entry.
        const json tahtaId = bekleyen[kod];
        bekleyen.erase(kod);
        // The counter starts at 1, so the first token is "tahta-oturum-1".
        const long long no = sayi(v, "sonrakiTokenNo", 1);
        v["sonrakiTokenNo"] = no + 1;
        const json oturum{{"a", tahtaId}, {"b", r.d["a"]}, {"c", "tahta-oturum-" + std::to_string(no)}};
        // Every earlier session of this device is removed before the new one is appended, leaving
        // the device exactly one session.
        json& liste = oturumlar(v);
        for (auto it = liste.begin(); it != liste.end();)
            it = it->value("b", json()) == r.d["a"] ? liste.erase(it) : it + 1;
        liste.push_back(oturum);
        // The name typed on the board becomes the board's name.
        if (v.contains("tablolar") && v["tablolar"].contains("g") && r.d.contains("c"))
            for (json& t : v["tablolar"]["g"])
                if (t.value("a", json()) == tahtaId) {
                    // Only happens when "c" is present. The board row's change time is also set to
                    // now, so a later sync with an older time picks up the new name.
                    t["e"] = r.d["c"];
                    t["b"] = QDateTime::currentSecsSinceEpoch();
                }
        ver(Yanit::icGovde(1, oturum));
    });
}

// Replaces "tablolar" and "tahtaOturumlari" as a whole. Ids come from disjoint ranges: boards
// 70+i, users 100000+i (with "d" 5000+i), links 200000+i, messages 300000+i and message rows
// 400000+i.
void buyukOkulYap(json& veri, int mesaj, int kullanici, int tahta, int link, long long zaman) {
    json t = json::object();
    t["e"] = json::array({{{"a", 7}, {"b", zaman}, {"c", 0}, {"d", "Büyük Okul"}, {"e", 0}, {"f", 0}, {"g", "BUYUK7"},
                           {"h", ""}, {"k", ""}, {"l", "okul-sirri"}, {"m", ""}, {"n", ""}}});
    // Boards point at school 7 through "d", matching okulOf.
    t["g"] = json::array();
    for (int i = 0; i < tahta; ++i)
        t["g"].push_back({{"a", 70 + i}, {"b", zaman}, {"c", 100 + i}, {"d", 7}, {"e", "Sınıf " + std::to_string(i)}, {"f", 0}});
    t["f"] = json::array();
    for (int i = 0; i < kullanici; ++i)
        t["f"].push_back({{"a", 100000 + i}, {"b", zaman}, {"c", 7}, {"d", 5000 + i},
                          {"e", "Öğretmen " + std::to_string(i)}, {"f", 0}, {"g", ""}});
    t["a"] = json::array();
    for (int i = 0; i < link; ++i)
        t["a"].push_back({{"a", 200000 + i}, {"b", zaman}, {"c", 7}, {"d", "Bağlantı " + std::to_string(i)},
                          {"e", "http://127.0.0.1/okul/" + std::to_string(i)}, {"f", 57947}});
    t["c"] = json::array();
    t["d"] = json::array();
    // One body is shared by every generated message.
    const std::string govde = R"([{"insert":"Sevgili öğrenciler, yarınki etkinlik saat onda başlıyor.\n"}])";
    for (int i = 0; i < mesaj; ++i) {
        // Senders cycle over the users: with mesaj 5 and kullanici 2 they are 5000, 5001, 5000,
        // 5001, 5000. A count of 0 uses 5000 instead of dividing by zero.
        t["c"].push_back({{"a", 300000 + i}, {"b", zaman}, {"c", 7}, {"d", 5000 + (kullanici ? i % kullanici : 0)},
                          {"e", govde}});
        // Each message gets one row placing it on a board, cycling over the boards the same way.
        t["d"].push_back({{"a", 400000 + i}, {"b", zaman}, {"c", 7}, {"d", 300000 + i}, {"e", 70 + (tahta ? i % tahta : 0)},
                          {"f", 0}});
    }
    veri["tablolar"] = t;
    veri["tahtaOturumlari"] = json::array({{{"a", 70}, {"b", 512}, {"c", "tok-70"}}});
}

}  // namespace standin
