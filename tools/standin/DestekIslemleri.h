#pragma once
// The support conversation side of the stand-in (service 2 on "/servis"): send
// (1), upload (2 on DosyaYukle), fetch (3), read receipt (4), attachment
// download (8 on DosyaIndir).
//
// Data key "destek":
//   "mesajlar":       [{"a" id, "b" written, "c" read, "d" 1 support / 0 board,
//                       "e" text, "f" translation, "g" file name, "z" change time}]
//   "dosyalar":       {"<message id>": base64 bytes}
//   "sonrakiMesajId": counter for new ids (1000 up)
//   "saat":           Unix seconds the stand-in takes as now; absent: the real clock

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

namespace standin {

class StandinSunucu;
using json = nlohmann::ordered_json;

// Registers the operations and the control route POST /_destek/mesaj
// ({"e", "f", "g", "dosya": base64}: a message from support; replies {"a": id}).
void destekIslemleriniTanimla(StandinSunucu& sunucu);

// A message written by support, as the control route adds it; returns its id.
long long destekMesajiYaz(StandinSunucu& sunucu, const QString& metin, const QString& dosyaAdi = {},
                          const QByteArray& dosya = {}, const QString& ceviri = {});

}  // namespace standin
