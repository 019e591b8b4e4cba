#pragma once
// The tutorial side of the stand-in on "/servis": the tutorial check (13/1)
// answers the tutorial set, the picture download (13/2 on DosyaIndir) the
// bytes of one picture.
//
// Data keys (absent: the demo set and pictures of the folder "ogretici" next to this file):
//   "ogreticiSeti":       the set as the check answers it {"a" tutorials, "b" pictures,
//                         "c" steps, "d" groups, "e" deletions}
//   "ogreticiResimleri":  {"<uid><locale>" or "<uid>": base64 bytes}; the locale form wins

#include <QByteArray>
#include <nlohmann/json.hpp>

namespace standin {

class StandinSunucu;
using json = nlohmann::ordered_json;

void ogreticiIslemleriniTanimla(StandinSunucu& sunucu);

// The demo set and the bytes of one demo picture (empty when there is none).
json demoOgreticiSeti();
QByteArray demoOgreticiResmi(long long uid);

}  // namespace standin
