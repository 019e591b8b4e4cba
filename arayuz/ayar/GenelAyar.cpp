/*
 * Holds the process-wide settings. init opens the general boxes, stores the theme colours, the
 * language table and the welcome callback, and creates the AyarServis; most getters read that
 * store on every call, so they throw logic_error before init. The locale is taken from box "dl"
 * first and the platform locale second; text direction, digit set and theme come from stored
 * settings, with the language as the fallback. A language change loads the general table, then the
 * program's table, then the toolkit locale and translator, and asks every view to redraw through
 * the signal object.
 */
#include "ayar/GenelAyar.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTranslator>
#include <stdexcept>

#include "ayar/SistemHelper.h"
#include "ayar/dil/DilData.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "helpers/LocaleHelper.h"
#include "io/servis/cihaz/CihazServis.h"
#include "io/veritabani/GenelKutuServis.h"
#include "view/yuzenDugme/YuzenDugmeServis.h"

namespace {

// 0-9 per target. "ar" mixes the Extended Arabic-Indic digits with the
// Arabic-Indic 4, 5 and 6, the forms the boards have always shown.
constexpr char16_t kArapca[] = {0x06F0, 0x06F1, 0x06F2, 0x06F3, 0x0664, 0x0665, 0x0666, 0x06F7, 0x06F8, 0x06F9};
constexpr char16_t kFarsca[] = {0x06F0, 0x06F1, 0x06F2, 0x06F3, 0x06F4, 0x06F5, 0x06F6, 0x06F7, 0x06F8, 0x06F9};
constexpr char16_t kTamilce[] = {0x0BE6, 0x0BE7, 0x0BE8, 0x0BE9, 0x0BEA, 0x0BEB, 0x0BEC, 0x0BED, 0x0BEE, 0x0BEF};

// Empty until setPlatformParlaklik fills it; while empty, brightness uses the palette rule below.
std::function<Parlaklik()>& platformParlaklik() {
    static std::function<Parlaklik()> k;
    return k;
}

// Without a GUI application the result is light; otherwise a window colour with lightness below
// 128 on the 0–255 scale counts as dark, so a lightness of 40 gives koyu.
Parlaklik varsayilanPlatformParlaklik() {
    if (!qGuiApp) return Parlaklik::acik;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? Parlaklik::koyu : Parlaklik::acik;
}

// Digit setting 2, 3 or 4 names a fixed digit set; 0, 1 and any other value name none.
std::optional<QString> sayiSistemiHedefi(qint64 tip) {
    switch (tip) {
        case 2: return QStringLiteral("ar");
        case 3: return QStringLiteral("fa");
        case 4: return QStringLiteral("ta");
        default: return std::nullopt;
    }
}

// The toolkit's own words (a text field's menu, its dialogs) and its number and date
// formats follow the interface language; its translations are the system's, where it
// has them, and English otherwise.
void aracKitiDiliniAyarla(const std::optional<DilEtiketi>& l) {
    // With no locale the toolkit gets English.
    const QLocale locale(l ? l->etiket() : QStringLiteral("en"));
    QLocale::setDefault(locale);
    // Without an application object only the default locale changes and no translator is
    // installed.
    if (!QCoreApplication::instance()) return;
    // Owned by the application, so it goes with it.
    static QPointer<QTranslator> kurulu;
    auto* yeni = new QTranslator(QCoreApplication::instance());
    // When no toolkit translation exists for the locale, the new translator is discarded and the
    // toolkit keeps its English texts.
    if (!yeni->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete yeni;
        yeni = nullptr;
    }
    delete kurulu;  // leaves the application's translators as it goes
    if (yeni) QCoreApplication::installTranslator(yeni);
    kurulu = yeni;
}

// Only the language part is normalised; script and country are kept as given.
DilEtiketi normallestir(DilEtiketi e) {
    e.dil = LocaleHelper::dilKoduNormallestir(e.dil);
    return e;
}

}  // namespace

GenelAyar& GenelAyar::inst() {
    static GenelAyar g;
    return g;
}

QCoro::Task<> GenelAyar::init(std::optional<TemaData> aciktema, KarsilamaCallback karsilama,
                              std::optional<TemaData> koyutema, DilBase* dilTablosu) {
    // The boxes are open before the store exists, so isHazir turns true only once settings can be
    // read.
    co_await GenelKutuServis::init();
    dil = dilTablosu;
    _aciktema = aciktema.value_or(TemaData{Qt::white, QColor::fromRgba(0xFFF6F6F6)});
    _koyutema = koyutema.value_or(TemaData{Qt::white, QColor::fromRgba(0x1F000000)});
    // servisleriBaslat passes this number to device registration, so init must run before
    // servisleriBaslat.
    uygulamaNo = 8;
    uygulamaAdi = QStringLiteral("Virelo Desktop");
    karsilamaCallback = std::move(karsilama);
    _ayarServis = std::make_unique<AyarServis>();
    co_await YuzenDugmeServis::inst().baslat();
}

