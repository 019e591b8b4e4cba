#pragma once
// Installation settings: the values a school's installer sets once per board
// (service host, cipher texts, database options, contact addresses, data folder).
// Read from virelo.conf beside the executable, else /etc/virelo/virelo.conf.
// The cipher's key_text and vector_text are taken as written on their lines,
// not through the INI rules, which would cut, split or unescape them.

#include <QMap>
#include <QString>
#include <optional>

class KurulumAyar {
public:
    static const KurulumAyar& inst();

    // "group/key" -> value, e.g. "service/host".
    QString deger(const QString& anahtar, const QString& varsayilan = {}) const;
    bool varMi(const QString& anahtar) const;
    // The file the values came from, empty when none was found.
    QString kaynak() const { return _kaynak; }

    QString veriKlasoru() const;  // [store] data_folder, always ending in "/"
    QString servisHost() const;   // [service] host
    QString sifreAnahtarMetni() const;  // [cipher] key_text
    QString sifreVektorMetni() const;   // [cipher] vector_text

    // The AES-256 key and the vector have fixed sizes in bytes.
    static constexpr int anahtarBaytSayisi = 32;
    static constexpr int vektorBaytSayisi = 16;
    // Why the key text or the vector text cannot be used, none when it can. The
    // message names the setting and its length, never the text itself.
    std::optional<QString> sifreAnahtarHatasi() const;
    std::optional<QString> sifreVektorHatasi() const;
    // Both, for the check at start.
    std::optional<QString> sifreAyarHatasi() const;

    static QString varsayilanVeriKlasoru();

    // Loads a given file in place of the installed one (tools and the demo).
    static void dosyadanYukle(const QString& yol);
    // Replaces the values in memory (tests).
    static void testIcinAyarla(const QMap<QString, QString>& degerler);
    // Demo values for tests; never the values of a real installation.
    static QMap<QString, QString> testDegerleri();

private:
    KurulumAyar() = default;
    static KurulumAyar& _duzenlenebilir();
    void _yukle(const QString& yol);
    void _sifreMetinleriniOku(const QString& yol);
    std::optional<QString> _uzunlukHatasi(const char* anahtar, int bayt) const;
    QMap<QString, QString> _degerler;
    QString _kaynak;
    bool _yuklendi = false;
};
