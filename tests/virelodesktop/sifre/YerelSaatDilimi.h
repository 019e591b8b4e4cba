#pragma once
// Runs with the process's local zone set to the given POSIX TZ, then restores it.

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

class SifreSaatDilimi {
public:
    explicit SifreSaatDilimi(const char* tz) : _eski(qgetenv("TZ")), _vardi(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~SifreSaatDilimi() {
        if (_vardi)
            qputenv("TZ", _eski);
        else
            qunsetenv("TZ");
        tzset();
    }
    SifreSaatDilimi(const SifreSaatDilimi&) = delete;
    SifreSaatDilimi& operator=(const SifreSaatDilimi&) = delete;

private:
    QByteArray _eski;
    bool _vardi;
};
