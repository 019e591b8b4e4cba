/*
 * Runs the link list screen on the shared sorted-list base. ekran builds the screen definition,
 * and yuklendi starts loading the school's links from the database into the base, then sorts them.
 * satirVerisi turns each record into the row map the QML reads. A tapped row opens its address
 * through the web view hook when one is set.
 */
#include "view/link/LinkListeController.h"

#include "Dil.h"
#include "Veritabani.h"
#include "helper/OturumHelper.h"
#include "view/EkranAcici.h"
#include "view/link/LinkSiralamaWidget.h"
#include "widget/Navigasyon.h"

LinkListeController::LinkListeController(QObject* parent) : SiraliListeController(parent) {
    // The title is re-read whenever the record count changes.
    connect(this, &ListeControllerTaban::kayitSayisiChanged, this, &LinkListeController::baslikDegisti);
}

EkranTanim LinkListeController::ekran() {
    EkranTanim e;
    e.tur = QString::fromLatin1(tur);
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/link/LinkListeEkran.qml"));
    e.controller = new LinkListeController;
    return e;
}

void LinkListeController::yuklendi() { gorev::baslat(yukle(), QStringLiteral("LinkListeController->yuklendi")); }

QCoro::Task<> LinkListeController::yukle() {
    QPointer<LinkListeController> ben(this);
    // The Yukleniyor object lives until the coroutine ends, so it spans both the query and the
    // sort.
    Yukleniyor yukleniyor(this);
    auto linkler = co_await Veritabani::inst().link().listeleOkul(OturumHelper::tahtaEntity().d);
    // The controller may be gone after the query; nothing is set in that case.
    if (!ben) co_return;
    setTumKayitlar(std::move(linkler));
    co_await sirala();
}

QString LinkListeController::baslik() const { return Dil::inst().linkler; }

GorunumTanim LinkListeController::siralamaWidget(QObject* sahip, int deger, std::function<void(int)> onChanged) const {
    return LinkSiralamaWidget::olustur(sahip, deger, std::move(onChanged));
}

QString LinkListeController::ikonMetni(qint64 kodNoktasi) {
    // The code point comes from the service: nothing for one that is not a character.
    if (kodNoktasi <= 0 || kodNoktasi > 0x10FFFF || (kodNoktasi >= 0xD800 && kodNoktasi <= 0xDFFF)) return {};
    const char32_t c = char32_t(kodNoktasi);
    return QString::fromUcs4(&c, 1);
}

QVariant LinkListeController::satirVerisi(const std::shared_ptr<LinkEntity>& k) const {
    return QVariantMap{{QStringLiteral("no"), siraNo(k)},
                       {QStringLiteral("baslik"), k->d},
                       {QStringLiteral("adres"), k->e},
                       {QStringLiteral("ikon"), ikonMetni(k->f)}};
}

void LinkListeController::ayarlariAc() { gorev::baslat(ayarDialog(), QStringLiteral("LinkListeController->ayarDialog")); }

void LinkListeController::onItemTiklandi(int no) {
    // A number with no record is ignored.
    if (auto k = kayit(no)) onItemTiklandi(*k);
}

void LinkListeController::onItemTiklandi(const LinkEntity& k) {
    // Without a web view hook the tap does nothing; the record's e is passed as the address and d
    // as the title.
    if (EkranAcici::webView) EkranAcici::webView(k.e, k.d);
}
