#include "view/yardim/OgreticiDosya.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "io/DosyaData.h"
#include "io/servis/Talep.h"

OgreticiDosya OgreticiDosya::getFromDosyaData(const DosyaData& dosya) {
    // One character per byte: the file is plain ASCII.
    const std::string metin = QString::fromLatin1(dosya.bytes).toStdString();
    const auto j = nlohmann::ordered_json::parse(metin, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error("the tutorial link is not a JSON object");
    servis::tamSayi(j, "b", 0);  // checked, not used
    OgreticiDosya d;
    d.ogreticiUid = servis::tamSayi(j, "a", 0);
    return d;
}
