/*
 * Turns a failed started task's exception into text and writes it to the error log with its
 * location.
 */
#include "core/Gorev.h"

#include <stdexcept>

#include "io/LogHelper.h"

namespace gorev {

// A null pointer gives empty text, and a non-standard exception gives a fixed text.
QString hataMetni(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
    return {};
}

void hatayiKaydet(const QString& konum, const QString& mesaj) { LogHelper::inst().ekle(mesaj, konum); }

}  // namespace gorev
