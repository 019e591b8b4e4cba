// Screenshot tour: the shell with each dialog and list view, in light and dark,
// left-to-right and right-to-left, at text scales 1.0 and 1.4. One PNG per
// scene and look in the folder given as the only argument.

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <functional>

#include "Dil.h"
#include "ayar/dil/DilData.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "widget/AnaUygulama.h"
#include "widget/ArayuzMetin.h"
#include "widget/BildirimKatmani.h"
#include "widget/Gorunum.h"
#include "widget/Navigasyon.h"
#include "widget/bildirim/Bildirim.h"
#include "widget/dialog/Dialoglar.h"
#include "widget/liste/ListeControllerBase.h"

namespace {

// A list controller over a fixed set of names that runs its filtered results as a task.
class TurListeController : public ListeControllerBase<QString> {
public:
    // Must be filled before onReady, because both loading and searching read it.
    QList<QString> hepsi;
    // Matching ignores case by uppercasing both sides, so the typed "an" matches any name
    // containing "an" or "AN".
    void onAra(const QString& m) override {
        QList<QString> l;
        for (const QString& s : hepsi)
            if (s.toUpper().contains(m.toUpper())) l << s;
        gorev::baslat(filtrele(l), "TurListeController->onAra");
    }

protected:
    // On load the whole list is shown, unfiltered.
    void yuklendi() override { gorev::baslat(filtrele(hepsi), "TurListeController->yuklendi"); }
};

// qWait keeps processing events while it waits, so animations, coroutines and network replies keep
// moving.
void bekle(int ms) {
    QTest::qWait(ms);
}

// Runs a coroutine to its first wait and leaves it running.
template <typename T>
void baslat(QCoro::Task<T> t) {
    // The task is only handed to gorev::baslat, never awaited, so a dialog stays open for the
    // screenshot.
    gorev::baslat(std::move(t), "tur");
}

// The names of every language in dilDataListe, used both as list rows and for the languages
// screen.
QStringList adlar() {
    QStringList l;
    for (const DilData* d : dilDataListe()) l << d->ad;
    return l;
}

// ad becomes the last part of the file name; kur receives the controller of the list screen just
// opened.
struct Sahne {
    QString ad;
    std::function<void(TurListeController*)> kur;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // With no argument the images go to a screenshot-tour folder under the current directory.
    const QString cikti = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath() + "/screenshot-tour";
    QDir().mkpath(cikti);

    // Hands over a lambda that maps each Dil key to its text in whatever language Dil holds when
    // it is called.
    ArayuzMetin::inst().setUygulamaMetinleri([] {
        QVariantMap m;
        for (const QString& a : Dil::anahtarlar()) m.insert(a, Dil::inst().metin(a));
        return m;
    });

    QQmlEngine motor;
    QQuickWindow* pencere = AnaUygulama::inst().baslat(motor);
    pencere->resize(1280, 800);
    pencere->show();
    // A window that is not exposed only gives a warning; the tour still runs.
    if (!QTest::qWaitForWindowExposed(pencere)) qWarning("the window was not exposed");

    // Replaces the whole navigation stack with a fresh list screen and controller, so every scene
    // starts from the same state.
    auto listeEkrani = [](TurListeController*& c) {
        c = new TurListeController;
        c->hepsi = adlar();
        Navigasyon::inst().tumunuDegistir({"liste", QUrl("qrc:/tur/qml/TurListeEkrani.qml"), {}, c});
        bekle(50);
        c->onReady();
        // Every row in and its growth animation over.
        for (int i = 0; i < 200 && c->kayitSayisi() < c->hepsi.size(); ++i) bekle(10);
        bekle(150);
    };
    // Sends one key click per character to the main window, where the search field is expected to
    // have focus.
    auto yaz = [](const char* metin) {
        for (const char* k = metin; *k; ++k) QTest::keyClick(AnaUygulama::inst().pencere(), *k);
    };