QCoro::Task<> GenelAyar::servisleriBaslat() {
    co_await CihazServis::inst().init(uygulamaNo);
    // The bars are reset in the background and not awaited, so servisleriBaslat can return before
    // the reset finishes.
    gorev::baslat(SistemHelper::kaplamalariSifirla(), QStringLiteral("GenelAyar->servisleriBaslat"));
    co_return;
}

AyarServis& GenelAyar::ayarServis() {
    if (!_ayarServis) throw std::logic_error("GenelAyar.ayarServis read before GenelAyar.init");
    return *_ayarServis;
}

// Reuses the non-const check; nothing is modified.
const AyarServis& GenelAyar::ayarServis() const { return const_cast<GenelAyar*>(this)->ayarServis(); }

std::optional<DilEtiketi> GenelAyar::locale() const {
    // While the boxes are closed, only the platform locale can answer.
    if (GenelKutuServis::isAcik()) {
        const auto kayitlar = GenelKutuServis::dl().degerler();
        if (!kayitlar.empty()) {
            // Only the first record counts; a missing script or country becomes an empty string.
            const auto& k = kayitlar.front();
            return normallestir({k->languageCode, k->scriptCode.value_or(QString()), k->countryCode.value_or(QString())});
        }
    }
    return sistemLocale;
}

QString GenelAyar::dilKodu() const {
    const auto l = locale();
    return l ? LocaleHelper::dilKoduNormallestir(l->dil) : QString();
}

QCoro::Task<> GenelAyar::setSistemLocale(DilEtiketi yeni) {
    // The first call only records the platform locale. Later calls leave sistemLocale as it is and
    // reapply the digit choice and translations from the stored settings.
    if (!sistemLocale) {
        sistemLocale = normallestir(std::move(yeni));
        co_return;
    }
    co_await _dilAyarlariniUygula();
}

QCoro::Task<> GenelAyar::_dilAyarlariniUygula() {
    // Setting 1 means Latin digits and 2 to 4 mean native digits. With 0 the language decides:
    // "fa" gives latinRakam false and "en" gives true.
    const qint64 sayiSistemi = ayarServis().sayiSistemi();
    if (sayiSistemi != 0) {
        latinRakam = sayiSistemi == 1;
    } else {
        static const QSet<QString> kendiRakamli = {"ar", "fa", "ta"};
        latinRakam = !kendiRakamli.contains(dilKodu());
    }
    // false: the caller decides whether to redraw.
    co_await dilCevirileriniYukle(locale(), false);
}

Qt::LayoutDirection GenelAyar::textDirection() const {
    // 1 forces left-to-right, 2 forces right-to-left, and any other value follows the language
    // list below.
    switch (ayarServis().metinYonu()) {
        case 1: return Qt::LeftToRight;
        case 2: return Qt::RightToLeft;
        default: break;
    }
    static const QSet<QString> sagdanSola = {"ar", "fa", "he", "ps", "ur"};
    return sagdanSola.contains(dilKodu()) ? Qt::RightToLeft : Qt::LeftToRight;
}

Parlaklik GenelAyar::brightness() const {
    switch (ayarServis().tema()) {
        // Theme 0 follows the platform, 2 is dark, and 1 or any other value is light.
        case 0: return platformParlaklik() ? platformParlaklik()() : varsayilanPlatformParlaklik();
        case 2: return Parlaklik::koyu;
        default: return Parlaklik::acik;
    }
}

TemaModu GenelAyar::themeMode() const {
    switch (ayarServis().tema()) {
        case 2: return TemaModu::koyu;
        case 1: return TemaModu::acik;
        default: return TemaModu::sistem;
    }
}

const TemaData& GenelAyar::tema() const {
    // The optionals are empty before init, so reading the theme then throws.
    if (!_aciktema || !_koyutema) throw std::logic_error("GenelAyar.tema read before GenelAyar.init");
    return brightness() == Parlaklik::koyu ? *_koyutema : *_aciktema;
}

// These settings count 0 as on.
bool GenelAyar::isSesAcik() const { return ayarServis().sesliBildirim() == 0; }
bool GenelAyar::isEkranAlintisi() const { return ayarServis().ekranAlintisi() == 0; }

const char16_t* GenelAyar::rakamTablosu(const QString& hedef) {
    if (hedef == QLatin1String("ar")) return kArapca;
    if (hedef == QLatin1String("fa")) return kFarsca;
    if (hedef == QLatin1String("ta")) return kTamilce;
    return nullptr;
}

