#pragma once
// A tutorial link that support sends into the chat: an attachment ending in
// "ogrt" whose bytes are a small JSON object {"a": tutorial uid, "b": int}.

#include <QString>

struct DosyaData;

struct OgreticiDosya {
    static constexpr const char* uzanti = "ogrt";
    qint64 ogreticiUid = 0;

    // Throws std::runtime_error when the bytes are no JSON object or "a"/"b" are not integers.
    static OgreticiDosya getFromDosyaData(const DosyaData& dosya);
};
