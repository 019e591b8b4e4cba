/*
 * Defines the concrete picker tiles on top of RadioListAyarController. Each constructor passes
 * tanimla a title getter, a row builder, a save action and an icon, then sets the starting value.
 * The program-wide tiles read their starting value from the settings, and their save action writes
 * through an AyarServis setter and starts an interface redraw. The per-list tiles only emit
 * secildi. Their second constructor sets them up at once, and gorunum wraps a new one with the
 * generic tile's QML source. qmlTurleriniKaydet registers every type for QML.
 */
#include "widget/ayar/AyarWidgetlari.h"

#include <QQmlEngine>
#include <initializer_list>
#include <utility>

#include "ayar/GenelAyar.h"
#include "ayar/dil/DilAyarController.h"
#include "ayar/dil/DilAyarWidgetController.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "widget/ayar/EsitlemeDurumController.h"

namespace {

using Elemanlar = RadioListAyarController::Elemanlar;

// Rows of (value, text key), the texts read now.
Elemanlar satirlar(std::initializer_list<std::pair<int, const char*>> l) {
    // Each (value, key) pair becomes a row with no subtitle. Texts are looked up when this runs,
    // so calling it inside a row builder picks up the current language on each rebuild.
    Elemanlar v;
    for (const auto& [deger, anahtar] : l)
        v.push_back(std::make_shared<MenuEleman>(
            MenuEleman{deger, DilGenel::inst().metin(QString::fromLatin1(anahtar)), std::nullopt}));
    return v;
}

std::function<QString()> metni(const char* anahtar) {
    // Captures the key pointer, not the text; the callers pass string literals, which live for the
    // whole program.
    return [anahtar] { return DilGenel::inst().metin(QString::fromLatin1(anahtar)); };
}

// A program-wide setting of group -1; 0 before the settings are open.
int ayarDegeri(int anahtar) {
    GenelAyar& g = GenelAyar::inst();
    return g.isHazir() ? int(g.ayarServis().getAyarInt(anahtar, -1, 0)) : 0;
}

// Stores the value and rebuilds every view so that it takes effect.
std::function<void(int)> kaydedici(void (AyarServis::*setter)(qint64)) {
    // setter is a member-function pointer called on the settings service. The tile already set its
    // own value before this runs (see dokunuldu), and the redraw runs as a detached task.
    return [setter](int deger) {
        GenelAyar& g = GenelAyar::inst();
        (g.ayarServis().*setter)(deger);
        gorev::baslat(g.arayuzuYenidenCiz(), QStringLiteral("GenelAyar->arayuzuYenidenCiz"));
    };
}

// The ten-digit sample whose converted forms become the number-system rows' subtitles.
const QString kOrnek = QStringLiteral("0-1-2-3-4-5-6-7-8-9");

}  // namespace

MetinOlcekController::MetinOlcekController(QObject* parent) : RadioListAyarController(parent) {
    tanimla({metni("metinOlcekleme"),
             [] { return satirlar({{0, "sistem"}, {1, "kucuk"}, {2, "normal"}, {3, "buyuk"}, {4, "cokBuyuk"}}); },
             kaydedici(&AyarServis::setMetinOlcek), QStringLiteral("text_increase"), false});
    // The constructor runs before QML assigns properties, so a deger written in QML also goes
    // through setBaslangic and replaces this value before componentComplete calls kur.
    setBaslangic(ayarDegeri(18));
}

MetinYonuAyarController::MetinYonuAyarController(QObject* parent) : RadioListAyarController(parent) {
    tanimla({metni("metinYonu"), [] { return satirlar({{0, "dileGore"}, {1, "soldanSaga"}, {2, "sagdanSola"}}); },
             kaydedici(&AyarServis::setMetinYonu), QStringLiteral("directions"), false});
    setBaslangic(ayarDegeri(1));
}

QString SayiSistemiAyarController::rakamOrnegi(int sayiSistemi) {
    const GenelAyar& g = GenelAyar::inst();
    switch (sayiSistemi) {
        case 0: {
            // The interface language's own digits; unchanged while no locale is known.
            if (!g.isHazir() || !g.locale()) return kOrnek;
            // Case 0 converts by the interface language's code; values 1 and any unknown value
            // fall to default and stay unchanged.
            return g.rakamlariDileGoreCevir(g.dilKodu(), kOrnek);
        }
        case 2: return g.rakamlariDileGoreCevir(QStringLiteral("ar"), kOrnek, 2);
        case 3: return g.rakamlariDileGoreCevir(QStringLiteral("fa"), kOrnek, 3);
        case 4: return g.rakamlariDileGoreCevir(QStringLiteral("ta"), kOrnek, 4);
        default: return kOrnek;
    }
}

