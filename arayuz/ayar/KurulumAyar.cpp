/*
 * Reads the installation settings once. inst loads on its first call: the file beside the
 * executable when an application object exists and the file does too, otherwise the system file,
 * otherwise nothing, which leaves every value empty. A load reads all keys through QSettings INI
 * rules, then replaces the two cipher texts with a raw scan of the same file's lines. The
 * accessors read the resulting map, and the length checks report cipher texts with the wrong byte
 * size. dosyadanYukle and testIcinAyarla replace the contents and mark them loaded, so inst never
 * loads over them.
 */
#include "ayar/KurulumAyar.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {
const char* kDosyaAdi = "virelo.conf";
const char* kSistemDosyasi = "/etc/virelo/virelo.conf";
const char* kAnahtar = "cipher/key_text";
const char* kVektor = "cipher/vector_text";
}  // namespace

// The one mutable instance; callers outside the class get it only as const through inst.
KurulumAyar& KurulumAyar::_duzenlenebilir() {
    static KurulumAyar ayar;
    return ayar;
}

const KurulumAyar& KurulumAyar::inst() {
    KurulumAyar& a = _duzenlenebilir();
    if (!a._yuklendi) {
        // The flag is set before loading, so an absent or unreadable file is not tried again on
        // later calls.
        a._yuklendi = true;
        QString yanindaki;
        // applicationDirPath needs the application object; without one, only the system file is
        // tried.
        if (QCoreApplication::instance())
            yanindaki = QCoreApplication::applicationDirPath() + "/" + kDosyaAdi;
        if (!yanindaki.isEmpty() && QFileInfo::exists(yanindaki))
            a._yukle(yanindaki);
        else if (QFileInfo::exists(kSistemDosyasi))
            a._yukle(kSistemDosyasi);
    }
    return a;
}

void KurulumAyar::_yukle(const QString& yol) {
    // Cleared so that a second load through dosyadanYukle keeps no keys from the earlier file.
    _degerler.clear();
    QSettings s(yol, QSettings::IniFormat);
    for (const QString& k : s.allKeys()) _degerler.insert(k, s.value(k).toString());
    _kaynak = yol;
    // Runs after the INI pass so the raw texts replace the INI-parsed ones.
    _sifreMetinleriniOku(yol);
}

// A key text may hold ";", ",", "\", "=", quotes: the INI reading would take ";"
// for a comment, "," for a list and "\" for an escape, and a cut key would
// still be a valid shorter AES key. So these two are taken from their lines as
// written: everything after the first "=", without the spaces around it.
void KurulumAyar::_sifreMetinleriniOku(const QString& yol) {
    // Removed first, so a file with no raw cipher lines leaves both settings missing rather than
    // keeping the INI-parsed values.
    _degerler.remove(QLatin1String(kAnahtar));
    _degerler.remove(QLatin1String(kVektor));
    QFile f(yol);
    // If the file cannot be opened, both settings stay missing and the length checks say so.
    if (!f.open(QIODevice::ReadOnly)) return;
    QString metin = QString::fromUtf8(f.readAll());
    // Dropping a leading byte-order mark lets a "[cipher]" header on the first line be recognised.
    if (metin.startsWith(QChar(0xFEFF))) metin.remove(0, 1);
    QString grup;
    for (QString satir : metin.split(QLatin1Char('\n'))) {
        // Handles files with Windows line endings.
        if (satir.endsWith(QLatin1Char('\r'))) satir.chop(1);
        const QString kirpik = satir.trimmed();
        // Only whole lines are treated as comments; a ";" or "#" inside a value is kept.
        if (kirpik.isEmpty() || kirpik.startsWith(QLatin1Char(';')) || kirpik.startsWith(QLatin1Char('#'))) continue;
        if (kirpik.startsWith(QLatin1Char('[')) && kirpik.endsWith(QLatin1Char(']'))) {
            // The section name is trimmed, so "[ cipher ]" counts as "cipher".
            grup = kirpik.mid(1, kirpik.size() - 2).trimmed();
            continue;
        }
        // Only the first "=" splits the line: for a line "key_text = a=b;c ", the name is
        // "key_text" and the value is "a=b;c".
        const qsizetype esit = satir.indexOf(QLatin1Char('='));
        // Lines outside [cipher], including lines before any header, are skipped; the section name
        // is compared case-sensitively.
        if (esit < 0 || grup != QLatin1String("cipher")) continue;
        const QString ad = satir.left(esit).trimmed();
        if (ad == QLatin1String("key_text") || ad == QLatin1String("vector_text"))
            _degerler.insert(grup + QLatin1Char('/') + ad, satir.mid(esit + 1).trimmed());
    }
}

void KurulumAyar::dosyadanYukle(const QString& yol) {
    KurulumAyar& a = _duzenlenebilir();
    // Marked loaded, so a later inst keeps these values; a path that does not exist leaves the map
    // empty and the source set to that path.
    a._yuklendi = true;
    a._yukle(yol);
}

