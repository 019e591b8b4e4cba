#pragma once
// The current session (school and board), the routing to the pairing screen or
// the locked main screen, and the 10-second schedule and shutdown tick.

#include <QDateTime>
#include <QTimer>
#include <optional>
#include <qcoro/qcorotask.h>

#include "model/OkulAyarData.h"
#include "model/OkulKayitlari.h"

class OturumHelper {
public:
    OturumHelper() = delete;

    static constexpr int otomatikIslemAraligiMs = 10000;

    static OkulEntity& okulEntity();
    static TahtaEntity& tahtaEntity();
    // Set once a valid session was kept in this run; never cleared.
    static inline bool oturumGecerli = false;
    static inline std::optional<OkulAyarData> okulAyarData;

    static QCoro::Task<> uygunEkranaGit();
    // Reads the current school and board again from the store (a sync may have
    // changed them), then the school's schedule.
    static QCoro::Task<> initOkulAyarData();
    // The current school and board as the store holds them now; a record that
    // the store no longer holds leaves the current one as it is.
    static QCoro::Task<> oturumKayitlariniYenile();
    static void _initTimerOtomatikIslem();
    static bool otomatikIslemTimerVar();

    // One tick at the given local time; failures are logged, never thrown.
    static void otomatikIslem(const QDateTime& simdiYerel);

    // Called once per run after the first session, with the USB watch.
    static inline std::function<void()> usbIzlemeyiBaslat;

    static void testIcinSifirla();

private:
    static void _otomatikIslem(const QDateTime& simdiYerel);
};
