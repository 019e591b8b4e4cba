#pragma once
// The help service: the update prompt at start. On this platform the version
// check knows no store, so the prompt never shows.

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

struct AppCheckerResult {
    QString currentVersion;
    std::optional<QString> newVersion;
    QString appURL;
    QString errorMessage;

    bool canUpdate() const { return _shouldUpdate(currentVersion, newVersion.value_or(currentVersion)); }
    QString toString() const;
    // True when the newer version is higher, part by part after splitting at ".".
    static bool _shouldUpdate(const QString& versionA, const QString& versionB);
};

class AppVersionChecker {
public:
    static QCoro::Task<AppCheckerResult> checkUpdate();
};

class YardimServis {
public:
    static YardimServis& inst();
    // Run once at start, not awaited; never fails.
    QCoro::Task<> guncellemeKontrol();

private:
    YardimServis() = default;
};
