#pragma once
// The one desktop notification of the program, over the freedesktop
// notification service (org.freedesktop.Notifications on the session bus).
// Linux asks no permission for notifications: the service being on the bus
// (running or activatable) counts as granted.

#include <QColor>
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <memory>
#include <qcoro/qcorotask.h>

// The desktop-notification seam.
class MasaustuBildirimServisi {
public:
    virtual ~MasaustuBildirimServisi() = default;
    // Throws when the platform cannot be asked.
    virtual QCoro::Task<bool> izinVarMi() = 0;
    virtual QCoro::Task<> bildir(int id, QString kanal, QString baslik, QString govde) = 0;
};

class DBusBildirimServisi : public MasaustuBildirimServisi {
public:
    static inline const QString servisAdi = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString nesneYolu = QStringLiteral("/org/freedesktop/Notifications");

    explicit DBusBildirimServisi(QDBusConnection baglanti = QDBusConnection::sessionBus());
    QCoro::Task<bool> izinVarMi() override;
    // Notify with replaces_id = id, so a repeated notice replaces the earlier one.
    QCoro::Task<> bildir(int id, QString kanal, QString baslik, QString govde) override;

private:
    QDBusConnection _baglanti;
};

class YerelBildirimHelper {
public:
    static constexpr QRgb vurguRengiDegeri = 0xFF295ACD;
    static inline const QString izinKanali = QStringLiteral("izin");

    // Sets the accent colour, then checks the permission.
    static QCoro::Task<> init();
    // Never fails; a failure is logged.
    static QCoro::Task<> izinKontrol();
    // Posts the notification on channel "izin" with id 3.
    static QCoro::Task<> goster(QString baslik, QString govde);

    static const QStringList& kanallar();
    static QColor vurguRengi();

    static MasaustuBildirimServisi& servis();
    static void setServis(std::shared_ptr<MasaustuBildirimServisi> servis);
    static void testIcinSifirla();
};
