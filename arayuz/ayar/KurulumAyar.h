#pragma once
// Installation settings: the values a school's installer sets once per board
// (service host, cipher texts, database options, contact addresses, data folder).
// Read from virelo.conf beside the executable, else /etc/virelo/virelo.conf.

#include <QMap>
#include <QString>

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
    QMap<QString, QString> _degerler;
    QString _kaynak;
    bool _yuklendi = false;
};
