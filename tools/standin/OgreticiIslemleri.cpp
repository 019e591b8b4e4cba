/*
 * Registers the tutorial check and the tutorial picture download on a StandinSunucu. Each handler
 * first looks in the server's data and falls back to demo files in a folder fixed at build time.
 * The demo set is read once, when the operations are registered, and the check handler keeps its
 * own copy.
 */
#include "OgreticiIslemleri.h"

#include <QFile>
#include <QString>

#include "StandinSunucu.h"

namespace standin {

namespace {

QString klasor() { return QStringLiteral(STANDIN_OGRETICI_KLASORU); }

long long sayi(const json& j, const char* k) {
    // A missing, non-object or non-integer value gives 0, so a request without a uid asks for
    // picture 0.
    return j.is_object() && j.contains(k) && j[k].is_number_integer() ? j[k].get<long long>() : 0;
}

}  // namespace

json demoOgreticiSeti() {
    QFile f(klasor() + QStringLiteral("/set.json"));
    // Registration calls this, so a missing set.json makes ogreticiIslemleriniTanimla throw.
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("the demo tutorial set is missing");
    // json::parse throws on malformed content.
    return json::parse(f.readAll().toStdString());
}

QByteArray demoOgreticiResmi(long long uid) {
    QFile f(klasor() + QStringLiteral("/resim_%1.png").arg(uid));
    // A missing picture gives an empty body rather than an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ogreticiIslemleriniTanimla(StandinSunucu& sunucu) {
    // The demo set is read here once, so edits to set.json after registration are not seen.
    const json demo = demoOgreticiSeti();

    // The check: {"a": 0, "b": app, "c": platform, "d": locale, "e": version} -> the whole set.
    sunucu.islemTanimla("servis", "islem", 13, 1, [demo](StandinSunucu& s, const Istek& r, YanitVer ver) {
        if (!r.d.is_object()) return ver(Yanit::zarf(2, json("d is not a tutorial check")));
        const json& v = s.veri();
        // Any "ogreticiSeti" in the data, whatever its type, replaces the demo.
        ver(Yanit::icGovde(1, v.contains("ogreticiSeti") ? v["ogreticiSeti"] : demo));
    });

    // A picture: {"a": uid, "b": locale} -> its bytes, an empty body when unknown.
    sunucu.islemTanimla("servis", "DosyaIndir", 13, 2, [](StandinSunucu& s, const Istek& r, YanitVer ver) {
        const long long uid = sayi(r.d, "a");
        const std::string locale = r.d.is_object() && r.d.contains("b") && r.d["b"].is_string() ? r.d["b"].get<std::string>() : "";
        const json& v = s.veri();
        if (v.contains("ogreticiResimleri") && v["ogreticiResimleri"].is_object()) {
            const json& resimler = v["ogreticiResimleri"];
            // With uid 42 and locale "tr", the keys tried are "42tr" and then "42". The first one
            // holding a string is base64-decoded and sent.
            for (const std::string& k : {std::to_string(uid) + locale, std::to_string(uid)})
                if (resimler.contains(k) && resimler[k].is_string())
                    return ver(Yanit::ham(QByteArray::fromBase64(QByteArray::fromStdString(resimler[k].get<std::string>()))));
        }
        // If neither key is found, the file resim_42.png in the folder is sent, or an empty body.
        ver(Yanit::ham(demoOgreticiResmi(uid)));
    });
}

}  // namespace standin
