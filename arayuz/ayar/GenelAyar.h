#pragma once
// The settings facade: the settings store, the application number and name,
// locale, direction, digits, theme, the change channels and the callbacks.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "ayar/AyarServis.h"
#include "ayar/TemaData.h"
#include "ayar/dil/DilBase.h"

// The broadcast channels. A listener hears only what is sent after it connects.
struct DilData;

class GenelAyarOlaylar : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // True after a sync wrote school data.
    void veriDegisti(bool deger);
    // The support chat re-syncs on it.
    void mesajGeldi(bool deger);
    // Every view rebuilds itself: new texts, theme, direction or digits.
    void arayuzuYenidenCizIstendi();
};

enum class Parlaklik { acik, koyu };
enum class TemaModu { sistem, acik, koyu };

class GenelAyar {
public:
    static GenelAyar& inst();

    using KarsilamaCallback = std::function<QCoro::Task<>()>;
    using EsitleCallback = std::function<QCoro::Task<>(bool isBildirimGoster, int esitlemeYontemType)>;

    // Opens the general boxes and makes the settings store.
    QCoro::Task<> init(std::optional<TemaData> aciktema = std::nullopt, KarsilamaCallback karsilama = {},
                       std::optional<TemaData> koyutema = std::nullopt, DilBase* dil = nullptr);
    // Device registration, then the system bars.
    QCoro::Task<> servisleriBaslat();

    // Reading it before init is an error.
    AyarServis& ayarServis();
    const AyarServis& ayarServis() const;
    bool isHazir() const { return static_cast<bool>(_ayarServis); }

    GenelAyarOlaylar& olaylar() { return _olaylar; }

    // The stored language choice (box "dl"), else the platform's locale, else none.
    std::optional<DilEtiketi> locale() const;
    // Its language code with deprecated codes replaced, lower case; empty without a locale.
    QString dilKodu() const;
    QCoro::Task<> setSistemLocale(DilEtiketi locale);

    Qt::LayoutDirection textDirection() const;
    bool isRtl() const { return textDirection() == Qt::RightToLeft; }

    Parlaklik brightness() const;
    TemaModu themeMode() const;
    const TemaData& tema() const;

    bool isSesAcik() const;
    bool isEkranAlintisi() const;

    // Digits in the chosen digit set; Latin digits stay until the locale is applied.
    QString toStringDil(const QString& metin) const;
    // sayisSistemiType: 2 "ar", 3 "fa", 4 "ta"; 0 and 1 the code passed in; anything else the
    // code or the interface language.
    QString rakamlariDileGoreCevir(const std::optional<QString>& kod, const QString& metin,
                                   int sayisSistemiType = 0) const;
    // The digits 0-9 of a target ("ar", "fa", "ta"), or none.
    static const char16_t* rakamTablosu(const QString& hedef);

    QCoro::Task<> dilCevirileriniYukle(std::optional<DilEtiketi> locale, bool isArayuzuYenidenCiz = true);
    QCoro::Task<> arayuzuYenidenCiz();
    // The language table's entry of the interface locale; without one, the table's English
    // entry, marked as the system fallback (the mark stays on that entry for the run).
    DilData* getKullanimdakiDilData() const;
    QCoro::Task<> karsilamaEkraninaGit();
    // No store page on this platform.
    std::optional<QString> getMagazaUrl() const { return std::nullopt; }

    int uygulamaNo = 0;
    QString uygulamaAdi;
    DilBase* dil = nullptr;
    std::optional<DilEtiketi> sistemLocale;
    bool latinRakam = true;
    KarsilamaCallback karsilamaCallback;
    EsitleCallback esitleCallback;

    // The platform's light or dark preference (tests replace it).
    static void setPlatformParlaklik(std::function<Parlaklik()> kaynak);

    // Tests: back to the state of a fresh process (the boxes are the store's business).
    void testIcinSifirla();

private:
    GenelAyar() = default;
    QCoro::Task<> _dilAyarlariniUygula();

    std::unique_ptr<AyarServis> _ayarServis;
    std::optional<TemaData> _aciktema;
    std::optional<TemaData> _koyutema;
    GenelAyarOlaylar _olaylar;
};
