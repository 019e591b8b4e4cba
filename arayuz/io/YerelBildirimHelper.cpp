/*
 * Posts the program's desktop notice over D-Bus and treats notices as allowed when the
 * notification service on the session bus has an owner or can be activated. All helper state sits
 * in one function-local Durum: the channel list, the accent colour and a shared service. That
 * service is made lazily as the D-Bus one unless setServis put another in first. init sets the
 * colour and then runs izinKontrol, which checks the service, posts a help notice when it is
 * missing and checks again, logging failures instead of throwing.
 */
#include "io/YerelBildirimHelper.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>
#include <qcoro/qcorodbus.h>
#include <stdexcept>

#include "ayar/dil/DilGenel.h"
#include "io/LogHelper.h"

namespace {

struct Durum {
    QStringList kanallar;
    QColor vurgu;
    std::shared_ptr<MasaustuBildirimServisi> servis;
};
Durum& durum() {
    static Durum d;
    return d;
}

// Both a missing bus and a D-Bus error reply become std::runtime_error, so callers only ever deal
// with exceptions.
QCoro::Task<QDBusMessage> cagir(QDBusConnection baglanti, QDBusMessage istek) {
    if (!baglanti.isConnected()) throw std::runtime_error("no D-Bus session bus");
    const QDBusMessage cevap = co_await baglanti.asyncCall(istek);
    if (cevap.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error((cevap.errorName() + QStringLiteral(": ") + cevap.errorMessage()).toStdString());
    co_return cevap;
}

QDBusMessage busCagrisi(const QString& yontem) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), yontem);
}

}  // namespace

DBusBildirimServisi::DBusBildirimServisi(QDBusConnection baglanti) : _baglanti(std::move(baglanti)) {}

QCoro::Task<bool> DBusBildirimServisi::izinVarMi() {
    QDBusMessage sahip = busCagrisi(QStringLiteral("NameHasOwner"));
    sahip << servisAdi;
    const QDBusMessage c1 = co_await cagir(_baglanti, sahip);
    if (!c1.arguments().isEmpty() && c1.arguments().first().toBool()) co_return true;
    const QDBusMessage c2 = co_await cagir(_baglanti, busCagrisi(QStringLiteral("ListActivatableNames")));
    co_return !c2.arguments().isEmpty() && c2.arguments().first().toStringList().contains(servisAdi);
}

QCoro::Task<> DBusBildirimServisi::bildir(int id, QString kanal, QString baslik, QString govde) {
    QDBusMessage istek =
        QDBusMessage::createMethodCall(servisAdi, nesneYolu, QStringLiteral("org.freedesktop.Notifications"),
                                       QStringLiteral("Notify"));
    QVariantMap ipuclari;
    ipuclari.insert(QStringLiteral("x-kanal"), kanal);
    // The arguments follow the Notify signature: application name, replaces_id, an empty icon,
    // summary, body, no actions, hints carrying the channel, and -1 to leave the expiry to the
    // server.
    istek << QStringLiteral("Virelo Desktop") << static_cast<uint>(id) << QString() << baslik << govde << QStringList()
          << ipuclari << static_cast<int>(-1);
    co_await cagir(_baglanti, istek);
}

MasaustuBildirimServisi& YerelBildirimHelper::servis() {
    auto& s = durum().servis;
    if (!s) s = std::make_shared<DBusBildirimServisi>();
    return *s;
}

void YerelBildirimHelper::setServis(std::shared_ptr<MasaustuBildirimServisi> s) { durum().servis = std::move(s); }

void YerelBildirimHelper::testIcinSifirla() { durum() = Durum{}; }

const QStringList& YerelBildirimHelper::kanallar() { return durum().kanallar; }
QColor YerelBildirimHelper::vurguRengi() { return durum().vurgu; }

QCoro::Task<> YerelBildirimHelper::init() {
    durum().vurgu = QColor::fromRgba(vurguRengiDegeri);
    co_await izinKontrol();
}

QCoro::Task<> YerelBildirimHelper::izinKontrol() {
    try {
        servis();
        // Holding a copy of the pointer keeps the service alive across the awaits, even if
        // setServis or testIcinSifirla replaces it in the meantime.
        std::shared_ptr<MasaustuBildirimServisi> s = durum().servis;
        if (co_await s->izinVarMi()) co_return;
        co_await goster(DilGenel::inst().yardim, DilGenel::inst().yardimMenusuOgretici);
        if (co_await s->izinVarMi()) co_return;
        // Phones would ask for the permission here; the desktop has nothing to ask.
    } catch (const std::exception& e) {
        LogHelper::inst().ekle(QString::fromStdString(e.what()), QStringLiteral("YerelBildirimHelper->_izinIslemleri"));
    }
}

QCoro::Task<> YerelBildirimHelper::goster(QString baslik, QString govde) {
    QStringList& k = durum().kanallar;
    if (!k.contains(izinKanali)) k << izinKanali;
    // The channel is appended only once, so with this single channel it sits at index 0 and the id
    // is 3; a repeated notice therefore replaces the earlier one.
    const int id = static_cast<int>(k.indexOf(izinKanali)) + 3;
    servis();
    std::shared_ptr<MasaustuBildirimServisi> s = durum().servis;
    co_await s->bildir(id, izinKanali, baslik, govde);
}
