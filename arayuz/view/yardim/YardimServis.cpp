/*
 * Provides the update prompt shown at start and the version comparison it rests on.
 * guncellemeKontrol checks a daily throttle and the platform, then asks AppVersionChecker for a
 * result. It shows a dialog only when canUpdate holds, and accepting opens the store address from
 * the settings. checkUpdate never sets a new version here, so canUpdate compares the current
 * version with itself and is false.
 */
#include "view/yardim/YardimServis.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>

#include "ayar/GenelAyar.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "io/InternetHelper.h"
#include "io/ZamanHelper.h"
#include "widget/Applikasyon.h"
#include "widget/dialog/Dialoglar.h"

QString AppCheckerResult::toString() const {
    return QStringLiteral("Current Version: ") + currentVersion + QStringLiteral("\nNew Version: ") +
           newVersion.value_or(QStringLiteral("null")) + QStringLiteral("\nApp URL: ") + appURL +
           QStringLiteral("\ncan update: ") + (canUpdate() ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral("\nerror: ") + errorMessage;
}

// Compares part by part as integers, with a missing or non-numeric part counting as 0: 1.2 against
// 1.10 is true (2 < 10), 1.2 against 1.2.0 is false, and equal strings are false.
bool AppCheckerResult::_shouldUpdate(const QString& versionA, const QString& versionB) {
    const QStringList a = versionA.split(QLatin1Char('.'));
    const QStringList b = versionB.split(QLatin1Char('.'));
    const qsizetype n = std::max(a.size(), b.size());
    auto parca = [](const QStringList& l, qsizetype k) {
        if (k >= l.size()) return 0LL;
        bool ok = false;
        const qlonglong v = l[k].toLongLong(&ok);
        return ok ? v : 0LL;
    };
    for (qsizetype k = 0; k < n; ++k) {
        const auto x = parca(a, k), y = parca(b, k);
        if (x != y) return y > x;
    }
    return false;
}

QCoro::Task<AppCheckerResult> AppVersionChecker::checkUpdate() {
    AppCheckerResult r;
    r.currentVersion = QCoreApplication::applicationVersion();
    r.errorMessage = QStringLiteral("The target platform \"linux\" is not yet supported by this package.");
    co_return r;
}

YardimServis& YardimServis::inst() {
    static YardimServis s;
    return s;
}

QCoro::Task<> YardimServis::guncellemeKontrol() {
    try {
        const qint64 simdi = ZamanHelper::getTimeStamp();
        // Returns while fewer than 86400 timestamp units have passed since the prompt was last
        // shown.
        if (simdi < GenelAyar::inst().ayarServis().guncellemeDialogSonUtc() + 86400) co_return;
        if (!Applikasyon::isAndroid() && !Applikasyon::isIos()) co_return;

        const AppCheckerResult sonuc = co_await AppVersionChecker::checkUpdate();
        if (!sonuc.canUpdate()) co_return;
        // The time is stored before asking, so a dismissed prompt also waits out the interval.
        GenelAyar::inst().ayarServis().setGuncellemeDialogSonUtc(simdi);
        const DilGenel& dil = DilGenel::inst();
        OnayParam p;
        p.baslik = dil.guncellemeBulunuyor;
        p.mesaj = dil.uygulamayiGuncellemekIstermisiniz + QStringLiteral("\n\n") + dil.mevcutSurum +
                  QStringLiteral(" : ") + sonuc.currentVersion + QStringLiteral("\n") + dil.yeniSurum +
                  QStringLiteral(" : ") + sonuc.newVersion.value_or(QString());
        p.olumsuzYazi = dil.iptal;
        p.olumluYazi = dil.guncelle;
        if (co_await Dialoglar::goster(std::move(p))) {
            const auto adres = GenelAyar::inst().getMagazaUrl();
            if (adres) co_await InternetHelper::webSayfasiniAc(*adres);
        }
    } catch (...) {
        qDebug() << gorev::hataMetni(std::current_exception());
    }
}
