/*
 * Registers the board program's QML pieces: the message singleton, the side menu, the screen
 * openers and the language text map once per process, and the QR image provider on every call.
 */
#include "view/MasaustuQml.h"

#include <QQmlEngine>

#include "Dil.h"
#include "view/EkranAcici.h"
#include "view/ana/MesajIcerik.h"
#include "view/ana/SolMenu.h"
#include "view/mesaj/MesajDetayController.h"
#include "view/ozel/QrResimSaglayici.h"
#include "view/ozel/WebViewController.h"
#include "widget/ArayuzMetin.h"

void MasaustuQml::kaydet(QQmlEngine& engine) {
    static bool kayitli = false;
    if (!kayitli) {
        kayitli = true;
        qmlRegisterSingletonInstance("Virelo.Masaustu", 1, 0, "MesajIcerik", &MesajIcerik::inst());
        SolMenu::kaydet();
        EkranAcici::webView = &WebViewController::ac;
        EkranAcici::mesajDetay = &MesajDetayController::ac;
        ArayuzMetin::inst().setUygulamaMetinleri([] {
            QVariantMap m;
            for (const QString& k : Dil::anahtarlar()) m.insert(k, Dil::inst().metin(k));
            return m;
        });
    }
    // Outside the guard, so this runs for each engine passed, not only the first one.
    QrResimSaglayici::kaydet(engine);
}
