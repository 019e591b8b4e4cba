#include "ayar/KurulumAyar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace {
const char* kDosyaAdi = "virelo.conf";
const char* kSistemDosyasi = "/etc/virelo/virelo.conf";
}  // namespace

KurulumAyar& KurulumAyar::_duzenlenebilir() {
    static KurulumAyar ayar;
    return ayar;
}

const KurulumAyar& KurulumAyar::inst() {
    KurulumAyar& a = _duzenlenebilir();
    if (!a._yuklendi) {
        a._yuklendi = true;
        QString yanindaki;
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
    _degerler.clear();
    QSettings s(yol, QSettings::IniFormat);
    for (const QString& k : s.allKeys()) _degerler.insert(k, s.value(k).toString());
    _kaynak = yol;
}

void KurulumAyar::dosyadanYukle(const QString& yol) {
    KurulumAyar& a = _duzenlenebilir();
    a._yuklendi = true;
    a._yukle(yol);
}

void KurulumAyar::testIcinAyarla(const QMap<QString, QString>& degerler) {
    KurulumAyar& a = _duzenlenebilir();
    a._yuklendi = true;
    a._degerler = degerler;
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

QString KurulumAyar::deger(const QString& anahtar, const QString& varsayilan) const {
    auto it = _degerler.constFind(anahtar);
    return it == _degerler.constEnd() ? varsayilan : it.value();
}

bool KurulumAyar::varMi(const QString& anahtar) const { return _degerler.contains(anahtar); }

QString KurulumAyar::varsayilanVeriKlasoru() { return QStringLiteral("/usr/bin/korvista/8/"); }

QString KurulumAyar::veriKlasoru() const {
    QString k = deger("store/data_folder", varsayilanVeriKlasoru());
    if (k.isEmpty()) k = varsayilanVeriKlasoru();
    if (!k.endsWith('/')) k += '/';
    return k;
}

QString KurulumAyar::servisHost() const { return deger("service/host"); }
QString KurulumAyar::sifreAnahtarMetni() const { return deger("cipher/key_text"); }
QString KurulumAyar::sifreVektorMetni() const { return deger("cipher/vector_text"); }
