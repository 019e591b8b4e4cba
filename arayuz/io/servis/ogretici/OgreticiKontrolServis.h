#pragma once
// Fetches the tutorials from the maker's service: the whole set for this
// program, version and language, which replaces the local set; and the
// pictures of the steps, cached per picture and locale.

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>

// The check request (service 13, operation 1), keys in wire order.
struct OgreticiKontrolTalepDto {
    qint64 a = 0;
    qint64 uygulamaNo = 0;
    qint64 platform = 0;
    QString locale;
    QString surum;

    static QCoro::Task<OgreticiKontrolTalepDto> getOgreticiKontrolTalepDto();
    nlohmann::ordered_json toJson() const;
};

class OgreticiKontrolServis {
public:
    static OgreticiKontrolServis& inst();

    // True when a set was received and stored. Offline: false without a notice.
    QCoro::Task<bool> kontrolEt();
    // The picture's bytes from the cache, else from the service (then cached);
    // none when neither has them. An error of the cache box reaches the caller.
    QCoro::Task<std::optional<QByteArray>> getOgreticiResim(qint64 uid);

private:
    OgreticiKontrolServis() = default;
};
