#pragma once
// The system bars. A Linux desktop has none, so the real platform calls succeed
// at once; the seam lets tests see what was asked and make it fail.

#include <memory>
#include <qcoro/qcorotask.h>

class SistemArayuzu {
public:
    virtual ~SistemArayuzu() = default;
    // Every system bar hidden.
    virtual QCoro::Task<> tamEkran() = 0;
    // The top and bottom bars shown.
    virtual QCoro::Task<> cubuklarGorunur() = 0;
};

class MasaustuSistemArayuzu : public SistemArayuzu {
public:
    QCoro::Task<> tamEkran() override { co_return; }
    QCoro::Task<> cubuklarGorunur() override { co_return; }
};

class SistemHelper {
public:
    // Hidden when full screen is on (setting 21 is 0), else shown. Never fails: a failure
    // becomes an error notice and a log entry.
    static QCoro::Task<> kaplamalariSifirla();
    static QCoro::Task<> kaplamalariGizle();
    static QCoro::Task<> kaplamalariGoster();

    static void setArayuz(std::shared_ptr<SistemArayuzu> arayuz);
};
