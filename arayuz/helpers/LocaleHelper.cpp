/*
 * Normalises a language code by trimming and lower-casing it, then swapping a listed deprecated
 * code for its preferred value from a fixed table built once on first use.
 */
#include "helpers/LocaleHelper.h"

#include <QHash>

namespace {

// Language subtags the registry marks deprecated, with their preferred values.
const QHash<QString, QString>& eskiKodlar() {
    // Keys and values are all lower case, matching the lower-cased lookup key.
    static const QHash<QString, QString> tablo = {
        // Two-letter codes withdrawn from ISO 639-1.
        {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"},
        // Three-letter codes merged or renamed.
        {"aam", "aas"}, {"adp", "dz"},  {"asd", "snz"}, {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"},
        {"bjd", "drl"}, {"ccq", "rki"}, {"cjr", "mom"}, {"cka", "cmr"}, {"cmk", "xch"}, {"coy", "pij"},
        {"cqu", "quh"}, {"drh", "khk"}, {"drw", "prs"}, {"gav", "dev"}, {"gfx", "vaj"}, {"ggn", "gvr"},
        {"gti", "nyc"}, {"guv", "duz"}, {"hrr", "jal"}, {"ibi", "opa"}, {"ilw", "gal"}, {"jeg", "oyb"},
        {"kgc", "tdf"}, {"kgh", "kml"}, {"koj", "kwv"}, {"krm", "bmf"}, {"ktr", "dtp"}, {"kvs", "gdj"},
        {"kwq", "yam"}, {"kxe", "tvd"}, {"kzj", "dtp"}, {"kzt", "dtp"}, {"lii", "raq"}, {"lmm", "rmx"},
        {"meg", "cir"}, {"mst", "mry"}, {"mwj", "vaj"}, {"myt", "mry"}, {"nad", "xny"}, {"ncp", "kdz"},
        {"nnx", "ngv"}, {"nts", "pij"}, {"oun", "vaj"}, {"pcr", "adx"}, {"pmc", "huw"}, {"pmu", "phr"},
        {"ppa", "bfy"}, {"ppr", "lcq"}, {"pry", "prt"}, {"puz", "pub"}, {"sca", "hle"}, {"skk", "oyb"},
        {"tdu", "dtp"}, {"thc", "tpo"}, {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"}, {"tlw", "weo"},
        {"tmp", "tyj"}, {"tne", "kak"}, {"tnf", "prs"}, {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"},
        {"xia", "acn"}, {"xkh", "waw"}, {"xsj", "suj"}, {"ybd", "rki"}, {"yma", "lrr"}, {"ymt", "mtm"},
        {"yos", "zom"}, {"yuu", "yug"},
    };
    return tablo;
}

}  // namespace

QString LocaleHelper::dilKoduNormallestir(const QString& dil) {
    const QString k = dil.trimmed().toLower();
    // value(k, k) returns the key itself when the table has no entry, so " IW " becomes "he" and
    // "en" stays "en".
    return eskiKodlar().value(k, k);
}
