/*
 * Loads the school's users and then its messages. The users are kept to resolve sender names, and
 * the messages go to the shared sorted-list base, which searches, sorts and shows them. Each row
 * carries its index among all records, so a tap maps back to the message and opens its detail
 * screen with the sender's name. The title follows the record count through the connected signal.
 */
#include "view/mesaj/MesajListeController.h"

#include "Dil.h"
#include "Veritabani.h"
#include "extension/StringExtension.h"
#include "helper/OturumHelper.h"
#include "io/ZamanHelper.h"
#include "view/ana/MesajIcerik.h"
#include "view/mesaj/MesajDetayController.h"
#include "view/mesaj/MesajSiralamaWidget.h"
#include "widget/Navigasyon.h"

MesajListeController::MesajListeController(QObject* parent) : SiraliListeController(parent) {
    // The count in the title changes with the rows shown, so the title property is announced again
    // whenever the count changes.
    connect(this, &ListeControllerTaban::kayitSayisiChanged, this, &MesajListeController::baslikDegisti);
}

EkranTanim MesajListeController::ekran() {
    EkranTanim e;
    e.tur = QString::fromLatin1(tur);
    e.kaynak = QUrl(QStringLiteral("qrc:/virelodesktop/view/mesaj/MesajListeEkran.qml"));
    e.controller = new MesajListeController;
    return e;
}

// Started as a background task, so the screen does not wait for the load.
void MesajListeController::yuklendi() { gorev::baslat(yukle(), QStringLiteral("MesajListeController->yuklendi")); }

QCoro::Task<> MesajListeController::yukle() {
    // After each await the guard shows whether the controller was destroyed in the meantime; once
    // it is gone, no member may be touched.
    QPointer<MesajListeController> ben(this);
    Yukleniyor yukleniyor(this);
    Veritabani& vt = Veritabani::inst();
    const qint64 okulId = OturumHelper::tahtaEntity().d;
    // The users load first, so sender names can be resolved when the rows are built.
    auto kullanicilar = co_await vt.okulKullanici().listeleOkul(okulId);
    if (!ben) co_return;
    _kullanicilar = std::move(kullanicilar);
    auto mesajlar = co_await vt.mesaj().listeleOkul(okulId);
    if (!ben) co_return;
    // This also rebuilds the row-number index; sirala without an argument sorts all records.
    setTumKayitlar(std::move(mesajlar));
    co_await sirala();
}

QString MesajListeController::baslik() const { return Dil::inst().mesajlar; }

bool MesajListeController::isEslesiyor(const MesajEntity& m, const QString& aranan) const {
    // The raw body: a document is searched over its operations' text as stored.
    return m.e.toUpper().contains(aranan.toUpper());
}

GorunumTanim MesajListeController::siralamaWidget(QObject* sahip, int deger, std::function<void(int)> onChanged) const {
    return MesajSiralamaWidget::olustur(sahip, deger, std::move(onChanged));
}

// A linear scan over the users, so its cost grows with the number of users.
std::shared_ptr<OkulKullaniciEntity> MesajListeController::getKullanici(qint64 kullaniciId) const {
    for (const auto& k : _kullanicilar)
        if (k->d == kullaniciId) return k;
    return nullptr;
}

QString MesajListeController::gonderenAdi(const MesajEntity& m) const {
    // The message's d field is looked up as the sender's user id.
    auto k = getKullanici(m.d);
    return k ? k->e : QString();
}

QString MesajListeController::getMesajText(const MesajEntity& m) {
    // An empty body returns at once, before any parsing.
    if (m.e.isEmpty()) return {};
    // A document that does not read gives an empty title; its row shows all the same.
    if (MesajIcerik::isZengin(m.e)) return MesajIcerik::ozetMetin(m.e);
    return StringExtension::ozet(m.e);
}

QVariant MesajListeController::satirVerisi(const std::shared_ptr<MesajEntity>& m) const {
    // "no" is the index among all records, not the position in the shown, filtered list;
    // onItemTiklandi(int) expects exactly this value back.
    return QVariantMap{{QStringLiteral("no"), siraNo(m)},
                       {QStringLiteral("baslik"), getMesajText(*m)},
                       {QStringLiteral("gonderen"), gonderenAdi(*m)},
                       {QStringLiteral("yas"), ZamanHelper::getKalanGecenSure(m->zaman)}};
}

void MesajListeController::ayarlariAc() { gorev::baslat(ayarDialog(), QStringLiteral("MesajListeController->ayarDialog")); }

void MesajListeController::onItemTiklandi(int no) {
    // A number out of range yields null, and the tap is ignored.
    if (auto m = kayit(no)) onItemTiklandi(m);
}

void MesajListeController::onItemTiklandi(const std::shared_ptr<MesajEntity>& m) {
    // The sender's name is resolved now and passed on as plain text.
    Navigasyon::inst().push(MesajDetayController::ekran(m, gonderenAdi(*m)));
}
