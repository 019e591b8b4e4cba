#pragma once
// The school side of the stand-in: full and partial syncs from the tables of
// its data ("tablolar", each record with its id in "a" and its change time in
// "b"), the board session check and pairing. The database token (3/4) is
// StandinVeritabani's.
//
// Data keys used besides "tablolar":
//   "tahtaOturumlari":     [{"a": board id, "b": device id, "c": token}]
//   "bekleyenEslesmeler":  {"<pairing code>": board id}  (codes a teacher has confirmed)
//   "sonrakiTokenNo":      counter for new session tokens

#include <nlohmann/json.hpp>

namespace standin {

class StandinSunucu;
using json = nlohmann::ordered_json;

// Registers "esitle", "kismiesitle" and the session check and pairing on "/virelo".
void okulIslemleriniTanimla(StandinSunucu& sunucu);

// The full sync's "d": per reply key ("b" links ... "g" boards) the records
// changed at or after `sonZaman` and every id of the table.
json esitlemeCevabi(const json& veri, long long sonZaman);
// A partial sync's table set for one school's rows of one table ("a", "c", "f").
json kismiTabloSeti(const json& veri, const char* tablo, long long okulId, long long sonZaman);

// Fills "tablolar" with one large school 7 (boards 70..., users, links, messages
// with one row per message), every change time `zaman`; a session for board 70
// with token "tok-70" on device 512.
void buyukOkulYap(json& veri, int mesaj, int kullanici, int tahta, int link, long long zaman = 1765000000);

}  // namespace standin