QString GenelAyar::toStringDil(const QString& metin) const {
    // While latinRakam is true, text passes through unchanged whatever the digit setting says;
    // _dilAyarlariniUygula is what clears it.
    if (metin.isEmpty() || latinRakam) return metin;
    const qint64 tip = ayarServis().sayiSistemi();
    std::optional<QString> hedef = sayiSistemiHedefi(tip);
    // With setting 0 the target is the language itself, so a "ta" locale gives Tamil digits. With
    // setting 1 the target stays empty and the text is left unchanged.
    if (tip == 0 && locale()) hedef = dilKodu();
    return rakamlariDileGoreCevir(hedef, metin);
}

QString GenelAyar::rakamlariDileGoreCevir(const std::optional<QString>& kod, const QString& metin,
                                          int sayisSistemiType) const {
    if (metin.isEmpty()) return metin;
    std::optional<QString> r = kod;
    // r only checks that some language exists. For types 0 and 1 the target is kod itself, so a
    // null kod with an "ar" locale still leaves the text unchanged.
    if (!r && locale()) r = dilKodu();
    if (!r || r->isEmpty()) return metin;

    std::optional<QString> hedef;
    if (sayisSistemiType == 0 || sayisSistemiType == 1)
        hedef = kod;
    else if (auto h = sayiSistemiHedefi(sayisSistemiType))
        hedef = h;
    else
        hedef = r;
    // A target other than "ar", "fa" or "ta" has no table, and the text comes back unchanged.
    const char16_t* tablo = hedef ? rakamTablosu(*hedef) : nullptr;
    if (!tablo) return metin;

    // Grapheme by grapheme, so a digit carrying a combining mark is left alone.
    QString sonuc;
    sonuc.reserve(metin.size());
    // Digits are replaced grapheme by grapheme: a digit followed by a combining mark forms a
    // grapheme of size 2 and is copied as it is.
    QTextBoundaryFinder bulucu(QTextBoundaryFinder::Grapheme, metin);
    qsizetype bas = 0;
    for (qsizetype son = bulucu.toNextBoundary(); son != -1; son = bulucu.toNextBoundary()) {
        const QStringView g = QStringView(metin).mid(bas, son - bas);
        // Each lone ASCII digit d becomes tablo[d], so "12" becomes entries 1 and 2 of the table.
        if (g.size() == 1 && g[0] >= u'0' && g[0] <= u'9')
            sonuc += QChar(tablo[g[0].unicode() - u'0']);
        else
            sonuc += g;
        bas = son;
    }
    return sonuc;
}

// The general texts load first and the program's table second, both before the toolkit is
// switched. The redraw is started last and not awaited.
QCoro::Task<> GenelAyar::dilCevirileriniYukle(std::optional<DilEtiketi> yeniLocale, bool isArayuzuYenidenCiz) {
    co_await DilGenel::inst().diliYukleFromLocale(yeniLocale);
    if (dil) co_await dil->diliYukleFromLocale(yeniLocale);
    aracKitiDiliniAyarla(yeniLocale);
    if (isArayuzuYenidenCiz) gorev::baslat(arayuzuYenidenCiz(), QStringLiteral("GenelAyar->arayuzuYenidenCiz"));
}

QCoro::Task<> GenelAyar::arayuzuYenidenCiz() {
    emit _olaylar.arayuzuYenidenCizIstendi();
    co_return;
}

DilData* GenelAyar::getKullanimdakiDilData() const {
    // getDilData is looked up for the interface locale first and for plain English second.
    if (DilData* d = getDilData(locale())) return d;
    DilData* ingilizce = getDilData(DilEtiketi{QStringLiteral("en"), {}, {}});
    if (!ingilizce) throw std::logic_error("the language table has no English entry");
    // The isSistem mark makes DilAyarController prefix that row with the "System" text.
    ingilizce->isSistem = true;
    return ingilizce;
}

QCoro::Task<> GenelAyar::karsilamaEkraninaGit() {
    // The callback runs in the background; with no callback nothing happens.
    if (karsilamaCallback)
        gorev::baslat(karsilamaCallback(), QStringLiteral("GenelAyar->karsilamaEkraninaGit"));
    co_return;
}

void GenelAyar::setPlatformParlaklik(std::function<Parlaklik()> kaynak) { platformParlaklik() = std::move(kaynak); }

// Afterwards ayarServis and tema throw again until init runs.
void GenelAyar::testIcinSifirla() {
    _ayarServis.reset();
    _aciktema.reset();
    _koyutema.reset();
    dil = nullptr;
    sistemLocale.reset();
    latinRakam = true;
    karsilamaCallback = {};
    esitleCallback = {};
}
