#pragma once
// The school-side call of the board: a realtime-database token for its school.

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class OkulEntity;

class OkulServis {
public:
    static OkulServis& inst();

    // The token text, or none.
    QCoro::Task<std::optional<QString>> firebaseTokenOlustur(const OkulEntity& okul);

private:
    OkulServis() = default;
};