SayiSistemiAyarController::SayiSistemiAyarController(QObject* parent) : RadioListAyarController(parent) {
    tanimla({metni("sayiSistemi"),
             [] {
                 Elemanlar v = satirlar(
                     {{0, "dileGore"}, {1, "latinSayiSistemi"}, {2, "doguArap"}, {3, "farsca"}, {4, "tamilce"}});
                 // Subtitles are filled after the rows are built. The last Tanim field is true, so
                 // the tile's second line shows the chosen row's digit sample instead of its
                 // title.
                 for (auto& e : v) e->altBaslik = rakamOrnegi(e->deger);
                 return v;
             },
             kaydedici(&AyarServis::setSayiSistemi), QStringLiteral("looks_two"), true});
    setBaslangic(ayarDegeri(2));
}

TemaAyarController::TemaAyarController(QObject* parent) : RadioListAyarController(parent) {
    tanimla({metni("tema"), [] { return satirlar({{0, "sistem"}, {1, "parlak"}, {2, "koyu"}}); },
             kaydedici(&AyarServis::setTema), QStringLiteral("invert_colors"), false});
    setBaslangic(ayarDegeri(4));
}

GorunurlukTypeController::GorunurlukTypeController(QObject* parent) : RadioListAyarController(parent) {
    // The title reads _baslik, which is empty until the second constructor or setBaslikMetni sets
    // it; choosing only emits secildi and stores nothing.
    tanimla({[this] { return _baslik; }, [] { return satirlar({{0, "goster"}, {1, "gosterme"}}); },
             [this](int d) { emit secildi(d); }, QStringLiteral("visibility"), false});
}

GorunurlukTypeController::GorunurlukTypeController(QString baslik, int deger, std::function<void(int)> onChanged,
                                                   QObject* parent)
    : GorunurlukTypeController(parent) {
    _baslik = std::move(baslik);
    // The callback runs with this tile as its context, so it stops once the tile is deleted; a
    // null callback is not connected.
    if (onChanged) connect(this, &GorunurlukTypeController::secildi, this, std::move(onChanged));
    setBaslangic(deger);
    // Set up here because a tile made in C++ gets no componentComplete from QML.
    kur();
}

void GorunurlukTypeController::setBaslikMetni(const QString& b) {
    if (b == _baslik) return;
    _baslik = b;
    // degisti also drives baslik, so the shown title follows.
    emit degisti();
}

GorunumTanim GorunurlukTypeController::gorunum(QString baslik, int deger, std::function<void(int)> onChanged) {
    // Made without a parent; sahiplen lets the view that shows it take ownership.
    auto* c = new GorunurlukTypeController(std::move(baslik), deger, std::move(onChanged));
    // The view gets the controller through its property map under "controller".
    return {ayarwidget::radioListKaynak(), {{QStringLiteral("controller"), QVariant::fromValue<QObject*>(c)}}};
}

SiralamaYonTypeController::SiralamaYonTypeController(QObject* parent) : RadioListAyarController(parent) {
    tanimla({metni("siralamaYonu"), [] { return satirlar({{0, "artan"}, {1, "azalan"}}); },
             [this](int d) { emit secildi(d); }, QStringLiteral("sort_by_alpha"), false});
}

SiralamaYonTypeController::SiralamaYonTypeController(int deger, std::function<void(int)> onChanged, QObject* parent)
    : SiralamaYonTypeController(parent) {
    // Same wiring as the visibility tile: a connection with the tile as context, then immediate
    // setup.
    if (onChanged) connect(this, &SiralamaYonTypeController::secildi, this, std::move(onChanged));
    setBaslangic(deger);
    kur();
}

GorunumTanim SiralamaYonTypeController::gorunum(int deger, std::function<void(int)> onChanged) {
    auto* c = new SiralamaYonTypeController(deger, std::move(onChanged));
    return {ayarwidget::radioListKaynak(), {{QStringLiteral("controller"), QVariant::fromValue<QObject*>(c)}}};
}

QUrl ayarwidget::radioListKaynak() { return QUrl(QStringLiteral("qrc:/arayuz/widget/ayar/RadioListAyarWidget.qml")); }

void ayarwidget::qmlTurleriniKaydet(const char* uri) {
    // QML may name this base type but cannot create it.
    qmlRegisterUncreatableType<RadioListAyarController>(uri, 1, 0, "RadioListAyarController", "made by a tile");
    qmlRegisterType<MetinOlcekController>(uri, 1, 0, "MetinOlcekController");
    qmlRegisterType<MetinYonuAyarController>(uri, 1, 0, "MetinYonuAyarController");
    qmlRegisterType<SayiSistemiAyarController>(uri, 1, 0, "SayiSistemiAyarController");
    qmlRegisterType<TemaAyarController>(uri, 1, 0, "TemaAyarController");
    qmlRegisterType<GorunurlukTypeController>(uri, 1, 0, "GorunurlukTypeController");
    qmlRegisterType<SiralamaYonTypeController>(uri, 1, 0, "SiralamaYonTypeController");
    qmlRegisterType<EsitlemeDurumController>(uri, 1, 0, "EsitlemeDurumController");
    qmlRegisterType<DilAyarWidgetController>(uri, 1, 0, "DilAyarWidgetController");
    // Uncreatable in QML; instances come from C++.
    qmlRegisterUncreatableType<DilAyarController>(uri, 1, 0, "DilAyarController", "made by DilAyarController::ekran");
}
