#pragma once
// Keys and values of the box store, as they are laid out in a box file.

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>
#include <variant>

class KutuKaydi;

// Raised for every store failure; none of its texts is shown to users.
class KutuHatasi : public std::runtime_error {
public:
    explicit KutuHatasi(const QString& mesaj) : std::runtime_error(mesaj.toStdString()) {}
};

// The opening of a box met a frame whose checksum is right but whose content
// cannot be read: the file itself is bad, not the disk or another process.
class KutuBozukHatasi : public KutuHatasi {
public:
    using KutuHatasi::KutuHatasi;
};

// An integer key (unsigned 32-bit) or a text key (at most 255 UTF-8 bytes).
// Integer keys sort before text keys; text keys sort by UTF-16 code units.
class KutuAnahtar {
public:
    KutuAnahtar() : _d(quint32(0)) {}
    KutuAnahtar(quint32 sayi) : _d(sayi) {}
    KutuAnahtar(int sayi);
    KutuAnahtar(qint64 sayi);
    KutuAnahtar(const QString& metin) : _d(metin) {}
    KutuAnahtar(const char* metin) : _d(QString::fromUtf8(metin)) {}

    bool isSayi() const { return std::holds_alternative<quint32>(_d); }
    quint32 sayi() const { return std::get<quint32>(_d); }
    const QString& metin() const { return std::get<QString>(_d); }
    QString toString() const { return isSayi() ? QString::number(sayi()) : metin(); }

    bool operator==(const KutuAnahtar& o) const { return _d == o._d; }
    bool operator<(const KutuAnahtar& o) const {
        const quint32* a = std::get_if<quint32>(&_d);
        const quint32* b = std::get_if<quint32>(&o._d);
        if (a && b) return *a < *b;
        return _metinliKucuk(o);
    }

private:
    bool _metinliKucuk(const KutuAnahtar& o) const;
    std::variant<quint32, QString> _d;
};

// Date and time as stored: milliseconds since 1970 and whether it is UTC.
// Microseconds live only in memory; the file keeps milliseconds.
struct KutuTarih {
    qint64 mikrosaniye = 0;  // since 1970-01-01
    bool utc = false;
    bool operator==(const KutuTarih&) const = default;
};

struct KutuBos {
    bool operator==(const KutuBos&) const = default;
};

// One stored value: none, integer, real, truth value, text, bytes, date-time or record.
using KutuDeger = std::variant<KutuBos, qint64, double, bool, QString, QByteArray, KutuTarih, std::shared_ptr<KutuKaydi>>;

namespace kutudeger {
inline bool bosMu(const KutuDeger& d) { return std::holds_alternative<KutuBos>(d); }
}
