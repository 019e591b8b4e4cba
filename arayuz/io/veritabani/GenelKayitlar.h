#pragma once
// The general records of the shared layer and their store adapters.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "io/veritabani/KutuKaydi.h"

// One error-log entry (type 1, box "lg").
class Log : public KutuKaydi {
public:
    static constexpr int TIP = 1;
    int tipId() const override { return TIP; }
    KutuTarih zaman;  // local time
    QString mesaj;
    QString konum;
    std::optional<QString> stack;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// A support-chat message (type 2, box "ms").
class Mesaj : public KutuKaydi {
public:
    static constexpr int TIP = 2;
    int tipId() const override { return TIP; }
    qint64 id = 0;
    QString metin;
    std::optional<QString> ceviri;
    std::optional<QString> dosyaAdi;
    qint64 zaman = 0;
    qint64 okunmaZamani = 0;
    qint64 yon = 0;
    // Never stored.
    bool gonderiliyor = false;
    bool isTarih = false;
    bool isBilgi = false;

    static std::shared_ptr<Mesaj> bos();
    static std::shared_ptr<Mesaj> mesaj(const QString& metin);
    // Copies the seven stored fields without saving.
    void guncelle(const Mesaj& diger);
    bool isDosya() const { return dosyaAdi && !dosyaAdi->isEmpty(); }
    // The file name has an image extension.
    bool isResim() const;
    // The message service holds attachment bytes for this message's id.
    bool isDosyaMevcut() const;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// One deletion of a table record (type 3, box "sl").
class Silinen : public KutuKaydi {
public:
    static constexpr int TIP = 3;
    int tipId() const override { return TIP; }
    qint64 id = 0;
    QString tabloAdi;
    qint64 zaman = 0;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// The device's registration (type 4, box "ch"): the encrypted device id and the uid.
class Cihaz : public KutuKaydi {
public:
    static constexpr int TIP = 4;
    int tipId() const override { return TIP; }
    QString cihazId;
    std::optional<QString> uid;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

class CihazWeb : public KutuKaydi {
public:
    static constexpr int TIP = 5;
    int tipId() const override { return TIP; }
    QString veri;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// The signed-in user as encrypted JSON text (type 6, box "kl").
class Kullanici : public KutuKaydi {
public:
    static constexpr int TIP = 6;
    int tipId() const override { return TIP; }
    QString veri;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// The chosen interface language (type 7, box "dl").
class DilAyar : public KutuKaydi {
public:
    static constexpr int TIP = 7;
    int tipId() const override { return TIP; }
    QString languageCode;
    std::optional<QString> scriptCode;
    std::optional<QString> countryCode;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

class Gosterim : public KutuKaydi {
public:
    static constexpr int TIP = 8;
    int tipId() const override { return TIP; }
    QString ad;
    qint64 sayi = 0;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

class RaporFont : public KutuKaydi {
public:
    static constexpr int TIP = 9;
    int tipId() const override { return TIP; }
    QString ad;
    QByteArray bytes;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// The bytes of a support message's attachment (type 11, lazy box "md", keyed by message id).
class MesajDosya : public KutuKaydi {
public:
    static constexpr int TIP = 11;
    int tipId() const override { return TIP; }
    QByteArray bytes;
    static std::shared_ptr<KayitAdapterTemel> adapter();
};

// A cached tutorial image (type 12, lazy box "ogr").
class OgreticiResim : public KutuKaydi {
public:
    static constexpr int TIP = 12;
    int tipId() const override { return TIP; }
    QByteArray bytes;
    // The image id's digits followed by the locale text.
    static QString getKutuId(const QString& locale, qint64 resimId) { return QString::number(resimId) + locale; }
    static std::shared_ptr<KayitAdapterTemel> adapter();
};
