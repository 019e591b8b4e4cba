#pragma once
// Runs with the process's local zone set to a POSIX TZ (e.g. "UTC-3", three
// hours east of UTC), then restores the zone it found.

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace test {

class SaatDilimi {
public:
    explicit SaatDilimi(const char* tz) : _eski(qgetenv("TZ")), _vardi(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~SaatDilimi() {
        if (_vardi)
            qputenv("TZ", _eski);
        else
            qunsetenv("TZ");
        tzset();
    }
    SaatDilimi(const SaatDilimi&) = delete;
    SaatDilimi& operator=(const SaatDilimi&) = delete;

private:
    QByteArray _eski;
    bool _vardi;
};

}  // namespace test