    // Fourteen scenes; over the eight looks below that is at most 112 images, plus two in the
    // plain look.
    const std::vector<Sahne> sahneler{
        {"liste", [](TurListeController*) {}},
        {"liste-arama",
         [&](TurListeController* c) {
             c->setIsArama(true);
             bekle(100);
             yaz("an");
         }},
        {"liste-bos",
         [&](TurListeController* c) {
             c->setIsArama(true);
             bekle(100);
             yaz("zzz");
         }},
        {"yukleniyor", [](TurListeController* c) { c->setIsYukleniyor(true); }},
        {"onay",
         [](TurListeController*) {
             OnayParam p;
             p.baslik = DilGenel::inst().uyari;
             p.mesaj = Dil::inst().cihazKapatilacak + ". " + DilGenel::inst().devamEtmekIstediginizdenEminMisiniz;
             p.olumluYazi = DilGenel::inst().evet;
             p.olumsuzYazi = DilGenel::inst().iptal;
             // With two extra confirmations required, the one positive press below moves the
             // dialog to its first extra step.
             p.ekOnaySayisi = 2;
             baslat(Dialoglar::goster(p));
             bekle(50);
             // The first extra confirmation, with its count.
             static_cast<OnayDialogIstek*>(DialogHost::inst().enUstteki())->olumluBasildi();
         }},
        {"onay-ilk",
         [](TurListeController*) {
             OnayParam p;
             p.baslik = DilGenel::inst().guncellemeBulunuyor;
             p.mesaj = DilGenel::inst().uygulamayiGuncellemekIstermisiniz;
             p.olumluYazi = DilGenel::inst().guncelle;
             p.olumsuzYazi = DilGenel::inst().iptal;
             baslat(Dialoglar::goster(p));
         }},
        {"sure",
         [](TurListeController*) {
             baslat(Dialoglar::getSureDialog());
             bekle(50);
             static_cast<SureDialogIstek*>(DialogHost::inst().enUstteki())->miktarSec(15);
         }},
        {"sure-uyari",
         [](TurListeController*) {
             baslat(Dialoglar::getSureDialog());
             bekle(50);
             // Presses OK without first picking an amount, unlike the scene above.
             static_cast<SureDialogIstek*>(DialogHost::inst().enUstteki())->tamamBasildi();
         }},
        {"altmenu",
         [](TurListeController*) {
             const DilGenel& d = DilGenel::inst();
             baslat(BottomDialog::goster(d.itemAyarlariMetni(Dil::inst().linkler), std::nullopt,
                                         std::vector<BottomDialogItem>{
                                             {std::nullopt, QString("sort"), d.siralamaTuru, {}},
                                             {std::nullopt, QString("sort"), d.siralamaYonu, {}},
                                             {std::nullopt, QString("more_vert"), d.kayitSayisi, {}},
                                             {std::nullopt, QString("settings"), d.simdiEsitle, {}},
                                         }));
         }},
        {"radio",
         [](TurListeController*) {
             const DilGenel& d = DilGenel::inst();
             auto a = std::make_shared<MenuEleman>(MenuEleman{0, d.ekraninKenarinda, {}});
             auto b = std::make_shared<MenuEleman>(MenuEleman{1, d.ekraninDisinda, d.asistaniEtkinlestirmeYolu});
             auto c = std::make_shared<MenuEleman>(MenuEleman{2, d.devreDisi, {}});
             baslat(ListeDialog::radioDialog(d.asistan, {a, b, c}, b, d.iptal, d.tamam));
         }},
        {"bildirim", [](TurListeController*) { Bildirim::olumlu(DilGenel::inst().verilerEsitlendi); }},
        {"kit",
         [](TurListeController*) {
             Navigasyon::inst().push({"kit", QUrl("qrc:/tur/qml/KitEkrani.qml"), {}, nullptr});
         }},
        {"diller",
         [](TurListeController*) {
             Navigasyon::inst().push({"diller", QUrl("qrc:/tur/qml/DillerEkrani.qml"), {{"adlar", adlar()}}, nullptr});
         }},
        {"karsilama",
         [](TurListeController*) {
             Navigasyon::inst().push({"karsilama", QUrl("qrc:/tur/qml/KarsilamaEkrani.qml"), {}, nullptr});
         }},
    };

    int yazilan = 0;
    for (bool koyu : {false, true}) {
        for (bool rtl : {false, true}) {
            // Scale 2 and 4 are written into file names as 1.0 and 1.4.
            for (int olcek : {2, 4}) {
                // Right-to-left in Arabic (English texts for now, Eastern Arabic digits), else Turkish.
                const DilEtiketi dil{rtl ? "ar" : "tr", {}, {}};
                // Both loaders are only started; the 20 ms wait is all the time they get before
                // the look changes.
                gorev::baslat(DilGenel::inst().diliYukleFromLocale(dil));
                gorev::baslat(Dil::inst().diliYukleFromLocale(dil));
                bekle(20);
                Gorunum::inst().testIcinAyarla(GorunumDurum{rtl, koyu, true, olcek, rtl ? "ar" : ""});
                const QString gorunum = QString("%1-%2-%3")
                                            .arg(koyu ? "koyu" : "acik", rtl ? "rtl" : "ltr", olcek == 4 ? "1.4" : "1.0");
                for (const Sahne& s : sahneler) {
                    TurListeController* c = nullptr;
                    listeEkrani(c);
                    s.kur(c);
                    // The plain list needs only 150 ms; every other scene gets 380 ms for dialogs,
                    // pushes and notifications to finish animating.
                    bekle(s.ad == "liste" ? 150 : 380);
                    const QImage img = pencere->grabWindow();
                    const QString yol = cikti + "/" + gorunum + "-" + s.ad + ".png";
                    if (img.save(yol)) ++yazilan;
                    else qWarning("could not write %s", qPrintable(yol));
                    while (DialogHost::inst().enUstunuKapat()) bekle(10);
                    BildirimKatmani::inst().hepsiniKapat();
                    bekle(50);
                }
            }
        }
    }
    // The plain look once, for the row frames and bars that change with it.
    Gorunum::inst().testIcinAyarla(GorunumDurum{false, false, false, 2, {}});
    for (const char* sahne : {"liste", "kit"}) {
        TurListeController* c = nullptr;
        listeEkrani(c);
        if (QString(sahne) == "kit") Navigasyon::inst().push({"kit", QUrl("qrc:/tur/qml/KitEkrani.qml"), {}, nullptr});
        // A longer wait here, since the kit screen is pushed on top of the list and both have to
        // settle.
        bekle(700);
        // A failed save here is only left out of the count, without a warning.
        if (pencere->grabWindow().save(cikti + "/duz-acik-ltr-1.0-" + sahne + ".png")) ++yazilan;
    }
    // Clears navigation before the engine and window go out of scope.
    Navigasyon::inst().testIcinSifirla();
    qInfo("screenshot tour: %d images in %s", yazilan, qPrintable(cikti));
    // Exits with 1 only when no image at all could be saved.
    return yazilan > 0 ? 0 : 1;
}
