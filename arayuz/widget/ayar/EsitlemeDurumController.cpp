/*
 * Backs the sync-now tile. Reads of the last sync time are numbered, so only the newest read is
 * stored. A tap runs esitle without waiting for it: it asks for the kind of sync and confirms kind
 * 3. It then sets a busy flag on the owner object's named property and runs the program's sync
 * callback. Afterwards it rereads the time and clears the flag, also when the callback throws.
 * Interface-text changes trigger a reread.
 */
#include "widget/ayar/EsitlemeDurumController.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "ayar/GenelAyar.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "io/ZamanHelper.h"
#include "io/servis/esitleme/EsitlemeServis.h"
#include "widget/ArayuzMetin.h"
#include "widget/bildirim/Bildirim.h"
#include "widget/dialog/Dialoglar.h"

namespace {

// The flag is the screen's: it is set only while the screen is still there.
void mesgulYap(const QPointer<QObject>& sahip, const QString& ozellik, bool deger) {
    // setProperty takes a char name, hence the UTF-8 bytes; on an object with no such declared
    // property Qt adds a dynamic one.
    if (sahip) sahip->setProperty(ozellik.toUtf8().constData(), deger);
}

}  // namespace

EsitlemeDurumController::EsitlemeDurumController(QObject* parent) : QObject(parent) {
    connect(&ArayuzMetin::inst(), &ArayuzMetin::degisti, this, &EsitlemeDurumController::yenile);
    // Until the first read finishes there is no time, so altBaslikVar is false and the second line
    // is empty.
    yenile();
}

QString EsitlemeDurumController::baslik() const { return DilGenel::inst().simdiEsitle; }

QString EsitlemeDurumController::altBaslik() const {
    // A time of zero also counts as none.
    if (!altBaslikVar()) return {};
    return ZamanHelper::getTarihUzunFromTimeSpan(*_sonEsitleme);
}

void EsitlemeDurumController::setYukleniyorSahibi(QObject* o) {
    if (o == _sahip) return;
    _sahip = o;
    emit yukleniyorSahibiDegisti();
}

void EsitlemeDurumController::setYukleniyorOzelligi(const QString& ad) {
    // An empty name is ignored, so the previous name stays in use.
    if (ad == _ozellik || ad.isEmpty()) return;
    _ozellik = ad;
    emit yukleniyorSahibiDegisti();
}

QCoro::Task<> EsitlemeDurumController::yenileVeBekle() {
    if (!GenelAyar::inst().isHazir()) co_return;
    // If reads 1 and 2 are in flight and read 1 returns last, its number no longer equals _okumaNo
    // (2), so it is dropped.
    const quint64 no = ++_okumaNo;
    QPointer<EsitlemeDurumController> ben(this);
    const qint64 deger = co_await EsitlemeServis::inst().getSonEsitlemeUtc();
    // A later read, or the tile gone, wins over this one.
    if (!ben || no != _okumaNo) co_return;
    _sonEsitleme = deger;
    emit degisti();
}

void EsitlemeDurumController::yenile() {
    // Emitted first so texts such as the title refresh at once, before the read returns.
    emit degisti();
    gorev::baslat(yenileVeBekle(), QStringLiteral("EsitlemeDurumWidget->build"));
}

QCoro::Task<> EsitlemeDurumController::esitle() {
    GenelAyar& g = GenelAyar::inst();
    // With no sync callback there is an error notice and a reread, and no dialog.
    if (!g.esitleCallback) {
        Bildirim::hata(QString::fromUtf8(tanimsizMesaj));
        yenile();
        co_return;
    }
    const GenelAyar::EsitleCallback esitleyici = g.esitleCallback;
    if (!esitleyici) throw std::runtime_error(eksikMesaj);

    const DilGenel& d = DilGenel::inst();
    const std::vector<std::shared_ptr<MenuEleman>> turler{
        std::make_shared<MenuEleman>(MenuEleman{1, d.esitleGuncelVeriler, std::nullopt}),
        std::make_shared<MenuEleman>(MenuEleman{2, d.esitleTumVeriler, std::nullopt}),
        std::make_shared<MenuEleman>(MenuEleman{3, d.esitleTumVerilieriSilipSunucudanIndir, std::nullopt}),
    };
    QPointer<EsitlemeDurumController> ben(this);
    // The first kind is preselected; a cancel gives null.
    const auto secilen = co_await ListeDialog::radioDialog(d.esitlemeTuru, turler, turler.front(), d.iptal, d.tamam);
    if (!secilen || !ben) co_return;
    const int yontem = secilen->deger;

    if (yontem == 3) {
        const DilGenel& dd = DilGenel::inst();
        OnayParam p;
        p.baslik = dd.uyari;
        p.mesaj = dd.sunucudanIndirYerelSilUyari + QStringLiteral(". ") + dd.devamEtmekIstediginizdenEminMisiniz;
        p.olumsuzYazi = dd.iptal;
        p.olumluYazi = dd.devamEt;
        p.ekOnaySayisi = 10;
        const bool evet = co_await Dialoglar::goster(p);
        // Checked again because the tile may have been destroyed while the confirmation was open.
        if (!evet || !ben) co_return;
    }

    // Copied before the sync, so the flag is cleared on the same object and property it was set
    // on, even if those properties change during the sync.
    const QPointer<QObject> sahip = _sahip;
    const QString ozellik = _ozellik;
    mesgulYap(sahip, ozellik, true);
    // The busy overlay covers the settings screen: it must come off whatever the sync does.
    try {
        co_await esitleyici(true, yontem);
    } catch (...) {
        mesgulYap(sahip, ozellik, false);
        if (ben) ben->yenile();
        // Rethrown after the cleanup, so the task runner still sees the failure.
        throw;
    }
    // On success the reread starts before the flag comes off.
    if (ben) ben->yenile();
    mesgulYap(sahip, ozellik, false);
}

void EsitlemeDurumController::tiklandi() {
    gorev::baslat(esitle(), QStringLiteral("_EsitlemeDurumWidgetState->esitle"));
}