void KurulumAyar::testIcinAyarla(const QMap<QString, QString>& degerler) {
    KurulumAyar& a = _duzenlenebilir();
    a._yuklendi = true;
    a._degerler = degerler;
    // With no source, length messages name "the installation settings" instead of a file.
    a._kaynak.clear();
}

QMap<QString, QString> KurulumAyar::testDegerleri() {
    return {
        {"store/data_folder", "/tmp/virelo-test-data/"},
        {"service/host", "127.0.0.1:1"},
        {"cipher/key_text", "demo-key!only.for-tests#00000000"},
        {"cipher/vector_text", "1234567890123456"},
        {"code/day_offset", "7"},
        {"contact/email", "support@example.invalid"},
        {"contact/youtube", "https://video.example.invalid/virelo"},
        {"contact/instagram", "https://photos.example.invalid/virelo"},
        {"contact/telegram", "https://chat.example.invalid/virelo"},
        {"contact/facebook", "https://social.example.invalid/virelo"},
        {"contact/twitter", "https://posts.example.invalid/virelo"},
        {"contact/tiktok", "https://clips.example.invalid/virelo"},
        {"contact/linkedin", "https://work.example.invalid/virelo"},
        {"database/url", "http://127.0.0.1:1?ns=demo-virelo"},
        {"database/api_key", "demo-api-key-00000000000000000000000000"},
        {"database/app_id", "demo-app"},
        {"database/sender_id", "0"},
        {"database/project_id", "demo-virelo"},
        {"database/auth_domain", "127.0.0.1"},
        {"database/identity_url", "http://127.0.0.1:1/identitytoolkit.googleapis.com"},
        {"database/secure_token_url", "http://127.0.0.1:1/securetoken.googleapis.com"},
    };
}

// A key present with an empty value returns that empty value, not the default.
QString KurulumAyar::deger(const QString& anahtar, const QString& varsayilan) const {
    auto it = _degerler.constFind(anahtar);
    return it == _degerler.constEnd() ? varsayilan : it.value();
}

bool KurulumAyar::varMi(const QString& anahtar) const { return _degerler.contains(anahtar); }

QString KurulumAyar::varsayilanVeriKlasoru() { return QStringLiteral("/usr/bin/korvista/8/"); }

QString KurulumAyar::veriKlasoru() const {
    QString k = deger("store/data_folder", varsayilanVeriKlasoru());
    // An empty stored folder also falls back, and a trailing slash is added: "/data" becomes
    // "/data/".
    if (k.isEmpty()) k = varsayilanVeriKlasoru();
    if (!k.endsWith('/')) k += '/';
    return k;
}

QString KurulumAyar::servisHost() const { return deger("service/host"); }
QString KurulumAyar::sifreAnahtarMetni() const { return deger(QLatin1String(kAnahtar)); }
QString KurulumAyar::sifreVektorMetni() const { return deger(QLatin1String(kVektor)); }

std::optional<QString> KurulumAyar::_uzunlukHatasi(const char* anahtar, int bayt) const {
    const QString ad = QString::fromLatin1(anahtar);
    // Splits "cipher/key_text" at the slash to name the place as "[cipher] key_text in" followed
    // by the file.
    const QString yer = QStringLiteral("[%1] %2 in %3")
                            .arg(ad.section(QLatin1Char('/'), 0, 0), ad.section(QLatin1Char('/'), 1),
                                 _kaynak.isEmpty() ? QStringLiteral("the installation settings") : _kaynak);
    if (!varMi(ad))
        return QStringLiteral("The cipher setting %1 is missing; it must be exactly %2 bytes.")
            .arg(yer, QString::number(bayt));
    // Counts UTF-8 bytes, not characters: 16 characters of two bytes each make 32 bytes and pass
    // the key check.
    const qsizetype n = deger(ad).toUtf8().size();
    if (n == bayt) return std::nullopt;
    return QStringLiteral("The cipher setting %1 is %2 bytes long; it must be exactly %3 bytes "
                          "(the text after \"=\" as written, without the spaces around it). "
                          "Nothing is encrypted or decrypted until it is corrected.")
        .arg(yer, QString::number(n), QString::number(bayt));
}

std::optional<QString> KurulumAyar::sifreAnahtarHatasi() const { return _uzunlukHatasi(kAnahtar, anahtarBaytSayisi); }
std::optional<QString> KurulumAyar::sifreVektorHatasi() const { return _uzunlukHatasi(kVektor, vektorBaytSayisi); }

std::optional<QString> KurulumAyar::sifreAyarHatasi() const {
    const auto a = sifreAnahtarHatasi();
    const auto v = sifreVektorHatasi();
    // When both texts are wrong, both messages are joined on separate lines; otherwise whichever
    // one exists, or none.
    if (a && v) return *a + QLatin1Char('\n') + *v;
    return a ? a : v;
}
